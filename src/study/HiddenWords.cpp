#include "study/HiddenWords.h"

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace tavora {

namespace {

// Each transformation draws new choices: a fresh seed from the clock every time.
std::mt19937 FreshGenerator() {
    return std::mt19937(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
}

char SymbolByte(const QString& symbol) {
    // The symbol is typed as one printable ASCII character; anything else would change the
    // byte length of the Big5 text it is drawn into.
    const QChar first = symbol.isEmpty() ? QLatin1Char('_') : symbol.front();
    return first.unicode() > 0x20 && first.unicode() < 0x7f ? static_cast<char>(first.unicode())
                                                            : '_';
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'';
}

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Start and length of each word. A Big5 trail byte can look like a letter, so a lead byte takes
// its trail byte with it.
std::vector<std::pair<int, int>> FindWords(const QByteArray& text) {
    std::vector<std::pair<int, int>> words;
    int start = -1;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsWordChar(c)) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0) {
            words.emplace_back(start, i - start);
            start = -1;
        }
        if (static_cast<unsigned char>(c) >= 0x80)
            ++i;
    }
    if (start >= 0)
        words.emplace_back(start, text.size() - start);
    return words;
}

} // namespace

int HiddenWordPicks(int wordCount, int percent) {
    const long double n = wordCount * (percent * 0.01L);
    return static_cast<int>(std::nearbyintl(n)); // the default rounding mode: halves to even
}

int HiddenLetterPicks(int length, int percent) {
    return static_cast<int>(length * (percent * 0.01L));
}

QByteArray HideWords(const QByteArray& text, int percent, const QString& symbol) {
    std::mt19937 random = FreshGenerator();
    return HideWords(text, percent, symbol, random);
}

QByteArray HideWords(const QByteArray& text, int percent, const QString& symbol,
                     std::mt19937& random) {
    QByteArray hidden = text;
    const auto words = FindWords(text);
    if (words.empty())
        return hidden;
    const char mark = SymbolByte(symbol);
    std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
    for (int n = HiddenWordPicks(static_cast<int>(words.size()), percent); n > 0; --n) {
        const auto [start, length] = words[pick(random)];
        hidden.replace(start, length, QByteArray(length, mark));
    }
    return hidden;
}

QByteArray HideLetters(const QByteArray& text, int percent, const QString& symbol) {
    std::mt19937 random = FreshGenerator();
    return HideLetters(text, percent, symbol, random);
}

QByteArray HideLetters(const QByteArray& text, int percent, const QString& symbol,
                       std::mt19937& random) {
    QByteArray hidden = text;
    if (text.isEmpty())
        return hidden;
    const char mark = SymbolByte(symbol);
    // A Big5 trail byte can look like a letter; it is never replaced.
    std::vector<bool> trailByte(text.size(), false);
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            trailByte[++i] = true;
    }
    std::uniform_int_distribution<qsizetype> pick(0, text.size() - 1);
    for (int n = HiddenLetterPicks(static_cast<int>(text.size()), percent); n > 0; --n) {
        const qsizetype at = pick(random);
        if (IsLetterOrDigit(text[at]) && !trailByte[at])
            hidden[at] = mark;
    }
    return hidden;
}

QByteArray ApplyHiding(const QByteArray& text) {
    return Study.HideUnit == HideSingleLetters
               ? HideLetters(text, Study.HidePercent, Study.HideSymbol)
               : HideWords(text, Study.HidePercent, Study.HideSymbol);
}

} // namespace tavora
