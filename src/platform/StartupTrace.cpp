/*
 * Prints one timestamped line to stderr for each new point while tracing is enabled.
 */
#include "platform/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace tavora {

void StartupTrace(const char* point) {
    static const bool enabled = std::getenv("TAVORA_STARTUP_TRACE") != nullptr;
    if (!enabled)
        return;
    static std::set<std::string> reached;
    if (!reached.insert(point).second)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are padded to nine digits, so 5 s and 42 ns print as 5000000042.
    std::fprintf(stderr, "startup %s %lld%09ld\n", point, static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
}

} // namespace tavora
