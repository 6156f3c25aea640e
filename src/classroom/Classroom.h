#pragma once

#include "classroom/ConsoleParts.h"
#include "study/MetSentence.h"

#include <QByteArray>

namespace tavora {

class Dictionary;
class SubtitleSwitches;
class TfrmConsole;

// The classroom assembled on its console: play windows whose word clicks look words up, the film
// selection, adding films, and the dictionary windows.

// What the classroom's console opens: play windows following the switches, whose glossary button
// opens the glossary window, the classroom's film selection and start-up film, and the dialog
// that adds a film of the learner's own. Clicked words are looked up in the dictionary.
ConsoleParts ClassroomConsoleParts(SubtitleSwitches& switches, Dictionary& dictionary);

// Makes the dictionary windows available: the phonetic font and the simple dictionary when the
// dictionary opens, the pop-up and lookup history now, the word history from the console's menu;
// the glossary window goes when the dictionary closes. The word history makes flash cards.
void InstallDictionaryWindows(TfrmConsole& console, Dictionary& dictionary);

// A word (Big5) clicked in a subtitle sentence: its entry pops up and goes into the word history
// with the sentence (and, when known, where in which film it was met); when no form of it is
// known, the simple dictionary opens on it and the word goes into the history without a meaning.
void LookUpClickedWord(Dictionary& dictionary, const QByteArray& word, const QByteArray& sentence,
                       const MetSentence& met = {});

} // namespace tavora
