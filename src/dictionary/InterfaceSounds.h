#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tavora {

class DictionaryLibrary;

// Interface sounds of the dictionary windows, by slot.
enum InterfaceSound { isClick = 0, isTyping = 1, isRefused = 2, isDrag = 3 };

// The short sounds the dictionary and glossary windows make, played through the engine library
// without waiting. While the library is not bound, or a sound did not load, all stays silent.
class InterfaceSounds {
public:
    explicit InterfaceSounds(const DictionaryLibrary& library) : library_(library) {}

    // Loads "btndown.wav", "NoDown.wav" and "beep.wav" from the folder (ending in '/'), which
    // becomes the wave folder; run once at start-up, after the library is bound.
    void Load(const QString& waveDir);
    // Plays a slot's sound; a slot without a sound stays silent.
    void Play(int slot) const;
    // Plays a file of the wave folder, as a click sound.
    void PlayWaveFile(const QString& name) const;

    const QString& WaveDir() const { return waveDir_; }
    // The engine's number of the slot's sound; negative when its wave file did not load.
    int32_t SoundNumber(int slot) const;

private:
    const DictionaryLibrary& library_;
    QString waveDir_;
    std::array<int32_t, 4> numbers_ = {-1, -1, -1, -1};
};

} // namespace tavora
