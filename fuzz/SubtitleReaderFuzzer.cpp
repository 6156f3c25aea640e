// Subtitles of any format: any bytes, under a name whose type the first byte chooses, either read
// into cues through the encoding detector, SrtReader or FFmpeg, or are refused with SrtError. The
// cues are then split by script and paired, and split sentences joined, as the importer does.
#include "FuzzSupport.h"
#include "filmimport/BilingualCues.h"
#include "filmimport/CuePairer.h"
#include "filmimport/SentenceJoiner.h"
#include "filmimport/SubtitleReader.h"

using namespace tavora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const names[] = {"film.srt", "film.ass", "film.vtt",
                                        "film.smi", "film.sub", "film.txt"};
    if (size == 0)
        return 0;
    const QString name = QString::fromLatin1(names[data[0] % std::size(names)]);
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    QList<SrtCue> cues;
    try {
        cues = SubtitleReader::Parse(bytes, name, {CodePage::Big5, {}}).cues;
    } catch (const SrtError&) {
        return 0;
    }
    fuzz::Require(cues.size() <= MaxCues);
    // A SubRip cue may be empty (its text on the time line, or none): the steps below take it.
    for (const SrtCue& cue : cues)
        fuzz::Require(cue.start >= 0 && cue.end >= cue.start);
    const QList<SrtCue> chinese = BilingualCues::ChineseHalves(cues);
    const QList<SrtCue> english = BilingualCues::EnglishHalves(cues);
    fuzz::Require(chinese.size() <= cues.size() && english.size() <= cues.size());
    QList<PairedSentence> sentences = CuePairer::Pair(english, chinese);
    const qsizetype paired = sentences.size();
    const int joined = SentenceJoiner::Join(sentences);
    fuzz::Require(sentences.size() + joined == paired);
    return 0;
}
