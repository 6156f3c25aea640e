/*
 * Turns the text of a registry file into a list of operations, one per key header or value line,
 * without touching the registry itself. Parse walks the lines: a header goes to ParseHeader, which
 * sets the current key, and a value line goes to ParseValue, which files its operation under that
 * key. The position lineIndex_ is shared: QuotedString and HexBytes move it on as they take in
 * further lines, so the loop in Parse resumes after the last line they used. Errors go through
 * Fail, which empties the list.
 */
#include "RegFileParser.h"

namespace tavora {
namespace {

bool IsBlankRest(const QString& line, qsizetype pos) {
    return QStringView(line).mid(pos).trimmed().isEmpty();
}

qsizetype SkipBlanks(const QString& line, qsizetype pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    return pos;
}

} // namespace

RegFileParser::RegFileParser(QString fileName) : fileName_(std::move(fileName)) {}

// Splitting drops empty parts, so doubled or trailing backslashes vanish from the path. The root
// alone gives an empty path, which is a valid result and differs from nothing.
std::optional<QString> RegFileParser::RegistryPath(const QString& regKey) {
    const QStringList parts = regKey.split('\\', Qt::SkipEmptyParts);
    if (parts.isEmpty() ||
        parts.front().compare(QLatin1String(kCurrentUserRoot), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return parts.mid(1).join('\\');
}

bool RegFileParser::Fail(const QString& message) {
    error_ = QStringLiteral("%1:%2: %3").arg(fileName_).arg(lineIndex_ + 1).arg(message);
    operations_.clear();
    return false;
}

bool RegFileParser::Parse(const QByteArray& content) {
    QString text = QString::fromUtf8(content);
    // A byte order mark left here would make the comparison with REGEDIT4 fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    lines_ = text.split('\n');
    // With the carriage returns gone, a string that spans lines gets the same text from a CRLF
    // file as from an LF file.
    for (QString& line : lines_)
        if (line.endsWith('\r'))
            line.chop(1);
    operations_.clear();
    currentKey_.reset();
    lineIndex_ = 0;
    if (lines_.front().trimmed() != QLatin1String("REGEDIT4"))
        return Fail(QStringLiteral("the first line must be REGEDIT4"));
    for (lineIndex_ = 1; lineIndex_ < lines_.size(); ++lineIndex_) {
        const QString line = lines_[lineIndex_].trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        // A value keeps its line's trailing blanks: a quoted string may go on to the next line.
        const QString value = lines_[lineIndex_].mid(SkipBlanks(lines_[lineIndex_], 0));
        const bool ok = line.startsWith('[')                           ? ParseHeader(line)
                        : line.startsWith('"') || line.startsWith('@') ? ParseValue(value)
                                                                       : Fail("unreadable line");
        if (!ok)
            return false;
    }
    return true;
}

bool RegFileParser::ParseHeader(const QString& line) {
    if (!line.endsWith(']'))
        return Fail(QStringLiteral("a key line must end with ]"));
    QString key = line.mid(1, line.size() - 2).trimmed();
    const bool deletion = key.startsWith('-');
    if (deletion)
        key.remove(0, 1);
    const std::optional<QString> path = RegistryPath(key);
    if (!path)
        return Fail(QStringLiteral("only keys under HKEY_CURRENT_USER can be imported"));
    if (deletion) {
        if (path->isEmpty())
            return Fail(QStringLiteral("HKEY_CURRENT_USER itself cannot be deleted"));
        operations_.append(RegOperation{RegOperation::Kind::DeleteKey, *path, {}, {}, {}, 0, {}});
        // Values below a deleted key have nowhere to go, so ParseValue refuses them until the next
        // plain header sets a key.
        currentKey_.reset();
    } else {
        operations_.append(RegOperation{RegOperation::Kind::CreateKey, *path, {}, {}, {}, 0, {}});
        currentKey_ = *path;
    }
    return true;
}

std::optional<QString> RegFileParser::QuotedString(QString& line, qsizetype& pos) {
    QString value;
    for (++pos;; ++pos) {
        if (pos >= line.size()) {
            if (lineIndex_ + 1 >= lines_.size())
                return std::nullopt;
            line = lines_[++lineIndex_];
            // The loop's increment turns this into 0, the first column of the new line. An empty
            // line simply adds another line feed.
            pos = -1;
            value += '\n';
            continue;
        }
        const QChar c = line[pos];
        if (c == '"') {
            ++pos;
            return value;
        }
        // Only a backslash or a quote may be escaped: a\\b in the file gives a\b, while \n or a
        // lone backslash at the end of a line makes the string unreadable.
        if (c == '\\') {
            if (pos + 1 >= line.size() || (line[pos + 1] != '\\' && line[pos + 1] != '"'))
                return std::nullopt;
            value += line[++pos];
        } else {
            value += c;
        }
    }
}

std::optional<QByteArray> RegFileParser::HexBytes(QString list) {
    // A list may go on over following lines, each ending in a backslash.
    while (list.trimmed().endsWith('\\')) {
        list = list.trimmed();
        list.chop(1);
        if (lineIndex_ + 1 >= lines_.size())
            return std::nullopt;
        // Nothing is put between the joined parts, so the comma has to stand before the backslash:
        // "01,\" and "02" give two bytes, but "01\" and "02" give the item 0102, which is refused
        // below.
        list += lines_[++lineIndex_].trimmed();
    }
    QByteArray bytes;
    const QStringList items = list.split(',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        if (item.isEmpty() && (i == items.size() - 1))
            break; // a trailing comma, or no bytes at all
        bool ok = false;
        const uint byte = item.toUInt(&ok, 16);
        // Two digits at most keep the number within 255, so it fits the single byte appended.
        if (!ok || item.size() > 2)
            return std::nullopt;
        bytes += char(byte);
    }
    return bytes;
}

bool RegFileParser::ParseValue(const QString& valueLine) {
    if (!currentKey_)
        return Fail(QStringLiteral("a value must follow a key line"));
    QString line = valueLine;
    const qsizetype startLine = lineIndex_; // a string or byte list may run on to later lines
    const auto failHere = [&](const QString& message) {
        // Reading ahead may have moved lineIndex_, and the error should name the line where the
        // value began.
        lineIndex_ = startLine;
        return Fail(message);
    };
    RegOperation operation{RegOperation::Kind::SetValue, *currentKey_, {}, {}, {}, 0, {}};
    qsizetype pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else {
        const std::optional<QString> name = QuotedString(line, pos);
        if (!name)
            return failHere(QStringLiteral("the value name is not a proper quoted string"));
        operation.name = *name;
    }
    pos = SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=')
        return failHere(QStringLiteral("= expected after the value name"));
    pos = SkipBlanks(line, pos + 1);
    // This copy serves to tell the kinds of data apart. A string is read again from line and pos,
    // because QuotedString must replace both when it goes on to another line.
    const QString data = line.mid(pos);

    if (data.startsWith('"')) {
        const std::optional<QString> text = QuotedString(line, pos);
        if (!text || !IsBlankRest(line, pos))
            return failHere(QStringLiteral("the string value is not a proper quoted string"));
        operation.type = RegistryType::String;
        operation.text = *text;
    } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        // Reads "0000000a" as 10; with no digits at all, ok becomes false.
        operation.number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return failHere(QStringLiteral("dword: needs up to 8 hexadecimal digits"));
        operation.type = RegistryType::DWord;
    } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        const std::optional<QByteArray> bytes = HexBytes(data.mid(4));
        if (!bytes)
            return failHere(QStringLiteral("hex: needs comma-separated hexadecimal bytes"));
        operation.type = RegistryType::Binary;
        operation.bytes = *bytes;
    } else if (data.trimmed() == QLatin1String("-")) {
        operation.kind = RegOperation::Kind::DeleteValue;
    } else {
        return failHere(QStringLiteral("unsupported value data: %1").arg(data.left(20)));
    }
    operations_.append(operation);
    return true;
}

} // namespace tavora
