#pragma once

#include <cstdint>
#include <string>

namespace tavora {

// Command codes of the dictionary-engine library; those acting on one database are added to the
// database's base, (number + 1) * kEngineBaseStep.
enum EngineCommand {
    cmdOpen = 0,
    cmdInfo = 1,
    cmdField = 2,
    cmdGoTo = 5,
    cmdNext = 6,
    cmdClose = 10,
    cmdWavePlay = 20,
    cmdOpenIndex = 100,
    cmdWaveLoad = 100,
    cmdSeek = 108,
};
constexpr int kEngineBaseStep = 1000;

class DictionaryLibrary;

// True when the word (letter case ignored) is a headword of the open database with that base:
// its search key is sought and the field of up to four records from there is compared. The
// database then stands on the headword.
bool IsHeadword(const DictionaryLibrary& library, int32_t base, int32_t wordField,
                const std::string& word);

} // namespace tavora
