#include "dictionary/EngineDatabase.h"

#include "dictionary/DictionaryLibrary.h"
#include "engine/EngineCommands.h"

#include <QFile>

namespace tavora {

using namespace engine;

int32_t OpenEngineDatabase(const DictionaryLibrary& library, const QString& path,
                           const std::function<void(const QString& text)>& messageBox,
                           std::initializer_list<EngineField> fields) {
    const QByteArray file = QFile::encodeName(path);
    const QByteArray open = QByteArray(kOpenPrefix.data(), kOpenPrefix.size()) + file;
    const int32_t handle = library.CDBCmd(cmdOpen, open.constData());
    if (handle < 0) {
        messageBox("Cannot open " + path);
        return -1;
    }
    const int32_t base = BaseOf(handle);
    if (library.CDBCmd(cmdOpenIndex, file.constData()) < 0) {
        messageBox("Cannot open index");
        CloseEngineDatabase(library, base);
        return -1;
    }
    bool found = true;
    for (const EngineField& field : fields) {
        *field.Number = library.CDBCmd(cmdField, field.Name);
        found = found && *field.Number >= 0;
    }
    if (!found) {
        messageBox("Get field error!");
        CloseEngineDatabase(library, base);
        return -1;
    }
    return base;
}

void CloseEngineDatabase(const DictionaryLibrary& library, int32_t base) {
    if (base >= 0)
        library.CDBCmd(base + cmdClose, nullptr);
}

} // namespace tavora
