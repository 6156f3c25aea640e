#include "platform/ProfileIni.h"

#include "platform/Big5.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace tavora {
namespace {

// One line of the file as it lies on disk, with what it means.
struct Line {
    enum class Kind { Other, Section, Entry };
    qsizetype start = 0; // offset of the line in the file
    qsizetype end = 0;   // offset of its line break (or the end of the file)
    Kind kind = Kind::Other;
    QByteArray name; // section name or key, trimmed
    QByteArray value;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray TrimBlanks(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && IsBlank(bytes[begin]))
        ++begin;
    while (end > begin && (IsBlank(bytes[end - 1]) || bytes[end - 1] == '\r'))
        --end;
    return bytes.mid(begin, end - begin);
}

// Windows drops one pair of matching quotes around a value.
QByteArray Unquoted(const QByteArray& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Folds ASCII letters only, and never the second byte of a Big5 character, whose range includes
// the ASCII letters.
QByteArray FoldCase(const QByteArray& name) {
    QByteArray folded = name;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (IsBig5LeadByte(byte))
            ++i;
        else if (byte >= 'A' && byte <= 'Z')
            folded[i] = char(byte + ('a' - 'A'));
    }
    return folded;
}

QList<Line> ParseLines(const QByteArray& text) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        Line line{start, end, Line::Kind::Other, {}, {}};
        const QByteArray content = TrimBlanks(text.mid(start, end - start));
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            if (close > 0) {
                line.kind = Line::Kind::Section;
                line.name = FoldCase(TrimBlanks(content.mid(1, close - 1)));
            }
        } else if (!content.startsWith(';')) {
            const qsizetype equals = content.indexOf('=');
            if (equals > 0) {
                line.kind = Line::Kind::Entry;
                line.name = FoldCase(TrimBlanks(content.left(equals)));
                line.value = Unquoted(TrimBlanks(content.mid(equals + 1)));
            }
        }
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

// Where a section's lines are: the index of its header and one past its last entry.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype lastEntry = -1;
    qsizetype key = -1;
};

SectionSpan Locate(const QList<Line>& lines, const QByteArray& section, const QByteArray& key) {
    SectionSpan span;
    const QByteArray wantedSection = FoldCase(TrimBlanks(section));
    const QByteArray wantedKey = FoldCase(TrimBlanks(key));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Section) {
            if (span.header >= 0)
                break; // only the first section of that name counts
            if (line.name == wantedSection)
                span.header = span.lastEntry = i;
        } else if (span.header >= 0 && line.kind == Line::Kind::Entry) {
            span.lastEntry = i;
            if (span.key < 0 && line.name == wantedKey)
                span.key = i;
        }
    }
    return span;
}

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray LineBreakOf(const QByteArray& text) {
    const qsizetype newline = text.indexOf('\n');
    if (newline < 0)
        return "\r\n"; // a new file gets the line breaks of the system the files come from
    return newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// A name or value that would spill into another line, or a name the reader would cut, cannot be
// written faithfully.
bool CanWrite(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    const auto hasBreak = [](const QByteArray& bytes) {
        return bytes.contains('\n') || bytes.contains('\r');
    };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value))
        return false;
    const QByteArray trimmedKey = TrimBlanks(key);
    return !TrimBlanks(section).isEmpty() && !section.contains(']') && !trimmedKey.isEmpty() &&
           !trimmedKey.contains('=') && !trimmedKey.startsWith('[') && !trimmedKey.startsWith(';');
}

} // namespace

ProfileIni::ProfileIni(QString fileName) : fileName_(std::move(fileName)) {}

QByteArray ProfileIni::ReadString(const QByteArray& section, const QByteArray& key,
                                  const QByteArray& defaultValue) const {
    const QList<Line> lines = ParseLines(ReadAll(fileName_));
    const SectionSpan span = Locate(lines, section, key);
    return span.key >= 0 ? lines[span.key].value : defaultValue;
}

bool ProfileIni::WriteString(const QByteArray& section, const QByteArray& key,
                             const QByteArray& value) {
    if (!CanWrite(section, key, value))
        return false;
    if (QFile::exists(fileName_) && !QFile(fileName_).open(QIODevice::ReadOnly))
        return false; // never replace a file we could not read
    QByteArray text = ReadAll(fileName_);
    const QList<Line> lines = ParseLines(text);
    const SectionSpan span = Locate(lines, section, key);
    const QByteArray lineBreak = LineBreakOf(text);

    if (span.key >= 0) {
        // Keep the key as the file spells it and the line's own line break.
        const Line& line = lines[span.key];
        const QByteArray old = text.mid(line.start, line.end - line.start);
        const qsizetype equals = old.indexOf('=');
        const QByteArray ending = old.endsWith('\r') ? "\r" : "";
        text.replace(line.start, line.end - line.start, old.left(equals + 1) + value + ending);
    } else {
        QByteArray entry = TrimBlanks(key) + '=' + value + lineBreak;
        if (span.header >= 0) {
            const Line& last = lines[span.lastEntry];
            if (last.end >= text.size()) {
                text += lineBreak;
                text += entry;
            } else {
                text.insert(last.end + 1, entry);
            }
        } else {
            if (!text.isEmpty() && !text.endsWith('\n'))
                text += lineBreak;
            if (!text.isEmpty())
                text += lineBreak;
            text += '[' + TrimBlanks(section) + ']' + lineBreak + entry;
        }
    }

    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

} // namespace tavora
