#include "study/SubtitleTicker.h"

#include "study/FilmClock.h"
#include "study/ReptTime.h"
#include "study/StudySettings.h"
#include "study/SubTitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace tavora;

namespace {

const QString FixturesDir = QStringLiteral(TAVORA_PLAYWINDOW_FIXTURES_DIR);

// A film position that the tests move by hand. A control may read a written position back a
// little off; readBackError is added to what the next read after each write returns.
class ManualClock : public FilmClock {
public:
    double CurrentPosition() const override {
        const double read = position + (justWritten_ ? readBackError : 0.0);
        justWritten_ = false;
        return read;
    }
    void SetCurrentPosition(double seconds) override {
        position = seconds;
        writes.push_back(seconds);
        justWritten_ = true;
    }
    double FrameDuration() const override { return frameDuration; }

    double position = 0;
    double frameDuration = 0; // no picture
    double readBackError = 0;
    std::vector<double> writes;

private:
    mutable bool justWritten_ = false;
};

// The play window's part: a timeline, a clock and the ticker working on the window's counters.
struct Film {
    TSubTitle subtitle;
    ManualClock clock;
    int shownIndex = -1;
    int playedTimes = 1;
    TSubtitleTicker ticker{subtitle, clock, shownIndex, playedTimes};

    explicit Film(const QString& name) {
        subtitle.Open(FixturesDir + "/" + name + ".TCD");
        subtitle.Load();
        Study.RepeatTimes = 2;
    }

    // Ticks at a position; the English text shown, or "-" when the display stays.
    std::string TickAt(double position) {
        clock.position = position;
        const std::optional<ShownSentence> shown = ticker.Tick();
        return shown ? shown->English.toStdString() : "-";
    }
};

struct PositionCase {
    double position;
    std::string english; // "-": the display stays as it was
    int shownIndex;
};

// One film run from the start, each tick after the one before: a sentence is shown once, when the
// film reaches it; sentences without English text are shown too (with an empty English line).
TEST(SubtitleTicker, ShowsTheSentenceAtThePositionOnce) {
    Film film("steps");
    const std::vector<PositionCase> run{
        {0.0, "-", -1},
        {0.299, "-", -1},
        {0.3, "Good morning, I can't stop.", 0},
        {0.5, "-", 0},
        {0.9, "Two coffees, please.", 1},
        {1.6, "", 2},
        {2.0, "", 3},
        {2.1, "Thank you.", 4},
        {99.0, "-", 4},
        {0.95, "Two coffees, please.", 1}, // a seek back
    };
    for (const PositionCase& c : run) {
        EXPECT_EQ(film.TickAt(c.position), c.english) << "at " << c.position;
        EXPECT_EQ(film.shownIndex, c.shownIndex) << "at " << c.position;
    }
}

TEST(SubtitleTicker, ForcedRedisplayShowsTheSameSentenceAgain) {
    Film film("steps");
    EXPECT_EQ(film.TickAt(1.0), "Two coffees, please.");
    EXPECT_EQ(film.TickAt(1.1), "-");
    film.shownIndex = -1;
    EXPECT_EQ(film.TickAt(1.2), "Two coffees, please.");
}

TEST(SubtitleTicker, ChineseTextComesWithItsSentence) {
    Film film("steps");
    film.clock.position = 1.9;
    const std::optional<ShownSentence> shown = film.ticker.Tick();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->English.isEmpty());
    EXPECT_EQ(shown->Chinese, QByteArray("\xA1\x5D\xB4\x78\xC1\x6E\xA1\x5E")); // （掌聲）
}

// A study window walks the timeline by index; the next tick moves it back to the film position
// even though the sentence shown has not changed, so that stepping starts from there.
TEST(SubtitleTicker, TickMovesTheTimelineBackToThePosition) {
    Film film("steps");
    film.TickAt(0.5);
    double start = 0;
    QByteArray english;
    QByteArray chinese;
    film.subtitle.GetSentence(4, start, english, chinese);
    EXPECT_EQ(film.TickAt(0.6), "-");
    EXPECT_EQ(film.subtitle.CurrentIndex(), 0);
}

struct StepCase {
    double from;
    bool forward;
    bool moved;
    double to; // where the film was sent; unused when it did not move
};

class SubtitleStepTest : public testing::TestWithParam<StepCase> {};

