/*
 * Reads a word database from an SQLite file and keeps one current record that callers move and
 * read. Open connects and calls Load, which checks the meta table, prepares one SELECT per field
 * and tests the record numbering; a failure on the way yields no object. Seek and GoTo move
 * current_, and ReadText and ReadNumber fetch from that record through FieldValue. Seek finds
 * nothing until OpenIndex has succeeded. Prepared statements, position and text buffers are shared
 * by these calls without a lock, so calls on one object must not overlap.
 */
#include "engine/XdbDatabase.h"

#include "engine/XdbFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tavora::xdb {
namespace {

// The database is opened as an immutable URI: no locks, no journal, never written.
std::string ImmutableUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes outside the listed set become %XX, so a ? or # in a path cannot end the file name
    // early. A space, 0x20, becomes %20: the high half is 2, the low half 0. The byte is unsigned
    // because isalnum does not take negative values.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// An empty view may hold a null pointer, which sqlite3_bind_blob would bind as NULL, and a
// comparison with NULL matches no row. The zero-length blob keeps an empty key comparable.
// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
void BindBlob(sqlite3_stmt* statement, int index, std::string_view bytes) {
    if (bytes.empty())
        sqlite3_bind_zeroblob(statement, index, 0);
    else
        sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
}

// False when there is no such row. A NULL value counts as found and reads as empty text, which
// Load refuses for each of the three names it asks for.
bool ReadMeta(sqlite3* connection, const char* name, std::string& value) {
    Statement statement = Prepare(connection, "SELECT value FROM meta WHERE name = ?1");
    if (!statement)
        return false;
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    value = text ? reinterpret_cast<const char*>(text) : "";
    return true;
}

// Values outside the 32-bit range stop at its ends instead of wrapping: 3000000000 becomes
// 2147483647.
int32_t ClampToInt32(long long value) {
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A number at the start of a text, as a numeric read of a text field gives it.
int32_t LeadingNumber(const void* bytes, int size) {
    // A blob has no terminator, so it is copied into a string before strtoll looks for the end of
    // the digits. "12 kg" gives 12 and "abc" gives 0.
    const std::string text(static_cast<const char*>(bytes), static_cast<size_t>(size));
    return ClampToInt32(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

std::unique_ptr<XdbDatabase> XdbDatabase::Open(const std::string& path) {
    std::unique_ptr<XdbDatabase> database(new XdbDatabase);
    database->path_ = path;
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(ImmutableUri(path).c_str(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite can hand back a connection even when opening fails, so it is stored before the result
    // is tested.
    database->connection_.reset(connection);
    if (opened != SQLITE_OK || !database->Load())
        return nullptr;
    return database;
}

// Expects an empty fields_, since its size serves as the next expected field number. After false
// the object may be half filled, and Open drops it.
bool XdbDatabase::Load() {
    sqlite3* connection = connection_.get();
    std::string format, version, records;
    if (!ReadMeta(connection, "format", format) || format != kFormatName ||
        !ReadMeta(connection, "version", version) || version != std::to_string(kFormatVersion) ||
        !ReadMeta(connection, "records", records))
        return false;
    char* end = nullptr;
    const long long count = std::strtoll(records.c_str(), &end, 10);
    // The whole text must be a number: "120x" stops at the x and is refused. Empty text needs its
    // own test, because there strtoll stops at the terminator too and returns 0.
    if (records.empty() || *end != '\0' || count < 0 || count > INT32_MAX)
        return false;
    count_ = static_cast<int32_t>(count);

    Statement list = Prepare(connection, "SELECT number, name, kind FROM fields ORDER BY number");
    if (!list)
        return false;
    int step;
    while ((step = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 2));
        // Numbers must run 0, 1, 2 without gap or duplicate, so that a field's number is also its
        // place in fields_ and the number in its column name.
        if (sqlite3_column_int64(list.get(), 0) != static_cast<long long>(fields_.size()) ||
            !name || !kind)
            return false;
        Field field;
        field.name = name;
        field.numeric = std::strcmp(kind, kKindInt) == 0;
        if (!field.numeric && std::strcmp(kind, kKindText) != 0)
            return false;
        const std::string sql = "SELECT " + FieldColumn(static_cast<int>(fields_.size())) +
                                " FROM records WHERE recno = ?1";
        // Prepared once and reused by each read of this field. A missing column makes the file
        // fail here and not at a later read.
        field.select = Prepare(connection, sql.c_str());
        if (!field.select)
            return false;
        fields_.push_back(std::move(field));
    }
    // Any other result means the loop ended on an error and the list may be incomplete.
    if (step != SQLITE_DONE)
        return false;

    // The records must be numbered 0..n-1 with nothing missing at either end. (Two queries: one
    // min() or max() alone is a single step down the table's b-tree, both together a full scan.)
    Statement first = Prepare(connection, "SELECT coalesce(min(recno), 0) FROM records");
    Statement last = Prepare(connection, "SELECT coalesce(max(recno), -1) FROM records");
    // The coalesce defaults make an empty table pass with a count of 0: first 0, last -1. Five
    // records need 0 and 4.
    if (!first || !last || sqlite3_step(first.get()) != SQLITE_ROW ||
        sqlite3_step(last.get()) != SQLITE_ROW || sqlite3_column_int64(first.get(), 0) != 0 ||
        sqlite3_column_int64(last.get(), 0) != count - 1)
        return false;

    // Ordering by recno within a key makes the earliest stored of several equal keys the one that
    // is reached.
    seek_ = Prepare(connection,
                    "SELECT recno, key FROM records WHERE key >= ?1 ORDER BY key, recno LIMIT 1");
    if (!seek_)
        return false;
    current_ = count_ > 0 ? 0 : -1;
    return true;
}

bool XdbDatabase::OpenIndex() {
    Statement columns =
        Prepare(connection_.get(),
                "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(?1) ORDER "
                "BY seqno)"
                " WHERE EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1"
                " AND tbl_name = 'records')");
    if (!columns)
        return false;
    sqlite3_bind_text(columns.get(), 1, kIndexName, -1, SQLITE_STATIC);
    if (sqlite3_step(columns.get()) != SQLITE_ROW)
        return false;
    const auto* names = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    // The aggregate returns a row even when no such index exists, with NULL in it, so names is
    // null then. The column order matters: seek_ relies on key before recno to find its first row
    // without sorting.
    indexOpen_ = names && std::strcmp(names, "key,recno") == 0;
    return indexOpen_;
}

int32_t XdbDatabase::FieldNumber(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t XdbDatabase::Seek(std::string_view key) {
    if (!indexOpen_)
        return -1;
    sqlite3_stmt* statement = seek_.get();
    // A statement takes new bindings only after a reset.
    sqlite3_reset(statement);
    BindBlob(statement, 1, key);
    int32_t result = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const long long record = sqlite3_column_int64(statement, 0);
        const auto* found = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        const std::string_view foundKey(found ? found : "",
                                        static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
        // A record number outside the counted range leaves current_ alone and the result at -1.
        // With the keys "apple" and "bear", seeking "apple" gives 1, "b" gives 0 on "bear", and
        // "cat" gives -1.
        if (record >= 0 && record < count_) {
            current_ = static_cast<int32_t>(record);
            result = foundKey == key ? 1 : 0;
        }
    }
    sqlite3_reset(statement);
    return result;
}

int32_t XdbDatabase::GoTo(int64_t record) {
    // Tested at 64 bits, before the cast, so a huge number cannot wrap into a valid one.
    if (record < 0 || record >= count_)
        return -1;
    current_ = static_cast<int32_t>(record);
    return current_;
}

// On success the statement stands on its row, and the caller must read the column first and reset
// the statement afterwards. Null for an unknown field, no current record or no row.
sqlite3_stmt* XdbDatabase::FieldValue(int32_t field) {
    if (field < 0 || static_cast<size_t>(field) >= fields_.size() || current_ < 0)
        return nullptr;
    sqlite3_stmt* statement = fields_[static_cast<size_t>(field)].select.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, current_);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        sqlite3_reset(statement);
        return nullptr;
    }
    return statement;
}

const char* XdbDatabase::ReadText(int32_t field) {
    sqlite3_stmt* statement = FieldValue(field);
    if (!statement)
        return nullptr;
    // The eight buffers are used in turn, so a returned pointer holds until the eighth successful
    // read after it. A failed read returns before taking a buffer.
    std::string& text = texts_[nextText_];
    nextText_ = (nextText_ + 1) % texts_.size();
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_NULL:
        text.clear();
        break;
    case SQLITE_INTEGER:
        text = std::to_string(sqlite3_column_int64(statement, 0));
        break;
    default: {
        const void* bytes = sqlite3_column_blob(statement, 0);
        const int size = sqlite3_column_bytes(statement, 0);
        text.assign(bytes ? static_cast<const char*>(bytes) : "", static_cast<size_t>(size));
    }
    }
    // Only now, with the value copied, may the statement be reset, because that ends the life of
    // the blob pointer.
    sqlite3_reset(statement);
    return text.c_str();
}

bool XdbDatabase::ReadNumber(int32_t field, int32_t& value) {
    sqlite3_stmt* statement = FieldValue(field);
    if (!statement)
        return false;
    // The type of the stored value decides here, not the field's declared kind. NULL counts as 0
    // and still returns true; value stays untouched only when false is returned.
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_NULL:
        value = 0;
        break;
    case SQLITE_INTEGER:
        value = ClampToInt32(sqlite3_column_int64(statement, 0));
        break;
    default:
        value =
            LeadingNumber(sqlite3_column_blob(statement, 0), sqlite3_column_bytes(statement, 0));
    }
    sqlite3_reset(statement);
    return true;
}

} // namespace tavora::xdb
