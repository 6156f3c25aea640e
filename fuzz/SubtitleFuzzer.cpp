// The subtitle timeline of a film: a .TCD with its .STL and .CHI texts, loaded and then searched
// and stepped through as the play window does, and checked as subtool checks it.
#include "CheckedTimeline.h"
#include "FuzzSupport.h"
#include "study/SubTitle.h"

#include <algorithm>
#include <cmath>

using namespace tavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> files = fuzz::Parts(fuzz::Bytes(data, size), 3);
    fuzz::WriteFile(fuzz::WorkPath("film.TCD"), files[0]);
    fuzz::WriteFile(fuzz::WorkPath("film.STL"), files[1]);
    fuzz::WriteFile(fuzz::WorkPath("film.CHI"), files[2]);

    TSubTitle subtitles;
    subtitles.Open(fuzz::WorkPath("film.mpg"));
    const int count = subtitles.Load();
    // Load counts whole records, as the integer division drops a partial one at the end: a file of
    // two and a half records must give 2.
    fuzz::Require(count == static_cast<int>(files[0].size() / TSubTitle::kRecordSize));

    // Damage is judged by the .TCD alone: a partial last record, or a start that is negative or
    // not finite.
    const bool damaged =
        files[0].size() % TSubTitle::kRecordSize != 0 ||
        std::any_of(subtitles.Entries().begin(), subtitles.Entries().end(),
                    [](const SubtitleEntry& e) { return !std::isfinite(e.Start) || e.Start < 0; });
    bool refused = false;
    try {
        // A separate object, so the checked load leaves alone the timeline in subtitles, which is
        // searched below even when damaged.
        TSubTitle checked;
        LoadCheckedTimeline(checked, fuzz::WorkPath("film.mpg"));
    } catch (const SubtitleError&) {
        refused = true;
    }
    fuzz::Require(refused == damaged);

    double start = 0;
    QByteArray english, chinese;
    const int shown = std::min(count, 64);
    // With 3 entries i runs from -1 to 3, and GetSentence must return true for 0, 1 and 2 alone.
    // With more than 64 entries the last i is a real entry too.
    for (int i = -1; i <= shown; ++i) {
        try {
            fuzz::Require(subtitles.GetSentence(i, start, english, chinese) ==
                          (i >= 0 && i < count));
        } catch (const SubtitleError&) {
        }
        // This stands outside the try because the index must be at i even when GetSentence
        // returned false or threw.
        fuzz::Require(subtitles.CurrentIndex() == i);
    }
    const double positions[] = {-1.0, 0.0, 0.5, 1e9, -INFINITY, INFINITY, NAN};
    for (int i = 0; i < shown; ++i) {
        try {
            const double at = subtitles.Entries()[static_cast<size_t>(i)].Start;
            const int found = subtitles.FindSentence(at, english, chinese);
            // Entries may share a start time, so an index after i is accepted too. A NaN start
            // equals nothing, so no index is required for it.
            if (!std::isnan(at))
                fuzz::Require(found >= i && found < count);
        } catch (const SubtitleError&) {
        }
    }
    for (const double at : positions) {
        try {
            const int found = subtitles.FindSentence(at, english, chinese);
            fuzz::Require(found >= -1 && found < count);
        } catch (const SubtitleError&) {
        }
    }
    for (int i = 0; i < 3; ++i) {
        try {
            subtitles.NextSentence(start, english, chinese);
            subtitles.PrevSentence(start, english, chinese);
        } catch (const SubtitleError&) {
        }
    }
    return 0;
}
