#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace tavora {

// How far the learner has come with a word they keep in their notebook.
enum class WordStatus { New, Learning, Known };

// The status of a subtitle word (its bytes as the subtitle holds them), or nothing for a word the
// learner does not keep. The classroom gives one to what marks words; empty when nothing is kept.
using WordStatusOf = std::function<std::optional<WordStatus>(std::string_view word)>;

} // namespace tavora
