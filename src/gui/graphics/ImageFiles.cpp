/*
 * Loads PNG and Windows bitmap files into 32-bit images. `readPng` reads the whole file, checks
 * the start of its signature and leaves the rest to a `PngDecoder` that serves a single decode.
 * The decoder sizes the image from the header, sets up the conversions, reads the rows and then
 * premultiplies them. `readBmp` lets the system load the file and copies the result.
 */
#include "gui/graphics/ImageFiles.h"

#include "core/Log.h"
#include "core/Text.h"
#include "gui/graphics/Image.h"
#include "storage/File.h"

#include <png.h>
#include <windows.h>

#include <csetjmp>
#include <cstring>
#include <string_view>

namespace velk {
namespace {

constexpr std::size_t kSignatureBytes = 4;
constexpr double kScreenGamma = 2.2;
constexpr double kDefaultFileGamma = 0.45455;
/// A damaged header must not be able to claim the host's whole address space.
constexpr std::uint64_t kMaxPixels = 1 << 26;

// Returns null so that a failing step can log and leave in one statement.
std::unique_ptr<Image> refuse(const char* reason) {
    logLine(LogLevel::Trace, "  PNG::%s", reason);
    return nullptr;
}

/// Dividing by 256 makes an opaque 255 into 254, which the skins' colours allow for.
Pixel premultiply(Pixel pixel) {
    // Alpha itself stays unchanged. With an alpha of 128, a channel of 200 becomes 200 * 128 >> 8
    // = 100.
    const Pixel alpha = pixel >> 24;
    const auto channel = [&](int shift) { return (pixel >> shift & 0xFF) * alpha >> 8 << shift; };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

// Works on borrowed bytes, which must outlive it. The library's structures and a half-read image
// are members, so the destructor releases them however decoding ends.
class PngDecoder {
public:
    explicit PngDecoder(std::string_view bytes) : unread_(bytes) {}
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
    ~PngDecoder() { png_destroy_read_struct(&png_, &info_, nullptr); }

    std::unique_ptr<Image> decode() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!png_) return refuse("failed to create read struct");
        info_ = png_create_info_struct(png_);
        if (!info_) return refuse("failed to create info struct");

        // The library jumps back here from any error, so the steps below keep no local with a destructor.
        if (setjmp(png_jmpbuf(png_))) return refuse("failed to install error handler");
        // The library gets `this` as its context, and `readBytes` casts it back.
        png_set_read_fn(png_, this, readBytes);
        png_read_info(png_, info_);
        createImage();
        readRows(chooseConversions());
        return std::move(image_);
    }

private:
    static void readBytes(png_structp png, png_bytep bytes, std::size_t count) {
        std::string_view& unread = static_cast<PngDecoder*>(png_get_io_ptr(png))->unread_;
        // `png_error` does not return; it jumps to the `setjmp` in `decode`, so the copy below
        // never runs past the end.
        if (count > unread.size()) png_error(png, "the file ends early");
        std::memcpy(bytes, unread.data(), count);
        unread.remove_prefix(count);
    }

    void createImage() {
        const png_uint_32 width = png_get_image_width(png_, info_);
        const png_uint_32 height = png_get_image_height(png_, info_);
        // Widening one factor first keeps the product from wrapping at 32 bits. The limit of
        // 67,108,864 pixels amounts to 256 MiB at four bytes a pixel.
        if (std::uint64_t{width} * height > kMaxPixels) png_error(png_, "the image is too large");
        image_ = std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height));
    }

    /// Asks for eight bits of blue, green, red and alpha, and answers the number of passes over the rows.
    int chooseConversions() {
        double fileGamma = kDefaultFileGamma;
        // Without a gAMA chunk the call leaves `fileGamma` at its default. An sRGB chunk takes
        // precedence over a stated gamma.
        if (!png_get_valid(png_, info_, PNG_INFO_sRGB)) png_get_gAMA(png_, info_, &fileGamma);
        png_set_gamma(png_, kScreenGamma, fileGamma);
        // Turns palettes into RGB, low-depth grey into eight bits and a transparent colour into an
        // alpha channel.
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        // Adds a channel only where the image has none by now, so existing alpha survives.
        png_set_add_alpha(png_, kOpaque, PNG_FILLER_AFTER);
        png_set_bgr(png_);
        // An interlaced file needs seven passes, any other file one. This must be asked for before
        // `png_read_update_info` fixes the row layout.
        const int passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        return passes;
    }

    void readRows(int passes) {
        const PixelView& pixels = image_->getPixels();
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < pixels.height; ++y)
                png_read_row(png_, reinterpret_cast<png_bytep>(pixels.row(y).data()), nullptr);
        // Premultiplying waits until the last pass, because later passes of an interlaced image
        // still build on the rows in place.
        for (int y = 0; y < pixels.height; ++y)
            for (Pixel& pixel : pixels.row(y)) pixel = premultiply(pixel);
    }

    std::string_view unread_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::unique_ptr<Image> image_;
};

}  // namespace

std::unique_ptr<Image> readPng(const File& file) {
    const std::optional<std::string> bytes = file.readAll();
    if (!bytes) return nullptr;
    if (bytes->size() < kSignatureBytes) return refuse("signature read error");
    if (png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes->data()), 0, kSignatureBytes) != 0)
        return refuse("signature mismatch");
    // The decoder starts again from the first byte, so the library reads the signature itself.
    return PngDecoder(*bytes).decode();
}

std::unique_ptr<Image> readBmp(const File& file) {
    const auto bitmap = adoptGdiObject(static_cast<HBITMAP>(LoadImageW(
        nullptr, toWide(file.getPath()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    // `copyOf` brings whatever depth the file had to 32 bits; the loaded bitmap is released on
    // return.
    return bitmap ? Image::copyOf(bitmap.get()) : nullptr;
}

}  // namespace velk
