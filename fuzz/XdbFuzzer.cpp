// The word-database engine through its C entry points, on a database file of any bytes: open,
// index, fields, seeks, moves and reads must fail cleanly, never crash. The same bytes go to the
// engine's wave loader, the one RIFF reader of the programs.
#include "FuzzSupport.h"
#include "engine/Didiza32.h"

#include <cstring>

namespace {

namespace fuzz = tavora::fuzz;

constexpr uint16_t Base(int32_t handle) {
    return static_cast<uint16_t>((handle + 1) * 1000);
}

void ReadRecord(int32_t handle, int32_t fieldCount) {
    for (int32_t field = -1; field <= fieldCount; ++field) {
        const char* text = GetDBStr(Base(handle) + 2, field);
        if (text)
            (void)std::strlen(text); // every byte up to the end must be readable
        GetDBLong(Base(handle) + 2, field);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray path = fuzz::WorkPath(QStringLiteral("words.xdb")).toLocal8Bit();
    fuzz::WriteFile(QString::fromLocal8Bit(path), fuzz::Bytes(data, size));
    const bool wave =
        size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
    fuzz::Require((EZWaveCmd(100, 0, path.constData()) >= 0) == wave);
    const int32_t handle = CDBCmd(0, ("mldb+" + path).constData());
    if (handle < 0)
        return 0;
    const uint16_t base = Base(handle);
    CDBCmd(100, path.constData());
    const int32_t count = GetDBLong(base + 1, 6);
    int32_t fields = 0;
    for (const char* name : {"key", "word", "explain", "phonetic", "id", "nothing"}) {
        const int32_t number = CDBCmd(base + 2, name);
        fields = std::max(fields, number + 1);
    }
    fuzz::Require(count >= 0);
    ReadRecord(handle, fields);
    for (const char* key : {"", "a", "the", "zzzz", "\xa4\x40"}) {
        if (CDBCmd(base + 108, key) >= 0)
            ReadRecord(handle, fields);
    }
    const int32_t records[] = {-1, 0, 1, count - 1, count, INT32_MAX};
    for (const int32_t record : records) {
        const int32_t reached = CDBCmdLong(base + 5, record);
        fuzz::Require(reached == (record >= 0 && record < count ? record : -1));
        ReadRecord(handle, fields);
    }
    CDBCmdLong(base + 5, 0);
    for (int i = 0; i < 8 && CDBCmdLong(base + 6, 1) >= 0; ++i)
        ReadRecord(handle, fields);
    CDBCmdLong(base + 6, INT32_MIN);
    fuzz::Require(CDBCmd(base + 10, nullptr) == 0);
    return 0;
}
