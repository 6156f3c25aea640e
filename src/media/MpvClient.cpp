#include "media/MpvClient.h"

#include "media/DiscImageProtocol.h"

#include <QFile>
#include <stdexcept>
#include <vector>

namespace tavora {
namespace {

QByteArray AudioOutput() {
    const QByteArray chosen = qgetenv("TAVORA_AUDIO");
    return chosen == "auto" ? QByteArray() : chosen;
}

} // namespace

MpvClient::MpvClient(std::function<void()> onEvents) : wake_(std::move(onEvents)) {
    handle_ = mpv_create();
    if (!handle_)
        throw std::runtime_error("the playback engine (libmpv) could not be created");

    const std::pair<const char*, QByteArray> options[] = {
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"terminal", "no"},
        {"load-scripts", "no"},
        // The built-in scripts (statistics page, console, automatic profiles) would each start a
        // script thread in every handle; the control uses none of them.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        // Pictures only: the classroom shows subtitles itself, and SRT files beside a learner's
        // film or tracks inside it must not appear over the picture as well.
        {"sub-auto", "no"},
        {"sid", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"hr-seek", "yes"},
        // MPEG program streams (films, Video CDs) have no index: the demuxer lands on any
        // packet and decoding starts at the next key frame, often past the target. Starting
        // well before the target lets exact seeks reach it.
        {"hr-seek-demuxer-offset", "1.5"},
        {"audio-pitch-correction", "yes"},
        {"pause", "yes"},
        {"ao", AudioOutput()},
    };
    for (const auto& [name, value] : options) {
        if (value.isEmpty())
            continue;
        const int error = mpv_set_option_string(handle_, name, value.constData());
        if (error < 0) {
            mpv_terminate_destroy(handle_);
            throw std::runtime_error(std::string("libmpv refused option ") + name + ": " +
                                     mpv_error_string(error));
        }
    }
    if (const int error = mpv_initialize(handle_); error < 0) {
        mpv_terminate_destroy(handle_);
        throw std::runtime_error(std::string("libmpv could not start: ") + mpv_error_string(error));
    }
    try {
        DiscImageProtocol::Register(handle_);
    } catch (...) {
        mpv_terminate_destroy(handle_);
        throw;
    }
    mpv_set_wakeup_callback(handle_, &UiThreadWake::Callback, &wake_);
}

MpvClient::~MpvClient() {
    // After this returns no wakeup callback runs, so the wake object may go.
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

const mpv_event* MpvClient::NextEvent() {
    const mpv_event* event = mpv_wait_event(handle_, 0);
    return event->event_id == MPV_EVENT_NONE ? nullptr : event;
}

void MpvClient::Check(int error, const char* what) {
    if (error < 0)
        throw std::runtime_error(std::string(what) + ": " + mpv_error_string(error));
}

int64_t MpvClient::LoadFile(const QString& absolutePath) {
    const QByteArray path = DiscImageProtocol::Address(absolutePath);
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_node result{};
    Check(mpv_command_ret(handle_, args, &result), "loadfile");
    int64_t entryId = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                entryId = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    return entryId;
}

void MpvClient::Command(const QStringList& args) {
    std::vector<QByteArray> bytes;
    std::vector<const char*> argv;
    for (const QString& arg : args)
        bytes.push_back(arg.toUtf8());
    for (const QByteArray& arg : bytes)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    Check(mpv_command(handle_, argv.data()), bytes.front().constData());
}

void MpvClient::SetFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    Check(mpv_set_property(handle_, name, MPV_FORMAT_FLAG, &flag), name);
}

void MpvClient::SetDouble(const char* name, double value) {
    Check(mpv_set_property(handle_, name, MPV_FORMAT_DOUBLE, &value), name);
}

std::optional<double> MpvClient::Double(const char* name) const {
    double value = 0;
    if (mpv_get_property(handle_, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

std::optional<int64_t> MpvClient::Int(const char* name) const {
    int64_t value = 0;
    if (mpv_get_property(handle_, name, MPV_FORMAT_INT64, &value) < 0)
        return std::nullopt;
    return value;
}

bool MpvClient::Flag(const char* name) const {
    int value = 0;
    return mpv_get_property(handle_, name, MPV_FORMAT_FLAG, &value) >= 0 && value;
}

QString MpvClient::String(const char* name) const {
    char* value = mpv_get_property_string(handle_, name);
    const QString text = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return text;
}

void MpvClient::Observe(const char* name, mpv_format format) {
    Check(mpv_observe_property(handle_, 0, name, format), name);
}

} // namespace tavora
