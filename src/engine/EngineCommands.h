#pragma once

#include <cstdint>
#include <string_view>

// The command codes of libDidiza32.so's entry points, for the library and for its callers alike.
namespace tavora::engine {

// Codes of commands acting on one database are added to the database's base, BaseOf(handle); a
// code below kBaseStep ("bare") acts on the database most recently opened or positioned.
enum Command : uint16_t {
    cmdOpen = 0,        // CDBCmd kOpenPrefix + path: gives the handle
    cmdInfo = 1,        // GetDBLong InfoItem
    cmdField = 2,       // CDBCmd name: field number; GetDBStr, GetDBLong field: its value
    cmdGoTo = 5,        // CDBCmdLong n: go to record n
    cmdNext = 6,        // CDBCmdLong n: move n records on
    cmdClose = 10,      // CDBCmd
    cmdWavePlay = 20,   // EZWaveCmd PlayMode, wave path or "!" + a sound's digit
    cmdOpenIndex = 100, // CDBCmd path
    cmdWaveLoad = 100,  // EZWaveCmd 0, path: gives the sound number
    cmdSeek = 108,      // CDBCmd key
};

// What GetDBLong with cmdInfo tells.
enum InfoItem : int32_t { infoRecordCount = 6, infoCurrentRecord = 7 };

// How EZWaveCmd plays: a click cuts the sound still playing, a drag (one sound a mouse move)
// leaves it alone.
enum PlayMode : int32_t { playClick = 1, playUnlessPlaying = 3 };

inline constexpr int kBaseStep = 1000;
inline constexpr std::string_view kOpenPrefix = "mldb+";

// Seek results: the key itself was found, or the first greater one.
inline constexpr int32_t kSeekExact = 1;

constexpr int32_t BaseOf(int32_t handle) {
    return (handle + 1) * kBaseStep;
}

} // namespace tavora::engine
