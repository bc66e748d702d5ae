/*
 * Checks how Bitmap turns image files into premultiplied pixels, divides them into frames and
 * answers hit tests. The file tests build their images in memory, and the fixture writes them to a
 * sandbox from which Bitmap loads them. Expected colours read as alpha, red, green, blue, with
 * each colour multiplied by alpha and divided by 256, rounding down.
 */
#include "gui/Bitmap.h"

#include "gui/graphics/GdiObject.h"
#include "storage/File.h"
#include "support/Png.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>
#include <png.h>

namespace velk::test {
namespace {

using namespace std::string_literals;

class BitmapTest : public testing::Test {
protected:
    // The name has a letter outside ASCII and no extension, so it tells nothing of the format.
    File write(std::string_view bytes) const { return File(sandbox.write("\u00e4 image", bytes)); }

    Sandbox sandbox;
};

TEST_F(BitmapTest, PngPixelsArePremultipliedAndKeepTheirPlaces) {
    const Pixel pixels[] = {0xFFFFFFFF, 0x00FFFFFF, 0x80FF4000, 0xFF0000FF};
    const Bitmap bitmap(write(makePng({2, 2}, [&](Point p) { return pixels[2 * p.y + p.x]; })));

    ASSERT_EQ(bitmap.getFrameRect(), Rect(0, 0, 2, 2));
    const PixelView view = bitmap.getPixels();
    // Even opaque white loses one step: 255 * 255 / 256 is 254, or FE. In the half-transparent
    // pixel below, 0x40 becomes 64 * 128 / 256 = 32, or 20.
    EXPECT_EQ(view.row(0)[0], 0xFFFEFEFE);
    EXPECT_EQ(view.row(0)[1], 0u);
    EXPECT_EQ(view.row(1)[0], 0x807F2000);
    EXPECT_EQ(view.row(1)[1], 0xFF0000FE);
}

TEST_F(BitmapTest, PngsOfEveryColourTypeAndDepthAreConverted) {
    // Each 8-bit format takes as many of these as it needs: grey the first, RGB three, and the
    // colour map's single entry all four.
    const std::uint8_t bytes[] = {0x81, 0x80, 0x01, 0x40};
    const std::uint16_t words[] = {0xFFFF, 0, 0xFFFF};
    const std::uint8_t firstEntry = 0;
    const std::pair<std::string, Pixel> cases[] = {
        {makePng({1, 1}, PNG_FORMAT_GRAY, bytes), 0xFF808080},
        {makePng({1, 1}, PNG_FORMAT_GA, bytes), 0x80404040},
        {makePng({1, 1}, PNG_FORMAT_RGB, bytes), 0xFF807F00},
        {makePng({1, 1}, PNG_FORMAT_LINEAR_RGB, words), 0xFFFE00FE},
        {makePng({1, 1}, PNG_FORMAT_RGBA_COLORMAP, &firstEntry, bytes, 1), 0x40202000},
    };
    for (const auto& [file, expected] : cases) {
        const Bitmap bitmap(write(file));
        ASSERT_TRUE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.getPixels().row(0)[0], expected);
    }
}

TEST_F(BitmapTest, ABmpWithoutAlphaIsOpaque) {
    // The s suffix keeps the zeros inside the literal, where a plain C string would end at the
    // first.
    const std::string header =
        "BM\x3e\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\2\0\0\0\1\0\x18\0"s + std::string(24, '\0');
    // Rows are stored from the bottom up, as blue, green, red and a padding byte, so the bytes 4,
    // 5, 6 become the top pixel 060504.
    const Bitmap bitmap(write(header + "\1\2\3\0\4\5\6\0"s));

    ASSERT_EQ(bitmap.getBounds(), Rect(0, 0, 1, 2));
    EXPECT_EQ(bitmap.getPixels().row(0)[0], 0xFF060504);
    EXPECT_EQ(bitmap.getPixels().row(1)[0], 0xFF030201);
}

TEST_F(BitmapTest, ADamagedFileFailsAndLeavesThePreviousImage) {
    const std::string good = makePng({16, 16}, [](Point p) { return 0xFF000000 | (p.x * p.y * 7919); });
    Bitmap bitmap(write(good));
    const HBITMAP image = bitmap.getHandle();
    // Counted with the good image loaded, so a failed load that leaked a handle would raise the
    // number.
    const int objects = countGdiObjects();

    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x55;
    for (const std::string& bytes :
         {""s, "BM"s, "no image at all"s, good.substr(0, 20), good.substr(0, good.size() / 2), flipped})
        EXPECT_EQ(bitmap.loadFile(write(bytes)).getCode(), "EIFL") << bytes.size();
    EXPECT_TRUE(bitmap.loadFile(File(sandbox.getPath("missing.png"))).failed());
    EXPECT_EQ(bitmap.getHandle(), image);
    EXPECT_EQ(countGdiObjects(), objects);
}

TEST(Bitmap, FramesRunAlongTheRowsAndEndAtTheirCount) {
    Bitmap bitmap(100, 40);
    bitmap.setFrameRect({0, 0, 20, 20});
    EXPECT_EQ(bitmap.getFrameCount(), 10);
    EXPECT_EQ(bitmap.getFrame(3), Rect(60, 0, 20, 20));
    // Row 1, column 2. With five columns to a row, that is the frame with index 7.
    EXPECT_EQ(bitmap.getFrame(1, 2), Rect(40, 20, 20, 20));
    EXPECT_FALSE(bitmap.getFrame(10).isSet() || bitmap.getFrame(-1).isSet());

    bitmap.setFrameCount(3);
    EXPECT_FALSE(bitmap.getFrame(3).isSet());
    // A frame wider than the bitmap still gets one column, so frame 1 lies one row down.
    bitmap.setFrameRect({0, 0, 200, 20});
    EXPECT_EQ(bitmap.getFrame(1), Rect(0, 20, 200, 20));
    bitmap.setFrameRect({});
    EXPECT_EQ(bitmap.getColumnCount(), 0);
    EXPECT_FALSE(bitmap.getFrame(0).isSet());
}

TEST_F(BitmapTest, TheHitTestSeesHalfOpaquePixelsOfTheFirstFrameOfTheCurrentImage) {
    Bitmap bitmap(write(makePng({2, 2}, [](Point p) { return p == Point(1, 0) ? 0x7F000000 : 0x80000000; })));
    // The frame is the top row only, so (0, 1) misses although its alpha is 0x80. In (1, 0) the
    // alpha 0x7F is just too low.
    bitmap.setFrameRect({0, 0, 2, 1});
    EXPECT_TRUE(bitmap.isOpaqueAt({0, 0}));
    for (const Point point : {Point(1, 0), Point(0, 1), Point(2, 0), Point(-1, 0)})
        EXPECT_FALSE(bitmap.isOpaqueAt(point));

    // The area starts at row 1 and reaches below the image. Points keep the bitmap's coordinates:
    // (0, 0) lies outside the area and gives 0, though the bitmap's own pixel there has alpha
    // 0x80.
    const Bitmap::PixelsData copy(bitmap, {0, 1, 2, 5});
    EXPECT_GT(copy.getPixel({1, 1}).getA(), 0.5f);
    EXPECT_EQ(copy.getPixel({0, 0}).getA(), 0.0f);

    // The hit test must follow the new image and not remember the old one.
    ASSERT_TRUE(bitmap.loadFile(write(makePng({2, 2}, [](Point) { return 0u; }))).succeeded());
    EXPECT_FALSE(bitmap.isOpaqueAt({0, 0}));
    EXPECT_TRUE(Bitmap(2, 2).isOpaqueAt({0, 0}));
}

}  // namespace
}  // namespace velk::test
