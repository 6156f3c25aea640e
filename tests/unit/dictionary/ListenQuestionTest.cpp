// The listening test's questions: sentences cut into words and separators, substitutes rotated
// over three altered copies, the true sentence dealt over four slots, and the substitutes read
// from a word database through the real library.
#include "dictionary/ListenQuestion.h"

#include "DictionaryFixture.h"
#include "dictionary/ListenBase.h"
#include "platform/ProgramDir.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>

using namespace tavora;

namespace {

// Substitutes from a table; words not in it have none.
AlternativeFinder Table(std::map<std::string, std::vector<std::string>> table) {
    // The table is moved into the function object, so the finder stays usable after this call
    // returns. Words are matched exactly, including their case.
    return [table = std::move(table)](const std::string& word) {
        const auto it = table.find(word);
        return it == table.end() ? std::vector<std::string>() : it->second;
    };
}

} // namespace

// Leading followed by each word and its Following entry gives the sentence back unchanged.
// Following has one entry for each word, empty when the sentence ends with that word. In "\xa6n
// hi" the n is the second byte of a double-byte character, so it belongs to the separators and
// starts no word.
TEST(ListenQuestion, SplitsWordsAndKeepsEverySeparator) {
    const struct {
        std::string sentence;
        std::string leading;
        std::vector<std::string> words;
        std::vector<std::string> following;
    } cases[] = {
        {"- Yes, I do know that.",
         "- ",
         {"Yes", "I", "do", "know", "that"},
         {", ", " ", " ", " ", "."}},
        {"I can't stop", "", {"I", "can't", "stop"}, {" ", " ", ""}},
        {"Room 101...ok", "", {"Room", "101", "ok"}, {" ", "...", ""}},
        {"\xa6n hi", "\xa6n ", {"hi"}, {""}},
        {"  ...  ", "  ...  ", {}, {}},
        {"", "", {}, {}},
    };
    for (const auto& c : cases) {
        const SplitText split = SplitSentence(c.sentence);
        EXPECT_EQ(split.Leading, c.leading) << c.sentence;
        EXPECT_EQ(split.Words, c.words) << c.sentence;
        EXPECT_EQ(split.Following, c.following) << c.sentence;
    }
}

TEST(ListenQuestion, SubstitutesRotateOverTheThreeCopies) {
    // "two" fills all three copies from the first; then the rotation has gone round once, so
    // "four" starts at the first copy again, and "five" at the second.
    const auto altered =
        AlterSentence("- one two, three four five.",
                      Table({{"two", {"A", "B", "C"}}, {"four", {"X"}}, {"five", {"Y", "Z"}}}));
    ASSERT_TRUE(altered);
    // A substitute goes into one copy only: X replaces "four" here, while the other two copies
    // keep the word.
    EXPECT_EQ((*altered)[0], "- one A, three X five.");
    EXPECT_EQ((*altered)[1], "- one B, three four Y.");
    EXPECT_EQ((*altered)[2], "- one C, three four Z.");
}

TEST(ListenQuestion, ShortSentencesAndTooFewSubstitutesMakeNoQuestion) {
    // Offers three substitutes for any word, so the number of words alone decides the first three
    // checks: four words are too few, whatever stands between them, and five are enough.
    const AlternativeFinder all = [](const std::string& word) {
        return std::vector<std::string>{word + "1", word + "2", word + "3"};
    };
    EXPECT_FALSE(AlterSentence("one two three four.", all));
    EXPECT_FALSE(AlterSentence("one, two: three - four!", all));
    EXPECT_TRUE(AlterSentence("one two three four five", all));
    // Two substitutes never reach the third copy.
    EXPECT_FALSE(AlterSentence("one two three four five", Table({{"two", {"A", "B"}}})));
    // Three single substitutes on different words do.
    const auto spread = AlterSentence("one two three four five",
                                      Table({{"one", {"A"}}, {"three", {"B"}}, {"five", {"C"}}}));
    ASSERT_TRUE(spread);
    EXPECT_EQ((*spread)[0], "A two three four five");
    EXPECT_EQ((*spread)[1], "one two B four five");
    EXPECT_EQ((*spread)[2], "one two three four C");
}

