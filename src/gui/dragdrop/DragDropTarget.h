#pragma once

#include "gui/dragdrop/DragDropContainer.h"
#include "gui/dragdrop/DragDropHandler.h"

#include <memory>
#include <optional>
#include <string>

struct IDropTarget;

namespace velk {

class Window;

/// Takes the system's drags over one window and reports them to its own `receive` as window messages.
/// [editor thread]
class DragDropTarget : public DragDropHandler {
public:
    /// The data of a `DragOver` message: the kinds on offer, as the mask that controls test.
    static constexpr int kOfferedKinds = 5;

    explicit DragDropTarget(Module* owner);
    DragDropTarget(const DragDropTarget&) = delete;
    DragDropTarget& operator=(const DragDropTarget&) = delete;
    ~DragDropTarget() override;

    bool registerWindow(Window* window);
    void revokeWindow(Window* window);
    /// The interface that the system calls; null while no window is registered.
    [[nodiscard]] IDropTarget* getDropTarget() const;

    // The drag in progress; empty answers when there is none.
    [[nodiscard]] DropKind getDropKind() const { return drag_ ? drag_->getKind() : DropKind::None; }
    [[nodiscard]] File getDroppedFile(int index) const { return drag_ ? drag_->getFile(index) : File(); }
    [[nodiscard]] std::string getDroppedText() const { return drag_ ? drag_->getText() : std::string(); }

private:
    class Registration;
    struct Revoker {
        void operator()(Registration* registration) const;
    };

    void dragEnter(IDataObject& data, Point point);
    bool dragOver(Point point);
    void dragLeave();
    void drop(Point point);
    bool send(WindowCode code, Point point, DataWord data = {});

    std::unique_ptr<Registration, Revoker> registration_;
    std::optional<DragDropContainer> drag_;
    Point dragPosition_;
};

}  // namespace velk
