#pragma once

#include <QByteArray>
#include <string>
#include <vector>

namespace tavora::test {

// All records of a built .xdb word database, read straight from its SQLite tables, in record
// order: the search key and the named text fields as stored (Big5 bytes).
struct XdbTable {
    std::vector<std::string> keys;
    std::vector<std::vector<QByteArray>> rows; // rows[record][i] = field fieldNames[i]

    // Reads `path`; fails the current test when the file or a field is missing.
    static XdbTable Load(const std::string& path, const std::vector<std::string>& fieldNames);
};

} // namespace tavora::test