TEST(ListenQuestion, ChoicesHoldTheSentenceOnceAndKeepItsSeparators) {
    const std::string sentence = "- Well, I'd like two eggs... please!";
    const AlternativeFinder finder = [](const std::string& word) {
        return std::vector<std::string>{word + "x", word + "y", word + "z"};
    };
    const SplitText original = SplitSentence(sentence);
    ListenRandom random(7);
    // Repeats with one generator so that the true sentence can land in different slots. The fixed
    // seed makes a failure repeatable.
    for (int round = 0; round < 50; ++round) {
        const auto choices = MakeChoices(sentence, finder, random);
        ASSERT_TRUE(choices);
        // A count of one also shows that all three altered copies differ from the true sentence;
        // otherwise two answers would be right.
        EXPECT_EQ(std::count(choices->Texts.begin(), choices->Texts.end(), sentence), 1);
        EXPECT_EQ(choices->Texts[static_cast<size_t>(choices->Correct)], sentence);
        for (const std::string& text : choices->Texts) {
            const SplitText split = SplitSentence(text);
            // Splitting a choice again must give the separators of the original, as only words may
            // be replaced. The finder helps by adding plain letters, which cannot split a word in
            // two.
            EXPECT_EQ(split.Leading, original.Leading);
            EXPECT_EQ(split.Following, original.Following);
        }
    }
}

TEST(ListenQuestion, TrueSentenceSlotsFollowTheDealingOdds) {
    // Slot A takes it with 25 %, B with 75 % x 50 %, C with 75 % x 50 % x 75 %, D with the rest.
    constexpr int kDeals = 40000;
    // The last value is what the others leave: 0.75 x 0.5 x 0.25 = 0.09375, and the four add up to
    // 1.
    const double expected[4] = {0.25, 0.375, 0.28125, 0.09375};
    ListenRandom random(20261215);
    int counts[4] = {};
    for (int i = 0; i < kDeals; ++i)
        ++counts[DealTrueSlot(random)];
    for (int slot = 0; slot < 4; ++slot) {
        const double p = expected[slot];
        // Five standard deviations of a binomial proportion.
        const double margin = 5 * std::sqrt(p * (1 - p) / kDeals);
        // For slot A the margin is 5 x sqrt(0.25 x 0.75 / 40000), about 0.011, so its share must
        // lie between roughly 0.239 and 0.261.
        EXPECT_NEAR(counts[slot] / double(kDeals), p, margin) << "slot " << slot;
    }
}

