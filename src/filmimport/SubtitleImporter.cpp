/*
 * Turns an English and a Chinese subtitle source into encoded sentences and a result with the
 * counts and warnings. Prepare does the work in a fixed order: read, split bilingual sources,
 * convert the script, pair, join, encode. Each step works on what the one before it left, and text
 * stays Unicode until the last. Import is Prepare followed by writing the files, so an error in
 * preparing is thrown before the writer is called.
 */
#include "filmimport/SubtitleImporter.h"

#include "filmimport/Big5Variants.h"
#include "filmimport/BilingualCues.h"
#include "filmimport/ChineseScript.h"
#include "filmimport/CuePairer.h"
#include "filmimport/PlainEnglish.h"
#include "filmimport/SentenceJoiner.h"
#include "filmimport/SubtitleReader.h"
#include "filmimport/TextEncoder.h"

#include <QFileInfo>

namespace tavora {
namespace {

// The cues of one language, from where they were read.
struct LanguageCues {
    QList<SrtCue> cues;
    QString name; // the source's file name, for warnings
    QString encoding;
};

struct Sources {
    LanguageCues english;
    LanguageCues chinese;
};

LanguageCues Read(const QString& source, CodePage page, const QString& encoding) {
    // A source not given yields an empty name, which is how Split recognises it.
    if (source.isEmpty())
        return {};
    const SrtFile file = SubtitleReader::Read(source, {page, encoding});
    return {file.cues, QFileInfo(source).fileName(), file.encoding};
}

// A bilingual source gives its English lines to the English side and its Chinese lines to the
// Chinese side, and stands in for a source of the other language not given.
Sources Split(const LanguageCues& english, const LanguageCues& chinese) {
    // The changes go into this copy while the tests below read the untouched arguments, so the
    // first block cannot influence the second.
    Sources split{english, chinese};
    if (BilingualCues::IsBilingual(english.cues)) {
        split.english.cues = BilingualCues::EnglishHalves(english.cues);
        // A Chinese source that was given wins: the Chinese lines of a bilingual English source
        // are then dropped. With only the English one given, both sides come from the same file
        // and carry its name and encoding.
        if (chinese.name.isEmpty())
            split.chinese = {BilingualCues::ChineseHalves(english.cues), english.name,
                             english.encoding};
    }
    if (BilingualCues::IsBilingual(chinese.cues)) {
        split.chinese.cues = BilingualCues::ChineseHalves(chinese.cues);
        if (english.name.isEmpty())
            split.english = {BilingualCues::EnglishHalves(chinese.cues), chinese.name,
                             chinese.encoding};
    }
    return split;
}

bool ToTraditional(QList<SrtCue>& cues) {
    QString all;
    for (const SrtCue& cue : cues)
        all += cue.lines.join(QString());
    // The script is judged once, on the text of all cues together, so either every line is
    // converted or none is.
    if (!ChineseScript::IsSimplified(all))
        return false;
    for (SrtCue& cue : cues)
        for (QString& line : cue.lines)
            line = ChineseScript::ToTraditional(line);
    return true;
}

// Gathers warnings and the count of plain characters over all calls of Encode, so one encoder must
// serve the whole import and be asked for them after the last sentence.
class SentenceEncoder {
public:
    SentenceEncoder(const QString& englishName, const QString& chineseName)
        : m_englishName(englishName), m_chineseName(chineseName) {}

