/*
 * Lists the subtitle streams of a film through libavformat and chooses among them. Of opens the
 * film once and turns its subtitle streams into a plain list; Find, English and Chinese then work
 * on that list alone, without touching the file again. Picture tracks stay in the list but are not
 * returned by those three: Find needs them to tell a track that is no text from one that does not
 * exist.
 */
#include "filmimport/FilmSubtitleTracks.h"

#include "filmimport/AvInput.h"
#include "filmimport/FilmImportLog.h"
#include "filmimport/SrtReader.h"

#include <QRegularExpression>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace tavora {
namespace {

QString Tag(const AVStream& stream, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0);
    return entry ? QString::fromUtf8(entry->value).trimmed() : QString();
}

// Two-letter and bibliographic tags as the three-letter ones films carry.
QString Language(const QString& tag) {
    const QString lower = tag.toLower();
    if (lower == QLatin1String("en"))
        return QStringLiteral("eng");
    if (lower == QLatin1String("zh") || lower == QLatin1String("zho"))
        return QStringLiteral("chi");
    // A tag not listed above is only put in lower case, so "FRE" gives "fre". Tags can be compared
    // only when both sides have passed through here.
    return lower;
}

bool IsTraditional(const SubtitleTrack& track) {
    // The pattern is built once, at the first call. The word boundaries keep "tw" from matching
    // inside a word such as "two".
    static const QRegularExpression marks(QStringLiteral("繁|正體|traditional|hant|\\btw\\b|big5"),
                                          QRegularExpression::CaseInsensitiveOption);
    return track.title.contains(marks);
}

std::optional<SubtitleTrack> FirstText(const QList<SubtitleTrack>& tracks, const QString& language,
                                       bool (*preferred)(const SubtitleTrack&)) {
    std::optional<SubtitleTrack> found;
    for (const SubtitleTrack& track : tracks) {
        if (!track.text || Language(track.language) != language)
            continue;
        if (preferred(track))
            return track;
        // The first text track of the language is kept as a fallback while the search goes on for
        // a preferred one. With Chinese text tracks #3 (no mark) and #4 (繁), #4 is returned;
        // without #4 it is #3.
        if (!found)
            found = track;
    }
    return found;
}

} // namespace

QString SubtitleTrack::Caption() const {
    if (language.isEmpty() && title.isEmpty())
        return QStringLiteral("#%1").arg(stream);
    if (title.isEmpty())
        return language;
    // A title without a language tag gets "und" in its place, such as "und — Forced".
    return QStringLiteral("%1 — %2").arg(language.isEmpty() ? QStringLiteral("und") : language,
                                         title);
}

QList<SubtitleTrack> FilmSubtitleTracks::Of(const QString& filmPath) {
    QList<SubtitleTrack> tracks;
    try {
        const AvInput input = AvInput::OpenFile(filmPath);
        for (unsigned i = 0; i < input.get()->nb_streams; ++i) {
            const AVStream& stream = *input.get()->streams[i];
            if (stream.codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
                continue;
            const AVCodecDescriptor* codec = avcodec_descriptor_get(stream.codecpar->codec_id);
            // The index counts streams of every kind: after one video and one audio stream the
            // first subtitle track is 2. A codec FFmpeg has no descriptor for counts as not text.
            tracks.append({static_cast<int>(i), Tag(stream, "language"), Tag(stream, "title"),
                           QString::fromLatin1(avcodec_get_name(stream.codecpar->codec_id)),
                           codec && (codec->props & AV_CODEC_PROP_TEXT_SUB)});
        }
    } catch (const SrtError& error) {
        qCInfo(lcFilmImport) << "no subtitle tracks listed:" << error.what();
    }
    return tracks;
}

SubtitleTrack FilmSubtitleTracks::Find(const QList<SubtitleTrack>& tracks, const QString& choice,
                                       const QString& name) {
    bool isNumber = false;
    const int stream = choice.toInt(&isNumber);
    const auto named = [&](const SubtitleTrack& track) {
        // A choice that reads as a number is compared with stream indexes only, anything else as a
        // language.
        return isNumber ? track.stream == stream : Language(track.language) == Language(choice);
    };
    // Text tracks are searched first, so that a picture track of the same language earlier in the
    // film does not hide a later text track. The second search serves only to choose the error
    // message.
    const auto text = std::find_if(tracks.begin(), tracks.end(), [&](const SubtitleTrack& track) {
        return named(track) && track.text;
    });
    if (text != tracks.end())
        return *text;
    const auto picture = std::find_if(tracks.begin(), tracks.end(), named);
    if (picture != tracks.end())
        throw SrtError(
            name, 0,
            QStringLiteral("is a picture subtitle track (%1), not text").arg(picture->codec));
    throw SrtError(name, 0, QStringLiteral("no such subtitle track in the film"));
}

std::optional<SubtitleTrack> FilmSubtitleTracks::English(const QList<SubtitleTrack>& tracks) {
    return FirstText(tracks, QStringLiteral("eng"), [](const SubtitleTrack&) { return true; });
}

std::optional<SubtitleTrack> FilmSubtitleTracks::Chinese(const QList<SubtitleTrack>& tracks) {
    return FirstText(tracks, QStringLiteral("chi"), &IsTraditional);
}

} // namespace tavora
