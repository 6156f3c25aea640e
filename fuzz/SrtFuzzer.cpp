// SubRip import: any bytes either parse into cues or are refused with SrtError; the cues of two
// files (English, then Chinese) are then paired into sentences as the importer does.
#include "FuzzSupport.h"
#include "filmimport/CuePairer.h"
#include "filmimport/SrtReader.h"

#include <cmath>

using namespace tavora;

namespace {

QList<SrtCue> ParseOrNothing(const QByteArray& text) {
    try {
        const QList<SrtCue> cues = SrtReader::Parse(text, QStringLiteral("film.srt"));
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
    const QList<SrtCue> english = ParseOrNothing(files[0]);
    const QList<SrtCue> chinese = ParseOrNothing(files[1]);
    const QList<PairedSentence> sentences = CuePairer::Pair(english, chinese);
    qsizetype chineseCues = 0;
    for (const PairedSentence& sentence : sentences)
        chineseCues += sentence.chinese.size();
    fuzz::Require(chineseCues == chinese.size());
    return 0;
}
