/*
 * Turns text into 32-bit words through a 64-bit accumulator that carries spare bits from one call
 * to the next.
 */
#include "storage/BitReader.h"

#include <stdexcept>

namespace velk {
namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
constexpr int kCharacterBits = 6;
constexpr int kWordBits = 32;

}  // namespace

bool BitReader::accepts(std::string_view text) {
    return text.find_first_not_of(kAlphabet) == std::string_view::npos;
}

std::uint32_t BitReader::readWord() {
    // The first word takes six characters, 36 bits, and leaves 4, so the second needs five more.
    for (; unreadBits_ < kWordBits; unreadBits_ += kCharacterBits) {
        if (text_.empty()) throw std::out_of_range("the data ends too soon");
        bits_ = bits_ << kCharacterBits | kAlphabet.find(text_.front());
        text_.remove_prefix(1);
    }
    unreadBits_ -= kWordBits;
    return static_cast<std::uint32_t>(bits_ >> unreadBits_);
}

}  // namespace velk
