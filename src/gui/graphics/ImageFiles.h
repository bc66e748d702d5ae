#pragma once

#include <memory>

namespace velk {

class File;
class Image;

/// A PNG of any colour type and depth, with its alpha premultiplied. Null, and a line in the log, for a damaged one.
[[nodiscard]] std::unique_ptr<Image> readPng(const File& file);

/// Null for anything but a Windows bitmap file.
[[nodiscard]] std::unique_ptr<Image> readBmp(const File& file);

}  // namespace velk
