// The five entry points of libDidiza32.so. Nothing here may throw or crash on bad input: every
// failure is a negative number or a null text.
#include "engine/Didiza32.h"

#include "engine/DatabaseTable.h"
#include "engine/EngineCommands.h"
#include "engine/EngineLog.h"
#include "engine/WavePlayer.h"

#include <cstring>
#include <exception>
#include <string_view>

namespace {

using namespace tavora::engine;
using tavora::xdb::DatabaseTable;
using tavora::xdb::WavePlayer;

// The longest text accepted from a caller, in bytes without the closing zero.
constexpr size_t kMaxArgument = 4096;

struct Engine {
    DatabaseTable databases;
    WavePlayer waves;
};

Engine& State() {
    // Made on the first call and shared by all entry points, so a handle or sound number from one
    // call holds in the next.
    static Engine engine;
    return engine;
}

bool ValidArgument(const char* arg) {
    // At most 4097 bytes are looked at, so a text without an end is refused instead of being read
    // on and on. A text of exactly 4096 bytes still passes.
    return arg && strnlen(arg, kMaxArgument + 1) <= kMaxArgument;
}

// No exception may cross the C boundary: one becomes the failure result, and is reported.
template <typename Result, typename Call>
Result Guarded(std::string_view entry, Result failure, Call call) {
    try {
        // The failure value is returned only after an exception; a failure that the call itself
        // reports passes through unchanged.
        return call();
    } catch (const std::exception& error) {
        LogEngineError(entry, error.what());
    } catch (...) {
        LogEngineError(entry, "unknown error");
    }
    return failure;
}

int32_t OpenDatabase(const char* arg) {
    if (!ValidArgument(arg))
        return -1;
    const std::string_view text(arg);
    // "mldb+" with no path after it is refused here, before a slot is tried.
    if (!text.starts_with(kOpenPrefix) || text.size() == kOpenPrefix.size())
        return -1;
    return State().databases.Open(std::string(text.substr(kOpenPrefix.size())));
}

int32_t OpenIndexOf(const char* path) {
    if (!ValidArgument(path))
        return -1;
    tavora::xdb::XdbDatabase* database = State().databases.FindByPath(path);
    // The path must belong to a database that is already open; this does not open one.
    return database && database->OpenIndex() ? 0 : -1;
}

} // namespace

extern "C" int32_t CDBCmd(uint16_t code, const char* arg) {
    return Guarded<int32_t>("CDBCmd", -1, [&]() -> int32_t {
        // Bare 0 and 100 carry a path instead of meaning the current database, so they are handled
        // before the code is resolved. Code 1100 goes on to the switch and opens the index of
        // handle 0, without using the text.
        if (code == cmdOpen)
            return OpenDatabase(arg);
        if (code == cmdOpenIndex)
            return OpenIndexOf(arg);
        const int command = code % kBaseStep;
        // Of the commands here only a seek makes its database current: 2108 switches to handle 1,
        // while 2002 asks it for a field number and leaves the current one alone.
        const auto target = State().databases.Resolve(code, command == cmdSeek);
        if (!target.database)
            return -1;
        switch (command) {
        case cmdField:
            return ValidArgument(arg) ? target.database->FieldNumber(arg) : -1;
        case cmdClose:
            // The resolved handle is used, so a bare 10 closes the current database.
            State().databases.Close(target.handle);
            return 0;
        case cmdOpenIndex:
            return target.database->OpenIndex() ? 0 : -1;
        case cmdSeek:
            return ValidArgument(arg) ? target.database->Seek(arg) : -1;
        default:
            return -1;
        }
    });
}

extern "C" const char* GetDBStr(uint16_t code, int32_t arg) {
    return Guarded<const char*>("GetDBStr", nullptr, [&]() -> const char* {
        const auto target = State().databases.Resolve(code);
        // Text can be read only with the field command; the argument is then the field's number.
        if (!target.database || target.command != cmdField)
            return nullptr;
        return target.database->ReadText(arg);
    });
}

extern "C" int32_t GetDBLong(uint16_t code, int32_t arg) {
    return Guarded<int32_t>("GetDBLong", -1, [&]() -> int32_t {
        const auto target = State().databases.Resolve(code);
        if (!target.database)
            return -1;
        // The two information items need no field; any other item falls through to the final -1.
        if (target.command == cmdInfo && arg == infoCurrentRecord)
            return target.database->CurrentRecord();
        if (target.command == cmdInfo && arg == infoRecordCount)
            return target.database->RecordCount();
        int32_t value = -1;
        if (target.command == cmdField && target.database->ReadNumber(arg, value))
            return value;
        return -1;
    });
}

extern "C" int32_t CDBCmdLong(uint16_t code, int32_t arg) {
    return Guarded<int32_t>("CDBCmdLong", -1, [&]() -> int32_t {
        // The database becomes current before the move is tried, so it is current even when the
        // move gives -1.
        const auto target = State().databases.Resolve(code, true);
        if (!target.database)
            return -1;
        if (target.command == cmdGoTo)
            return target.database->GoTo(arg);
        // Moving on needs a current record to count from. The sum is made in 64 bits, so that a
        // large step cannot overflow: from record 5, a step of 3 asks for record 8.
        if (target.command == cmdNext && target.database->CurrentRecord() >= 0)
            return target.database->GoTo(int64_t{target.database->CurrentRecord()} + arg);
        return -1;
    });
}

extern "C" int32_t EZWaveCmd(uint16_t code, int32_t mode, const char* name) {
    return Guarded<int32_t>("EZWaveCmd", -1, [&]() -> int32_t {
        if (!ValidArgument(name))
            return -1;
        // This 100 is also the number of the open-index command, but the two never meet because
        // they arrive through different entry points. Loading ignores the mode.
        if (code == cmdWaveLoad)
            return State().waves.Load(name);
        if (code == cmdWavePlay)
            return State().waves.Play(mode, name);
        return -1;
    });
}
