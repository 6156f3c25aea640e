#pragma once

#include <QLoggingCategory>

// The playback control's category; see platform/PlatformLog.h for what is logged where.
namespace tavora {
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
} // namespace tavora
