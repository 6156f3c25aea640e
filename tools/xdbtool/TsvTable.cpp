/*
 * Turns the bytes of a tab-separated table into typed fields and records. Parse gives the first
 * line that is not empty to ParseHeader, which fills fields_, and the later ones to ParseRecord,
 * which takes the number and the type of its cells from those fields. The first bad line ends the
 * run, with its number in front of the message. Neither list is cleared on entry, so a table takes
 * one Parse.
 */
#include "TsvTable.h"

#include "TsvText.h"
#include "platform/Big5.h"

#include <QList>
#include <QStringDecoder>

namespace tavora::xdbtool {
namespace {

constexpr const char* kIntSuffix = ":int";
constexpr const char* kTextSuffix = ":text";

// The first character of `text` that Big5 cannot hold, as "U+XXXX".
QString FirstUnencodable(const QString& text) {
    // A character beyond U+FFFF takes two UTF-16 units and must be tested as a pair, so the step
    // is 2 there. The code is padded to four digits: 0xE9 gives U+00E9, while 0x1F600 keeps its
    // five.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        bool ok = false;
        UnicodeToBig5(text.mid(i, length), &ok);
        if (!ok) {
            const uint code = text.mid(i, length).toUcs4().value(0);
            return QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
        }
        i += length;
    }
    return {};
}

} // namespace

// Compares names byte for byte, so case counts; -1 means no such field. ParseHeader also uses it
// to find repeated names.
int TsvTable::FieldIndex(const QByteArray& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool TsvTable::Parse(const QByteArray& bytes, QString& error) {
    // The split comes before any unescaping, so a line break inside a cell has to be written as an
    // escape.
    const QList<QByteArray> lines = bytes.split('\n');
    bool header = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Skipped empty lines still count, so the number matches what an editor shows.
        const int lineNumber = static_cast<int>(i + 1);
        // The parse methods leave a bare message in error, and the next statement wraps it with
        // the line number.
        if (header ? !ParseHeader(line, error) : !ParseRecord(line, error)) {
            error = QStringLiteral("line %1: %2").arg(lineNumber).arg(error);
            return false;
        }
        header = false;
    }
    if (header) {
        error = QStringLiteral("no header line");
        return false;
    }
    return true;
}

bool TsvTable::ParseHeader(const QByteArray& line, QString& error) {
    for (QByteArray name : line.split('\t')) {
        FieldSpec field;
        if (name.endsWith(kIntSuffix)) {
            field.numeric = true;
            name.chop(qstrlen(kIntSuffix));
        } else if (name.endsWith(kTextSuffix)) {
            name.chop(qstrlen(kTextSuffix));
        }
        // Tested after the suffix is cut: "n" and "n:int" clash, and ":int" alone is an empty
        // name.
        if (name.isEmpty() || FieldIndex(name) >= 0) {
            error =
                QStringLiteral("empty or repeated field name \"%1\"").arg(QString::fromUtf8(name));
            return false;
        }
        field.name = name;
        fields_.push_back(field);
    }
    return true;
}

bool TsvTable::ParseRecord(const QByteArray& line, QString& error) {
    const QList<QByteArray> cells = line.split('\t');
    // split keeps empty cells, so a line of two tabs has three cells and fits a header of three
    // fields.
    if (cells.size() != static_cast<qsizetype>(fields_.size())) {
        error =
            QStringLiteral("%1 fields, the header has %2").arg(cells.size()).arg(fields_.size());
        return false;
    }
    std::vector<Value> record;
    record.reserve(cells.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString fieldName = QString::fromUtf8(fields_[i].name);
        const QByteArray& cell = cells[static_cast<qsizetype>(i)];
        if (fields_[i].numeric) {
            bool ok = false;
            // An empty cell fails here, and so does a number beyond 32 bits such as 2147483648.
            const qint32 number = cell.toInt(&ok);
            if (!ok) {
                error = QStringLiteral("field %1 is not a number: \"%2\"")
                            .arg(fieldName, QString::fromUtf8(cell));
                return false;
            }
            record.emplace_back(number);
            continue;
        }
        const std::optional<QByteArray> utf8 = UnescapeCell(cell);
        if (!utf8) {
            error = QStringLiteral("field %1 has an unknown escape").arg(fieldName);
            return false;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        // decode converts only when its result becomes a QString, so this must happen before
        // hasError is asked.
        const QString text = decoder.decode(*utf8);
        if (decoder.hasError()) {
            error = QStringLiteral("field %1 is not UTF-8").arg(fieldName);
            return false;
        }
        bool encoded = false;
        QByteArray big5 = UnicodeToBig5(text, &encoded);
        if (!encoded) {
            error = QStringLiteral("field %1: character %2 cannot be written in Big5")
                        .arg(fieldName, FirstUnencodable(text));
            return false;
        }
        record.emplace_back(std::move(big5));
    }
    // Reached only when every cell passed, so each stored record has one value per field, in
    // header order and of the field's type.
    records_.push_back(std::move(record));
    return true;
}

} // namespace tavora::xdbtool
