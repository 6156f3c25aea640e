#include "dictionary/EntryText.h"

#include <algorithm>

namespace tavora {

namespace {
constexpr char kSenseEnd = '\x01';
constexpr char kPartEnd = '\x02';
} // namespace

std::vector<EntrySense> EntrySenses(std::string_view entry) {
    entry = entry.substr(0, entry.find('\0'));
    std::vector<EntrySense> senses;
    if (!entry.empty() && entry.front() == kSenseEnd)
        return senses;
    std::size_t start = 0;
    while (start < entry.size()) {
        const std::size_t end = std::min(entry.find(kSenseEnd, start), entry.size());
        const std::string_view sense = entry.substr(start, end - start);
        const std::size_t label = sense.find(kPartEnd);
        if (label == sense.npos)
            break;
        const std::size_t phonetic = sense.find(kPartEnd, label + 1);
        if (phonetic == sense.npos)
            break;
        senses.push_back({sense.substr(0, label), sense.substr(label + 1, phonetic - label - 1),
                          sense.substr(phonetic + 1)});
        start = end + 1;
    }
    return senses;
}

} // namespace tavora
