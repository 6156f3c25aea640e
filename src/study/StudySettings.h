#pragma once

#include <QString>

namespace tavora {

enum HideUnits { HideWholeWords = 1, HideSingleLetters = 2 };

// Study settings shared by the console, the play window and the study dialogs for the whole run.
// Tests start from Reset().
struct StudySettings {
    int RepeatTimes = 2;                      // plays of each sentence in repeat mode
    int HidePercent = 30;                     // 0..75, share of the units to hide
    QString HideSymbol = QStringLiteral("_"); // its first character replaces each hidden one
    int HideUnit = HideWholeWords;            // whole words, or single letters and digits

    void Reset() { *this = StudySettings(); }
};
inline StudySettings Study;

} // namespace tavora
