#pragma once

#include <string_view>

namespace tavora::engine {

// Reports an error that an entry point turned into a failure result, on the standard error
// stream as "tavora.engine: <call>: <what>". libDidiza32.so is a C-ABI library loaded by dlopen
// that links neither Qt nor our other folders, so it cannot use a QLoggingCategory; the line
// carries the same category name the Qt folders log under. Never throws.
void LogEngineError(std::string_view call, std::string_view what) noexcept;

} // namespace tavora::engine
