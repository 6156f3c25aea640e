/*
 * Converts transcriptions between the one-byte code and Unicode by searching a small table in
 * either direction. Display text and IPA share one loop and differ in the lookup passed to it.
 * Unknown input is handled byte by byte on the way to Unicode, but on the way back one unknown
 * character fails the whole text.
 */
#include "dictionary/PhoneticCode.h"

#include <algorithm>
#include <array>

namespace tavora {

namespace {

// Searches take the first match in both directions, so codes and symbols must each be unique. A
// symbol must also be a single UTF-16 unit, because PhoneticFromUnicode compares one QChar at a
// time.
constexpr std::array<PhoneticSymbol, 40> kTable{{
    {'a', "a"},      {'b', "b"},      {'d', "d"},      {'e', "e"},      {'f', "f"},
    {'g', "g"},      {'h', "h"},      {'i', "i"},      {'j', "j"},      {'k', "k"},
    {'l', "l"},      {'m', "m"},      {'n', "n"},      {'o', "o"},      {'p', "p"},
    {'r', "r"},      {'s', "s"},      {'t', "t"},      {'u', "u"},      {'v', "v"},
    {'w', "w"},      {'z', "z"},      {'{', "\u00E6"}, {'A', "\u0251"}, {'E', "\u025B"},
    {'I', "\u026A"}, {'O', "\u0254"}, {'U', "\u028A"}, {'V', "\u028C"}, {'@', "\u0259"},
    {'R', "\u025A"}, {'3', "\u025D"}, {'T', "\u03B8"}, {'D', "\u00F0"}, {'S', "\u0283"},
    {'Z', "\u0292"}, {'N', "\u014B"}, {'=', "\u0329"}, {'`', "\u02CB"}, {',', "\u02CF"},
}};

// Where IPA writes a code character otherwise than KK.
constexpr std::array<PhoneticSymbol, 4> kIpaDifferences{{
    {'e', "e\u026A"},
    {'o', "o\u028A"},
    {'`', "\u02C8"},
    {',', "\u02CC"},
}};

const char* FindSymbol(std::span<const PhoneticSymbol> table, char code) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [code](const PhoneticSymbol& s) { return s.code == code; });
    return it == table.end() ? nullptr : it->kk;
}

// The symbols of a transcription, each code looked up by symbolOf.
template <typename SymbolOf> QString Transcribe(std::string_view code, SymbolOf symbolOf) {
    QString text;
    text.reserve(static_cast<qsizetype>(code.size()));
    for (const char c : code) {
        // "tS" gives t and ʃ; q has no code and stays q, while byte 0xE9 becomes U+FFFD. The cast
        // matters where char is signed, since such a byte would otherwise be negative and pass as
        // ASCII.
        if (const char* symbol = symbolOf(c))
            text += QString::fromUtf8(symbol);
        else if (static_cast<unsigned char>(c) < 0x80)
            text += QLatin1Char(c);
        else
            text += QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

std::span<const PhoneticSymbol> PhoneticCodeTable() {
    return kTable;
}

const char* PhoneticSymbolOf(char code) {
    return FindSymbol(kTable, code);
}

QString PhoneticToUnicode(std::string_view code) {
    return Transcribe(code, PhoneticSymbolOf);
}

QString PhoneticToIpa(std::string_view code) {
    // The differences are tried first: "e" is found there and gives eɪ, while "S" is not and falls
    // through to the main table.
    return Transcribe(code, [](char c) {
        const char* ipa = FindSymbol(kIpaDifferences, c);
        return ipa ? ipa : PhoneticSymbolOf(c);
    });
}

// Reads KK symbols only, so it does not undo PhoneticToIpa: eɪ comes back as "eI", and ˈ gives no
// result. Empty text gives an empty code, not a failure.
std::optional<std::string> PhoneticFromUnicode(const QString& kk) {
    std::string code;
    for (const QChar ch : kk) {
        const QByteArray utf8 = QString(ch).toUtf8();
        const auto it = std::find_if(kTable.begin(), kTable.end(),
                                     [&utf8](const PhoneticSymbol& s) { return utf8 == s.kk; });
        if (it == kTable.end())
            return std::nullopt;
        code += it->code;
    }
    return code;
}

} // namespace tavora
