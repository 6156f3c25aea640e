#pragma once

#include "anki/AnkiCard.h"
#include "anki/AnkiNote.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace tavora {

// A deck's notes with their media cut, and the messages about what could not be cut.
struct CutDeck {
    std::vector<AnkiNote> Notes;
    QStringList Problems;
};

// Makes the notes of the cards, cutting each card's media (CardMediaCutter).
class DeckCutter {
public:
    // Here and now.
    static CutDeck Cut(const QList<AnkiCard>& cards);
    // On a worker thread while a progress dialog shows how far it is; its Cancel stops after the
    // card being cut, and then nothing is given.
    static std::optional<CutDeck> CutWithProgress(QWidget* parent, const QList<AnkiCard>& cards);
};

} // namespace tavora
