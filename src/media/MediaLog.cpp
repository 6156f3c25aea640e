/*
 * Defines the media logging category, with debug messages off by default.
 */
#include "media/MediaLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcMedia, "tavora.media", QtInfoMsg)
} // namespace tavora
