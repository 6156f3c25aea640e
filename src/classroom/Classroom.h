#pragma once

#include "classroom/ConsoleParts.h"
#include "study/MetSentence.h"

#include <QByteArray>

namespace tavora {

class Dictionary;
class KeptWords;
class SubtitleSwitches;
class TfrmConsole;

// The classroom assembled on its console: play windows whose word clicks look words up, the film
// selection, adding films, and the dictionary windows.

// What the classroom's console opens: play windows following the switches, whose glossary button
// opens the glossary window, the classroom's film selection and start-up film, and the dialog
// that adds a film of the learner's own. Clicked words are looked up in the dictionary.
// Play windows mark the words the learner keeps; the film selection tells how much of each film's
// English the learner knows.
ConsoleParts ClassroomConsoleParts(SubtitleSwitches& switches, Dictionary& dictionary,
                                   KeptWords& kept);

// Makes the dictionary windows available: the phonetic font and the simple dictionary when the
// dictionary opens, the pop-up and lookup history now, the word history from the console's menu;
// the glossary window goes when the dictionary closes. The word history makes flash cards.
void InstallDictionaryWindows(TfrmConsole& console, Dictionary& dictionary);

// The word keeping on the console: its options items, the pop-up's status buttons and the
// notebook window from the file menu. Call after InstallDictionaryWindows.
void InstallKeptWords(TfrmConsole& console, Dictionary& dictionary, KeptWords& kept);
// The notebook window, made at the first request while words are kept; one at a time.
void ShowNotebook(TfrmConsole& console, KeptWords& kept);
// A sentence of the notebook played as the selection: in the open film, or in its film opened
// first; a film that cannot be found is said.
void PlayMetSentence(TfrmConsole& console, const MetSentence& sentence);

// A word (Big5) clicked in a subtitle sentence: its entry pops up and goes into the word history
// with the sentence (and, when known, where in which film it was met), and into the notebook
// while words are kept, the pop-up then showing the word's status; when no form of it is known,
// the simple dictionary opens on it and the word goes into the history without a meaning.
void LookUpClickedWord(Dictionary& dictionary, KeptWords& kept, const QByteArray& word,
                       const QByteArray& sentence, const MetSentence& met);

} // namespace tavora
