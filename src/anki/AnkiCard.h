#pragma once

#include "study/MetSentence.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavora {

// One word to learn, as whoever keeps words hands it over: the flash card's texts and where its
// sentence is in which film.
struct AnkiCard {
    QString Word;
    QString PhoneticIpa; // without brackets; empty when not known
    QString Meaning;     // Traditional Chinese, on one line
    MetSentence Sentence;
    QString FilmPath; // the film file now; empty when it cannot be found
};

// What was cut from the film for a card: an Ogg Opus clip of the sentence and a JPEG of its
// scene, each empty when there is none, and for each thing that could not be made the message
// that tells the learner.
struct CardMedia {
    QByteArray Sound;
    QByteArray Picture;
    QStringList Problems;
};

} // namespace tavora
