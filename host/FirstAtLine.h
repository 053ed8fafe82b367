#pragma once
#include <string_view>

/// Which crew touched the finish line first.
enum class FirstAtLine { Nobody, Player, Ai };

/// "none", "player" or "ai".
[[nodiscard]] constexpr std::string_view FirstAtLineName(FirstAtLine first) {
    return first == FirstAtLine::Player ? "player" : (first == FirstAtLine::Ai ? "ai" : "none");
}
