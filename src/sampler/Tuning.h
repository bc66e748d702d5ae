#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velk {

class Dictionary;

/// Turns keys into frequencies: one ratio for each degree of a period, the last being that of the period itself.
class Tuning {
public:
    /// Replaces the ratios by twelve equal steps to the octave; description and anchor stay.
    void setEqualTemperament();
    /// Degrees count from `note`; their ratios multiply `frequency` (Hz).
    void setAnchor(int note, double frequency);

    const std::string& getDescription() const { return description_; }
    void setDescription(std::string description) { description_ = std::move(description); }

    /// Hz; 0 without ratios.
    [[nodiscard]] double getFrequency(int key, double cents) const;

    /// A missing entry leaves its field as it is; the ratios are always replaced. Answers false, and changes
    /// nothing, when an entry does not convert, when there is no ratio, or when the frequency or a ratio is not above
    /// 0: no key of such a tuning has a pitch.
    bool read(const Dictionary& dictionary);
    void write(Dictionary& dictionary) const;

    /// Tunings go by their descriptions alone.
    bool operator==(const Tuning& other) const { return description_ == other.description_; }
    /// Whether every field is the same.
    bool isIdenticalTo(const Tuning& other) const;

private:
    std::string description_ = "Equal Temperament";
    std::vector<double> ratios_;
    int anchorNote_ = 0;
    double anchorFrequency_ = 6.875;
};

}  // namespace velk
