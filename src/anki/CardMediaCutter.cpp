/*
 * Turns the span of a card's sentence into a sound clip and a still. A card without a span or a
 * film path is turned away first with one message, before a film is opened. For the others the
 * milliseconds become seconds, and the sound and then the picture are cut, each from its own
 * opening of the film. A FilmReadError from either cut ends here as a message.
 */
#include "anki/CardMediaCutter.h"

#include "anki/AnkiLog.h"
#include "anki/FilmDecoder.h"
#include "anki/ScenePicture.h"
#include "anki/SoundClip.h"

#include <QDir>
#include <algorithm>

namespace tavora {

namespace {

// Why a card gets neither sound nor picture, or nothing when they can be cut.
QString MissingSpan(const AnkiCard& card) {
    const MetSentence& met = card.Sentence;
    if (!met.HasSpan() && met.English.isEmpty())
        return QStringLiteral("「%1」沒有例句：卡片上沒有例句、聲音和畫面。").arg(card.Word);
    if (!met.HasSpan())
        return QStringLiteral("「%1」的例句不知道在影片的哪裡：卡片上沒有聲音和畫面。")
            .arg(card.Word);
    if (card.FilmPath.isEmpty())
        return QStringLiteral("找不到「%1」的影片（%2）：卡片上沒有聲音和畫面。")
            .arg(card.Word, met.FilmKey);
    return {};
}

} // namespace

CardMedia CardMediaCutter::Cut(const AnkiCard& card) {
    CardMedia media;
    if (const QString missing = MissingSpan(card); !missing.isEmpty()) {
        media.Problems << missing;
        return media;
    }
    const MetSentence& met = card.Sentence;
    // The margin stops at the film's start: a sentence from 100 to 2100 ms gives sound from 0 to
    // 2.35 s and a picture at 1.1 s.
    const double from =
        static_cast<double>(std::max<qint64>(0, met.StartMs - SoundMarginMs)) / 1000;
    const double to = static_cast<double>(met.EndMs + SoundMarginMs) / 1000;
    const double middle = static_cast<double>(met.StartMs + met.EndMs) / 2000;
    try {
        media.Sound = CutSoundClip(card.FilmPath, from, to);
        media.Picture = CutScenePicture(card.FilmPath, middle, PictureWidth);
    } catch (const FilmReadError& error) {
        // Drops sound already cut when only the picture failed, so that the message stays true.
        media = {};
        media.Problems << QStringLiteral("無法讀取「%1」的影片 %2：卡片上沒有聲音和畫面。（%3）")
                              .arg(card.Word, QDir::toNativeSeparators(card.FilmPath),
                                   QString::fromStdString(error.what()));
    }
    qCDebug(lcAnki) << card.Word << "sound" << media.Sound.size() << "bytes, picture"
                    << media.Picture.size() << "bytes";
    return media;
}

} // namespace tavora
