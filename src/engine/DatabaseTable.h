#pragma once

#include "engine/EngineCommands.h"
#include "engine/XdbDatabase.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tavora::xdb {

// The open databases by handle, and which one a bare command code means.
class DatabaseTable {
public:
    // Handles 0..kMaxDatabases-1 keep base + command within a 16-bit code.
    static constexpr int kMaxDatabases = 64;
    static constexpr int kBaseStep = engine::kBaseStep;

    // The handle, negative when the table is full or the file cannot be opened.
    int32_t Open(const std::string& path);
    void Close(int32_t handle);
    // The open database that `path` was opened from, the current one first.
    XdbDatabase* FindByPath(const std::string& path);

    struct Target {
        int handle = -1;
        int command = 0;
        XdbDatabase* database = nullptr; // null when the handle is not open
    };
    // Splits a command code into its database and its command. A bare code means the current
    // database; a based code makes its database current when `positions` is set.
    Target Resolve(uint16_t code, bool positions = false);

private:
    std::array<std::unique_ptr<XdbDatabase>, kMaxDatabases> databases_;
    int current_ = -1;
};

} // namespace tavora::xdb
