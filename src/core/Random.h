#pragma once

#include <cstdint>

// Two process-wide generators, seeded by the mission. Deterministic for a seed, and of no use for security.
// [any thread, but not while processing audio]
namespace velk {

/// Seeds the 64-bit linear congruential generator behind randomDouble() and randomInt().
void randomSeed(std::int32_t seed);
/// In [0, 1), with 52 bits of resolution.
[[nodiscard]] double randomDouble();
/// From `low` to `high` inclusive; the two ends come up half as often as the values between them.
[[nodiscard]] int randomInt(int low, int high);

/// Seeds the Mersenne Twister behind randomUniform().
void randomUniformSeed(std::uint32_t seed);
/// In [0, 1), with 32 bits of resolution.
[[nodiscard]] double randomUniform();

}  // namespace velk
