/*
 * Builds listening questions from a film's subtitles. FindQuestion walks the sentences in random
 * order and passes each usable one to MakeChoices; there AlterSentence cuts it with SplitSentence
 * and swaps words for substitutes, and DealTrueSlot picks where the true sentence goes. A step
 * that cannot succeed returns nothing, and the search moves on to the next sentence. Reinflect and
 * ListedRecords are helpers for whoever supplies the substitutes from a word database.
 */
#include "dictionary/ListenQuestion.h"

#include "dictionary/DictionaryLog.h"
#include "platform/Big5.h"
#include "study/SubTitle.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavora {

namespace {

constexpr size_t kMinWords = 5;
constexpr int kDealRange = 500;
constexpr int kDealPercent = 100;
constexpr int kLastSlotDraw = 90;
constexpr int kSlotStep = 25;

// Spelled-out ASCII ranges keep the result independent of the locale and keep bytes from 0x80 up
// out of words.
bool IsWordByte(char c) {
    return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool InBrackets(const QByteArray& text) {
    return text.startsWith('(') && text.endsWith(')');
}

} // namespace

// Cuts the text into alternating runs, so that Leading and then each word with its Following give
// the sentence back byte for byte. "Don't go, Tom!" gives an empty Leading, the words "Don't",
// "go" and "Tom", and the separators " ", ", " and "!".
SplitText SplitSentence(std::string_view sentence) {
    SplitText split;
    size_t i = 0;
    while (i < sentence.size()) {
        const bool word = IsWordByte(sentence[i]);
        size_t end = i;
        while (end < sentence.size() && IsWordByte(sentence[end]) == word) {
            // A Big5 character is one separator, even when its second byte looks like a letter.
            end += IsBig5LeadByte(static_cast<unsigned char>(sentence[end])) ? 2 : 1;
        }
        // A lead byte at the very end of the text carries the step of two past it.
        end = std::min(end, sentence.size());
        std::string run(sentence.substr(i, end - i));
        if (word) {
            split.Words.push_back(std::move(run));
            // Every word gets an empty separator at once, so both vectors keep the same length and
            // AlterSentence can use one index for them.
            split.Following.emplace_back();
        } else if (split.Words.empty()) {
            split.Leading = std::move(run);
        } else {
            split.Following.back() = std::move(run);
        }
        i = end;
    }
    return split;
}

int DealTrueSlot(ListenRandom& random) {
    std::uniform_int_distribution<int> draw(0, kDealRange - 1);
    for (int slot = 0; slot < 3; ++slot) {
        // Each slot makes a fresh draw against 25, 50 and 75 of 100, and is reached only if the
        // earlier ones failed: slot 1 gets 0.75 * 0.5 = 37.5 %. Since 500 is a multiple of 100,
        // the remainder stays evenly spread.
        if (draw(random) % kDealPercent < kSlotStep * (slot + 1))
            return slot;
    }
    static_assert(kLastSlotDraw < kSlotStep * 4, "the last slot always takes the sentence");
    return 3;
}

std::optional<std::array<std::string, 3>> AlterSentence(std::string_view sentence,
                                                        const AlternativeFinder& alternatives) {
    const SplitText split = SplitSentence(sentence);
    if (split.Words.size() < kMinWords)
        return std::nullopt;
    std::array<std::string, 3> altered = {split.Leading, split.Leading, split.Leading};
    size_t k = 0;
    bool filled = false;
    for (size_t j = 0; j < split.Words.size(); ++j) {
        const std::string& word = split.Words[j];
        const std::vector<std::string> found = alternatives(word);
        // The starting copy is fixed for this word while k moves on with each substitute used. If
        // k is 0 and the word has one substitute, copy 0 takes it and k becomes 1; a next word
        // with two substitutes changes copies 1 and 2, copy 0 keeps the word, and k returns to 0.
        const size_t k0 = k;
        for (size_t t = 0; t < 3; ++t) {
            const size_t d = (k0 + t) % 3;
            if (t < found.size()) {
                altered[d] += found[t];
                // Substitutes are handed out in the order 0, 1, 2, so once copy 2 has one, the
                // other two have theirs as well.
                filled = filled || d == 2;
                k = (k + 1) % 3;
            } else {
                altered[d] += word;
            }
            altered[d] += split.Following[j];
        }
    }
    if (!filled)
        return std::nullopt;
    return altered;
}

std::optional<ListenChoices> MakeChoices(std::string_view sentence,
                                         const AlternativeFinder& alternatives,
                                         ListenRandom& random) {
    const std::optional<std::array<std::string, 3>> altered = AlterSentence(sentence, alternatives);
    if (!altered)
        return std::nullopt;
    ListenChoices choices;
    choices.Correct = DealTrueSlot(random);
    size_t s = 0;
    // The altered copies fill the remaining slots in order: with Correct = 2, slots 0, 1 and 3
    // take copies 0, 1 and 2.
    for (int slot = 0; slot < 4; ++slot)
        choices.Texts[static_cast<size_t>(slot)] =
            slot == choices.Correct ? std::string(sentence) : (*altered)[s++];
    return choices;
}

std::string Reinflect(const std::string& headword, TFormKind kind, bool capital) {
    std::string word;
    switch (kind) {
    case fkPlural:
        word = PluralForm(headword);
        break;
    case fkPast:
        word = PastForm(headword);
        break;
    case fkIng:
        word = IngForm(headword);
        break;
    // Any other kind keeps the headword as stored.
    default:
        word = headword;
    }
    // Only an ASCII small letter is raised; a headword that already has a capital keeps it even
    // when capital is false.
    if (capital && !word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Collects each run of digits as one number and shifts it to count from 0: "3, 12;0" gives 2 and
// 11, the zero being dropped.
std::vector<int32_t> ListedRecords(std::string_view list) {
    std::vector<int32_t> records;
    size_t i = 0;
    while (i < list.size()) {
        if (list[i] < '0' || list[i] > '9') {
            ++i;
            continue;
        }
        int64_t number = 0;
        bool tooLarge = false;
        for (; i < list.size() && list[i] >= '0' && list[i] <= '9'; ++i) {
            number = number * 10 + (list[i] - '0');
            if (number > std::numeric_limits<int32_t>::max()) {
                tooLarge = true;
                // Starting again from 0 keeps the sum from overflowing on a long run of digits,
                // while tooLarge still rejects the whole run.
                number = 0;
            }
        }
        if (!tooLarge && number > 0)
            records.push_back(static_cast<int32_t>(number - 1));
    }
    return records;
}

std::optional<ListenQuestion> FindQuestion(TSubTitle& subTitle, double duration, int last,
                                           const AlternativeFinder& alternatives,
                                           ListenRandom& random) {
    // Shuffling the list of indexes, rather than drawing again and again, tries no sentence twice
    // and ends when all have failed.
    std::vector<int> order(static_cast<size_t>(subTitle.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (const int i : order) {
        // Indexes start at 0, so a negative last excludes nothing.
        if (i == last)
            continue;
        ListenQuestion question;
        question.Sentence = i;
        try {
            if (!subTitle.GetSentence(i, question.Start, question.English, question.Chinese))
                continue;
        } catch (const SubtitleError& error) {
            // A damaged text is not asked.
            qCWarning(lcDictionary) << "sentence" << i << "is not asked:" << error.what();
            continue;
        }
        // The trimmed text serves just these tests; the choices are made from the untrimmed
        // English, so the true choice matches the stored sentence.
        const QByteArray english = question.English.trimmed();
        if (english.isEmpty() || InBrackets(english))
            continue;
        std::optional<ListenChoices> choices =
            MakeChoices(question.English.toStdString(), alternatives, random);
        if (!choices)
            continue;
        question.Choices = std::move(*choices);
        const auto& entries = subTitle.Entries();
        // A sentence plays until the next entry starts, and the last one until duration. With
        // starts at 10 and 14, the first ends at 14.
        question.End = static_cast<size_t>(i) + 1 < entries.size()
                           ? entries[static_cast<size_t>(i) + 1].Start
                           : duration;
        return question;
    }
    return std::nullopt;
}

} // namespace tavora
