/*
 * Plays short wave files through one libmpv player that is made on the first play. Load checks a
 * file and gives its place in sounds_ as its number, and Play accepts either that number or a
 * path, which it checks in the same way. Playing does not wait for the sound, and a machine where
 * no player can be made stays silent without an error.
 */
#include "engine/WavePlayer.h"

#include "engine/EngineCommands.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mpv/client.h>
#include <sys/stat.h>

namespace tavora::xdb {
namespace {

// The absolute path of a regular file that starts as a RIFF WAVE file, or empty.
std::string WaveFilePath(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    char header[12] = {};
    std::ifstream file(path, std::ios::binary);
    // A file shorter than twelve bytes fails the read. Bytes 4 to 7 hold the RIFF size, which is
    // not checked.
    if (!file.read(header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return {};
    char absolute[PATH_MAX];
    // The resolved path lets Load recognise one file under different spellings, and it still holds
    // if the working directory changes later.
    return realpath(path, absolute) ? absolute : std::string();
}

} // namespace

WavePlayer::~WavePlayer() {
    if (player_)
        mpv_terminate_destroy(player_);
}

int32_t WavePlayer::Load(const char* path) {
    const std::string file = WaveFilePath(path);
    if (file.empty())
        return -1;
    for (size_t i = 0; i < sounds_.size(); ++i) {
        // Loading a file again gives its earlier number and uses up no new place, even when the
        // list is full.
        if (sounds_[i] == file)
            return static_cast<int32_t>(i);
    }
    if (sounds_.size() == kMaxSounds)
        return -1;
    sounds_.push_back(file);
    return static_cast<int32_t>(sounds_.size() - 1);
}

int32_t WavePlayer::Play(int32_t mode, const char* name) {
    std::string file;
    if (name[0] == '!') {
        // The tests run from left to right and stop at the end of the text, so a lone "!" never
        // has its third byte read. "!3" means the fourth sound loaded.
        if (name[1] < '0' || name[1] > '9' || name[2] != '\0')
            return -1;
        const size_t number = static_cast<size_t>(name[1] - '0');
        if (number >= sounds_.size())
            return -1;
        file = sounds_[number];
    } else {
        file = WaveFilePath(name);
        if (file.empty())
            return -1;
    }
    if (!EnsurePlayer())
        return 0; // no sound output: silent, as a machine without a sound card is
    DrainEvents();
    if (mode == engine::playUnlessPlaying && IsPlaying())
        return 0;
    const char* command[] = {"loadfile", file.c_str(), "replace", nullptr};
    // The command is only queued, so 0 tells that it was handed over, not that the sound was
    // heard.
    mpv_command_async(player_, 0, command);
    return 0;
}

bool WavePlayer::EnsurePlayer() {
    // A failure is remembered, so the player is not tried again at each sound.
    if (player_ || playerFailed_)
        return player_ != nullptr;
    player_ = mpv_create();
    if (!player_) {
        playerFailed_ = true;
        return false;
    }
    const char* audio = std::getenv("TAVORA_AUDIO");
    const std::pair<const char*, const char*> options[] = {
        {"vo", "null"},
        {"video", "no"},
        {"audio-display", "no"},
        {"idle", "yes"},
        {"terminal", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"ao", audio && *audio ? audio : nullptr},
    };
    // These are set before mpv_initialize because some take effect only then. Without TAVORA_AUDIO
    // the output stays mpv's own choice.
    for (const auto& [option, value] : options) {
        if (value)
            mpv_set_option_string(player_, option, value);
    }
    if (mpv_initialize(player_) < 0) {
        // A player that failed to initialize still has to be destroyed.
        mpv_terminate_destroy(player_);
        player_ = nullptr;
        playerFailed_ = true;
        return false;
    }
    return true;
}

// Nobody waits on the player's events; they are dropped here so that the queue never fills.
void WavePlayer::DrainEvents() {
    // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty.
    while (mpv_wait_event(player_, 0)->event_id != MPV_EVENT_NONE) {
    }
}

bool WavePlayer::IsPlaying() {
    // Starts as idle, so if the property cannot be read the new sound is played.
    int idle = 1;
    mpv_get_property(player_, "idle-active", MPV_FORMAT_FLAG, &idle);
    return !idle;
}

} // namespace tavora::xdb
