/*
 * Defines the updater's log category, with debug messages off by default.
 */
#include "update/UpdateLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcUpdate, "tavora.update", QtInfoMsg)
} // namespace tavora
