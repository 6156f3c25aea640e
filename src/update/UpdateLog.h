#pragma once

#include <QLoggingCategory>

// The updater's category; see platform/PlatformLog.h for what is logged where.
namespace tavora {
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
} // namespace tavora
