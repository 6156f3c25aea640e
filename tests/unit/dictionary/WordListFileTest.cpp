// Saving the word history: the plain list's exact bytes, the Anki lines, failures.
#include "dictionary/WordListFile.h"

#include "dictionary/PhoneticCode.h"
#include "dictionary/WordHistory.h"
#include "platform/Big5.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavora {
namespace {

QByteArray Big5(const char* utf8) {
    return UnicodeToBig5(QString::fromUtf8(utf8));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(WordListFileTest, PlainListIsEachWordAsBig5BytesWithCrLfAndNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TWordHistory history;
    history.Add("watch", "n.\x02wAtS\x02" + Big5("錶"), "Watch it.");
    history.Add(Big5("蘋果"), "");
    history.Add("Apple", "n.\x02`{pl=\x02" + Big5("蘋果"));

    const QString path = folder.filePath("words.txt");
    ASSERT_EQ(SaveWordHistory(history, path, WordListFormat::Plain), std::nullopt);
    EXPECT_EQ(ReadAll(path), "Apple\r\nwatch\r\n\xC4\xAB\xAA\x47\r\n");

    // Saving replaces the file; an empty list leaves it empty.
    ASSERT_EQ(SaveWordHistory(TWordHistory(), path, WordListFormat::Plain), std::nullopt);
    EXPECT_EQ(ReadAll(path), QByteArray());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"words.txt"});
}

TEST(WordListFileTest, IpaOfTranscriptions) {
    const std::pair<const char*, const char*> cases[] = {
        {"`{pl=", "\u02C8\u00E6pl\u0329"},              // apple
        {"`de,brek", "\u02C8de\u026A\u02CCbre\u026Ak"}, // daybreak
        {"go", "go\u028A"},                             // go
        {"`wOtR", "\u02C8w\u0254t\u025A"},              // water
        {"TIN", "\u03B8\u026A\u014B"},                  // thing
        {"dZOI", "d\u0292\u0254\u026A"},                // joy
        {"x\xA4", "x\uFFFD"},                           // no code: ASCII kept, other bytes replaced
    };
    for (const auto& [code, ipa] : cases)
        EXPECT_EQ(PhoneticToIpa(code), QString::fromUtf8(ipa)) << code;
}

TEST(WordListFileTest, AnkiLineHasWordIpaMeaningsAndSentenceOnOneUtf8Line) {
    struct Case {
        QByteArray word;
        QByteArray meaning;
        QByteArray sentence;
        const char* line;
    };
    const Case cases[] = {
        {"button",
         "n.\x02`bVtn=\x02" + Big5("鈕扣\r\n按鈕") + "\x01v.\x02`bVtn=\x02" + Big5("扣上"),
         Big5("Press the\r\nbutton.\t好"),
         "button\t\u02C8b\u028Ctn\u0329\tn. 鈕扣; 按鈕 / v. 扣上\tPress the button. 好\n"},
        // The first transcription that is there; a sense without one still gives its meaning.
        {"a",
         "art.\x02\x02" + Big5("一") +
             "\x01n.\x02"
             "e\x02" +
             Big5("字母"),
         "", "a\te\u026A\tart. 一 / n. 字母\t\n"},
        // A word the dictionary did not know: only the word and where it was clicked.
        {"qwzx", "", "Say qwzx.", "qwzx\t\t\tSay qwzx.\n"},
        // A malformed entry has no senses.
        {"odd", "no parts here", "", "odd\t\t\t\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnkiLine(c.word, c.meaning, c.sentence), QByteArray(c.line)) << c.line;
}

TEST(WordListFileTest, AnkiListHasOneLineOfFourColumnsPerWordInOrder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TWordHistory history;
    history.Add("zoo", "n.\x02zu\x02" + Big5("動物園"), "At the zoo.");
    history.Add("Apple", "");
    const QString path = folder.filePath("words.tsv");
    ASSERT_EQ(SaveWordHistory(history, path, WordListFormat::Anki), std::nullopt);
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last LF
    EXPECT_EQ(lines[2], QByteArray());
    for (const QByteArray& line : lines.first(2))
        EXPECT_EQ(line.count('\t'), 3) << line.constData();
    EXPECT_TRUE(lines[0].startsWith("Apple\t"));
    EXPECT_EQ(QString::fromUtf8(lines[1]), QString::fromUtf8("zoo\tzu\tn. 動物園\tAt the zoo."));
}

TEST(WordListFileTest, AFolderThatCannotBeWrittenNamesTheFileAndChangesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Not even the superuser can write below a plain file.
    const QString notAFolder = folder.filePath("plain-file");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    TWordHistory history;
    history.Add("apple", "n.\x02`{pl=\x02" + Big5("蘋果"));
    history.Add("be", "");
    const QString path = notAFolder + "/words.txt";
    for (const WordListFormat format : {WordListFormat::Plain, WordListFormat::Anki}) {
        const std::optional<QString> message = SaveWordHistory(history, path, format);
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->contains(path)) << message->toStdString();
    }
    EXPECT_EQ(history.HistoryWords(), (QList<QByteArray>{"apple", "be"}));
    EXPECT_EQ(history.HistoryMeanings()[0], "n.\x02`{pl=\x02" + Big5("蘋果"));
    EXPECT_EQ(ReadAll(notAFolder), "kept");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain-file"});
}

} // namespace
} // namespace tavora
