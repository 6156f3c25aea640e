#include "anki/AnkiLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcAnki, "tavora.anki")
} // namespace tavora
