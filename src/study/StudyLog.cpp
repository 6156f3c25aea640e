/*
 * Defines the study log category; debug messages are off by default.
 */
#include "study/StudyLog.h"

namespace tavora {
Q_LOGGING_CATEGORY(lcStudy, "tavora.study", QtInfoMsg)
} // namespace tavora
