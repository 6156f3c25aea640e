/*
 * Builds the text of a registry file in memory, walking the keys depth first: a header, the key's
 * values, then its subkeys in the same way. Values are read from the key that registry_ has open,
 * so WriteValue relies on the OpenKey call in WriteKey.
 */
#include "RegFileWriter.h"

#include "RegOperation.h"

namespace tavora {
namespace {

constexpr qsizetype kLineWidth = 76;

QByteArray Quoted(const QString& text) {
    QString escaped = text;
    // Backslashes must be doubled first, or those added before quotes would be doubled too.
    escaped.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\""));
    return '"' + escaped.toUtf8() + '"';
}

// "hex:01,02,..." wrapped as the registry editor wraps it: a backslash ends a line that goes on.
QByteArray HexList(QByteArray line, const QByteArray& bytes) {
    QByteArray out;
    line += "hex:";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray item = QByteArray(1, bytes[i]).toHex();
        if (i + 1 < bytes.size())
            item += ',';
        // The width leaves out the closing backslash. After "@=hex:" (6 characters), 23 items of 3
        // make 75, and the next one starts a new line.
        if (line.size() + item.size() > kLineWidth) {
            out += line + "\\\n";
            line = "  ";
        }
        line += item;
    }
    return out + line;
}

} // namespace

QByteArray RegFileWriter::Export(const QString& key) {
    QByteArray out = "REGEDIT4\n";
    WriteKey(key, out);
    return out;
}

void RegFileWriter::WriteKey(const QString& key, QByteArray& out) {
    const QString header = key.isEmpty() ? QString::fromLatin1(kCurrentUserRoot)
                                         : QString::fromLatin1(kCurrentUserRoot) + '\\' + key;
    out += "\n[" + header.toUtf8() + "]\n";
    registry_.OpenKey(key, false);
    for (const QString& name : registry_.GetValueNames())
        WriteValue(name, out);
    // Subkeys come after the values because each nested call opens another key.
    for (const QString& subkey : registry_.GetKeyNames(key))
        WriteKey(key.isEmpty() ? subkey : key + '\\' + subkey, out);
}

void RegFileWriter::WriteValue(const QString& name, QByteArray& out) {
    const QByteArray start = (name.isEmpty() ? QByteArray("@") : Quoted(name)) + '=';
    switch (registry_.GetDataType(name)) {
    case RegistryType::String:
        out += start + Quoted(registry_.ReadString(name));
        break;
    case RegistryType::DWord:
        out += start + "dword:" +
               QByteArray::number(registry_.ReadInteger(name), 16).rightJustified(8, '0');
        break;
    case RegistryType::Binary:
        out += HexList(start, registry_.ReadBinaryData(name));
        break;
    }
    out += '\n';
}

} // namespace tavora
