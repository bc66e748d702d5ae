#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace velk::test {

/// Damages the image of a binary file in a few places, the same way in every run.
class Mutator {
public:
    [[nodiscard]] std::string mutate(std::string image) {
        constexpr std::uint32_t kEdges[] = {0, 1, 0xffff, 0x10000, 0x0aaaaaab, 0x7fffffff, 0x80000000, 0xfffffff8, ~0u};
        for (std::size_t changes = 1 + pick(3); changes > 0 && image.size() > sizeof(std::uint32_t); --changes) {
            const std::size_t at = pick(image.size() - sizeof(std::uint32_t));
            switch (pick(8)) {
            case 0: image.resize(at); break;
            case 1: image.erase(at, 1 + pick(4)); break;
            case 2:
            case 3:
            case 4: std::memcpy(&image[at & ~std::size_t{1}], &kEdges[pick(std::size(kEdges))], sizeof *kEdges); break;
            default: image[at] = static_cast<char>(random_());
            }
        }
        return image;
    }

    /// From 0 to `count` - 1.
    [[nodiscard]] std::size_t pick(std::size_t count) { return random_() % count; }

private:
    std::mt19937 random_{1};  // NOLINT(cert-msc32-c,cert-msc51-cpp)
};

}  // namespace velk::test
