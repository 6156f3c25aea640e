#pragma once

#include <QString>
#include <functional>

namespace tavora {

// Shows the font's failure to the user.
using FontMessageBox = std::function<void(const QString& text)>;

// The phonetic font file of the program folder.
QString PhoneticFontFile();

// Makes the phonetic font "RORozizer" available to the program: unless the family is known
// already, adds the font file for this run. When that fails, says "Cannot Add font"; the
// transcriptions are then drawn in the font the system puts in its place. True when the family
// is available afterwards.
bool InstallPhoneticFont(const FontMessageBox& messageBox, const QString& fontFile);

} // namespace tavora
