#pragma once

namespace velk {

class Bitmap;
class Dictionary;

/// Gives a freshly loaded bitmap the frames, origin and drawing settings of its entry in the resource description.
/// A "frames" value that would leave no frame is ignored and logged.
void applyBitmapSettings(const Dictionary& entry, Bitmap& bitmap);

}  // namespace velk