// The kind picks the ending and its spelling: "make" loses its e before -ing, "try" turns into
// "Tries", and "like" takes only a d. The capital flag can raise the first letter but does not
// lower one, so "Paris" stays as it is.
TEST(ListenQuestion, ReinflectsByKindAndCapital) {
    const struct {
        std::string headword;
        TFormKind kind;
        bool capital;
        std::string expected;
    } cases[] = {
        {"walk", fkIng, false, "walking"}, {"make", fkIng, true, "Making"},
        {"box", fkPlural, false, "boxes"}, {"try", fkPlural, true, "Tries"},
        {"like", fkPast, false, "liked"},  {"jump", fkPast, false, "jumped"},
        {"Paris", fkWord, false, "Paris"}, {"tea", fkNoPeriod, true, "Tea"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reinflect(c.headword, c.kind, c.capital), c.expected) << c.headword;
}

// Numbers in the list count from 1 and the results from 0, so 92 becomes 91. Anything but a digit
// separates numbers, which is why "x7" yields 6. Zero would become -1, and 99999999999 does not
// fit into 32 bits; both are left out.
TEST(ListenQuestion, ListedRecordsSkipZeroAndOverflow) {
    EXPECT_EQ(ListedRecords("92,364 x7;;0,99999999999,3"), std::vector<int32_t>({91, 363, 6, 2}));
    EXPECT_TRUE(ListedRecords("none").empty());
    EXPECT_TRUE(ListedRecords("").empty());
}

// A small word database in the format of "listen.xdb", through the real library.
class ListenBaseTest : public test::DictionaryTest {
protected:
    void SetUp() override {
        // This override replaces the base version, which has to be called by hand or engine_ stays
        // null.
        test::DictionaryTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The words are already in alphabetical order, so sorting leaves each id equal to its
        // record number, which is what the lists refer to. A row added out of order would shift
        // the records and break these references.
        path_ = Build("words", "id:int\te_word\tlist\n"
                               "1\tbag\t2\n"
                               "2\tbox\t1\n"
                               "3\tjump\t4,5,6\n"
                               "4\trun\t3\n"
                               "5\tswim\t0,999,garbage\n"
                               "6\twalk\t3;4 5\n");
        base_ = std::make_unique<TListenBase>(Library(),
                                              [this](const QString& text) { messages_ << text; });
    }

    QString Build(const QString& name, const QByteArray& tsv) {
        QFile file(dir_.filePath(name + ".tsv"));
        // EXPECT rather than ASSERT, because ASSERT works only in functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tsv);
        // Closing writes the buffered text to disk before the tool reads the file.
        file.close();
        const QString xdb = dir_.filePath(name + ".xdb");
        EXPECT_EQ(
            QProcess::execute(qEnvironmentVariable("TAVORA_TOOLS_DIR") + "/xdbtool",
                              {"build", "--key", "e_word:search", "--sort", file.fileName(), xdb}),
            0);
        return xdb;
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TListenBase> base_;
    // A fixed seed gives the same picks in every run.
    ListenRandom random_{3};
};

TEST_F(ListenBaseTest, SubstitutesComeInTheWordsFormAndCapital) {
    ASSERT_TRUE(base_->Open(path_));
    EXPECT_TRUE(messages_.isEmpty());
    const std::vector<std::string> found = base_->FindAlternatives("Walking", random_);
    // "Walking" leads to "walk", whose list "3;4 5" names jump, run and swim. Each takes the -ing
    // form and the capital. The order is random, so sets are compared.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              std::set<std::string>({"Jumping", "Runing", "Swiming"}));
    // "boxes" leads to "box", which lists record 1, "bag", returned in the plural.
    EXPECT_EQ(base_->FindAlternatives("boxes", random_), std::vector<std::string>({"bags"}));
    // The full stop does not hinder the lookup and is not carried over to the substitute.
    EXPECT_EQ(base_->FindAlternatives("Bag.", random_), std::vector<std::string>({"Box"}));
    // Only the exact headword counts: "jum" seeks near "jump" but is no headword.
    EXPECT_TRUE(base_->FindAlternatives("jum", random_).empty());
    // Zero, a record beyond the database and garbage are passed over.
    EXPECT_TRUE(base_->FindAlternatives("swim", random_).empty());
}

TEST_F(ListenBaseTest, PicksAreSpreadOverTheListedWords) {
    ASSERT_TRUE(base_->Open(path_));
    std::map<std::string, int> first;
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::string> found = base_->FindAlternatives("jump", random_);
        ASSERT_EQ(found.size(), 3u);
        ++first[found[0]];
    }
    EXPECT_EQ(first.size(), 3u);
    // Each of the three words should come first about 100 times in 300. With a standard deviation
    // near 8, the bound of 60 lies almost five deviations below, yet a fixed order would still
    // fail.
    for (const auto& [word, count] : first)
        EXPECT_GT(count, 60) << word;
}

TEST_F(ListenBaseTest, BadDatabasesSaySoAndStayClosed) {
    const QString noList = Build("nolist", "e_word\tmeaning\napple\tx\n");
    const QString noIndex = dir_.filePath("noindex.xdb");
    // Works on a copy, so that the index is dropped there and the database at path_ stays whole.
    ASSERT_TRUE(QFile::copy(path_, noIndex));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(noIndex).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "DROP INDEX records_key", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {dir_.filePath("missing.xdb"), "Cannot open " + dir_.filePath("missing.xdb")},
        {noIndex, "Cannot open index"},
        {noList, "Get field error!"},
    };
    for (const auto& c : cases) {
        // All cases share messages_ and base_, so without clearing, the message of an earlier case
        // would still be in the list.
        messages_.clear();
        EXPECT_FALSE(base_->Open(c.path));
        EXPECT_EQ(messages_, QStringList({c.message}));
        EXPECT_FALSE(base_->IsOpen());
        // "jump" has three substitutes in the good database, so an empty result comes from the
        // closed state and not from the word.
        EXPECT_TRUE(base_->FindAlternatives("jump", random_).empty());
    }
}

// The demo film's dialogue against the shipped word database: most of its sentences can be asked.
TEST_F(ListenBaseTest, DemoFilmOffersQuestions) {
    ASSERT_TRUE(base_->Open(ProgramDir() + "listen.xdb"));
    TSubTitle subTitle;
    subTitle.Open(ProgramDir() + "subtitle/demo/AVSEQ01");
    const int count = subTitle.Load();
    // With no sentences the final check would read 0 >= 0 and pass.
    ASSERT_GT(count, 0);
    const AlternativeFinder finder = [this](const std::string& word) {
        // Draws from the shared generator, so the picks for one sentence depend on those made
        // before it.
        return base_->FindAlternatives(word, random_);
    };
    int askable = 0;
    for (int i = 0; i < count; ++i) {
        double start = 0;
        QByteArray english;
        QByteArray chinese;
        ASSERT_TRUE(subTitle.GetSentence(i, start, english, chinese));
        if (AlterSentence(english.toStdString(), finder))
            ++askable;
    }
    // Integer division rounds down: of 7 sentences, 3 are enough.
    EXPECT_GE(askable, count / 2) << askable << " of " << count;
    // Puts the count into the test report, where it can be read even when the test passes.
    RecordProperty("askable", askable);
}
