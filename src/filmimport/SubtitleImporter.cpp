#include "filmimport/SubtitleImporter.h"

#include "filmimport/CuePairer.h"
#include "filmimport/PlainEnglish.h"
#include "filmimport/SrtReader.h"
#include "filmimport/SubtitleFileWriter.h"
#include "filmimport/TextEncoder.h"

#include <QFileInfo>

namespace tavora {
namespace {

class SentenceEncoder {
public:
    SentenceEncoder(const QString& englishSrt, const QString& chineseSrt)
        : m_englishName(QFileInfo(englishSrt).fileName()),
          m_chineseName(QFileInfo(chineseSrt).fileName()) {}

    EncodedSentence Encode(const PairedSentence& sentence) {
        EncodedSentence encoded;
        encoded.start = sentence.start;
        if (sentence.english) {
            SrtCue english = *sentence.english;
            for (QString& line : english.lines)
                line = PlainEnglish(line);
            encoded.english = EncodeCue(english, CodePage::Windows1252, m_englishName);
        }
        if (!sentence.chinese.isEmpty()) {
            QByteArray chinese;
            for (const SrtCue& cue : sentence.chinese) {
                if (!chinese.isEmpty())
                    chinese += "\r\n";
                chinese += EncodeCue(cue, CodePage::Big5, m_chineseName);
            }
            encoded.chinese = chinese;
        }
        return encoded;
    }

    const QStringList& Warnings() const { return m_warnings; }

private:
    QByteArray EncodeCue(const SrtCue& cue, CodePage page, const QString& fileName) {
        QStringList replaced;
        QByteArray bytes =
            TextEncoder::Encode(cue.lines.join(QStringLiteral("\r\n")), page, &replaced);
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
};

} // namespace

SubtitleImporter::Result SubtitleImporter::Import(const QString& englishSrt,
                                                  const QString& chineseSrt, const QString& outBase,
                                                  const Encodings& encodings) {
    const SrtFile english =
        SrtReader::ReadFile(englishSrt, {CodePage::Windows1252, encodings.english});
    // No Chinese file: a film of English sentences only.
    const SrtFile chinese =
        chineseSrt.isEmpty() ? SrtFile{}
                             : SrtReader::ReadFile(chineseSrt, {CodePage::Big5, encodings.chinese});
    const QList<PairedSentence> sentences = CuePairer::Pair(english.cues, chinese.cues);
    SentenceEncoder encoder(englishSrt, chineseSrt);
    QList<EncodedSentence> encoded;
    for (const PairedSentence& sentence : sentences)
        encoded.append(encoder.Encode(sentence));
    SubtitleFileWriter::Write(outBase, encoded);
    const QStringList& warnings = encoder.Warnings();
    return {static_cast<int>(encoded.size()), static_cast<int>(warnings.size()), warnings,
            english.encoding, chinese.encoding};
}

} // namespace tavora
