#pragma once

namespace tavora {

// Lets the events that are pending run once, as the event loop would, deferred deletes included.
// Called many times in a row it serves as a short pause that keeps the windows alive.
void PumpMessages();

} // namespace tavora
