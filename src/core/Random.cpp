/*
 * Keeps two independent generators behind one mutex, created together on first use. Until seeded,
 * the congruential one starts from the clock, while the twister repeats its default sequence in
 * every run.
 */
#include "core/Random.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <random>

namespace velk {
namespace {

constexpr int kFractionBits = 52;

struct Generators {
    std::mutex mutex;
    std::uint64_t congruential = static_cast<std::uint64_t>(std::time(nullptr));
    std::mt19937 twister;
};

Generators& getGenerators() {
    static Generators generators;
    return generators;
}

}  // namespace

void randomSeed(std::int32_t seed) {
    const std::scoped_lock lock(getGenerators().mutex);
    getGenerators().congruential = static_cast<std::uint64_t>(seed);
}

double randomDouble() {
    constexpr std::uint64_t kMultiplier = 196314165;
    constexpr std::uint64_t kIncrement = 907633515;
    constexpr std::uint64_t kOne = std::uint64_t{1} << kFractionBits;

    const std::scoped_lock lock(getGenerators().mutex);
    std::uint64_t& state = getGenerators().congruential;
    // The product wraps modulo 2^64, as unsigned arithmetic does. After randomSeed(0) the first
    // state is 907633515, giving about 2.0e-7.
    state = state * kMultiplier + kIncrement;
    return static_cast<double>(state % kOne) / static_cast<double>(kOne);
}

// Takes no lock itself, since randomDouble() locks the same non-recursive mutex. The range is a
// double because high - low could overflow an int.
int randomInt(int low, int high) {
    const double range = static_cast<double>(high) - low;
    return static_cast<int>(low + std::nearbyint(randomDouble() * range));
}

void randomUniformSeed(std::uint32_t seed) {
    const std::scoped_lock lock(getGenerators().mutex);
    getGenerators().twister.seed(seed);
}

double randomUniform() {
    const std::scoped_lock lock(getGenerators().mutex);
    return getGenerators().twister() * 0x1p-32;
}

}  // namespace velk
