#pragma once

namespace tavora {

// libmpv is loaded at run time rather than by the program loader: mapping and linking it with
// the two hundred libraries under it takes about a tenth of a second, which the programs spend
// building their first windows instead. Code calls libmpv's functions as usual; the first call
// waits until the library is in (and loads it then when nobody started it).

// Starts loading libmpv on a thread of its own, once the first windows' own needs of the dynamic
// loader are met; call it once, early.
void StartLoadingMpv();

// Waits for the load; false when libmpv cannot be loaded or lacks a function the programs use.
bool MpvLoaded();

// Waits until StartLoadingMpv has been called, then as MpvLoaded. For a thread started before the
// load (see TActiveMovie::Preload): a thread started while it runs waits for it to end, because
// the load holds the dynamic loader.
bool MpvLoadedOnceStarted();

} // namespace tavora
