#pragma once

#include "RegOperation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavora {

// Reads a REGEDIT4 file (UTF-8) into the changes it asks for, all or nothing: the first line it
// cannot read makes the whole file fail, naming the file and the line.
class RegFileParser {
public:
    explicit RegFileParser(QString fileName);

    // False on the first unreadable line; Error() then tells which and why.
    bool Parse(const QByteArray& content);
    const QList<RegOperation>& Operations() const { return operations_; }
    const QString& Error() const { return error_; }

    // "HKEY_CURRENT_USER\Software\X" -> "Software\X"; nothing when the key lies under another root.
    static std::optional<QString> RegistryPath(const QString& regKey);

private:
    bool Fail(const QString& message);
    bool ParseHeader(const QString& line);
    bool ParseValue(const QString& valueLine);
    // Reads the quoted string whose opening quote is at line[pos], going on over the following
    // lines while it is not closed; line and pos are left just after the closing quote.
    std::optional<QString> QuotedString(QString& line, qsizetype& pos);
    std::optional<QByteArray> HexBytes(QString list);

    QString fileName_;
    QStringList lines_;
    qsizetype lineIndex_ = 0;
    std::optional<QString> currentKey_; // empty when under a [-KEY] header
    QList<RegOperation> operations_;
    QString error_;
};

} // namespace tavora
