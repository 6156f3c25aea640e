#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QString>

namespace tavora {

// Writes a key and everything below it as a REGEDIT4 file (UTF-8) that RegFileParser reads back.
class RegFileWriter {
public:
    explicit RegFileWriter(Registry& registry) : registry_(registry) {}

    // The whole file for the registry path (without "HKEY_CURRENT_USER\").
    QByteArray Export(const QString& key);

private:
    void WriteKey(const QString& key, QByteArray& out);
    void WriteValue(const QString& name, QByteArray& out);

    Registry& registry_;
};

} // namespace tavora
