#pragma once

#include "anki/AnkiCard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavora {

// The note type of the cards: its fields in order, the question side (word, sentence, sound) and
// the answer side (phonetic, meaning, translation, picture).
struct AnkiNoteType {
    static constexpr qint64 Id = 1734220800001; // fixed, so a second deck joins the same type
    static const QString Name;
    static const QStringList FieldNames; // Word, Phonetic, Meaning, Sentence, Translation, Sound,
                                         // Picture
    static const QString Front;
    static const QString Back;
    static const QString Css;
};

// One note, its fields ready for Anki (HTML) and its media files by name.
struct AnkiNote {
    QString Guid; // the same word of the same film keeps it, so it is not added twice
    QStringList Fields;
    QString SortField; // the word as plain text, which Anki sorts and checks duplicates by
    QString SoundFile; // empty when the card has no sound
    QByteArray Sound;
    QString PictureFile; // empty when the card has no picture
    QByteArray Picture;
};

AnkiNote MakeAnkiNote(const AnkiCard& card, const CardMedia& media);

// The sentence as HTML with the word (letter case ignored, or failing that, words it begins) in
// bold.
QString SentenceWithWordInBold(const QString& sentence, const QString& word);

} // namespace tavora
