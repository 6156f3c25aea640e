#include "media/MpvLibrary.h"

#include "media/MediaLog.h"

#include <QAccessible>
#include <QImageReader>
#include <deque>
#include <dlfcn.h>
#include <future>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>
#include <mutex>
#include <vector>

namespace tavora {
namespace {

static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "libmpv.so.2 carries client API 2.x");
constexpr char kLibraryName[] = "libmpv.so.2";

#define TAVORA_MPV_FUNCTIONS(X)                                                                    \
    X(mpv_create)                                                                                  \
    X(mpv_initialize)                                                                              \
    X(mpv_terminate_destroy)                                                                       \
    X(mpv_error_string)                                                                            \
    X(mpv_free)                                                                                    \
    X(mpv_free_node_contents)                                                                      \
    X(mpv_set_option_string)                                                                       \
    X(mpv_set_wakeup_callback)                                                                     \
    X(mpv_wait_event)                                                                              \
    X(mpv_command)                                                                                 \
    X(mpv_command_ret)                                                                             \
    X(mpv_command_async)                                                                           \
    X(mpv_get_property)                                                                            \
    X(mpv_get_property_string)                                                                     \
    X(mpv_set_property)                                                                            \
    X(mpv_observe_property)                                                                        \
    X(mpv_stream_cb_add_ro)                                                                        \
    X(mpv_render_context_create)                                                                   \
    X(mpv_render_context_set_update_callback)                                                      \
    X(mpv_render_context_update)                                                                   \
    X(mpv_render_context_render)                                                                   \
    X(mpv_render_context_free)

// libmpv's functions, all found or all null.
struct Functions {
#define TAVORA_MPV_POINTER(name) decltype(&::name) name = nullptr;
    TAVORA_MPV_FUNCTIONS(TAVORA_MPV_POINTER)
#undef TAVORA_MPV_POINTER
};

Functions Load() {
    // Linked now, on this thread, so that no symbol lookup is left for the first calls.
    // The programs tell the user only that playback is missing; why goes to the log.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(lcMedia) << "libmpv not loaded:" << dlerror();
        return {};
    }
    Functions found;
    bool complete = true;
#define TAVORA_MPV_LOOKUP(name)                                                                    \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));                    \
    if (!found.name) {                                                                             \
        qCWarning(lcMedia) << kLibraryName << "lacks" << #name;                                    \
        complete = false;                                                                          \
    }
    TAVORA_MPV_FUNCTIONS(TAVORA_MPV_LOOKUP)
#undef TAVORA_MPV_LOOKUP
    // The library stays loaded to the end: its threads and handles may outlive any owner here.
    return complete ? found : Functions{};
}

// The thread that loads libmpv, then runs the work queued for after the load.
class Loader {
public:
    void Start() {
        std::call_once(started_,
                       [this] { thread_ = std::async(std::launch::async, [this] { Run(); }); });
    }

    const Functions& Api() {
        Start();
        return functions_.get();
    }

    void After(std::function<void()> work) {
        Start();
        const std::lock_guard lock(mutex_);
        if (!finished_)
            queued_.push_back(std::move(work));
        else
            late_.push_back(std::async(std::launch::async, std::move(work)));
    }

private:
    void Run() {
        loaded_.set_value(Load());
        for (;;) {
            std::function<void()> work;
            {
                const std::lock_guard lock(mutex_);
                if (queued_.empty()) {
                    finished_ = true;
                    return;
                }
                work = std::move(queued_.front());
                queued_.pop_front();
            }
            work();
        }
    }

    std::promise<Functions> loaded_;
    std::shared_future<Functions> functions_ = loaded_.get_future().share();
    std::mutex mutex_;
    std::deque<std::function<void()>> queued_;
    bool finished_ = false;               // the loading thread takes no more work
    std::vector<std::future<void>> late_; // work that came after it, each on a thread of its own
    std::once_flag started_;
    // Last, so that it is waited for before the rest goes.
    std::future<void> thread_;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

const Functions& Api() {
    return TheLoader().Api();
}

} // namespace

void StartLoadingMpv() {
    // libmpv's load holds the dynamic loader, which Qt needs when it first loads its picture
    // plugins (the first windows' buttons read pictures) and when it starts a thread (the
    // accessibility bridge starts its D-Bus thread at the first widget). Done first, the windows
    // built meanwhile need not wait for libmpv.
    QImageReader::supportedImageFormats();
    QAccessible::isActive();
    TheLoader().Start();
}

bool MpvLoaded() {
    return Api().mpv_create != nullptr;
}

void AfterMpvLoad(std::function<void()> work) {
    TheLoader().After(std::move(work));
}

} // namespace tavora

// The program's own definitions of the libmpv functions it calls. Without a library, no handle
// can be created, so only mpv_create and mpv_error_string are reached then. The executables do not
// export them (see tavora_program in cmake/Tavora.cmake): they are for this program's calls only.
using tavora::Api;

extern "C" {

mpv_handle* mpv_create() {
    return tavora::MpvLoaded() ? Api().mpv_create() : nullptr;
}

const char* mpv_error_string(int error) {
    return tavora::MpvLoaded() ? Api().mpv_error_string(error) : "libmpv.so.2 could not be loaded";
}

int mpv_initialize(mpv_handle* ctx) {
    return Api().mpv_initialize(ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx) {
    Api().mpv_terminate_destroy(ctx);
}

void mpv_free(void* data) {
    Api().mpv_free(data);
}

void mpv_free_node_contents(mpv_node* node) {
    Api().mpv_free_node_contents(node);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return Api().mpv_set_option_string(ctx, name, data);
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    Api().mpv_set_wakeup_callback(ctx, cb, d);
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    return Api().mpv_wait_event(ctx, timeout);
}

int mpv_command(mpv_handle* ctx, const char** args) {
    return Api().mpv_command(ctx, args);
}

int mpv_command_ret(mpv_handle* ctx, const char** args, mpv_node* result) {
    return Api().mpv_command_ret(ctx, args, result);
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
    return Api().mpv_command_async(ctx, reply_userdata, args);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return Api().mpv_get_property(ctx, name, format, data);
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
    return Api().mpv_get_property_string(ctx, name);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return Api().mpv_set_property(ctx, name, format, data);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name,
                         mpv_format format) {
    return Api().mpv_observe_property(mpv, reply_userdata, name, format);
}

int mpv_stream_cb_add_ro(mpv_handle* mpv, const char* protocol, void* user_data,
                         mpv_stream_cb_open_ro_fn open_fn) {
    return Api().mpv_stream_cb_add_ro(mpv, protocol, user_data, open_fn);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    return Api().mpv_render_context_create(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    Api().mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
    return Api().mpv_render_context_update(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    return Api().mpv_render_context_render(ctx, params);
}

void mpv_render_context_free(mpv_render_context* ctx) {
    Api().mpv_render_context_free(ctx);
}

} // extern "C"
