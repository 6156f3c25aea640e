#pragma once

#include "engine/SqliteHandles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::xdb {

// One open .xdb database: its fields, its records in stored order and the current record.
class XdbDatabase {
public:
    // Null when the file is missing, not a word database or damaged.
    static std::unique_ptr<XdbDatabase> Open(const std::string& path);

    const std::string& Path() const { return path_; }

    // True when the key index is there; seeks need it.
    bool OpenIndex();
    // Field number of `name`, negative when there is none.
    int32_t FieldNumber(std::string_view name) const;

    // 1: on the first record with `key`; 0: on the first record with a greater key;
    // negative: no key at or after it (the position stays).
    int32_t Seek(std::string_view key);
    // Record number reached, negative when `record` does not exist (the position stays).
    int32_t GoTo(int64_t record);
    int32_t CurrentRecord() const { return current_; }
    int32_t RecordCount() const { return count_; }

    // Texts stay valid while the next few texts are read.
    const char* ReadText(int32_t field);
    bool ReadNumber(int32_t field, int32_t& value);

private:
    XdbDatabase() = default;
    bool Load();
    sqlite3_stmt* FieldValue(int32_t field);

    struct Field {
        std::string name;
        bool numeric = false;
        Statement select;
    };

    std::string path_;
    Connection connection_;
    std::vector<Field> fields_;
    Statement seek_;
    int32_t count_ = 0;
    int32_t current_ = -1;
    bool indexOpen_ = false;
    std::array<std::string, 8> texts_;
    size_t nextText_ = 0;
};

} // namespace tavora::xdb
