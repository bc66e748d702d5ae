/*
 * Copies a window's client area into memory through GDI and writes such a copy as a PNG through
 * libpng. The stored pixels keep their top byte 0, so that comparing two pictures compares colours
 * alone; savePng() sets full opacity in a copy of its own.
 */
#include "host/Picture.h"

#include "core/Text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <png.h>
#include <windows.h>

namespace host {
namespace {

constexpr std::uint32_t kAlpha = 0xFF000000;

}  // namespace

Picture Picture::capture(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    Picture picture{area.right, area.bottom,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(area.right) * area.bottom)};

    // The negative height makes the rows run from the top down. Rows of 32-bit pixels have no
    // padding, so the block can be copied in one go.
    const BITMAPINFO format{.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                          .biWidth = picture.width,
                                          .biHeight = -picture.height,
                                          .biPlanes = 1,
                                          .biBitCount = 32}};
    void* bits = nullptr;
    const std::unique_ptr<HBITMAP__, decltype(&DeleteObject)> bitmap(
        CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0), DeleteObject);
    // Declared after the bitmap so that it is destroyed first: a bitmap should not be deleted
    // while a device context has it selected.
    const std::unique_ptr<HDC__, decltype(&DeleteDC)> memory(CreateCompatibleDC(nullptr), DeleteDC);
    if (!bitmap || !memory) throw std::runtime_error("cannot take the window's picture");
    SelectObject(memory.get(), bitmap.get());

    HDC screen = GetDC(window);
    BitBlt(memory.get(), 0, 0, picture.width, picture.height, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    // GDI may batch its calls, so the bits are read only after this.
    GdiFlush();

    const auto* copied = static_cast<const std::uint32_t*>(bits);
    std::transform(copied, copied + picture.pixels.size(), picture.pixels.begin(),
                   [](std::uint32_t pixel) { return pixel & ~kAlpha; });
    return picture;
}

void Picture::savePng(const std::string& path) const {
    auto opaque = pixels;
    for (auto& pixel : opaque) pixel |= kAlpha;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;

    const std::unique_ptr<FILE, decltype(&std::fclose)> file(_wfopen(velk::toWide(path).c_str(), L"wb"), std::fclose);
    // Flushed here because the unique_ptr drops the result of fclose(), and with it a failure to
    // write the last buffered bytes.
    if (!file || !png_image_write_to_stdio(&image, file.get(), 0, opaque.data(), 0, nullptr) ||
        std::fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace host
