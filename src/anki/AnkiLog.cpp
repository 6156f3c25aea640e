#include "anki/AnkiLog.h"

namespace tavora {
// Each card cut is a debug message, shown only when asked for.
Q_LOGGING_CATEGORY(lcAnki, "tavora.anki", QtInfoMsg)
} // namespace tavora
