#include "filmimport/SubtitleReader.h"

#include "filmimport/AvSubtitleReader.h"
#include "filmimport/FilmSubtitleTracks.h"

#include <QFile>
#include <QFileInfo>

namespace tavora {
namespace {

// Of the characters of a text read in the wrong encoding (or of no text at all), many are
// control characters, unassigned or private; a real subtitle has next to none.
constexpr double MaxNonsenseShare = 0.02;

bool IsNonsense(char32_t c) {
    // Line breaks and tabs belong to the control category too, so they must be let through before
    // the switch.
    if (c == U'\n' || c == U'\r' || c == U'\t')
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return true;
    default:
        // U+FFFD is categorised as a symbol, so the cases above would miss it.
        return c == QChar::ReplacementCharacter;
    }
}

// Counts code points, not UTF-16 units, so a surrogate pair weighs as one character. With 1000
// characters, 20 nonsense ones pass and 21 throw; no cues at all pass, as 0 is not above 0.
void RequireText(const QList<SrtCue>& cues, const QString& fileName, const QString& encoding) {
    qsizetype characters = 0;
    qsizetype nonsense = 0;
    for (const SrtCue& cue : cues)
        for (const QString& line : cue.lines)
            for (const char32_t c : line.toUcs4()) {
                ++characters;
                nonsense += IsNonsense(c) ? 1 : 0;
            }
    if (nonsense > characters * MaxNonsenseShare)
        throw SrtError(
            fileName, 0,
            QStringLiteral("does not read as text in %1; name its encoding").arg(encoding));
}

// The extension decides only when probing found no format; an ".srt" file recognised as another
// format is read as that format.
bool IsSubRip(const QString& format, const QString& fileName) {
    return format == QLatin1String("srt") ||
           (format.isEmpty() && fileName.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive));
}

SrtFile ReadTrack(const TrackSource& source, const QString& name) {
    const SubtitleTrack track =
        FilmSubtitleTracks::Find(FilmSubtitleTracks::Of(source.film), source.track, name);
    return {AvSubtitleReader::ReadTrack(source.film, track.stream, name), QStringLiteral("UTF-8")};
}

} // namespace

SrtFile SubtitleReader::Read(const QString& source, const SrtEncoding& encoding) {
    if (const std::optional<TrackSource> track = TrackOf(source))
        return ReadTrack(*track, source);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw SrtError(source, 0, file.errorString());
    // Checked before readAll, so an oversized file never fills memory. The shift rounds down to
    // whole MB: 40,000,000 bytes are reported as 38.
    if (file.size() > MaxFileBytes)
        throw SrtError(source, 0,
                       QStringLiteral("is %1 MB, too large for subtitles").arg(file.size() >> 20));
    const QByteArray data = file.readAll();
    // readAll returns whatever it got when reading fails, so only the error state reveals a
    // truncated read.
    if (file.error() != QFileDevice::NoError)
        throw SrtError(source, 0, file.errorString());
    return Parse(data, source, encoding);
}

SrtFile SubtitleReader::Parse(const QByteArray& data, const QString& fileName,
                              const SrtEncoding& encoding) {
    const DecodedText decoded = SubtitleTextDecoder::Decode(data, encoding, fileName);
    const QByteArray utf8 = decoded.text.toUtf8();
    const QString format = AvSubtitleReader::FormatOf(utf8, fileName);
    if (IsSubRip(format, fileName))
        return {SrtReader::ParseText(decoded.text, fileName), decoded.encoding};
    if (format.isEmpty())
        throw SrtError(fileName, 0, QStringLiteral("is no subtitle file of a known format"));
    const QList<SrtCue> cues = AvSubtitleReader::ReadText(utf8, fileName, format);
    RequireText(cues, fileName, decoded.encoding);
    return {cues, decoded.encoding};
}

// Splits at the last "#", so "a#b.mkv#2" gives film "a#b.mkv" and track "2". An existing file with
// "#" in its name wins over this reading, and an empty film or track part gives none.
std::optional<TrackSource> SubtitleReader::TrackOf(const QString& source) {
    const qsizetype hash = source.lastIndexOf(QLatin1Char('#'));
    if (hash <= 0 || hash + 1 == source.size() || QFileInfo(source).isFile())
        return std::nullopt;
    const QString film = source.left(hash);
    if (!QFileInfo(film).isFile())
        return std::nullopt;
    return TrackSource{film, source.mid(hash + 1)};
}

} // namespace tavora
