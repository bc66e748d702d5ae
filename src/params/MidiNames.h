#pragma once

#include <string>

namespace velk {

/// Controller numbers run from 0 to 127, followed by the pitch wheel and channel pressure.
inline constexpr int kNamedControllerCount = 130;

[[nodiscard]] bool isWhiteKey(int note);
[[nodiscard]] bool isBlackKey(int note);

/// Pitch class and octave, with middle C (60) as "C3". Empty for a negative note.
[[nodiscard]] std::string noteName(int note);

/// Number and conventional use, as in "7: Main Volume". Empty for a controller that has none.
[[nodiscard]] std::string controllerName(unsigned controller);

/// Like controllerName(), but never empty: "Controller #3".
[[nodiscard]] std::string controllerDisplayName(int controller);

}  // namespace velk
