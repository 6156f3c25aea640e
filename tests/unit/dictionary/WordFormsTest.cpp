/*
 * Checks how a clicked word is reduced to forms a dictionary may hold, first as plain string work,
 * then against the small dictionary. Rules strip endings and give candidates in a fixed order, and
 * a table of irregular forms supplies bases the rules cannot derive. FindAnyForm joins the two:
 * rule candidates, then irregular bases, then the word without its possessive ending. The first
 * hit wins and leaves the engine on that record, so the order decides which headword is shown.
 */
#include "dictionary/WordForms.h"

#include "DictionaryFixture.h"

#include <algorithm>

namespace tavora::test {
namespace {

using Forms = std::vector<std::string>;
using Kinds = std::vector<TFormKind>;

// The word comes first exactly as given; derived forms are lower-cased. A final period goes before
// the endings are tried: "Watches." gives "watches", then "watche" and "watch". Stripping "ed" or
// "ing" gives the bare stem and the stem with "e", except that "tried" gives "tri" and "try".
// Words with a space, and endings with no stem before them such as "ing", yield no derived form.
TEST(WordFormsTest, CandidatesWithKinds) {
    const struct {
        const char* word;
        Forms forms;
        Kinds kinds;
    } cases[] = {
        {"a", {"a"}, {fkWord}},
        {"Go", {"Go"}, {fkWord}},
        {"is.", {"is.", "is"}, {fkWord, fkNoPeriod}},
        {".", {"."}, {fkWord}},
        {"ice cream", {"ice cream"}, {fkWord}},
        {"Ice creams", {"Ice creams"}, {fkWord}},
        {"flies", {"flies", "flie", "fly"}, {fkWord, fkPlural, fkPlural}},
        {"taxis", {"taxis", "taxi", "tax"}, {fkWord, fkPlural, fkPlural}},
        {"boxes", {"boxes", "boxe", "box"}, {fkWord, fkPlural, fkPlural}},
        {"wishes", {"wishes", "wishe", "wish"}, {fkWord, fkPlural, fkPlural}},
        {"Watches.",
         {"Watches.", "watches", "watche", "watch"},
         {fkWord, fkNoPeriod, fkPlural, fkPlural}},
        {"bashes", {"bashes", "bashe", "bash"}, {fkWord, fkPlural, fkPlural}},
        {"laughs", {"laughs", "laugh"}, {fkWord, fkPlural}}, // "h" after "g"
        {"hes", {"hes", "he"}, {fkWord, fkPlural}},          // "h" needs four letters
        {"cats", {"cats", "cat"}, {fkWord, fkPlural}},
        {"bed", {"bed", "b", "be"}, {fkWord, fkPast, fkPast}},
        {"played", {"played", "play", "playe"}, {fkWord, fkPast, fkPast}},
        {"tried", {"tried", "tri", "try"}, {fkWord, fkPast, fkPast}},
        {"Liked", {"Liked", "lik", "like"}, {fkWord, fkPast, fkPast}},
        {"running", {"running", "runn", "runne"}, {fkWord, fkIng, fkIng}},
        {"making", {"making", "mak", "make"}, {fkWord, fkIng, fkIng}},
        {"sing", {"sing", "s", "se"}, {fkWord, fkIng, fkIng}},
        {"ing", {"ing"}, {fkWord}},
        {"", {""}, {fkWord}},
    };
    for (const auto& c : cases) {
        // The stale entries show that the call replaces both lists instead of appending to them.
        Forms forms = {"stale"};
        Kinds kinds = {fkIng};
        FormCandidatesWithKinds(c.word, forms, kinds);
        EXPECT_EQ(forms, c.forms) << c.word;
        EXPECT_EQ(kinds, c.kinds) << c.word;
        EXPECT_EQ(FormCandidates(c.word), c.forms) << c.word;
    }
}

TEST(WordFormsTest, LowerCaseLeavesBig5CharactersWhole) {
    // the second byte of 你 (A7 41) is "A": it must not become "a"
    const std::string chinese = Big5("你們ed");
    const Forms forms = FormCandidates(chinese);
    ASSERT_EQ(forms.size(), 3u);
    // Only derived forms are lower-cased, so the stem left after cutting "ed" is the one that
    // could be damaged.
    EXPECT_EQ(forms[1], Big5("你們"));
}

// The forms follow spelling rules alone, with no dictionary behind them. A final "y" becomes
// "ies", "ed" and "ing" replace a final "e" ("see" gives "seed"), and consonants are not doubled.
// The result is in lower case.
TEST(WordFormsTest, Inflections) {
    const struct {
        const char* word;
        const char* plural;
        const char* past;
        const char* ing;
    } cases[] = {
        {"play", "plaies", "played", "playing"},     {"see", "sees", "seed", "seing"},
        {"stop", "stops", "stoped", "stoping"},      {"Box", "boxes", "boxed", "boxing"},
        {"watch", "watches", "watched", "watching"}, {"wish", "wishes", "wished", "wishing"},
        {"laugh", "laughs", "laughed", "laughing"},  {"buzz", "buzzes", "buzzed", "buzzing"},
        {"like", "likes", "liked", "liking"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluralForm(c.word), c.plural) << c.word;
        EXPECT_EQ(PastForm(c.word), c.past) << c.word;
        EXPECT_EQ(IngForm(c.word), c.ing) << c.word;
    }
}

TEST(WordFormsTest, IrregularBases) {
    using Bases = std::vector<std::string_view>;
    // Case and a final period are ignored, but the rest must match whole: "wentx" has no base. A
    // form can have several bases, as "better" does. Regular forms and words that are bases
    // already give an empty list.
    const struct {
        const char* word;
        Bases bases;
    } cases[] = {
        {"went", {"go"}},
        {"Went.", {"go"}},
        {"children", {"child"}},
        {"mice", {"mouse"}},
        {"lay", {"lie"}},
        {"better", {"good", "well"}},
        {"stopped", {"stop"}},
        {"men-o'-war", {"man-of-war"}},
        {"walked", {}},
        {"go", {}},
        {"wentx", {}},
        {"", {}},
        {".", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IrregularBases(c.word), c.bases) << c.word;
}

TEST(WordFormsTest, IrregularFormsAreSortedSingleWordsOfWordNet) {
    const auto forms = IrregularForms();
    ASSERT_GT(forms.size(), 5000u); // four exception lists of WordNet 3.0
    // The order is by form alone, which puts equal forms side by side.
    EXPECT_TRUE(std::ranges::is_sorted(forms, {}, &TIrregularForm::form));
    for (const TIrregularForm& f : forms) {
        // Forms hold no capitals, so a word has to be lower-cased before it can match: "Went."
        // still gives "go".
        EXPECT_EQ(f.form.find_first_of("_ ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos)
            << f.form;
        EXPECT_NE(f.form, f.base);
        EXPECT_FALSE(f.base.empty()) << f.form;
    }
}

using FindAnyFormTest = DictionaryTest;

TEST_F(FindAnyFormTest, FindsTheFirstCandidateThatIsAHeadword) {
    // "bed" is found as itself before "be" is tried. "running" yields only "runn" and "runne" by
    // rule, so "run" comes from the irregular table. "went" fails because its base "go" is not in
    // this dictionary. "ran's" needs two steps: "ran", then "run".
    OpenSmall();
    const struct {
        const char* word;
        const char* headword; // nullptr: no form is known
    } cases[] = {
        {"Watches.", "watch"},
        {"tried", "try"},
        {"flies", "fly"},
        {"boxes", "box"},
        {"making", "make"},
        {"Played", "play"},
        {"bed", "bed"},
        {"US", "US"},
        {"taxis", "taxi"},
        {"xyzzy", nullptr},
        {"xyzzied", nullptr},
        // irregular forms, after the rules found nothing
        {"stopped", "stop"},
        {"Ran", "run"},
        {"saw.", "see"},
        {"were", "be"},
        {"flown", "fly"},
        {"running", "run"},
        {"bedding", "bed"},
        {"went", nullptr},
        // possessives, after everything else
        {"watch's", "watch"},
        {"Boxes'", "box"},
        {"zoo's.", "zoo"},
        {"ran's", "run"},
        {"'s", nullptr},
        {"xyzzy's", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindAnyForm(*engine_, c.word), c.headword != nullptr) << c.word;
        if (c.headword) {
            EXPECT_EQ(engine_->ReadField(engine_->WordField), c.headword) << c.word;
        }
    }
}

} // namespace
} // namespace tavora::test
