// The word-form reduction on the dictionary the program folder ships, through the real library.
#include "DictionaryFixture.h"
#include "dictionary/TextCase.h"
#include "dictionary/WordForms.h"
#include "platform/ProgramDir.h"

namespace tavora::test {
namespace {

class ShippedDictionaryTest : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        engine_->OpenDatabase(ProgramDir() + "vezed.xdb");
        ASSERT_GE(engine_->FBase, 1000) << messages_.join("; ").toStdString();
    }
};

TEST_F(ShippedDictionaryTest, InflectedWordsReachTheirHeadwordAndItsEntry) {
    struct Case {
        const char* clicked;
        const char* headword;
        const char* meaningPart; // a Traditional Chinese character the entry must hold
    };
    const Case cases[] = {
        {"watches", "watch", "錶"},
        {"Watches.", "watch", "看"},
        {"carries", "carry", "帶"},
        {"making", "make", "做"},
        {"boxes", "box", "盒"},
        {"played", "play", "玩"},
        {"flies", "fly", "飛"},
        {"water", "water", "水"},
        {"decades", "decade", "年代"},
        // irregular forms, unless they are headwords of their own
        {"went", "go", "去"},
        {"mice", "mouse", "鼠"},
        {"stopped", "stop", "停"},
        {"Lay", "lay", "放"},
        {"children", "children", "孩"},
        // possessives
        {"father's", "father", "父"},
        {"children's", "children", "孩"},
        // film words CC-CEDICT does not explain, which ECDICT does
        {"madness", "madness", "瘋"},
        {"lab", "lab", "實驗"},
        {"fridges", "fridge", "冰箱"},
        {"Sanity", "sanity", "神智"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FindAnyForm(*engine_, c.clicked)) << c.clicked;
        EXPECT_TRUE(EqualsIgnoringCase(engine_->ReadField(engine_->WordField), c.headword))
            << c.clicked << " reached " << engine_->ReadField(engine_->WordField);
        const std::string entry = engine_->ReadField(engine_->ExplainField);
        EXPECT_NE(entry.find(Big5(c.meaningPart)), std::string::npos) << c.clicked;
        EXPECT_NE(entry.find('\x02'), std::string::npos) << c.clicked; // label, transcription
    }
}

TEST_F(ShippedDictionaryTest, WordsWithNoKnownFormAreNotFound) {
    for (const char* word : {"qzxv", "blorpings", "zzzed"})
        EXPECT_FALSE(FindAnyForm(*engine_, word)) << word;
}

} // namespace
} // namespace tavora::test
