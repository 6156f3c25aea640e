// Checks of the dictionary databases and sounds the build puts into the program folder.
#include "XdbTable.h"
#include "dictionary/PhoneticCode.h"
#include "dictionary/SearchKey.h"
#include "platform/Big5.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavora {
namespace {

// Without the environment variable the files are looked for in the current directory.
std::string ProgramFile(const std::string& name) {
    const char* dir = std::getenv("TAVORA_PROGRAM_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

struct Sense {
    QByteArray label, transcription, meaning;
};

// Entry text: senses separated by byte 1, each "label 2 transcription 2 meaning".
std::vector<Sense> Senses(const QByteArray& entry) {
    std::vector<Sense> senses;
    // One sense without exactly three parts voids the whole entry. An empty entry ends the same
    // way: it splits into one empty sense with a single part. Callers that need a well-formed
    // entry therefore only have to test for an empty list.
    for (const QByteArray& sense : entry.split('\x01')) {
        const QList<QByteArray> parts = sense.split('\x02');
        if (parts.size() != 3)
            return {};
        senses.push_back({parts[0], parts[1], parts[2]});
    }
    return senses;
}

// An empty transcription passes too, since all_of holds for an empty range. Tests that need a
// transcription must check its length themselves.
bool IsPhoneticCode(const QByteArray& transcription) {
    return std::all_of(transcription.begin(), transcription.end(),
                       [](char c) { return PhoneticSymbolOf(c) != nullptr; });
}

// Loads the dictionary once for the suite, as reading some twenty thousand records for each test
// would be slow. The tests share the table and must only read it.
class VezedTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        vezed = new test::XdbTable(
            test::XdbTable::Load(ProgramFile("vezed.xdb"), {"e_word", "explain"}));
    }
    static void TearDownTestSuite() { delete vezed; }

    // The entry of a headword, found by its search key as the programs find it.
    static QByteArray EntryOf(const std::string& word) {
        // Different spellings can share a search key, so the key alone does not settle the record
        // and the spelling is compared as well. An unknown word gives an empty entry, from which
        // Senses returns no senses.
        const std::string key = MakeSearchKey(word);
        for (size_t i = 0; i < vezed->keys.size(); ++i)
            if (vezed->keys[i] == key && vezed->rows[i][0].toStdString() == word)
                return vezed->rows[i][1];
        return {};
    }

    static test::XdbTable* vezed;
};
test::XdbTable* VezedTest::vezed = nullptr;

TEST_F(VezedTest, HoldsTwentyThousandWellFormedEntriesInKeyOrder) {
    ASSERT_GE(vezed->rows.size(), 20000u);
    std::set<std::string> headwords;
    for (size_t i = 0; i < vezed->rows.size(); ++i) {
        const QByteArray& word = vezed->rows[i][0];
        headwords.insert(word.toStdString());
        // The stored key must equal the one computed from the headword, or a lookup by computed
        // key, as in EntryOf, would miss the record.
        EXPECT_EQ(vezed->keys[i], MakeSearchKey(word.toStdString())) << word.toStdString();
        if (i > 0) {
            // Equal neighbours are allowed because headwords may share a key. A headword stored
            // twice with the same spelling is caught by the set after the loop.
            EXPECT_LE(vezed->keys[i - 1], vezed->keys[i]) << "record " << i;
        }
        const std::vector<Sense> senses = Senses(vezed->rows[i][1]);
        ASSERT_FALSE(senses.empty()) << word.toStdString();
        for (const Sense& sense : senses) {
            EXPECT_FALSE(sense.label.isEmpty()) << word.toStdString();
            EXPECT_FALSE(sense.meaning.isEmpty()) << word.toStdString();
            EXPECT_TRUE(IsPhoneticCode(sense.transcription)) << word.toStdString();
        }
    }
    EXPECT_EQ(headwords.size(), vezed->rows.size()) << "a headword is stored twice";
}

// No meaning keeps a source's notes: fields and registers in brackets ("[醫]", "〈植〉", "<美>"),
// the separator of its senses, guesses, or a name for a meaning ("人名；德蘭").
TEST_F(VezedTest, MeaningsCarryNoNotesOfTheirSources) {
    const char* notes[] = {"[", "]", "〈", "【", "<", ">", "\\", "？"};
    for (const std::vector<QByteArray>& row : vezed->rows) {
        for (const Sense& sense : Senses(row[1])) {
            // The search runs on decoded text, not on the bytes: the second byte of a Big5
            // character may have the value of "[", "]" or "\", so a byte search would report marks
            // that are not there.
            const QString meaning = Big5ToUnicode(sense.meaning);
            for (const char* note : notes)
                EXPECT_FALSE(meaning.contains(QString::fromUtf8(note)))
                    << row[0].toStdString() << " holds " << note;
            // Compares whole parts between the separators, so a longer part that merely includes
            // these characters is accepted.
            EXPECT_FALSE(meaning.split(QStringLiteral("；")).contains(QStringLiteral("人名")))
                << row[0].toStdString();
        }
    }
}

// One expected sense of a headword. A word with two parts of speech takes two rows, as "watch"
// does, and unused places in anyOf are null.
struct CommonWord {
    const char* word;
    const char* label;
    const char* anyOf[3]; // Traditional Chinese words of which the meaning holds at least one
};

TEST_F(VezedTest, CommonWordsHaveLabelTranscriptionAndTraditionalMeaning) {
    const CommonWord words[] = {
        {"watch", "v.", {"看", "錶", nullptr}},
        {"watch", "n.", {"錶", nullptr, nullptr}},
        {"water", "n.", {"水", nullptr, nullptr}},
        {"make", "v.", {"做", "製", nullptr}},
        {"run", "v.", {"跑", nullptr, nullptr}},
        {"beautiful", "adj.", {"美", nullptr, nullptr}},
        {"quickly", "adv.", {"快", "迅速", nullptr}},
        {"because", "conj.", {"因為", nullptr, nullptr}},
        {"about", "prep.", {"關於", nullptr, nullptr}},
        {"book", "n.", {"書", nullptr, nullptr}},
        {"eat", "v.", {"吃", nullptr, nullptr}},
        {"happy", "adj.", {"快樂", "幸福", "高興"}},
        // film words only ECDICT explains, its Simplified Chinese made Traditional
        {"fridge", "n.", {"冰箱", nullptr, nullptr}},
        {"eastern", "adj.", {"東方", nullptr, nullptr}},
        {"footage", "n.", {"鏡頭", nullptr, nullptr}},
        {"payroll", "n.", {"工資", "薪資", nullptr}},
    };
    for (const CommonWord& w : words) {
        SCOPED_TRACE(w.word);
        const std::vector<Sense> senses = Senses(EntryOf(w.word));
        // Takes the first sense with the label; an expected word that stands only in a later sense
        // of the same label is not found.
        const auto sense = std::find_if(senses.begin(), senses.end(),
                                        [&w](const Sense& s) { return s.label == w.label; });
        // Must stop the test here, because the lines below read through the iterator.
        ASSERT_NE(sense, senses.end()) << "no sense labelled " << w.label;
        EXPECT_GE(sense->transcription.size(), 2);
        const QString meaning = Big5ToUnicode(sense->meaning);
        // The replacement character is what decoders put in place of bytes they cannot convert.
        EXPECT_FALSE(meaning.contains(QChar::ReplacementCharacter));
        bool found = false;
        // The null check comes first, so unused places are skipped before a string is made from
        // them.
        for (const char* chinese : w.anyOf)
            found = found || (chinese && meaning.contains(QString::fromUtf8(chinese)));
        EXPECT_TRUE(found) << meaning.toStdString();
    }
}

// A meaning taken from a related headword ends with "（見 headword）"; that headword must exist and
// have a meaning of its own.
TEST_F(VezedTest, DerivedMeaningsNameAHeadwordOfTheirOwn) {
    // Gathers all entries first, since a derived meaning may name a headword that comes later in
    // the table.
    std::map<QByteArray, QByteArray> entries; // headword -> entry text
    for (const std::vector<QByteArray>& row : vezed->rows)
        entries[row[0]] = row[1];
    // Anchored at the end of the meaning. The captured name consists of ASCII characters only, so
    // toLatin1 gives the same bytes as the headword used as map key.
    const QRegularExpression derived(QStringLiteral("（見 ([A-Za-z' -]+)）$"));
    const QByteArray mark = UnicodeToBig5(QStringLiteral("（見 "));
    int count = 0;
    for (const auto& [word, entry] : entries) {
        for (const Sense& sense : Senses(entry)) {
            const QRegularExpressionMatch m = derived.match(Big5ToUnicode(sense.meaning));
            if (!m.hasMatch())
                continue;
            ++count;
            const auto source = entries.find(m.captured(1).toLatin1());
            ASSERT_NE(source, entries.end()) << word.toStdString();
            EXPECT_NE(source->first, word);
            // Looks through the whole source entry, so a source with a reference in any of its
            // senses fails. This rules out chains in which one derived meaning points to another.
            EXPECT_FALSE(source->second.contains(mark))
                << word.toStdString() << " from " << source->first.toStdString();
        }
    }
    // Without this the test would pass if the pattern matched nothing at all.
    EXPECT_GT(count, 100); // the film words CC-CEDICT does not explain
}

TEST(ListenDataTest, EveryWordListsThreeOtherRecords) {
    const test::XdbTable listen =
        test::XdbTable::Load(ProgramFile("listen.xdb"), {"id", "e_word", "list"});
    ASSERT_GE(listen.rows.size(), 2000u);
    const qsizetype count = static_cast<qsizetype>(listen.rows.size());
    // The lists number records from 1 while rows and keys count from 0. Record 1 is therefore
    // rows[0], and the key before that of record r is keys[r - 2].
    for (qsizetype record = 1; record <= count; ++record) {
        const std::vector<QByteArray>& row = listen.rows[static_cast<size_t>(record - 1)];
        SCOPED_TRACE(row[1].toStdString());
        if (record > 1) {
            EXPECT_LE(listen.keys[static_cast<size_t>(record - 2)],
                      listen.keys[static_cast<size_t>(record - 1)]);
        }
        std::set<qsizetype> others;
        for (const QByteArray& number : row[2].split(',')) {
            bool ok = false;
            const qsizetype other = number.toLongLong(&ok);
            ASSERT_TRUE(ok) << row[2].toStdString();
            EXPECT_GE(other, 1);
            EXPECT_LE(other, count);
            EXPECT_NE(other, record);
            // The range checks above only report and go on, so the range is tested again before it
            // is used as an index. The headwords are compared because the same word could also
            // stand under another record number.
            if (other >= 1 && other <= count) {
                EXPECT_NE(listen.rows[static_cast<size_t>(other - 1)][1], row[1]);
            }
            // A set counts a repeated number once: "5,5,7" would give two other records, not
            // three.
            others.insert(other);
        }
        EXPECT_GE(others.size(), 3u);
    }
}

TEST(InterfaceSoundsTest, AreShortMono16BitPcmAt22050Hz) {
    for (const char* name : {"btndown.wav", "NoDown.wav", "beep.wav"}) {
        SCOPED_TRACE(name);
        QFile file(QString::fromStdString(ProgramFile(std::string("wave/") + name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray wave = file.readAll();
        // Stops on a short file, since the reads below go up to byte 35 without checks of their
        // own.
        ASSERT_GE(wave.size(), 44);
        const auto u16 = [&wave](int at) {
            return qFromLittleEndian<quint16>(wave.constData() + at);
        };
        const auto u32 = [&wave](int at) {
            return qFromLittleEndian<quint32>(wave.constData() + at);
        };
        EXPECT_EQ(wave.left(4), "RIFF");
        // Bytes 4 to 7 hold a size that differs from file to file, so the comparison resumes at
        // byte 8.
        EXPECT_EQ(wave.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1u); // PCM
        EXPECT_EQ(u16(22), 1u); // mono
        EXPECT_EQ(u32(24), 22050u);
        EXPECT_EQ(u16(34), 16u);
        // 22050 samples of 2 bytes make 44100 bytes a second; a quarter is 11025, and the header
        // counts towards it here.
        EXPECT_LT(wave.size(), 22050 * 2 / 4); // well under a quarter of a second
    }
}

} // namespace
} // namespace tavora
