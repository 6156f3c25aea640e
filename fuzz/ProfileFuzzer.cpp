// The profile (.ini) reader and writer: on any existing file, a write that is accepted reads back
// as written, leaves every other key as it was, and a second identical write changes nothing.
#include "FuzzSupport.h"
#include "platform/ProfileIni.h"

using namespace tavora;

namespace {

// Section, key and value of the write come from the input's first line, split at tabs; the rest
// is the file.
struct Write {
    QByteArray section = "Settings";
    QByteArray key = "Key";
    QByteArray value = "Value";
};

Write WriteOf(const QByteArray& line) {
    Write write;
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() > 0)
        write.section = fields[0];
    if (fields.size() > 1)
        write.key = fields[1];
    if (fields.size() > 2)
        write.value = fields[2];
    return write;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::Bytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const Write write = WriteOf(lineEnd < 0 ? input : input.left(lineEnd));
    const QByteArray file = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    const QString path = fuzz::WorkPath(QStringLiteral("tavora.ini"));
    fuzz::WriteFile(path, file);

    ProfileIni ini(path);
    const QByteArray otherKey = write.key + "x";
    const QByteArray otherBefore = ini.ReadString(write.section, otherKey, "\x01none");
    const QByteArray otherSection = ini.ReadString("Other", "Key", "\x01none");
    if (!ini.WriteString(write.section, write.key, write.value)) {
        fuzz::Require(fuzz::ReadFile(path) == file);
        return 0;
    }
    const QByteArray written = fuzz::ReadFile(path);
    const QByteArray back = ini.ReadString(write.section, write.key, "\x01none");
    // The reader trims blanks and one pair of quotes: compare what the writer can promise.
    if (write.value == write.value.trimmed() && !write.value.startsWith('"') &&
        !write.value.startsWith('\''))
        fuzz::Require(back == write.value);
    if (write.section.trimmed().toLower() != "other")
        fuzz::Require(ini.ReadString("Other", "Key", "\x01none") == otherSection);
    fuzz::Require(ini.ReadString(write.section, otherKey, "\x01none") == otherBefore);
    fuzz::Require(ini.WriteString(write.section, write.key, write.value));
    fuzz::Require(fuzz::ReadFile(path) == written);
    return 0;
}
