#pragma once

#include <span>

namespace velk {

enum class WindowShape {
    Rectangular = 0,
    Triangular = 1,
    Blackman = 2,  ///< With a third term of 0, which makes it a Hann window.
    Hamming = 3,
    Hann = 4,
    Kaiser = 5,  ///< With a parameter of 0, which makes it rectangular.
    Cosine = 6,
    RootHann = 7,
};

/// Fills the table with a symmetric window: its period is one less than its length.
void fillWindow(WindowShape shape, std::span<float> table);

/// The reciprocal of the mean weight that a frame has when the window is applied before and after the transform.
[[nodiscard]] float getWindowNorm(WindowShape shape);

}  // namespace velk
