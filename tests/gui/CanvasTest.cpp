/*
 * Draws on a canvas of 100 by 60 pixels and reads the pixels back, so the tests judge the picture
 * and not the calls. The fixture starts with white pen, brush and text on black; the green byte of
 * a pixel then tells how much of it a shape covers, and the helpers reduce the picture to a
 * bounding box or a sum of coverage. Several tests wipe the canvas between two measurements,
 * because old ink would count towards the next one. Layers, bitmaps and colours are compared as
 * RGB values instead. The last two tests use no fixture: they compare text widths and count GDI
 * objects around a canvas of their own.
 */
#include "gui/Canvas.h"

#include "gui/Bitmap.h"
#include "gui/graphics/GdiObject.h"
#include "storage/File.h"
#include "support/Png.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velk::test {
namespace {

constexpr Rect kArea(0, 0, 100, 60);

/// Draws in white on black.
class CanvasTest : public testing::Test {
protected:
    CanvasTest() {
        wipe();
        canvas.setPenColor(Color::white);
        canvas.setBrushColor(Color::white);
        canvas.setTextColor(Color::white);
    }

    void wipe() { fillPixels(canvas.getPixels(), 0, kOpaque); }
    // The mask drops the top byte, the alpha, so comparisons see the colour alone.
    Pixel at(int x, int y) { return canvas.getPixels().row(y)[x] & 0xFFFFFF; }
    // With white on black the three channels agree, so one of them serves as coverage from 0 to
    // 255.
    int green(int x, int y) { return at(x, y) >> 8 & 0xFF; }

    /// The smallest rectangle around all that was drawn.
    Rect getInkBounds() {
        // Starts empty and stays so if nothing was drawn, which the line of zero length below
        // relies on.
        Rect bounds;
        for (int y = 0; y < kArea.bottom; ++y)
            for (int x = 0; x < kArea.right; ++x)
                if (at(x, y) != 0) bounds = bounds.getUnion({x, y, 1, 1});
        return bounds;
    }

    /// In whole pixels.
    double getInkArea() {
        // A pixel that is half covered adds about 0.5, so the sum of a smoothed shape comes close
        // to its geometric area.
        double area = 0.0;
        for (int y = 0; y < kArea.bottom; ++y)
            for (int x = 0; x < kArea.right; ++x) area += green(x, y) / 255.0;
        return area;
    }

    // Takes the way through a PNG file in the sandbox, so the pixels pass the decoder as those of
    // a real bitmap do.
    Bitmap load(Point size, const Painter& paint) {
        return Bitmap(File(sandbox.write("image.png", makePng(size, paint))));
    }

