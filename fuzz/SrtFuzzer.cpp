// SubRip import: any bytes either parse into cues or are refused with SrtError (the English file
// read with its Windows-1252 fallback, the Chinese one with Big5); the cues of the two files are
// then paired into sentences as the importer does, and the English lines made plain.
#include "FuzzSupport.h"
#include "filmimport/CuePairer.h"
#include "filmimport/PlainEnglish.h"
#include "filmimport/SrtReader.h"

#include <cmath>

using namespace tavora;

namespace {

QList<SrtCue> ParseOrNothing(const QByteArray& text, CodePage fallback) {
    try {
        const QList<SrtCue> cues =
            SrtReader::Parse(text, QStringLiteral("film.srt"), {fallback, {}}).cues;
        for (const SrtCue& cue : cues)
            fuzz::Require(cue.start >= 0 && cue.end >= cue.start);
        return cues;
    } catch (const SrtError&) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> files = fuzz::Parts(fuzz::Bytes(data, size), 2);
    const QList<SrtCue> english = ParseOrNothing(files[0], CodePage::Windows1252);
    const QList<SrtCue> chinese = ParseOrNothing(files[1], CodePage::Big5);
    // Making a line plain leaves plain text alone, so doing it twice changes nothing more.
    for (const SrtCue& cue : english)
        for (const QString& line : cue.lines) {
            const QString plain = PlainEnglish(line);
            fuzz::Require(PlainEnglish(plain) == plain);
        }
    const QList<PairedSentence> sentences = CuePairer::Pair(english, chinese);
    qsizetype chineseCues = 0;
    for (const PairedSentence& sentence : sentences)
        chineseCues += sentence.chinese.size();
    fuzz::Require(chineseCues == chinese.size());
    return 0;
}
