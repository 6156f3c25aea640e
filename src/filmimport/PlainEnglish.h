#pragma once

#include <QString>

namespace tavora {

// English subtitle text as the classroom can show and look up: typographic quotes, dashes,
// ellipses and no-break spaces become their ASCII forms, and Latin letters lose their accents
// ("café" → "cafe", "Æ" → "AE"). The play window reads a byte above 0x7F as the start of a Big5
// character, so a Western byte there would swallow the letter after it; and the dictionary knows
// its words without accents. Other characters are left as they are. Adds to `madePlain`, when
// given, how many characters were changed.
QString PlainEnglish(const QString& text, int* madePlain = nullptr);

} // namespace tavora
