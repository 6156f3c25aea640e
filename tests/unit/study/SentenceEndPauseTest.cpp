#include "study/SentenceEndPause.h"

#include "study/SubTitle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tavora;

namespace {

const QString FixturesDir = QStringLiteral(TAVORA_PLAYWINDOW_FIXTURES_DIR);

// What happens before a tick, besides the film moving.
enum class Event { None, Moved, ListeningOn, ListeningOff };

struct Step {
    double position;
    int shown;   // the sentence on display
    bool goesOn; // false: repeat mode sends the film back at the end
    double hold; // where the film is paused, -1 for no pause
    Event before = Event::None;
    bool running = true;
};

struct Case {
    const char* name;
    const char* film;
    bool on;
    std::vector<Step> steps;
};

constexpr double None = -1;
constexpr double Hold = TSentenceEndPause::HoldBeforeEnd;

// "four": "One." to "Four." at 0.2, 0.8, 1.4 and 2.0 s. "steps": English at 0.3 and 0.9 s,
// Chinese only at 1.5 and 1.8 s, English again at 2.1 s.
TEST(SentenceEndPause, PausesOnceWhereTheSentenceOnDisplayEnds) {
    const std::vector<Case> cases{
        {"at the first tick past each end, held just before it; playing on goes on",
         "four",
         true,
         {{0.25, 0, true, None},
          {0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold},
          {0.8 - Hold, 0, true, None}, // paused
          {0.83, 0, true, None},       // played on; the tick shows sentence 1 now
          {0.93, 1, true, None},
          {1.35, 1, true, None},
          {1.44, 1, true, 1.4 - Hold}}},
        {"off", "four", false, {{0.75, 0, true, None}, {0.85, 0, true, None}}},
        {"nothing on display, or the last sentence, which lasts to the end of the film",
         "four",
         true,
         {{0.1, -1, true, None},
          {0.25, -1, true, None},
          {1.95, 3, true, None},
          {2.05, 3, true, None},
          {9.0, 3, true, None}}},
        {"repeat mode: only after the last play",
         "four",
         true,
         {{0.75, 0, false, None},
          {0.85, 0, false, None},
          {0.2, 0, true, None}, // sent back for the last play
          {0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold}}},
        {"listening practice or test: never, and not for where it left the film",
         "four",
         true,
         {{0.75, 0, true, None},
          {0.85, 0, true, None, Event::ListeningOn},
          {0.75, 0, true, None, Event::ListeningOff},
          {0.85, 0, true, 0.8 - Hold}}},
        {"sentences without English between: after the English one, not after them",
         "steps",
         true,
         {{1.45, 1, true, None},
          {1.55, 1, true, 1.5 - Hold},
          {1.6, 2, true, None},
          {1.75, 2, true, None},
          {1.85, 2, true, None},
          {1.9, 3, true, None},
          {2.05, 3, true, None},
          {2.15, 3, true, None}}},
        {"seeking backwards makes the end count again",
         "four",
         true,
         {{0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold},
          {0.5, 0, true, None}, // back while paused
          {0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold},
          {0.83, 0, true, None},
          {0.2, 1, true, None}, // back to the start of the film before sentence 1 showed
          {0.3, 0, true, None},
          {0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold}}},
        {"a hold read back a hair early is not a seek back",
         "four",
         true,
         {{0.75, 0, true, None},
          {0.85, 0, true, 0.8 - Hold},
          {0.79, 0, true, None},
          {0.82, 0, true, None}}},
        {"a paused film moved across an end by the learner stays where it was put",
         "four",
         true,
         {{0.7, 0, true, None},
          {0.9, 0, true, None, Event::None, false},
          {0.95, 1, true, None},
          {1.45, 1, true, 1.4 - Hold}}},
        {"seeks and steps across an end are not its end",
         "four",
         true,
         {{0.3, 0, true, None},
          {1.5, 0, true, None}, // a seek from the console
          {1.5, 2, true, None},
          {1.35, 2, true, None},
          {1.45, 2, true, None, Event::Moved}, // a step to the next sentence
          {1.5, 2, true, None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSubTitle subtitle;
        subtitle.Open(FixturesDir + "/" + c.film + ".TCD");
        subtitle.Load();
        TSentenceEndPause pause(subtitle);
        pause.On = c.on;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.before == Event::Moved)
                pause.FilmMoved();
            else if (step.before != Event::None)
                pause.SetListening(step.before == Event::ListeningOn);
            const std::optional<double> hold =
                pause.Tick(step.position, step.running, step.shown, step.goesOn);
            if (step.hold == None)
                EXPECT_FALSE(hold) << *hold;
            else
                EXPECT_DOUBLE_EQ(hold.value_or(None), step.hold);
        }
    }
}

} // namespace
