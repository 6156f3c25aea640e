#pragma once

#include <string>

// Layout of a .xdb word database (an SQLite file), shared by the engine and the builder tool.
//
//   meta(name, value)                 "format" = kFormatName, "version", "records", "key",
//   "keymode" fields(number, name, kind)        numbers 0..k-1; kind "text" or "int" records(recno,
//   key, f0, f1, ...)  recno 0..n-1 in stored order; text as Big5 BLOBs index kIndexName on
//   records(key, recno)
namespace tavora::xdb {

inline constexpr const char* kFormatName = "tavora-xdb";
inline constexpr int kFormatVersion = 1;
inline constexpr const char* kIndexName = "records_key";
inline constexpr const char* kKindText = "text";
inline constexpr const char* kKindInt = "int";

// Column of field `number` in the records table; built from the number alone, never from a name.
inline std::string FieldColumn(int number) {
    std::string column(1, 'f');
    column += std::to_string(number);
    return column;
}

} // namespace tavora::xdb
