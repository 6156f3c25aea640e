/*
 * Merges cues in a single pass, building a new list whose last entry is the sentence still open
 * for joining. Each sentence is either folded into that entry or appended as the next one, and the
 * finished list replaces the caller's.
 */
#include "filmimport/SentenceJoiner.h"

namespace tavora {
namespace {

bool EndsSentence(const QStringList& lines) {
    static const QString ends = QStringLiteral(".?!…\"'”’»");
    const QString last = lines.isEmpty() ? QString() : lines.last().trimmed();
    // A cue without text counts as ended, so nothing is joined to it.
    return last.isEmpty() || ends.contains(last.back());
}

bool ContinuesSentence(const QStringList& lines) {
    const QString first = lines.isEmpty() ? QString() : lines.first().trimmed();
    return !first.isEmpty() && (first.front().isLower() || first.startsWith(QLatin1String("...")) ||
                                first.startsWith(QChar(0x2026)));
}

bool Joinable(const PairedSentence& first, const PairedSentence& next) {
    if (!first.english || !next.english)
        return false;
    const SrtCue& a = *first.english;
    const SrtCue& b = *next.english;
    return !EndsSentence(a.lines) && ContinuesSentence(b.lines) &&
           b.start - a.end < SentenceJoiner::MaxGapSeconds &&
           a.lines.size() + b.lines.size() <= SentenceJoiner::MaxLines;
}

} // namespace

int SentenceJoiner::Join(QList<PairedSentence>& sentences) {
    int joined = 0;
    QList<PairedSentence> out;
    for (const PairedSentence& sentence : sentences) {
        // The comparison is with the sentence as joined so far, so joins can chain: three one-line
        // cues may become one, but a fourth would exceed MaxLines.
        if (!out.isEmpty() && Joinable(out.last(), sentence)) {
            PairedSentence& first = out.last();
            first.english->lines += sentence.english->lines;
            // The gap to the next cue is measured from this new end; the start stays that of the
            // first cue.
            first.english->end = sentence.english->end;
            first.chinese += sentence.chinese;
            ++joined;
        } else {
            out.append(sentence);
        }
    }
    sentences = out;
    return joined;
}

} // namespace tavora
