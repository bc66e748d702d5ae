/*
 * Plays an OLE drag over an open editor and checks what its single control, the probe "pad", is
 * told. The drag offers files or a text, the editor turns them into window messages, and the
 * fixture's answer to these collects paths and regions as strings. The last test follows the drop
 * target through closing and reopening the window.
 */
#include "gui/Probe.h"
#include "support/Drag.h"

#include <gmock/gmock.h>
#include <windows.h>

#include <ole2.h>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

class DragDropTest : public ProbeTest {
protected:
    DragDropTest() {
        openEditor(R"(<c class="Probe" id="pad" x="100" y="100" width="50" height="50"/>)");
        // Returning true accepts each event; without an accepted DragOver the drop would have no
        // taker.
        probe("pad").answer = [this](const WindowMessage& event) {
            const DropRegion& region = event.dropRegion;
            if (event.is(WindowCode::FileDropped)) dropped.push_back(*event.data.asPointer<const std::string>());
            if (event.is(WindowCode::TextDropped))
                dropped.push_back(formatString("%s %d+%d", region.name.c_str(), region.start, region.length));
            return true;
        };
    }

    std::vector<std::string> dropped;
};

TEST_F(DragDropTest, FilesArriveInOrderAtTheControlUnderThePointerAndAreNeverReportedAsMoved) {
    // An unsorted order, a letter outside ASCII and a path far beyond MAX_PATH.
    const std::vector<std::string> paths{"C:\\b.wav", "C:\\\u00e4.wav", "C:\\" + std::string(2000, 'x')};
    Drag drag = Drag::ofFiles(editor(), paths);
    EXPECT_EQ(editor().getDropKind(), DropKind::Files);
    EXPECT_EQ(editor().getDroppedFile(1).getName(), "\u00e4.wav");
    EXPECT_EQ(editor().getDroppedFile(3), File());

    // A source that is told of a move may delete its files, so the effect has to be a copy. The
    // point (110, 120) is (10, 20) inside the pad.
    EXPECT_EQ(drag.dropAt({110, 120}), DROPEFFECT_COPY);
    EXPECT_THAT(dropped, ElementsAreArray(paths));
    const auto file = Pair(WindowCode::FileDropped, Point(10, 20));
    const auto left = Pair(WindowCode::DragLeft, testing::_);
    EXPECT_THAT(probe("pad").takeEvents(),
                ElementsAre(left, Pair(WindowCode::DragOver, Point(10, 20)), file, file, file, left));
    EXPECT_EQ(editor().getDropKind(), DropKind::None);
}

TEST_F(DragDropTest, AHostsRegionArrivesWithItsFileAndOtherTextIsIgnored) {
    // In the second text the segment counts and not the region around it: start 100 and end 500
    // make a length of 400. The third is sound XML without a region, the fourth is no XML.
    const std::string texts[] = {
        R"(<vst-xml><region><filename value="a.wav"/><start value="48000"/><length value="96000"/></region></vst-xml>)",
        R"(<dict file-format="0.7"><vst-xml><region><start value="1"/><segment>
               <filename value="b.wav"/><start value="100"/><end value="500"/></segment></region></vst-xml></dict>)",
        "<dict><other/></dict>",
        "plain <words",
    };
    for (const std::string& text : texts) {
        Drag drag = Drag::ofText(editor(), text);
        EXPECT_EQ(editor().getDroppedText(), text);
        drag.dropAt({110, 120});
    }
    EXPECT_THAT(dropped, ElementsAre("a.wav 48000+96000", "b.wav 100+400"));
}

TEST_F(DragDropTest, ADragThatLeftDropsNothingAndTheWindowIsATargetAgainAfterReopening) {
    Drag drag = Drag::ofFiles(editor(), {"C:\\a.wav"});
    drag.leave();
    EXPECT_EQ(drag.dropAt({110, 120}), DROPEFFECT_NONE);
    EXPECT_TRUE(dropped.empty());

    editor().close();
    EXPECT_EQ(editor().getDropTarget(), nullptr);
    user->reopen();
    // Registering a second time serves as the question: Windows refuses with this code only if the
    // window already has a target.
    EXPECT_EQ(RegisterDragDrop(user->getWindow(), editor().getDropTarget()), DRAGDROP_E_ALREADYREGISTERED);
}

}  // namespace
}  // namespace velk::test
