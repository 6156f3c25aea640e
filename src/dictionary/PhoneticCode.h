#pragma once

#include <QString>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavora {

// Dictionary transcriptions are single-byte text in a code of ours: each ASCII code character
// stands for one symbol of the KK phonetic alphabet (tʃ and dʒ are written as two, "tS" and "dZ").
// Plain letters stand for themselves; the other symbols take SAMPA-like capitals and punctuation.
// The same table is data/phonetic/kk-code.tsv.
struct PhoneticSymbol {
    char code;      // the byte in the transcription
    const char* kk; // the KK symbol, UTF-8
};

// Every code character with its symbol, in the order of data/phonetic/kk-code.tsv.
std::span<const PhoneticSymbol> PhoneticCodeTable();

// The KK symbol of one code character, or nullptr when the byte is no code.
const char* PhoneticSymbolOf(char code);

// Unicode text of a transcription for display; bytes that are no code are kept when ASCII and
// shown as U+FFFD otherwise.
QString PhoneticToUnicode(std::string_view code);

// IPA text of a transcription, as dictionaries outside KK write it: the KK vowels e and o are the
// diphthongs eɪ and oʊ, and the stress marks become ˈ and ˌ; the other symbols are IPA already.
// Bytes that are no code are kept when ASCII and shown as U+FFFD otherwise.
QString PhoneticToIpa(std::string_view code);

// The code of a KK text, or nothing when a character of it has no code.
std::optional<std::string> PhoneticFromUnicode(const QString& kk);

} // namespace tavora
