/*
 * Gathers the distinct English words of a film's subtitles and counts the share of them that
 * passes a test. The set does not depend on the test, so one reading serves many counts. Film
 * words are put in lower case here, while a word list keeps the case it has in its file.
 */
#include "study/FilmWords.h"

#include "study/SubTitle.h"
#include "study/SubtitleWord.h"

#include <QFile>
#include <algorithm>

namespace tavora {

FilmWordSet ReadFilmWords(const QString& subtitleBase) {
    TSubTitle subtitles;
    subtitles.Open(subtitleBase);
    const int count = subtitles.Load();
    FilmWordSet words;
    double start = 0;
    QByteArray english;
    QByteArray chinese;
    for (int index = 0; index < count; ++index) {
        subtitles.GetSentence(index, start, english, chinese);
        const std::string_view text(english.constData(), english.size());
        for (const SubtitleWordSpan& span : SubtitleWords(text)) {
            std::string word(text.substr(span.Offset, span.Length));
            std::transform(word.begin(), word.end(), word.begin(), [](char byte) {
                // Only A to Z are folded, so "The" and "the" become one entry and other bytes
                // stay.
                return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
            });
            words.insert(std::move(word));
        }
    }
    return words;
}

std::optional<double> KnownShare(const FilmWordSet& words, const KnownWordTest& known) {
    if (words.empty())
        return std::nullopt;
    const auto count = std::count_if(words.begin(), words.end(),
                                     [&known](const std::string& word) { return known(word); });
    // With 3 of 4 words known this gives 0.75; the empty set has returned above, before it could
    // divide by zero.
    return static_cast<double>(count) / static_cast<double>(words.size());
}

std::unordered_set<std::string> ReadWordList(const QString& path) {
    std::unordered_set<std::string> words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            words.insert(line.toStdString());
    }
    return words;
}

} // namespace tavora
