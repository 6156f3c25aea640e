#pragma once

#include <string_view>
#include <vector>

namespace tavora {

// One sense of a dictionary entry ("explain" text): the pieces point into the entry.
struct EntrySense {
    std::string_view Label;
    std::string_view Phonetic; // in the code of the phonetic font
    std::string_view Meaning;  // may hold CR LF line breaks
};

// The senses of an entry: senses end at a byte 1 and hold label, transcription and meaning
// separated by byte 2. A sense lacking its second byte 2 ends the list; an entry that starts
// with a byte 1 has none. The entry ends at its first zero byte.
std::vector<EntrySense> EntrySenses(std::string_view entry);

} // namespace tavora
