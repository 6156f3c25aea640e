#pragma once

#include <functional>

namespace tavora {

// libmpv is loaded at run time rather than by the program loader: mapping and linking it with
// the two hundred libraries under it takes about a tenth of a second, which the programs spend
// building their first windows instead. Code calls libmpv's functions as usual; the first call
// waits until the library is in (and loads it then when nobody started it).

// Starts loading libmpv on a thread of its own, once the first windows' own needs of the dynamic
// loader are met; call it once, early, after the application object.
void StartLoadingMpv();

// Waits for the load; false when libmpv cannot be loaded or lacks a function the programs use.
bool MpvLoaded();

// Runs `work` once the load is over: on the loading thread, in the order queued, or on a thread
// of its own when that thread is done. Starting a thread while the load runs would wait for all
// of it, because the load holds the dynamic loader. `work` must not throw.
void AfterMpvLoad(std::function<void()> work);

} // namespace tavora
