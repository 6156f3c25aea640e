#pragma once

#include "anki/AnkiCard.h"

namespace tavora {

// The sound and picture of a card's sentence, cut from its film: the sentence's sound with a
// margin either side, and the picture at its middle. A card without a sentence in a film, or whose
// film is missing or unreadable, gets none, and a message for the learner naming the word; a film
// without sound (or pictures) just gives none. Safe to call off the interface thread.
class CardMediaCutter {
public:
    static constexpr qint64 SoundMarginMs = 250;
    static constexpr int PictureWidth = 480;

    static CardMedia Cut(const AnkiCard& card);
};

} // namespace tavora
