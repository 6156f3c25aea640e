#pragma once

namespace tavora {

// For the start-up benchmark (bench/startup): with TAVORA_STARTUP_TRACE set in the environment,
// writes "startup <point> <unix time in ns>" to stderr the first time each point is reached.
// Without the variable it does nothing.
void StartupTrace(const char* point);

} // namespace tavora
