/*
 * Maps interface events to sounds the engine has loaded: Load asks for three wave files and keeps
 * the engine's numbers by slot, and Play turns a slot into such a number and starts it. Until Load
 * has run, each slot holds -1 and Play does nothing.
 */
#include "dictionary/InterfaceSounds.h"

#include "dictionary/DictionaryLibrary.h"
#include "engine/EngineCommands.h"

#include <QFile>

namespace tavora {

using namespace engine;

void InterfaceSounds::Load(const QString& waveDir) {
    waveDir_ = waveDir;
    auto load = [&](const char* name) {
        return library_.EZWaveCmd(cmdWaveLoad, 0, QFile::encodeName(waveDir_ + name).constData());
    };
    const int32_t click = load("btndown.wav");
    const int32_t refused = load("NoDown.wav");
    const int32_t beep = load("beep.wav");
    // The order follows the InterfaceSound values; typing and dragging share the beep.
    numbers_ = {click, beep, refused, beep};
}

int32_t InterfaceSounds::SoundNumber(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(numbers_.size()))
        return -1;
    return numbers_[static_cast<size_t>(slot)];
}

void InterfaceSounds::Play(int slot) const {
    const int32_t number = SoundNumber(slot);
    if (number < 0)
        return;
    // A loaded sound is named by '!' and one digit, so number 2 becomes "!2"; this form holds for
    // 0 to 9.
    const char name[] = {'!', static_cast<char>('0' + number), '\0'};
    library_.EZWaveCmd(cmdWavePlay, slot == isDrag ? playUnlessPlaying : playClick, name);
}

void InterfaceSounds::PlayWaveFile(const QString& name) const {
    library_.EZWaveCmd(cmdWavePlay, playClick, QFile::encodeName(waveDir_ + name).constData());
}

} // namespace tavora
