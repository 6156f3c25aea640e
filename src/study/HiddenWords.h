#pragma once

#include "study/StudySettings.h"

#include <QByteArray>
#include <QString>
#include <random>

namespace tavora {

// How many picks hide words: words × percent %, rounded to the nearest, halves to even, in
// extended precision (so 5 words at 30 % give 1, since 5 × 0.3 comes out just below 1.5).
int HiddenWordPicks(int wordCount, int percent);
// How many picks hide letters: length × percent %, in extended precision, cut toward zero.
int HiddenLetterPicks(int length, int percent);

// A copy of an English subtitle with randomly chosen words (runs of letters and apostrophes)
// replaced character by character by the symbol. Picks may repeat. The length is kept.
QByteArray HideWords(const QByteArray& text, int percent, const QString& symbol);
QByteArray HideWords(const QByteArray& text, int percent, const QString& symbol,
                     std::mt19937& random);

// A copy with randomly chosen byte positions replaced by the symbol when they hold a letter or a
// digit; blanks, punctuation and Chinese bytes stay.
QByteArray HideLetters(const QByteArray& text, int percent, const QString& symbol);
QByteArray HideLetters(const QByteArray& text, int percent, const QString& symbol,
                       std::mt19937& random);

// The display text of an English subtitle under the current settings.
QByteArray ApplyHiding(const QByteArray& text);

} // namespace tavora
