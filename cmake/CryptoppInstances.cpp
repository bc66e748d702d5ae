// What Gzip and Base64 need from the files of Crypto++ that are not built.
#include <cryptopp/algparam.h>
#include <cryptopp/filters.h>
#include <cryptopp/misc.h>

#include <array>
#include <charconv>

namespace CryptoPP {

template class AlgorithmParametersTemplate<bool>;
template class AlgorithmParametersTemplate<int>;
template class AlgorithmParametersTemplate<ConstByteArrayParameter>;
template class StringSinkTemplate<std::string>;

template <> std::string IntToString<word64>(word64 value, unsigned int base) {
    constexpr unsigned kBaseMask = 0xff;  // The high bits choose a letter case and a suffix, which no caller here uses.
    std::array<char, 64> digits{};
    const auto end = std::to_chars(digits.begin(), digits.end(), value, static_cast<int>(base & kBaseMask)).ptr;
    return {digits.begin(), end};
}

}  // namespace CryptoPP
