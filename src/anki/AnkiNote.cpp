/*
 * Holds the texts of the note type and turns a card with its clips into a note that suits both the
 * running Anki and a package. Texts are escaped as HTML, and the ids come from SHA-1 hashes, so
 * the same input gives the same GUID and media names on each export. The GUID depends on the word
 * and the film, the media names on the film and the sentence's times.
 */
#include "anki/AnkiNote.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace tavora {

const QString AnkiNoteType::Name = QStringLiteral("Tavora 影片單字");
// MakeAnkiNote fills the fields by position and the templates name them, so a change here must be
// carried into both.
const QStringList AnkiNoteType::FieldNames = {
    QStringLiteral("Word"),     QStringLiteral("Phonetic"),    QStringLiteral("Meaning"),
    QStringLiteral("Sentence"), QStringLiteral("Translation"), QStringLiteral("Sound"),
    QStringLiteral("Picture")};
const QString AnkiNoteType::Front =
    QStringLiteral("<div class=word>{{Word}}</div>\n<div class=sentence>{{Sentence}}</div>\n"
                   "{{Sound}}");
// The part between {{#Phonetic}} and {{/Phonetic}} shows only when the field has text, so a word
// without phonetics gets no empty brackets.
const QString AnkiNoteType::Back = QStringLiteral(
    "{{FrontSide}}\n<hr id=answer>\n{{#Phonetic}}<div class=phonetic>[{{Phonetic}}]</div>"
    "{{/Phonetic}}\n<div class=meaning>{{Meaning}}</div>\n<div class=translation>{{Translation}}"
    "</div>\n<div class=picture>{{Picture}}</div>");
const QString AnkiNoteType::Css =
    QStringLiteral(".card { font-family: sans-serif; font-size: 20px; text-align: center; }\n"
                   ".word { font-size: 32px; font-weight: bold; }\n"
                   ".sentence { margin: 12px 0; }\n"
                   ".phonetic { color: #b00; }\n"
                   ".translation { color: #555; margin: 8px 0; }\n"
                   ".picture img { max-width: 100%; }\n");

namespace {

QByteArray Digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
}

// Clips are named after the sentence, so two words of one sentence share them.
QString MediaName(const MetSentence& sentence, const char* extension) {
    // Film key f from 1000 to 2500 ms gives "f|1000|2500"; 16 hex digits of its hash make the
    // name, and only the extension tells sound from picture.
    const QString span =
        QStringLiteral("%1|%2|%3").arg(sentence.FilmKey).arg(sentence.StartMs).arg(sentence.EndMs);
    return QStringLiteral("tavora-%1.%2")
        .arg(QString::fromLatin1(Digest(span).toHex().left(16)), QLatin1String(extension));
}

QRegularExpressionMatchIterator Matches(const QString& sentence, const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)
        .globalMatch(sentence);
}

} // namespace

QString SentenceWithWordInBold(const QString& sentence, const QString& word) {
    // Escaped so that a dot or bracket in the word is matched literally.
    const QString escaped = QRegularExpression::escape(word);
    QRegularExpressionMatchIterator found =
        Matches(sentence, QStringLiteral("\\b%1\\b").arg(escaped));
    if (!found.hasNext())
        found = Matches(sentence, QStringLiteral("\\b%1\\w*").arg(escaped));
    QString html;
    qsizetype done = 0;
    // An empty word would match at every word boundary, so the sentence is then only escaped.
    while (!word.isEmpty() && found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        // Matching runs on the plain text and each piece is escaped afterwards, which keeps the
        // positions valid: "Q&A ran" with "ran" gives "Q&amp;A <b>ran</b>".
        html += sentence.mid(done, match.capturedStart() - done).toHtmlEscaped() + "<b>" +
                match.captured().toHtmlEscaped() + "</b>";
        done = match.capturedEnd();
    }
    return html + sentence.mid(done).toHtmlEscaped();
}

AnkiNote MakeAnkiNote(const AnkiCard& card, const CardMedia& media) {
    AnkiNote note;
    // Lower case makes "Run" and "run" of one film the same note.
    const QString identity = card.Word.toLower() + '|' + card.Sentence.FilmKey;
    note.Guid = QString::fromLatin1(Digest(identity).toBase64().left(10));
    // A name is set only together with bytes, so an empty name means no clip to those who store
    // the media.
    if (!media.Sound.isEmpty()) {
        note.SoundFile = MediaName(card.Sentence, "ogg");
        note.Sound = media.Sound;
    }
    if (!media.Picture.isEmpty()) {
        note.PictureFile = MediaName(card.Sentence, "jpg");
        note.Picture = media.Picture;
    }
    // Left unescaped, unlike the first field: "R&B" here is "R&amp;B" there.
    note.SortField = card.Word;
    note.Fields = {
        card.Word.toHtmlEscaped(),
        card.PhoneticIpa.toHtmlEscaped(),
        card.Meaning.toHtmlEscaped(),
        SentenceWithWordInBold(card.Sentence.English, card.Word),
        card.Sentence.Chinese.toHtmlEscaped(),
        note.SoundFile.isEmpty() ? QString() : QStringLiteral("[sound:%1]").arg(note.SoundFile),
        note.PictureFile.isEmpty() ? QString()
                                   : QStringLiteral("<img src=\"%1\">").arg(note.PictureFile)};
    return note;
}

} // namespace tavora
