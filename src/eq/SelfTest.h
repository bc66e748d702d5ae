#pragma once

namespace ZVK {

/// Sends an impulse through FFT engines of all sizes and logs their latency and gain, for support requests.
void logFFTSelfTest();

}  // namespace ZVK
