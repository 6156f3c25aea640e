#include "dictionary/DictionaryLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcDictionary, "tavora.dictionary")
} // namespace tavora
