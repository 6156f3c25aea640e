/*
 * Declares the logging category that the Anki code's debug messages use.
 */
#pragma once

#include <QLoggingCategory>

namespace tavora {
Q_DECLARE_LOGGING_CATEGORY(lcAnki)
} // namespace tavora
