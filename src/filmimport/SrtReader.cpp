#include "filmimport/SrtReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tavora {
namespace {

// "00:01:02,345 --> 00:01:04,000", "." also taken for ",", anything after the end time (position
// hints some editors write) ignored.
const QRegularExpression& TimingPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+):([0-5]\d):([0-5]\d)[,.](\d{3})\s*-->\s*)"
                       R"((\d+):([0-5]\d):([0-5]\d)[,.](\d{3})(\s.*)?$)"));
    return pattern;
}

double Seconds(const QRegularExpressionMatch& match, int first) {
    return match.captured(first).toDouble() * 3600 + match.captured(first + 1).toInt() * 60 +
           match.captured(first + 2).toInt() + match.captured(first + 3).toInt() / 1000.0;
}

QStringList DecodeLines(const QByteArray& data, const QString& fileName) {
    QStringList lines;
    // The byte-order mark is removed by hand from the first line only.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QList<QByteArray> rawLines = data.split('\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        const int lineNumber = static_cast<int>(i) + 1;
        if (i == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        if (raw.contains('\0'))
            throw SrtError(fileName, lineNumber, QStringLiteral("zero byte in the text"));
        QString line = decoder.decode(raw);
        if (decoder.hasError())
            throw SrtError(fileName, lineNumber, QStringLiteral("not valid UTF-8"));
        lines.append(line);
    }
    return lines;
}

} // namespace

SrtError::SrtError(const QString& fileName, int line, const QString& problem)
    : std::runtime_error((line > 0
                              ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(problem)
                              : QStringLiteral("%1: %2").arg(fileName, problem))
                             .toStdString()) {}

QList<SrtCue> SrtReader::Parse(const QByteArray& data, const QString& fileName) {
    const QStringList lines = DecodeLines(data, fileName);
    QList<SrtCue> cues;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (lines[i].trimmed().isEmpty()) {
            ++i;
            continue;
        }
        SrtCue cue;
        bool isNumber = false;
        cue.number = lines[i].trimmed().toInt(&isNumber);
        if (!isNumber)
            throw SrtError(fileName, static_cast<int>(i) + 1,
                           QStringLiteral("expected a cue number"));
        ++i;
        const QRegularExpressionMatch timing =
            i < lines.size() ? TimingPattern().match(lines[i]) : QRegularExpressionMatch();
        if (!timing.hasMatch())
            throw SrtError(
                fileName, static_cast<int>(i) + 1,
                QStringLiteral("expected a time line \"hh:mm:ss,mmm --> hh:mm:ss,mmm\""));
        cue.start = Seconds(timing, 1);
        cue.end = Seconds(timing, 5);
        if (cue.end < cue.start)
            throw SrtError(fileName, static_cast<int>(i) + 1,
                           QStringLiteral("cue ends before it starts"));
        ++i;
        while (i < lines.size() && !lines[i].trimmed().isEmpty())
            cue.lines.append(lines[i++]);
        cues.append(cue);
    }
    return cues;
}

QList<SrtCue> SrtReader::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SrtError(path, 0, file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SrtError(path, 0, file.errorString());
    return Parse(data, path);
}

} // namespace tavora
