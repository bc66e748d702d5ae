/*
 * Turns keys into frequencies with a row of ratios that repeats up and down the keyboard, its last
 * entry being the step from one repetition to the next. The row comes from equal temperament or
 * from the factors in a dictionary; the anchor supplies the note that distances are counted from
 * and the frequency that the ratios multiply. A dictionary is taken over as a whole or not at all.
 */
#include "sampler/Tuning.h"

#include "storage/Dictionary.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace velk {
namespace {

constexpr std::string_view kDescription = "description";
constexpr std::string_view kAnchor = "anchor";
constexpr std::string_view kFrequency = "frequency";
constexpr std::string_view kFactor = "factor";

constexpr int kSemitonesPerOctave = 12;
constexpr double kCentsPerOctave = 1200.0;

/// False when the entry is there but does not convert; a missing one leaves `value` as it is.
template <class T> bool readNumber(const Dictionary& dictionary, std::string_view key, T& value) {
    return !dictionary.get(key, value) || dictionary.find<T>(key).has_value();
}

}  // namespace

void Tuning::setEqualTemperament() {
    ratios_.clear();
    for (int step = 1; step <= kSemitonesPerOctave; ++step) {
        // The last step gives 2, the octave by which getFrequency() repeats the row.
        ratios_.push_back(std::exp2(static_cast<double>(step) / kSemitonesPerOctave));
    }
}

void Tuning::setAnchor(int note, double frequency) {
    anchorNote_ = note;
    anchorFrequency_ = frequency;
}

double Tuning::getFrequency(int key, double cents) const {
    // An empty row has no period to divide by and no last ratio.
    if (ratios_.empty()) return 0.0;
    const std::int64_t degrees = std::ssize(ratios_);
    const std::int64_t distance = std::int64_t{key} - anchorNote_;
    // The remainder of a negative distance is negative, so it is shifted into the row: with 12
    // ratios, a distance of -1 gives degree 11 and period -1.
    const std::int64_t degree = (distance % degrees + degrees) % degrees;
    const std::int64_t periods = (distance - degree) / degrees;
    return std::exp2(cents / kCentsPerOctave) * ratios_[static_cast<std::size_t>(degree)] * anchorFrequency_ *
           std::pow(ratios_.back(), static_cast<double>(periods));
}

bool Tuning::read(const Dictionary& dictionary) {
    // Works on a copy, so a failure leaves this tuning alone. Description and anchor may be
    // missing and then keep their present values; the ratios must all come from the dictionary.
    Tuning read = *this;
    dictionary.getString(kDescription, read.description_);
    bool isSound = readNumber(dictionary, kAnchor, read.anchorNote_) &&
                   readNumber(dictionary, kFrequency, read.anchorFrequency_) && read.anchorFrequency_ > 0.0;
    read.ratios_.clear();
    for (int clone = 0, count = dictionary.countChildren(kFactor); clone < count && isSound; ++clone) {
        const auto ratio = dictionary.find<double>(kFactor, clone);
        // A ratio that does not convert, or is not above 0, ends the loop and fails the whole
        // read.
        isSound = ratio && *ratio > 0.0;
        if (isSound) read.ratios_.push_back(*ratio);
    }
    if (!isSound || read.ratios_.empty()) return false;
    *this = std::move(read);
    return true;
}

void Tuning::write(Dictionary& dictionary) const {
    dictionary.setString(kDescription, description_);
    dictionary.setInt(kAnchor, anchorNote_);
    dictionary.setDouble(kFrequency, anchorFrequency_);
    int clone = 0;
    // Numbered in the order of the row, as read() asks for them.
    for (const double ratio : ratios_) dictionary.setDouble(kFactor, ratio, clone++, Dictionary::Write::Append);
}

bool Tuning::isIdenticalTo(const Tuning& other) const {
    return *this == other && ratios_ == other.ratios_ && anchorNote_ == other.anchorNote_ &&
           anchorFrequency_ == other.anchorFrequency_;
}

}  // namespace velk
