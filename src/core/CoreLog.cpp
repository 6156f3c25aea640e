/*
 * Defines the lcCore logging category, with debug messages off by default.
 */
#include "core/CoreLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcCore, "tavora.core", QtInfoMsg)
} // namespace tavora
