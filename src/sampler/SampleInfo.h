#pragma once

namespace velk {

enum class SampleLayout {
    Interleaved = 0,  ///< Frame after frame.
    Planar = 1,       ///< Channel after channel.
};

/// The format of a sample.
struct SampleInfo {
    SampleLayout layout = SampleLayout::Planar;
    int channels = 0;
    int frames = 0;
    int bitDepth = 32;  ///< Of the file that the values came from or go to.
    int sampleRate = 44100;
    const float* data = nullptr;  ///< `frames` times `channels` values, which belong to the sample.
    int rootKey = 60;             ///< The MIDI key at which the sample sounds at its own pitch.
    int detune = 0;               ///< Cents.
};

}  // namespace velk
