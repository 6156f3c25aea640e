#pragma once

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

namespace tavora::xdbtool {

struct FieldSpec {
    QByteArray name;
    bool numeric = false; // the header named it "name:int"
};

using Value = std::variant<QByteArray, qint32>; // Big5 text or a number

// A TSV file read into fields and records, text already in Big5.
class TsvTable {
public:
    // Reads UTF-8 TSV bytes. On failure gives false and a message naming the line.
    bool Parse(const QByteArray& bytes, QString& error);

    const std::vector<FieldSpec>& Fields() const { return fields_; }
    const std::vector<std::vector<Value>>& Records() const { return records_; }
    int FieldIndex(const QByteArray& name) const;

private:
    bool ParseHeader(const QByteArray& line, QString& error);
    bool ParseRecord(const QByteArray& line, QString& error);

    std::vector<FieldSpec> fields_;
    std::vector<std::vector<Value>> records_;
};

} // namespace tavora::xdbtool