// Steps skip sentences without English text and do nothing at either end.
TEST_P(SubtitleStepTest, MovesToTheNeighbourWithEnglish) {
    const StepCase& c = GetParam();
    Film film("steps");
    film.TickAt(c.from);
    const bool moved = c.forward ? film.ticker.StepForward() : film.ticker.StepBack();
    EXPECT_EQ(moved, c.moved);
    if (c.moved) {
        ASSERT_EQ(film.clock.writes.size(), 1u);
        EXPECT_DOUBLE_EQ(film.clock.writes[0], c.to);
        EXPECT_EQ(film.playedTimes, TSubtitleTicker::PlayedTimesAfterStep);
    } else {
        EXPECT_TRUE(film.clock.writes.empty());
        EXPECT_EQ(film.playedTimes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SubtitleStepTest,
                         testing::Values(StepCase{1.0, true, true, 2.1},  // over two without
                                         StepCase{2.5, false, true, 0.9}, // back over the two
                                         StepCase{0.5, true, true, 0.9},
                                         StepCase{1.0, false, true, 0.3},
                                         StepCase{0.5, false, false, 0}, // first sentence
                                         StepCase{2.5, true, false, 0},  // last sentence
                                         StepCase{1.6, false, true, 0.9}));

TEST(SubtitleTicker, StepSetsAgainWhenThePositionReadsBackOff) {
    Film film("steps");
    film.TickAt(1.0);
    film.clock.readBackError = -0.0001;
    ASSERT_TRUE(film.ticker.StepForward());
    ASSERT_EQ(film.clock.writes.size(), 2u);
    EXPECT_DOUBLE_EQ(film.clock.writes[0], 2.1);
    EXPECT_DOUBLE_EQ(film.clock.writes[1], 2.1001);
}

struct FrameStepCase {
    double frameDuration;
    bool forward;
    double expected; // the first frame starting at or after the sentence's start
};

class SubtitleFrameStepTest : public testing::TestWithParam<FrameStepCase> {};

// A step lands on the first frame that begins at or after the sentence's start, so that the
// picture shown is not the previous sentence's; a start on a frame stays as it is.
TEST_P(SubtitleFrameStepTest, LandsOnTheSentencesFirstFrame) {
    const FrameStepCase& c = GetParam();
    Film film("steps");
    film.TickAt(1.0);
    film.clock.frameDuration = c.frameDuration;
    ASSERT_TRUE(c.forward ? film.ticker.StepForward() : film.ticker.StepBack());
    ASSERT_EQ(film.clock.writes.size(), 1u);
    EXPECT_NEAR(film.clock.position, c.expected, 1e-9);
    EXPECT_GE(film.clock.position, c.forward ? 2.1 : 0.3);
}

INSTANTIATE_TEST_SUITE_P(Table, SubtitleFrameStepTest,
                         testing::Values(FrameStepCase{0.04, true, 2.12}, // 25 frames a second
                                         FrameStepCase{0.04, false, 0.32},
                                         FrameStepCase{1001.0 / 30000, true, 2.1021},
                                         FrameStepCase{0.1, true, 2.1}, // starts on a frame
                                         FrameStepCase{0.3, true, 2.1},
                                         FrameStepCase{0.1, false, 0.3}));

TEST(SubtitleTicker, StepThenTickShowsTheNewSentence) {
    Film film("steps");
    film.TickAt(0.5);
    ASSERT_TRUE(film.ticker.StepForward());
    EXPECT_EQ(film.TickAt(film.clock.position), "Two coffees, please.");
}

// Plays the film from its start to its end in steps of 0.1 s, as the 100 ms tick sees it, and
// records where the film was sent back.
std::vector<double> PlayThrough(Film& film, double end) {
    film.ticker.RepeatMode = true;
    film.clock.position = 0;
    while (film.clock.position < end) {
        const size_t writes = film.clock.writes.size();
        film.ticker.Tick();
        if (film.clock.writes.size() == writes)
            film.clock.position += 0.1;
    }
    return film.clock.writes;
}

struct RepeatCase {
    int repeatTimes;
    std::vector<double> jumps;
};

class SubtitleRepeatTest : public testing::TestWithParam<RepeatCase> {};

// Every sentence is heard Study.RepeatTimes times before the film goes on. The arrival at the first
// sentence counts as a crossing already, so it is heard once less; the last one plays on to the
// end, since no crossing follows it.
TEST_P(SubtitleRepeatTest, EachSentenceIsHeardRepeatTimes) {
    Film film("four");
    Study.RepeatTimes = GetParam().repeatTimes;
    EXPECT_EQ(PlayThrough(film, 3.0), GetParam().jumps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubtitleRepeatTest,
    testing::Values(RepeatCase{2, {0.8, 1.4}}, RepeatCase{3, {0.2, 0.8, 0.8, 1.4, 1.4}},
                    RepeatCase{5, {0.2, 0.2, 0.2, 0.8, 0.8, 0.8, 0.8, 1.4, 1.4, 1.4, 1.4}}));

TEST(SubtitleTicker, RepeatOffPlaysStraightThrough) {
    Film film("four");
    film.ticker.RepeatMode = false;
    for (double at = 0; at < 3.0; at += 0.1)
        film.TickAt(at);
    EXPECT_TRUE(film.clock.writes.empty());
    EXPECT_EQ(film.shownIndex, 3);
}

TEST(SubtitleTicker, RepeatSendsSentenceZeroBack) {
    Film film("four");
    film.ticker.RepeatMode = true;
    film.playedTimes = 0; // as after choosing a count while sentence 0 plays
    EXPECT_EQ(film.TickAt(0.3), "One.");
    EXPECT_EQ(film.TickAt(0.9), "-");
    EXPECT_EQ(film.clock.writes, std::vector<double>{0.2});
    EXPECT_EQ(film.shownIndex, 0);
}

// Crossing into a sentence whose predecessor has no English text shows it at once.
TEST(SubtitleTicker, NoRepeatOverASentenceWithoutEnglish) {
    Film film("steps");
    film.TickAt(1.6);
    film.ticker.RepeatMode = true;
    film.playedTimes = 1;
    EXPECT_EQ(film.TickAt(1.8), ""); // 1.5 before it has no English either
    EXPECT_EQ(film.shownIndex, 3);
    film.playedTimes = 1;
    EXPECT_EQ(film.TickAt(2.2), "Thank you.");
    EXPECT_TRUE(film.clock.writes.empty());
}

TEST(SubtitleTicker, RepeatSetsAgainWhenThePositionReadsBackOff) {
    Film film("four");
    film.TickAt(0.9);
    film.ticker.RepeatMode = true;
    film.playedTimes = 1;
    film.clock.readBackError = -0.01;
    film.TickAt(1.5);
    ASSERT_EQ(film.clock.writes.size(), 2u);
    EXPECT_DOUBLE_EQ(film.clock.writes[1], 0.8 + 0.000001);
}

TEST(SubtitleTicker, ChoosingACountHearsThePlayingSentenceOnceMore) {
    Film film("four");
    film.ticker.ChooseRepeatCount(3);
    EXPECT_EQ(Study.RepeatTimes, 3);
    EXPECT_EQ(film.playedTimes, 0);
}

// Damaged subtitle files: a text beyond the end of its file makes the tick fail without
// changing what is shown; the next tick tries again.
TEST(SubtitleTicker, UnreadableTextLeavesTheDisplay) {
    QTemporaryDir dir;
    for (const char* extension : {".TCD", ".STL", ".CHI"})
        ASSERT_TRUE(
            QFile::copy(FixturesDir + "/steps" + extension, dir.filePath("steps") + extension));
    QFile english(dir.filePath("steps.STL"));
    ASSERT_TRUE(english.resize(40)); // keeps the first sentence's text (32 bytes) only

    TSubTitle subtitle;
    subtitle.Open(dir.filePath("steps.TCD"));
    subtitle.Load();
    ManualClock clock;
    int shownIndex = -1;
    int playedTimes = 1;
    TSubtitleTicker ticker(subtitle, clock, shownIndex, playedTimes);
    clock.position = 0.5;
    ASSERT_TRUE(ticker.Tick());
    clock.position = 1.0;
    EXPECT_THROW(ticker.Tick(), SubtitleError);
    EXPECT_EQ(shownIndex, 0);
    EXPECT_THROW(ticker.Tick(), SubtitleError);
}

TEST(SubtitleTicker, EmptyTimelineShowsNothing) {
    TSubTitle subtitle;
    ManualClock clock;
    int shownIndex = -1;
    int playedTimes = 1;
    TSubtitleTicker ticker(subtitle, clock, shownIndex, playedTimes);
    clock.position = 1.0;
    EXPECT_FALSE(ticker.Tick());
    EXPECT_FALSE(ticker.StepForward());
    EXPECT_FALSE(ticker.StepBack());
}

} // namespace
