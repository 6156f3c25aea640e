#pragma once

namespace tavora {

// Lets the events that are pending run once, as the event loop would, deferred deletes included.
// Called many times in a row it serves as a short pause that keeps the windows alive. Never
// called from a handler of the playback control's signals (see media/ActiveMovie.h).
void PumpMessages();

} // namespace tavora
