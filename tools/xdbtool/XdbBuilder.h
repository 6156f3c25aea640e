#pragma once

#include "TsvTable.h"

#include <QString>

namespace tavora::xdbtool {

// Writes a TsvTable as a .xdb word database, replacing the target only when all went well.
class XdbBuilder {
public:
    enum class KeyMode { Search, Text };

    XdbBuilder(const TsvTable& table, int keyField, KeyMode mode, bool sortByKey);
    bool Write(const QString& path, QString& error) const;

private:
    QByteArray KeyOf(const std::vector<Value>& record) const;
    bool WriteDatabase(const QString& path, QString& error) const;

    const TsvTable& table_;
    int keyField_;
    KeyMode mode_;
    bool sortByKey_;
};

} // namespace tavora::xdbtool
