/*
 * Turns subtitle bytes into cues in a chain: ReadFile loads the bytes, Parse has them decoded, and
 * ParseText splits the text into lines and hands them to CueParser. The parser walks the lines
 * once with a single cursor, cue by cue. It does not skip over malformed input: the first problem
 * ends the reading with an SrtError, so a caller gets all cues or none.
 */
#include "filmimport/SrtReader.h"

#include <QFile>
#include <QRegularExpression>

namespace tavora {
namespace {

// "00:01:02,345 --> 00:01:04,000", "." also taken for ",", anything after the end time (position
// hints some editors write) ignored.
const QRegularExpression& TimingPattern() {
    // Groups 1 to 4 are the start time and 5 to 8 the end time, which the calls of Seconds rely
    // on. Hours may have any number of digits, but milliseconds need exactly three.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+):([0-5]\d):([0-5]\d)[,.](\d{3})\s*-->\s*)"
                       R"((\d+):([0-5]\d):([0-5]\d)[,.](\d{3})(\s.*)?$)"));
    return pattern;
}

// HTML-like tags of SubRip and the override blocks of SubStation Alpha that players draw as
// styles, not as text.
const QRegularExpression& FormattingPattern() {
    // A tag name must be followed by ">" or white space, so "<b>" is removed while "<br>" stays in
    // the text.
    static const QRegularExpression pattern(
        QStringLiteral(R"(</?(?:i|b|u|s|font)(?:\s[^>]*)?>|\{\\[^}]*\})"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// `first` is the group of the hours; the other three follow it. "00:01:02,345" gives 60 + 2 +
// 0.345 = 62.345.
double Seconds(const QRegularExpressionMatch& match, int first) {
    return match.captured(first).toDouble() * 3600 + match.captured(first + 1).toInt() * 60 +
           match.captured(first + 2).toInt() + match.captured(first + 3).toInt() / 1000.0;
}

QStringList SplitLines(QString text) {
    // CR LF must go first: replacing single CRs before it would make two line ends of each, and
    // the blank lines so made would cut cues short.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// Holds references to the lines and the name, which must outlive it. Between cues at_ stands on
// the first line not yet used.
class CueParser {
public:
    CueParser(const QStringList& lines, const QString& fileName)
        : lines_(lines), fileName_(fileName) {}

    QList<SrtCue> Parse() {
        QList<SrtCue> cues;
        // All lines are checked before the first cue is parsed, so a zero byte is reported ahead
        // of any other problem.
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (lines_[i].contains(QChar(0)))
                Fail(i, QStringLiteral("zero byte in the text"));
        while (SkipBlankLines()) {
            // Tested only when more text follows, so a file of exactly MaxCues cues is still
            // accepted.
            if (cues.size() == MaxCues)
                Fail(at_, QStringLiteral("more than %1 cues").arg(MaxCues));
            cues.append(ParseCue(static_cast<int>(cues.size()) + 1));
        }
        return cues;
    }

private:
    bool SkipBlankLines() {
        while (at_ < lines_.size() && lines_[at_].trimmed().isEmpty())
            ++at_;
        return at_ < lines_.size();
    }

    bool IsTiming(qsizetype i) const {
        return i < lines_.size() && TimingPattern().match(lines_[i]).hasMatch();
    }

    // A number on its own line, followed by a time line.
    bool IsNumberedStart(qsizetype i) const {
        // The time line after it is what tells a cue number from text: a spoken "1984" on its own
        // line stays in the cue. The caller makes sure that `i` is in range.
        bool isNumber = false;
        lines_[i].trimmed().toInt(&isNumber);
        return isNumber && IsTiming(i + 1);
    }

    SrtCue ParseCue(int place) {
        SrtCue cue;
        cue.number = place;
        bool isNumber = false;
        const int number = lines_[at_].trimmed().toInt(&isNumber);
        if (isNumber) {
            cue.number = number;
            ++at_;
            // When the number was the last line, at_ is now past the end; IsTiming allows for
            // that, and the error names the line after the last.
            if (!IsTiming(at_))
                Fail(at_, QStringLiteral("expected a time line \"hh:mm:ss,mmm --> hh:mm:ss,mmm\""));
        } else if (!IsTiming(at_)) {
            Fail(at_, QStringLiteral("expected a cue number or a time line "
                                     "\"hh:mm:ss,mmm --> hh:mm:ss,mmm\""));
        }
        const QRegularExpressionMatch timing = TimingPattern().match(lines_[at_]);
        cue.start = Seconds(timing, 1);
        cue.end = Seconds(timing, 5);
        // A cue of zero length is accepted.
        if (cue.end < cue.start)
            Fail(at_, QStringLiteral("cue ends before it starts"));
        ++at_;
        // The text runs to a blank line or to where the next cue begins without one.
        while (at_ < lines_.size() && !lines_[at_].trimmed().isEmpty() && !IsTiming(at_) &&
               !IsNumberedStart(at_)) {
            const QString text = QString(lines_[at_++]).remove(FormattingPattern());
            // A line that held only tags is dropped without ending the cue, so a cue can end up
            // with no lines at all. Spaces around other text are kept.
            if (!text.trimmed().isEmpty())
                cue.lines.append(text);
        }
        return cue;
    }

    [[noreturn]] void Fail(qsizetype line, const QString& problem) const {
        // Positions count from 0, reported lines from 1.
        throw SrtError(fileName_, static_cast<int>(line) + 1, problem);
    }

    const QStringList& lines_;
    const QString& fileName_;
    qsizetype at_ = 0;
};

} // namespace

SrtError::SrtError(const QString& fileName, int line, const QString& problem)
    : std::runtime_error((line > 0
                              ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(problem)
                              : QStringLiteral("%1: %2").arg(fileName, problem))
                             .toStdString()) {}

SrtFile SrtReader::Parse(const QByteArray& data, const QString& fileName,
                         const SrtEncoding& encoding) {
    const DecodedText decoded = SubtitleTextDecoder::Decode(data, encoding, fileName);
    return {ParseText(decoded.text, fileName), decoded.encoding};
}

QList<SrtCue> SrtReader::ParseText(const QString& text, const QString& fileName) {
    const QStringList lines = SplitLines(text);
    return CueParser(lines, fileName).Parse();
}

SrtFile SrtReader::ReadFile(const QString& path, const SrtEncoding& encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SrtError(path, 0, file.errorString());
    const QByteArray data = file.readAll();
    // readAll has no way to report a failure in its result, so the error state is checked before
    // the bytes are taken as the whole file.
    if (file.error() != QFileDevice::NoError)
        throw SrtError(path, 0, file.errorString());
    return Parse(data, path, encoding);
}

} // namespace tavora