    Sandbox sandbox;
    Canvas canvas{kArea};
};

TEST_F(CanvasTest, DrawingFollowsTheOriginAndTheClipUntilTheyAreRestored) {
    canvas.save();
    canvas.offsetOrigin({10, 20});
    // The clip is set in canvas coordinates, whereas clipTo() and getClip() count from the origin.
    // With the origin at (10, 20), x from 0 to 15 becomes -10 to 5, and clipTo() narrows y to 2 to
    // 5, which gives (-10, 2, 15, 3).
    canvas.setClip({0, 0, 15, 50});
    canvas.clipTo({-50, 2, 500, 3});
    EXPECT_EQ(canvas.getClip(), Rect(-10, 2, 15, 3));
    canvas.fillRect({0, 0, 1000, 1000});
    // A brush of no colour must paint nothing. If it did paint, this larger rectangle would
    // stretch the ink from x = 10 to x = 0.
    canvas.setBrushColor(Color::none);
    canvas.fillRect({-10, -20, 1000, 1000});
    EXPECT_EQ(getInkBounds(), Rect(10, 22, 5, 3));

    canvas.restore();
    // Fills the area only if restore() also brought back the white brush, not just the origin and
    // the clip.
    canvas.fillRect({-5, -5, 500, 500});
    EXPECT_EQ(getInkBounds(), kArea);
}

TEST_F(CanvasTest, FramesAndStraightLinesAreCrispAndStopShortOfTheirEnd) {
    canvas.frameRect({10, 10, 5, 4});
    EXPECT_EQ(getInkBounds(), Rect(10, 10, 5, 4));
    // The frame of a 5 by 4 rectangle has 2 * (5 + 4) - 4 = 14 pixels, each fully white as nothing
    // is smoothed.
    EXPECT_EQ(getInkArea(), 14.0);

    // Each line includes its start at (20, 20) and leaves out its end: going right to 25 inks x =
    // 20 to 24, going left to 15 inks x = 20 down to 16. A line that ends where it starts inks
    // nothing.
    const std::pair<Point, Rect> lines[] = {
        {{25, 20}, {20, 20, 5, 1}}, {{15, 20}, {16, 20, 5, 1}}, {{20, 15}, {20, 16, 1, 5}}, {{20, 20}, {}}};
    for (const auto& [end, expected] : lines) {
        wipe();
        canvas.moveTo({20, 20});
        canvas.lineTo(end);
        EXPECT_EQ(getInkBounds(), expected);
        EXPECT_EQ(getInkArea(), expected.getArea());
    }
}

TEST_F(CanvasTest, SmoothShapesLayDownAsMuchInkAsTheirAreaWhicheverWayTheyWind) {
    // The diagonal crosses the level edge at x = 50.25 and forms two triangles of 40 * 20 / 2 =
    // 400 each. They wind in opposite directions, so a signed sum would cancel to 0 instead of
    // giving 800.
    const Vertex bowTie[] = {{10.25f, 30}, {10.25f, 10}, {90.25f, 50}, {90.25f, 30}};
    canvas.fillPolygon(bowTie, Color::white);
    EXPECT_NEAR(getInkArea(), 800.0, 1.0);
    // The left edge at 10.25 leaves three quarters of pixel 10 covered, and 0.75 * 255 = 191.25.
    EXPECT_EQ(green(10, 25), 191);

    wipe();
    // Two segments of length 50 with a width of 1.5 make 150. The doubled point in the middle has
    // no direction of its own and must neither add ink nor break the join.
    const Vertex bend[] = {{10, 10}, {50, 40}, {50, 40}, {90, 10}};
    canvas.drawPolyline(bend, Color::white, 1.5f);
    EXPECT_NEAR(getInkArea(), 150.0, 1.5);

    wipe();
    canvas.ellipse({10, 10, 60, 40});
    EXPECT_EQ(getInkBounds(), Rect(10, 10, 60, 40));
    EXPECT_NEAR(getInkArea(), std::numbers::pi * 30 * 20, 30.0);
}

TEST_F(CanvasTest, AShapePaintedInStripsHasNoSeams) {
    // The corners lie far outside on several sides. Whether a pixel is inside therefore depends on
    // edges that a strip's clip never shows, and these must still be counted.
    const Vertex shape[] = {{-300, 20.3f}, {60.2f, 24.9f}, {70.7f, -40}, {400, 50.5f}, {30.1f, 55.5f}, {20, 900}};
    canvas.fillPolygon(shape, Color::white);
    // Keeps the picture painted in one go, since a new layer starts with its parent's pixels. It
    // has to be taken before the wipe.
    Canvas whole(canvas, kArea);

    wipe();
    for (int x = 0; x < kArea.right; x += 7) {
        for (int y = 0; y < kArea.bottom; y += 25) {
            canvas.setClip({x, y, 7, 25});
            canvas.fillPolygon(shape, Color::white);
        }
    }
    for (int y = 0; y < kArea.bottom; ++y)
        for (int x = 0; x < kArea.right; ++x)
            ASSERT_NEAR(green(x, y), whole.getPixels().row(y)[x] & 0xFF, 1) << x << ' ' << y;
}

TEST_F(CanvasTest, VerticesThatAreNotFiniteSpoilNoLaterShape) {
    // What these shapes look like is left open. The point is that nothing of them, such as a NaN
    // in a running sum, lingers in the exact rectangle drawn afterwards.
    const Vertex wild[] = {{10, 10}, {NAN, 20}, {30, -INFINITY}, {INFINITY, NAN}, {1e30f, 40}};
    canvas.fillPolygon(wild, Color::white);
    canvas.drawPolyline(wild, Color::white);
    canvas.fillPolygon({}, Color::white);

    wipe();
    canvas.beginPath(PathMode::Fill);
    canvas.moveTo({10, 10});
    // No line leads back to (10, 10); endPath() has to close the outline itself for the area to be
    // 20 * 10 = 200.
    for (const Point corner : {Point(30, 10), Point(30, 20), Point(10, 20)}) canvas.lineTo(corner);
    canvas.endPath();
    EXPECT_EQ(getInkBounds(), Rect(10, 10, 20, 10));
    EXPECT_EQ(getInkArea(), 200.0);
}

TEST_F(CanvasTest, ArcsAndPiesRunCounterClockwise) {
    // The two points only give directions from the centre (30, 30). Counterclockwise from lower
    // right to lower left leads over the top, so the top has ink and the bottom has none.
    canvas.arc({10, 10, 40, 40}, {50, 50}, {10, 50});
    EXPECT_GT(green(30, 10), 200);
    EXPECT_EQ(green(30, 49), 0);

    wipe();
    // From the right to the top is a quarter turn, so just the upper right quadrant is filled.
    canvas.pie({10, 10, 40, 40}, {50, 30}, {30, 10});
    EXPECT_EQ(green(38, 22), 255);
    EXPECT_EQ(green(22, 22) + green(22, 38) + green(38, 38), 0);
}

TEST_F(CanvasTest, ALayerStartsAsItsParentAndBlendsBackAtTheCurrentOpacity) {
    const Rect area(20, 10, 7, 5);
    canvas.blendRect(kArea, Color::blue);
    Canvas layer(canvas, area);
    // Leaves the last of the seven columns as copied from the parent; blue blended onto blue must
    // stay exactly blue at each opacity.
    layer.blendRect({20, 10, 6, 5}, Color::green);

    // A negative opacity counts as 0 and 0.995 already as full. The cases build on each other: the
    // first leaves the blue ground that the half blend needs.
    const std::pair<float, Pixel> cases[] = {{-0.2f, 0x0000FF}, {0.5f, 0x007F80}, {0.995f, 0x00FF00}};
    for (const auto& [alpha, expected] : cases) {
        canvas.pushAlpha(alpha);
        canvas.drawCanvas(layer, area, area);
        canvas.popAlpha();
        EXPECT_EQ(at(20, 10), expected);
        EXPECT_EQ(at(25, 14), expected);
        EXPECT_EQ(at(26, 10), 0x0000FFu);
    }
    EXPECT_EQ(canvas.getAlpha(), 1.0f);
}

TEST_F(CanvasTest, ShrinkingACanvasAveragesItsPixels) {
    Canvas layer(canvas, {0, 0, 8, 8});
    layer.blendRect({0, 0, 1, 8}, Color::white);
    // Each target pixel averages 4 by 4 source pixels, one column of which is white: 255 / 4
    // rounds to 64, or 0x40. Picking single pixels would give pure black or white.
    canvas.drawCanvas(layer, {0, 0, 8, 8}, {50, 50, 2, 2});
    EXPECT_EQ(getInkBounds(), Rect(50, 50, 1, 2));
    EXPECT_EQ(at(50, 50), 0x404040u);
}

TEST_F(CanvasTest, BitmapsBlendByTheirOwnAlphaAndTheOpacityUnlessThatIsOff) {
    Bitmap bitmap = load({5, 1}, [](Point) { return 0x80FF0000; });
    bitmap.setOrigin({1, 1});
    canvas.blendRect(kArea, Color::blue);
    // The bitmap's origin is subtracted from the target, so drawing starts at (0, 0). The source
    // rectangle exceeds the 5 by 1 bitmap and is cut to it, which leaves (5, 0) blue.
    canvas.drawBitmap(bitmap, {0, 0, 9, 9}, {1, 1, 9, 9});
    canvas.pushAlpha(0.5f);
    // Half alpha times half opacity leaves about a quarter of red, 0x3F. The five pixels are
    // stretched to ten, hence the check at x = 9.
    canvas.drawBitmap(bitmap, {0, 0, 5, 1}, {1, 2, 10, 1});
    bitmap.setUseAlpha(false);
    // Without alpha the pixels replace the ground and are not stretched: x = 4 loses its blue, x =
    // 5 stays untouched. Red reads 0x7F because the stored colour is already multiplied by its
    // alpha.
    canvas.drawBitmap(bitmap, {0, 0, 5, 1}, {1, 3, 10, 1});
    canvas.drawBitmap(Bitmap(5, 1), {0, 0, 5, 1}, {0, 3, 5, 1});

    EXPECT_EQ(at(0, 0), 0x7F007Fu);
    EXPECT_EQ(at(4, 0), 0x7F007Fu);
    EXPECT_EQ(at(9, 1), 0x3F00BFu);
    EXPECT_EQ(at(4, 2), 0x7F0000u);
    for (const Point untouched : {Point(5, 0), Point(5, 2), Point(0, 3)})
        EXPECT_EQ(at(untouched.x, untouched.y), 0x0000FFu);
}

TEST_F(CanvasTest, BitmapTextLeavesNoGapForAnUnknownCharacter) {
    Bitmap letters = load({6, 2}, [](Point p) { return p.x < 3 ? 0xFFFF0000 : 0xFF00FF00; });
    letters.setFrameRect({0, 0, 3, 2});
    canvas.drawBitmapText("\u00b5?zaaaa", {10, 10, 5, 2}, letters, "a\u00b5z");
    EXPECT_EQ(getInkBounds(), Rect(10, 10, 6, 2));
    EXPECT_EQ(at(10, 10), 0x00FE00u);
    EXPECT_EQ(at(13, 10), 0xFE0000u);
}

TEST_F(CanvasTest, TextIsAlignedByTheCallOrElseByTheFontInEachDirection) {
    // The blanks keep the smoothed edges of the letter inside the box.
    const Rect size = canvas.measureText(" H ");
    // The measured height holds one row more than the lines need, as the test of "A\nB" below
    // shows too, so it is taken off here.
    const Point slack(kArea.getWidth() - size.getWidth(), kArea.getHeight() - (size.getHeight() - 1));
    canvas.drawText(" H ", kArea);
    const Point topLeft = getInkBounds().getBottomRight();

    canvas.setFont({"Arial", 12.0f, FontStyle::Normal, FontWeight::Normal, {Align::Right, Align::Bottom}});
    // No alignment means the font's own, right and bottom. An alignment in one direction overrides
    // just that one: Left keeps the font's bottom, Top keeps its right.
    const std::pair<Alignment, Point> cases[] = {
        {{}, slack}, {kAlignCentered, slack / Point(2, 2)}, {Align::Left, {0, slack.y}}, {Align::Top, {slack.x, 0}}};
    for (const auto& [alignment, offset] : cases) {
        wipe();
        canvas.drawText(" H ", kArea, alignment);
        EXPECT_EQ(getInkBounds().getBottomRight(), topLeft + offset) << alignment.bits();
    }
}

TEST_F(CanvasTest, TextKeepsToTheClipAndShowsItsAmpersands) {
    // An ampersand treated as the mark of an access key would vanish and make both widths equal.
    EXPECT_GT(canvas.measureText("A&B").getWidth(), canvas.measureText("AB").getWidth());
    EXPECT_EQ(canvas.measureText("A\nB").getHeight(), 2 * canvas.measureText("A").getHeight() - 1);

    canvas.offsetOrigin({30, 30});
    canvas.clipTo({2, 3, 6, 4});
    // The background colours the gaps between the letters as well, so the ink reaches every edge
    // of the clip and its bounds can be compared exactly.
    canvas.setTextBackground(Color::red);
    canvas.drawText("Wide text", kArea);
    EXPECT_EQ(getInkBounds(), Rect(32, 33, 6, 4));
}

TEST(Canvas, AMissingFaceFallsBackToAProportionalOne) {
    // Values and names are set in a face that a system may lack; the stand-in must not be a typewriter's.
    const Font missing("A face nobody installed", 12.0f, FontStyle::Normal, FontWeight::Normal, {});
    // In a typewriter face eight "i" are as wide as eight "W".
    EXPECT_LT(Canvas::measureText("iiiiiiii", missing).getWidth(), Canvas::measureText("WWWWWWWW", missing).getWidth());
}

TEST(Canvas, LayersAndFontsAreReusedAndGoWithTheCanvas) {
    const int before = countGdiObjects();
    {
        Canvas canvas(kArea);
        const auto paint = [&canvas] {
            Canvas layer(canvas, {5, 5, 20, 20});
            layer.drawText("x", kArea);
        };
        paint();
        // Counted after the layer is gone, so what exceeds the first count is what the canvas
        // keeps for reuse. A second round must add nothing to it.
        const int warm = countGdiObjects();
        paint();
        EXPECT_GT(warm, before);
        EXPECT_EQ(countGdiObjects(), warm);
    }
    EXPECT_EQ(countGdiObjects(), before);
}

}  // namespace
}  // namespace velk::test
