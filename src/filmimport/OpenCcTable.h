#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace opencc {
class MarisaDict;
}

namespace tavora {

// One of OpenCC's conversion tables (an .ocd2 file of its data folder), for looking words up.
// Throws std::runtime_error when the table cannot be loaded.
class OpenCcTable {
public:
    explicit OpenCcTable(const char* fileName);
    ~OpenCcTable();

    // What the table gives for a word, in its order; none when the word is not in it.
    QStringList Values(const QString& word) const;

private:
    std::shared_ptr<opencc::MarisaDict> dict_;
};

// The folder of OpenCC's tables and configurations.
QString OpenCcDataDir();

} // namespace tavora
