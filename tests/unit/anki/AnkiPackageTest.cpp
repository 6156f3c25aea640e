// A deck of the demo film's sentences made into an Anki package and read back as Anki reads it:
// the collection's rows and JSON, the media map, the clips' lengths and the pictures' sizes, and
// cards whose sentence or film is missing.
#include "anki/AnkiPackage.h"

#include "ApkgReader.h"
#include "anki/AnkiCollection.h"
#include "anki/CardMediaCutter.h"
#include "anki/DeckCutter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavora;
using tavora::test::Apkg;

namespace {

const QString DemoFilm = QStringLiteral(TAVORA_DEMO_FILM);
const QString DemoKey = QStringLiteral("film.mpg4096");

// The demo film's first sentences as the SRT beside it gives them.
std::vector<MetSentence> DemoSentences(int count) {
    // The film's file name must be eight characters long, as film.mpg is, for the rest to be its
    // folder with the trailing slash.
    QFile srt(DemoFilm.chopped(8) + "english.srt");
    if (!srt.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo film's english.srt is missing");
    // The pattern below wants a bare line feed after the times, and a carriage return would
    // otherwise end up in the sentence.
    const QString text = QString::fromUtf8(srt.readAll()).replace("\r\n", "\n");
    // Groups 1 to 4 are the start time, 5 to 8 the end time and 9 the first line of text. A second
    // line of the same cue is not taken.
    static const QRegularExpression cue(
        R"((\d\d):(\d\d):(\d\d),(\d\d\d) --> (\d\d):(\d\d):(\d\d),(\d\d\d)\n([^\n]+))");
    std::vector<MetSentence> sentences;
    for (auto it = cue.globalMatch(text); it.hasNext() && int(sentences.size()) < count;) {
        const QRegularExpressionMatch m = it.next();
        // Takes the number of the group that holds the hours and reads the three after it:
        // 00:01:02,345 gives ((0 * 60 + 1) * 60 + 2) * 1000 + 345 = 62345.
        const auto ms = [&m](int first) {
            return ((m.captured(first).toLongLong() * 60 + m.captured(first + 1).toLongLong()) *
                        60 +
                    m.captured(first + 2).toLongLong()) *
                       1000 +
                   m.captured(first + 3).toLongLong();
        };
        // The size is read before the push, so the Chinese lines count from 1.
        sentences.push_back({.FilmKey = DemoKey,
                             .StartMs = ms(1),
                             .EndMs = ms(5),
                             .English = m.captured(9),
                             .Chinese = QStringLiteral("中文第%1句").arg(sentences.size() + 1)});
    }
    return sentences;
}

// The angle brackets in the meaning are there to be escaped: a field that passed them on unchanged
// would differ from what the tests expect.
AnkiCard DemoCard(const QString& word, const MetSentence& sentence) {
    return {.Word = word,
            .PhoneticIpa = "ˈwɜːd",
            .Meaning = QStringLiteral("n. 意思 <%1>").arg(word),
            .Sentence = sentence,
            .FilmPath = DemoFilm};
}

// Computes the expected checksum independently of the package writer: the first four bytes of the
// SHA-1 of the UTF-8 text, as eight lowercase hex digits.
QString Sha1Checksum(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

// Cutting clips and decoding them is slow work, so the deck is cut, written and read back once for
// the whole suite. The tests share the result and must only read it, or their outcome would depend
// on their order.
class AnkiPackageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::vector<MetSentence> demo = DemoSentences(3);
        // The cards below index sentences 0 to 2, so with fewer the set-up must stop here.
        ASSERT_EQ(demo.size(), 3u);
        sentences_ = new std::vector<MetSentence>(demo);
        // "morning", "large" and "iced" from the first three sentences; a word without a
        // sentence; a word whose film was not found; one whose film is not a film.
        MetSentence notAFilm = demo[2];
        // The tests address these cards by position, and notes and problems are expected in the
        // same order. A new card belongs at the end, and adding one changes the counts they check.
        cards_ = new QList<AnkiCard>{DemoCard("morning", demo[0]), DemoCard("large", demo[1]),
                                     DemoCard("iced", demo[2]),    DemoCard("alone", {}),
                                     DemoCard("latte", demo[1]),   DemoCard("hot", notAFilm)};
        (*cards_)[4].FilmPath.clear();
        // Holds both the false film and the finished package, so it has to outlive the cutting,
        // the writing and the reading.
        folder_ = new QTemporaryDir;
        const QString notFilm = folder_->filePath("notes.mpg");
        QFile text(notFilm);
        text.open(QIODevice::WriteOnly);
        text.write("just some text, no film");
        text.close();
        (*cards_)[5].FilmPath = notFilm;
        // Cut only after the paths of cards 4 and 5 have been changed, since those changes cause
        // two of the expected problems. The result is kept because a test reads its Problems as
        // well as its Notes.
        deck_ = new CutDeck(DeckCutter::Cut(*cards_));
        const QString path = folder_->filePath("demo.apkg");
        WriteAnkiPackage(path, "Demo Café", deck_->Notes);
        apkg_ = new Apkg(test::ReadApkg(path));
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also works when the set-up stopped early.
        delete apkg_;
        delete deck_;
        delete cards_;
        delete sentences_;
        delete folder_;
    }

    // Static because the suite's set-up and tear-down are static functions, which have no test
    // object. Each pointer stays null until the set-up reaches it.
    static inline std::vector<MetSentence>* sentences_ = nullptr;
    static inline QList<AnkiCard>* cards_ = nullptr;
    static inline QTemporaryDir* folder_ = nullptr;
    static inline CutDeck* deck_ = nullptr;
    static inline Apkg* apkg_ = nullptr;
};

// Follows the references inside the collection: models and decks are JSON objects keyed by the id
// written as text, the deck names its options group, and the note type names its deck.
TEST_F(AnkiPackageTest, CollectionHasAnkisTablesNoteTypeAndDeck) {
    EXPECT_EQ(apkg_->Tables, (QStringList{"cards", "col", "graves", "notes", "revlog"}));
    EXPECT_EQ(apkg_->Version, 11);
    const QString modelKey = QString::number(AnkiNoteType::Id);
    ASSERT_TRUE(apkg_->Models.contains(modelKey));
    const QJsonObject model = apkg_->Models.value(modelKey).toObject();
    EXPECT_EQ(model.value("id").toVariant().toLongLong(), AnkiNoteType::Id);
    EXPECT_EQ(model.value("name").toString(), AnkiNoteType::Name);
    // The default of -1 makes a missing key fail. With the usual default of 0 it would pass for
    // the expected value.
    EXPECT_EQ(model.value("type").toInt(-1), 0);
    EXPECT_EQ(model.value("sortf").toInt(-1), 0);
    QStringList fieldNames;
    for (const QJsonValue& field : model.value("flds").toArray()) {
        // The list still lacks this field here, so its size is the field's expected position: 0
        // for Word, 1 for Phonetic.
        EXPECT_EQ(field.toObject().value("ord").toInt(), fieldNames.size());
        fieldNames << field.toObject().value("name").toString();
    }
    EXPECT_EQ(fieldNames, (QStringList{"Word", "Phonetic", "Meaning", "Sentence", "Translation",
                                       "Sound", "Picture"}));
    const QJsonArray templates = model.value("tmpls").toArray();
    ASSERT_EQ(templates.size(), 1);
    const QString front = templates[0].toObject().value("qfmt").toString();
    const QString back = templates[0].toObject().value("afmt").toString();
    // The back may repeat the front through {{FrontSide}}. With that placeholder taken out, what
    // remains must not name the front's fields again, or the card would show them twice.
    const QString backOnly = QString(back).remove("{{FrontSide}}");
    for (const char* field : {"{{Word}}", "{{Sentence}}", "{{Sound}}"}) {
        EXPECT_TRUE(front.contains(field)) << field;
        EXPECT_FALSE(backOnly.contains(field)) << field;
    }
    // "Phonetic}}" has no opening braces, so it also matches when something stands between the
    // braces and the field name.
    for (const char* field : {"Phonetic}}", "{{Meaning}}", "{{Translation}}", "{{Picture}}"}) {
        EXPECT_TRUE(back.contains(field)) << field;
        EXPECT_FALSE(front.contains(field)) << field;
    }
    EXPECT_TRUE(model.value("req").toArray().size() > 0);

    // The id is computed anew from the name, so this lookup holds only if AnkiDeckId gives the
    // same id for the same name at each call.
    const QString deckKey = QString::number(AnkiDeckId("Demo Café"));
    ASSERT_TRUE(apkg_->Decks.contains(deckKey));
    const QJsonObject deck = apkg_->Decks.value(deckKey).toObject();
    EXPECT_EQ(deck.value("name").toString(), "Demo Café");
    EXPECT_EQ(deck.value("id").toVariant().toLongLong(), AnkiDeckId("Demo Café"));
    // The deck's "conf" must be the key of an existing options group.
    EXPECT_TRUE(apkg_->DeckConfigs.contains(QString::number(deck.value("conf").toInt())));
    EXPECT_EQ(model.value("did").toVariant().toLongLong(), AnkiDeckId("Demo Café"));
}

// Pairs card i with note i and row i. The reader sorts notes and rows by id, so this also requires
// the ids to rise in the order of the cards.
TEST_F(AnkiPackageTest, EveryWordIsOneNoteWithItsFieldsAndOneNewCardInTheDeck) {
    ASSERT_EQ(apkg_->Notes.size(), size_t(cards_->size()));
    ASSERT_EQ(apkg_->Cards.size(), apkg_->Notes.size());
    QStringList guids;
    for (size_t i = 0; i < apkg_->Notes.size(); ++i) {
        const test::ApkgNote& note = apkg_->Notes[i];
        const AnkiCard& card = (*cards_)[qsizetype(i)];
        SCOPED_TRACE(card.Word.toStdString());
        // Stops before the indexing below, which needs all seven fields. Empty ones count too.
        ASSERT_EQ(note.Fields.size(), 7);
        EXPECT_EQ(note.ModelId, AnkiNoteType::Id);
        EXPECT_EQ(note.Fields[0], card.Word);
        EXPECT_EQ(note.Fields[1], card.PhoneticIpa);
        // The meaning is stored as HTML: "n. 意思 <morning>" becomes "n. 意思 &lt;morning&gt;".
        EXPECT_EQ(note.Fields[2], card.Meaning.toHtmlEscaped());
        EXPECT_EQ(note.Fields[4], card.Sentence.Chinese);
        EXPECT_EQ(note.SortField, card.Word);
        // A checksum below 0x10000000 prints with fewer than eight hex digits, so the leading
        // zeros are put back before comparing: abc1234 becomes 0abc1234.
        EXPECT_EQ(QString::number(note.Checksum, 16).rightJustified(8, '0'),
                  Sha1Checksum(card.Word));
        guids << note.Guid;
        const test::ApkgCard& row = apkg_->Cards[i];
        EXPECT_EQ(row.NoteId, note.Id);
        EXPECT_EQ(row.DeckId, AnkiDeckId("Demo Café"));
        EXPECT_EQ(row.Ordinal, 0);
        EXPECT_EQ(row.Type, 0);
        EXPECT_EQ(row.Queue, 0);
    }
    // Anki tells notes apart by guid when it imports, so two words with the same one would be
    // taken for one note.
    guids.removeDuplicates();
    EXPECT_EQ(guids.size(), cards_->size());
    EXPECT_EQ(apkg_->Notes[0].Fields[3], "Good <b>morning</b>! What can I get for you today?");
    EXPECT_EQ(apkg_->Notes[1].Fields[3], "Hi! Can I have a <b>large</b> latte, please?");
}

TEST_F(AnkiPackageTest, ClipsLastTheSentenceWithItsMarginsAndPicturesAre480Wide) {
    QStringList named;
    // These three cards have a sentence and a readable film each. Card 4 has no film path and is
    // covered by another test.
    for (int i : {0, 1, 2}) {
        const test::ApkgNote& note = apkg_->Notes[size_t(i)];
        const MetSentence& met = (*sentences_)[size_t(i)];
        SCOPED_TRACE(note.Fields[0].toStdString());
        static const QRegularExpression sound(R"(^\[sound:([^\]]+\.ogg)\]$)");
        // The delimiter "re" is needed because the pattern itself contains a bracket followed by a
        // quote, which would end a plain raw string.
        static const QRegularExpression picture(R"re(^<img src="([^"]+\.jpg)">$)re");
        const QRegularExpressionMatch soundName = sound.match(note.Fields[5]);
        const QRegularExpressionMatch pictureName = picture.match(note.Fields[6]);
        ASSERT_TRUE(soundName.hasMatch()) << note.Fields[5].toStdString();
        ASSERT_TRUE(pictureName.hasMatch()) << note.Fields[6].toStdString();
        named << soundName.captured(1) << pictureName.captured(1);

        // The margin counts twice, before and after the sentence. With a margin of 250 ms, for
        // example, a sentence of 2000 ms would give 2.5 seconds. The tolerance leaves room for an
        // encoder working in whole frames.
        const double expected =
            double(met.EndMs - met.StartMs + 2 * CardMediaCutter::SoundMarginMs) / 1000;
        EXPECT_NEAR(test::DecodedSoundSeconds(apkg_->MediaFile(soundName.captured(1))), expected,
                    0.1);
        const auto [width, height] =
            test::DecodedPictureSize(apkg_->MediaFile(pictureName.captured(1)));
        EXPECT_EQ(width, 480);
        EXPECT_GT(height, 0);
        // FF D8 are the first two bytes of a JPEG file, so the content is checked and not just the
        // name's ending.
        EXPECT_TRUE(apkg_->MediaFile(pictureName.captured(1)).startsWith("\xff\xd8"));
    }
    // "latte" shares the sentence of "large" and so its clip; the archive holds it once, as "0",
    // "1", ... beside the collection and the map.
    named.removeDuplicates();
    // The map's values are the names the notes use and its keys are the archive's entry names.
    // Comparing the sorted lists finds a clip stored but never used as well as one used but not
    // stored.
    QStringList mapped;
    for (auto it = apkg_->Media.begin(); it != apkg_->Media.end(); ++it)
        mapped << it.value().toString();
    mapped.sort();
    named.sort();
    EXPECT_EQ(mapped, named);
    QStringList expectedEntries{"collection.anki2", "media"};
    for (int i = 0; i < named.size(); ++i)
        expectedEntries << QString::number(i);
    QStringList entries = apkg_->Entries;
    // Both lists are sorted as text, so "10" coming before "2" does no harm.
    entries.sort();
    expectedEntries.sort();
    EXPECT_EQ(entries, expectedEntries);
}

TEST_F(AnkiPackageTest, CardsWithoutSentenceOrFilmLackThoseFieldsAndTellWhy) {
    const test::ApkgNote& alone = apkg_->Notes[3];
    EXPECT_EQ(alone.Fields[0], "alone");
    EXPECT_EQ(alone.Fields[2], QStringLiteral("n. 意思 &lt;alone&gt;"));
    // Sentence, translation, sound and picture must be present but empty, so that the later fields
    // keep their positions.
    for (int field : {3, 4, 5, 6})
        EXPECT_EQ(alone.Fields[field], "") << field;
    // The missing film keeps the sentence but has no sound or picture, nor has the file that is
    // not a film.
    for (size_t i : {4u, 5u}) {
        // Field 3 is the sentence, which needs no film. Fields 5 and 6 are cut from it.
        const test::ApkgNote& note = apkg_->Notes[i];
        EXPECT_FALSE(note.Fields[3].isEmpty());
        EXPECT_EQ(note.Fields[5], "") << note.Fields[0].toStdString();
        EXPECT_EQ(note.Fields[6], "") << note.Fields[0].toStdString();
    }
    // One problem for each of cards 3, 4 and 5, in that order. The three good cards must add none.
    ASSERT_EQ(deck_->Problems.size(), 3) << deck_->Problems.join('\n').toStdString();
    EXPECT_EQ(deck_->Problems[0],
              QStringLiteral("「alone」沒有例句：卡片上沒有例句、聲音和畫面。"));
    EXPECT_EQ(deck_->Problems[1],
              QStringLiteral("找不到「latte」的影片（film.mpg4096）：卡片上沒有聲音和畫面。"));
    // Only the start is compared, which leaves the wording after it open.
    EXPECT_TRUE(deck_->Problems[2].startsWith(QStringLiteral("無法讀取「hot」的影片 ")))
        << deck_->Problems[2].toStdString();
}

// The cases fix these rules: case is ignored while the sentence keeps its own spelling, each
// occurrence is marked, a match must begin a word but runs on to its end ("walk" marks "walked",
// "hot" leaves "shot" alone), and the text around the tags is escaped.
TEST(AnkiNoteTest, SentenceShowsTheWordInBoldAsHtml) {
    struct Case {
        const char* sentence;
        const char* word;
        const char* html;
    };
    for (const Case& c : {
             Case{"Sure. Would you like it hot?", "hot", "Sure. Would you like it <b>hot</b>?"},
             Case{"Hot or hot?", "HOT", "<b>Hot</b> or <b>hot</b>?"},
             Case{"She walked <away> & back.", "walk",
                  "She <b>walked</b> &lt;away&gt; &amp; back."},
             Case{"Nothing here.", "zebra", "Nothing here."},
             Case{"A shot in the dark.", "hot", "A shot in the dark."},
         }) {
        EXPECT_EQ(SentenceWithWordInBold(c.sentence, c.word), QString::fromUtf8(c.html))
            << c.sentence;
    }
}

// The parent folder "missing" is never created, so the write has to fail even without notes. An
// exception of another type is not caught here and fails the test too.
TEST(AnkiPackageWriteTest, AFolderThatCannotBeWrittenLeavesNoFileAndNamesIt) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("missing/deck.apkg");
    try {
        WriteAnkiPackage(path, "Deck", {});
        FAIL() << "written into a folder that does not exist";
    } catch (const AnkiPackageError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("deck.apkg")) << error.what();
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
