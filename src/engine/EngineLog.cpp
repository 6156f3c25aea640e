/*
 * Prints one line, passing each text's length to the format because a string_view need not end in
 * a zero.
 */
#include "engine/EngineLog.h"

#include <cstdio>

namespace tavora::engine {

void LogEngineError(std::string_view call, std::string_view what) noexcept {
    std::fprintf(stderr, "tavora.engine: %.*s: %.*s\n", static_cast<int>(call.size()), call.data(),
                 static_cast<int>(what.size()), what.data());
}

} // namespace tavora::engine
