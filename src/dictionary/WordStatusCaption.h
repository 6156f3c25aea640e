#pragma once

#include "study/WordStatus.h"

#include <QString>

namespace tavora {

// How a word's notebook status is named on buttons and in lists.
inline QString WordStatusCaption(WordStatus status) {
    switch (status) {
    case WordStatus::New:
        return QStringLiteral("新字");
    case WordStatus::Learning:
        return QStringLiteral("學習中");
    case WordStatus::Known:
        break;
    }
    return QStringLiteral("已認識");
}

inline constexpr WordStatus kWordStatuses[] = {WordStatus::New, WordStatus::Learning,
                                               WordStatus::Known};

} // namespace tavora
