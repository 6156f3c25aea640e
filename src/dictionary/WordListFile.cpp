/*
 * Turns the word history into file contents and writes them. The plain list copies the stored Big5
 * bytes, while the Anki list splits each entry into senses, converts the texts to Unicode and
 * joins them into UTF-8 lines. SaveWordHistory picks one of the two and passes the finished bytes
 * to WriteWordListFile, so the file is opened only once everything is ready.
 */
#include "dictionary/WordListFile.h"

#include "dictionary/EntryText.h"
#include "dictionary/PhoneticCode.h"
#include "dictionary/WordHistory.h"
#include "platform/Big5.h"

#include <QDir>
#include <QSaveFile>
#include <string_view>

namespace tavora {

namespace {

QString FromBig5(std::string_view bytes) {
    return Big5ToUnicode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// A column never breaks the line or the columns.
QString OneLine(QString text) {
    // The pair goes first, so that a CR LF becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breaker : {QChar('\t'), QChar('\r'), QChar('\n')})
        text.replace(breaker, QChar(' '));
    return text.trimmed();
}

QString FirstTranscription(const std::vector<EntrySense>& senses) {
    // Senses without a transcription are passed over, so the result may come from a later sense
    // than the first.
    for (const EntrySense& sense : senses) {
        if (!sense.Phonetic.empty())
            return PhoneticToIpa(sense.Phonetic);
    }
    return {};
}

QString Meanings(const std::vector<EntrySense>& senses) {
    QStringList parts;
    for (const EntrySense& sense : senses) {
        QStringList lines = FromBig5(sense.Meaning).split(QStringLiteral("\r\n"));
        // Empty lines are dropped before joining, so that no separator stands without text beside
        // it.
        lines.removeAll(QString());
        const QString label = FromBig5(sense.Label).trimmed();
        const QString meaning = lines.join(QStringLiteral("; "));
        // A sense labelled "n." with the lines "cat" and "pet" gives "n. cat; pet"; without a
        // label it gives "cat; pet". A sense with neither becomes empty and is removed below.
        parts << (label.isEmpty() ? meaning : label + ' ' + meaning).trimmed();
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" / "));
}

std::vector<EntrySense> SensesOf(const QByteArray& meaning) {
    return EntrySenses(std::string_view(meaning.constData(), static_cast<size_t>(meaning.size())));
}

} // namespace

QByteArray PlainWordList(const QList<QByteArray>& words) {
    QByteArray bytes;
    for (const QByteArray& word : words)
        bytes += word + "\r\n";
    return bytes;
}

QString EntryPhoneticIpa(const QByteArray& meaning) {
    return FirstTranscription(SensesOf(meaning));
}

QString EntryMeaningsLine(const QByteArray& meaning) {
    return Meanings(SensesOf(meaning));
}

QByteArray AnkiLine(const QByteArray& word, const QByteArray& meaning, const QByteArray& sentence) {
    const QStringList columns = {OneLine(Big5ToUnicode(word)), OneLine(EntryPhoneticIpa(meaning)),
                                 OneLine(EntryMeaningsLine(meaning)),
                                 OneLine(Big5ToUnicode(sentence))};
    // OneLine has already taken tabs and line breaks out of each column, so these separators are
    // the only ones in the line.
    return columns.join('\t').toUtf8() + '\n';
}

QByteArray AnkiWordList(const TWordHistory& history) {
    QByteArray bytes;
    for (int i = 0; i < history.Count(); ++i)
        bytes += AnkiLine(history.HistoryWords()[i], history.HistoryMeanings()[i],
                          history.HistorySentences()[i]);
    return bytes;
}

std::optional<QString> WriteWordListFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. Until commit succeeds the bytes are
    // in a temporary file, which QSaveFile discards if it is destroyed uncommitted.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    const QString reason = file.errorString();
    // Both texts go into one arg call, so a "%2" inside the path is not taken for the place of the
    // reason.
    return QStringLiteral("無法儲存檔案 %1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

std::optional<QString> SaveWordHistory(const TWordHistory& history, const QString& path,
                                       WordListFormat format) {
    return WriteWordListFile(path, format == WordListFormat::Anki
                                       ? AnkiWordList(history)
                                       : PlainWordList(history.HistoryWords()));
}

} // namespace tavora
