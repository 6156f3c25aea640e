/*
 * Makes one font family available to the running program, loading the file only if the family is
 * not yet known and reporting failure through the caller's callback.
 */
#include "dictionary/PhoneticFont.h"

#include "dictionary/DictField.h"
#include "platform/ProgramDir.h"

#include <QFontDatabase>

namespace tavora {

QString PhoneticFontFile() {
    return ProgramDir() + "mlphon.ttf";
}

bool InstallPhoneticFont(const FontMessageBox& messageBox, const QString& fontFile) {
    const QString family = QString::fromLatin1(PhoneticFontFamily);
    if (QFontDatabase::families().contains(family))
        return true;
    // A negative id means the file did not load; a loaded file counts only if it provides the
    // wanted family.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family))
        return true;
    // A file that loads under another family name is of no use.
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
    messageBox(QStringLiteral("Cannot Add font"));
    return false;
}

} // namespace tavora
