#pragma once

namespace velk {

/// The base-2 logarithm of |x| from a table, up to 1/2800 too low; 0 gives -127. [any thread]
[[nodiscard]] float fastLog2(float x);
[[nodiscard]] float fastLog10(float x);

}  // namespace velk
