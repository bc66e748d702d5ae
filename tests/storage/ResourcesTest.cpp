/*
 * Checks how a description file turns into bitmaps: which image is found, how it is cut into
 * frames, when it is loaded and what a change of skin does to it. Each case writes its images and
 * descriptions into a temporary installation, loads them into a Resources object and reads back
 * bitmaps or log lines. Bitmaps are handed out shared, so one that a caller already holds shows
 * the new skin's image without being asked for again.
 */
#include "storage/Resources.h"

#include "core/Logger.h"
#include "core/bus/ResourceMessage.h"
#include "gui/Bitmap.h"
#include "host/Picture.h"
#include "support/MissionTest.h"

#include <gmock/gmock.h>

namespace velk {
namespace {

using testing::HasSubstr;

class SkinListener : public Radio {
public:
    bool receive(const Message& message) override {
        if (message.is(ResourceCode::SkinChanged)) ++changes;
        return true;
    }

    int changes = 0;
};

class ResourcesTest : public test::MissionTest {
protected:
    /// Images are told apart by their sizes.
    void writeImage(std::string_view path, int width, int height) const {
        // Widening one factor first makes the product a size_t, so it cannot overflow int.
        const host::Picture picture{width, height,
                                    std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
        // Writing an empty resource first yields the full path, which the picture is then saved
        // over.
        picture.savePng(installation.writeResource(path, ""));
    }

    // Each call overwrites Test.xml and returns a fresh object, so nothing loaded earlier is
    // reused. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<Resources> describe(const std::string& bitmaps) const {
        auto resources = std::make_unique<Resources>();
        const auto path =
            installation.writeResource("Test.xml", "<dict file-format='0.7'><bitmaps>" + bitmaps + "</bitmaps></dict>");
        EXPECT_TRUE(resources->load(File(path)).succeeded());
        return resources;
    }
};

TEST_F(ResourcesTest, ADescriptionThatDoesNotLoadIsAnImportError) {
    const File broken(installation.writeResource("Broken.xml", "<dict>"));
    const Error error = Resources().load(broken);
    EXPECT_EQ(error.getMessage(), "Failed to import file " + broken.getPath());
    // The location is the full signature of the function, so renaming load, its class or its
    // parameter's type changes this text.
    EXPECT_EQ(error.getLocation(), "class velk::Error __thiscall velk::Resources::load(const class velk::File &)");
}

TEST_F(ResourcesTest, BitmapsAreLoadedOnceWithTheirSettings) {
    writeImage("Images/font.png", 40, 5);
    // The image lies in Images although the entry says elsewhere: only the file's name counts, not
    // its folder.
    const auto resources = describe("<font filename='elsewhere/font.png' alphabet='abcd' nrframes='3' xorigin='2' "
                                    "yorigin='-1' usealpha='false' transparency='0.5'/>");
    const auto font = resources->getBitmap("font");
    ASSERT_NE(font, nullptr);

    EXPECT_EQ(font->getAlphabet(), "abcd");
    EXPECT_EQ(font->getFrameCount(), 3);
    EXPECT_EQ(font->getOrigin(), Point(2, -1));
    EXPECT_FALSE(font->getUseAlpha());
    EXPECT_EQ(font->getTransparency(), 0.5f);

    // With the file spoilt, the same pointer can only come from the bitmap that was kept.
    installation.writeResource("Images/font.png", "gone");
    EXPECT_EQ(resources->getBitmap("font"), font);
}

TEST_F(ResourcesTest, FramesAreCutAsTheEntrySays) {
    struct Case {
        std::string settings;
        Rect frame, source;
    };
    const Rect whole(0, 0, 400, 50);
    // Frames are stacked unless horizontal is set. A single number divides both directions for the
    // source: frames='5' on 400 by 50 gives frames 50 / 5 = 10 high and a source 400 / 5 = 80
    // wide. A second number sets the other direction, so 4x2 gives 50 / 2 = 25 where plain 4 gives
    // 12. Counts that are zero, negative, not numeric or above the 50 pixels available leave the
    // image whole.
    const Case cases[] = {
        {"", whole, whole},
        {"left='10' top='5' right='30'", {10, 5, 20, 50}, {10, 5, 20, 50}},
        {"frames='5'", {0, 0, 400, 10}, {0, 0, 80, 10}},
        {"frames='4' horizontal='true'", {0, 0, 100, 50}, {0, 0, 100, 12}},
        {"frames='4x1' horizontal='true'", {0, 0, 100, 50}, {0, 0, 100, 50}},
        {"frames=' 4 x 2' horizontal='true'", {0, 0, 100, 50}, {0, 0, 100, 25}},
        {"frames='0'", whole, whole},
        {"frames='4x0'", whole, whole},
        {"frames='-1'", whole, whole},
        {"frames='many'", whole, whole},
        {"frames='51'", whole, whole},
    };
    writeImage("Images/strip.png", 400, 50);
    for (const auto& [settings, frame, source] : cases) {
        // The Resources object is destroyed at the end of this statement, so strip has to live on
        // without it.
        const auto strip = describe("<strip filename='strip.png' " + settings + "/>")->getBitmap("strip");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getFrameRect(), frame) << settings;
        EXPECT_EQ(strip->getSourceRect(), source) << settings;
    }
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring frames \"4x0\" of bitmap strip"));
}

