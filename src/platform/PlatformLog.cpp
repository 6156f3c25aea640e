/*
 * Defines the platform folder's log category, which drops debug messages by default.
 */
#include "platform/PlatformLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcPlatform, "tavora.platform", QtInfoMsg)
} // namespace tavora
