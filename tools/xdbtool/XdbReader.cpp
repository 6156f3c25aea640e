/*
 * Reads a word database back and prints it as a table or a summary. Open must succeed first: it
 * checks the format name and fills path_ and fields_, on which Dump and Info rely. No connection
 * is kept between calls; each query opens the file anew, read-only.
 */
#include "XdbReader.h"

#include "TsvText.h"
#include "engine/SqliteHandles.h"
#include "engine/XdbFormat.h"
#include "platform/Big5.h"

#include <QFile>

namespace tavora::xdbtool {
namespace {

using xdb::Prepare;
using xdb::Statement;

// The result code is not looked at here; callers test the statement they prepare instead. Without
// the create flag a missing file is not made.
xdb::Connection OpenReadOnly(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    return xdb::Connection(raw);
}

// SQLite gives a null pointer for an empty blob, hence the "". The bytes are copied, because the
// pointer holds only until the next step. The length is asked after the blob, the order SQLite
// advises.
QByteArray ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return QByteArray(bytes ? bytes : "", sqlite3_column_bytes(statement, column));
}

} // namespace

// A table that cannot be queried, an absent row and an empty value all give the same empty result.
QByteArray XdbReader::Meta(const char* name) const {
    const xdb::Connection connection = OpenReadOnly(path_);
    Statement statement = Prepare(connection.get(), "SELECT value FROM meta WHERE name = ?1");
    if (!statement)
        return {};
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    return sqlite3_step(statement.get()) == SQLITE_ROW ? ColumnBytes(statement.get(), 0)
                                                       : QByteArray();
}

bool XdbReader::Open(const QString& path, QString& error) {
    path_ = path;
    // A file that cannot be read says why, before it is taken for a database at all.
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Set in advance for both returns below, and cleared once the fields are read.
    error = QStringLiteral("%1 is not a word database").arg(path);
    // SQLite reads the file only at the first query, so a file of another kind is found out here.
    if (Meta("format") != xdb::kFormatName)
        return false;
    const xdb::Connection connection = OpenReadOnly(path);
    Statement list = Prepare(connection.get(), "SELECT name, kind FROM fields ORDER BY number");
    if (!list)
        return false;
    // The builder numbers fields from 0 without gaps, so a field's place in this list is also its
    // column number. A kind other than kKindInt counts as text.
    while (sqlite3_step(list.get()) == SQLITE_ROW)
        fields_.push_back(
            {ColumnBytes(list.get(), 0), ColumnBytes(list.get(), 1) == xdb::kKindInt});
    error.clear();
    return true;
}

bool XdbReader::Dump(QTextStream& out, QString& error) const {
    QStringList header;
    std::string columns;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Text fields get no suffix, which TsvTable reads as text, so the output can be built
        // again.
        header << QString::fromUtf8(fields_[i].name) + (fields_[i].numeric ? ":int" : "");
        columns += (i ? ", " : "") + xdb::FieldColumn(static_cast<int>(i));
    }
    out << header.join('\t') << '\n';
    const xdb::Connection connection = OpenReadOnly(path_);
    Statement rows =
        Prepare(connection.get(), ("SELECT " + columns + " FROM records ORDER BY recno").c_str());
    if (!rows) {
        error = QStringLiteral("%1: the records cannot be read").arg(path_);
        return false;
    }
    // Kept outside the loop, because its last value tells the end of the rows from an error.
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        QStringList cells;
        for (size_t i = 0; i < fields_.size(); ++i) {
            const int column = static_cast<int>(i);
            // Escaping must follow the conversion to UTF-8: the second byte of a Big5 character
            // can be 0x5C, the backslash, and escaping the Big5 bytes would split such a
            // character.
            cells << (fields_[i].numeric
                          ? QString::number(sqlite3_column_int64(rows.get(), column))
                          : QString::fromUtf8(EscapeCell(
                                Big5ToUnicode(ColumnBytes(rows.get(), column)).toUtf8())));
        }
        out << cells.join('\t') << '\n';
    }
    // Rows read before the error have already gone to out.
    if (step != SQLITE_DONE) {
        error = QStringLiteral("%1: %2").arg(path_, "the records are damaged");
        return false;
    }
    return true;
}

bool XdbReader::Info(QTextStream& out, QString& error) const {
    const QByteArray records = Meta("records");
    // A database without records passes, as its count is the text "0".
    if (records.isEmpty()) {
        error = QStringLiteral("%1: no record count").arg(path_);
        return false;
    }
    out << "records\t" << records << '\n';
    out << "key\t" << Meta("key") << '\t' << Meta("keymode") << '\n';
    for (size_t i = 0; i < fields_.size(); ++i)
        out << "field\t" << i << '\t' << fields_[i].name << '\t'
            << (fields_[i].numeric ? xdb::kKindInt : xdb::kKindText) << '\n';
    return true;
}

} // namespace tavora::xdbtool