TEST_F(ResourcesTest, AMissingOrDamagedBitmapIsLoggedAndTriedAgain) {
    Mission::getLogger()->setLevel(LogLevel::Verbose);
    installation.writeResource("Images/knob.png", "damaged");
    const auto resources = describe("<knob filename='knob.png' frames='4'/>");

    for (const char* id : {"", "unknown", "knob"}) EXPECT_EQ(resources->getBitmap(id), nullptr) << id;
    EXPECT_THAT(installation.readLog(), HasSubstr("  bitmap not found unknown"));
    EXPECT_THAT(installation.readLog(), HasSubstr("  failed to load bitmap knob"));

    // A failed load is not remembered, so the repaired file is picked up by the same object.
    writeImage("Images/knob.png", 4, 16);
    EXPECT_NE(resources->getBitmap("knob"), nullptr);
}

TEST_F(ResourcesTest, SkinsAreNamedByTheirDescriptionOrTheirFolder) {
    installation.writeResource("Images/info.xml", "<dict file-format='0.7' name='Ignored'/>");
    installation.writeResource("Skins/a/info.xml",
                               "<dict file-format='0.7' name='Dark' uid='dark-1' author='Ann' url='here'/>");
    installation.writeResource("Skins/b/info.xml", "<dict damaged");

    std::vector<std::string> skins;
    for (const auto& skin : Mission::getResources()->loadSkins())
        skins.push_back(skin.getName() + '|' + skin.getId() + '|' + skin.getAuthor() + '|' + skin.getUrl());
    // The default skin ignores the name in its description and, having no uid, uses "default" as
    // its id. Skin b, whose description is damaged, takes both from its folder.
    EXPECT_THAT(skins, testing::ElementsAre("default|default||", "Dark|dark-1|Ann|here", "b|b||"));
}

TEST_F(ResourcesTest, ASkinReplacesTheImagesThatItHasAndIsRemembered) {
    for (const char* path : {"Images/own.png", "Images/shared.png", "Images/damaged.png"}) writeImage(path, 10, 10);
    writeImage("Skins/Dark/own.png", 20, 10);
    installation.writeResource("Skins/Dark/damaged.png", "damaged");
    installation.writeResource("Images/info.xml", "<dict file-format='0.7' uid='factory'/>");
    const std::string bitmaps =
        "<own filename='own.png' frames='2'/><shared filename='shared.png'/><damaged filename='damaged.png'/>";

    const auto resources = describe(bitmaps);
    // Loading before the change is the point: these same bitmaps must take on the new images.
    const SharedPtr<Bitmap> loaded[] = {resources->getBitmap("own"), resources->getBitmap("shared"),
                                        resources->getBitmap("damaged")};
    ASSERT_THAT(loaded, testing::Each(testing::NotNull()));
    SkinListener listener;
    listener.tuneIn(resources.get());

    resources->setSkin("Dark");
    // Choosing the current skin again sends no second message.
    resources->setSkin("Dark");
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(loaded[0]->getBounds().getWidth(), 20);
    // The frame keeps the size cut from the original 10 by 10 image, 10 by 10 / 2 = 5, although
    // the skin's image is 20 wide.
    EXPECT_EQ(loaded[0]->getFrameRect(), Rect(0, 0, 10, 5));
    // The shared image is absent from the skin and the damaged one cannot be read there, yet both
    // stay loaded.
    for (const auto& bitmap : loaded) EXPECT_TRUE(bitmap->isLoaded());
    // A new object starts with Dark as well, so the choice outlives the object it was made on.
    EXPECT_EQ(describe(bitmaps)->getBitmap("own")->getBounds().getWidth(), 20);

    // A skin that is not installed brings back the images from the Images folder.
    resources->setSkin("uninstalled");
    EXPECT_EQ(loaded[0]->getBounds().getWidth(), 10);
}

}  // namespace
}  // namespace velk
