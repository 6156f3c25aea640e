#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct mpv_handle;

namespace tavora::xdb {

// Short interface sounds: up to ten loaded wave files, played one at a time through an audio-only
// mpv player that is made on the first play. Without a sound device it stays silent.
class WavePlayer {
public:
    static constexpr size_t kMaxSounds = 10;
    WavePlayer() = default;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;
    ~WavePlayer();

    // The sound number 0-9, negative when the file is not a wave file or all ten are taken.
    int32_t Load(const char* path);
    // `name` is a wave path or "!" + a sound's digit; engine::playUnlessPlaying leaves a sound
    // that is still playing alone. 0 when started, negative for a bad name.
    int32_t Play(int32_t mode, const char* name);

private:
    bool EnsurePlayer();
    void DrainEvents();
    bool IsPlaying();

    std::vector<std::string> sounds_;
    mpv_handle* player_ = nullptr;
    bool playerFailed_ = false;
};

} // namespace tavora::xdb