    EncodedSentence Encode(const PairedSentence& sentence) {
        EncodedSentence encoded;
        encoded.start = sentence.start;
        if (sentence.english) {
            SrtCue english = *sentence.english;
            // Done before encoding, so a character that has an ASCII form is counted as made plain
            // and does not turn into a "?" with a warning.
            for (QString& line : english.lines)
                line = PlainEnglish(line, &m_madePlain);
            encoded.english = EncodeCue(english, CodePage::Windows1252, m_englishName);
        }
        if (!sentence.chinese.isEmpty()) {
            QByteArray chinese;
            for (SrtCue cue : sentence.chinese) {
                // Several Chinese cues can belong to one sentence; they are separated by the same
                // line end that EncodeCue puts between the lines of a cue.
                if (!chinese.isEmpty())
                    chinese += "\r\n";
                // The loop variable is a copy, so the variants are applied without changing the
                // sentence passed in.
                for (QString& line : cue.lines)
                    line = Big5Variants::Apply(line);
                chinese += EncodeCue(cue, CodePage::Big5, m_chineseName);
            }
            encoded.chinese = chinese;
        }
        return encoded;
    }

    const QStringList& Warnings() const { return m_warnings; }
    int MadePlain() const { return m_madePlain; }

private:
    QByteArray EncodeCue(const SrtCue& cue, CodePage page, const QString& fileName) {
        QStringList replaced;
        QByteArray bytes =
            TextEncoder::Encode(cue.lines.join(QStringLiteral("\r\n")), page, &replaced);
        // One warning for each entry the encoder reports. The code point is padded to four digits,
        // so "é" would show as U+00E9; taking it from UCS-4 gives one number for a surrogate pair
        // too.
        for (const QString& character : replaced)
            m_warnings.append(
                QStringLiteral("%1 cue %2: \"%3\" (U+%4) is not in %5, written as \"?\"")
                    .arg(fileName)
                    .arg(cue.number)
                    .arg(character)
                    .arg(QString::number(character.toUcs4().value(0), 16)
                             .toUpper()
                             .rightJustified(4, QLatin1Char('0')))
                    .arg(TextEncoder::Name(page)));
        return bytes;
    }

    QString m_englishName;
    QString m_chineseName;
    QStringList m_warnings;
    int m_madePlain = 0;
};

} // namespace

SubtitleImporter::Prepared SubtitleImporter::Prepare(const QString& english, const QString& chinese,
                                                     const Options& options) {
    Sources sources = Split(Read(english, CodePage::Windows1252, options.encodings.english),
                            Read(chinese, CodePage::Big5, options.encodings.chinese));
    Result result;
    result.englishEncoding = sources.english.encoding;
    result.chineseEncoding = sources.chinese.encoding;
    // Counted after splitting and before joining, so a bilingual file given alone can count on
    // both sides.
    result.englishCues = static_cast<int>(sources.english.cues.size());
    result.chineseCues = static_cast<int>(sources.chinese.cues.size());
    // Has to come before pairing, because the sentences are built from these cues.
    if (!options.keepChineseScript)
        result.convertedToTraditional = ToTraditional(sources.chinese.cues);

    QList<PairedSentence> sentences = CuePairer::Pair(sources.english.cues, sources.chinese.cues);
    // Joining compares the text and times of the cues, so it must come before they are encoded to
    // bytes.
    if (options.joinSentences)
        result.joinedCues = SentenceJoiner::Join(sentences);
    SentenceEncoder encoder(sources.english.name, sources.chinese.name);
    QList<EncodedSentence> encoded;
    for (const PairedSentence& sentence : sentences) {
        encoded.append(encoder.Encode(sentence));
        if (sentence.english) {
            ++result.englishSentences;
            // Only sentences with English count as paired; one with Chinese alone appears in the
            // total of sentences but in neither of these two counts.
            result.pairedSentences += sentence.chinese.isEmpty() ? 0 : 1;
        }
    }
    result.sentences = static_cast<int>(encoded.size());
    result.warnings = encoder.Warnings();
    result.replacedCharacters = static_cast<int>(result.warnings.size());
    result.madePlainCharacters = encoder.MadePlain();
    return {encoded, result};
}

SubtitleImporter::Result SubtitleImporter::Import(const QString& english, const QString& chinese,
                                                  const QString& outBase, const Options& options) {
    const Prepared prepared = Prepare(english, chinese, options);
    SubtitleFileWriter::Write(outBase, prepared.sentences);
    return prepared.result;
}

} // namespace tavora
