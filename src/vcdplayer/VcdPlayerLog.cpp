/*
 * Defines the player's log category, whose debug messages are off by default.
 */
#include "vcdplayer/VcdPlayerLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcVcdPlayer, "tavora.vcdplayer", QtInfoMsg)
} // namespace tavora
