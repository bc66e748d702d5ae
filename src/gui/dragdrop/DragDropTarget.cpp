#include "gui/dragdrop/DragDropTarget.h"

#include "core/Guarded.h"
#include "core/bus/WindowMessage.h"
#include "gui/Editor.h"
#include "gui/Window.h"

#include <windows.h>

#include <ole2.h>

namespace velk {

/// The system's view of the target, from registering a window until revoking it. OLE is held just as long: a host may
/// create and delete the editor on other threads than the window's.
///
/// The system's references are counted: during a drop it holds one, and the host may close the editor meanwhile.
class DragDropTarget::Registration final : public IDropTarget {
public:
    Registration(DragDropTarget& target, Window& window)
        : target_(&target), window_(window), oleInitialized_(SUCCEEDED(OleInitialize(nullptr))),
          registered_(SUCCEEDED(RegisterDragDrop(window.getHandle(), this))) {}
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    /// Gives up the target's own reference.
    void revoke() {
        target_ = nullptr;
        if (registered_) RevokeDragDrop(window_.getHandle());
        if (oleInitialized_) OleUninitialize();
        Release();
    }

    [[nodiscard]] bool isFor(const Window* window) const { return &window_ == window; }
    [[nodiscard]] bool isRegistered() const { return registered_; }

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = id == __uuidof(IDropTarget) || id == __uuidof(IUnknown) ? this : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD /*keys*/, POINTL position, DWORD* effect) override {
        const bool entered = data && tellTarget([&] { target_->dragEnter(*data, toWindow(position)); });
        *effect = entered ? kCopyOrMove : DROPEFFECT_NONE;
        return S_OK;
    }

    STDMETHODIMP DragOver(DWORD /*keys*/, POINTL position, DWORD* effect) override {
        bool accepted = false;
        tellTarget([&] { accepted = target_->dragOver(toWindow(position)); });
        *effect = accepted ? kCopyOrMove : DROPEFFECT_NONE;
        return accepted ? S_OK : E_UNEXPECTED;
    }

    STDMETHODIMP DragLeave() override {
        tellTarget([this] { target_->dragLeave(); });
        return S_OK;
    }

    STDMETHODIMP Drop(IDataObject* /*data*/, DWORD /*keys*/, POINTL position, DWORD* effect) override {
        // We only read what is dropped. Told of a move, its source would delete the original.
        *effect &= DROPEFFECT_COPY;
        tellTarget([&] { target_->drop(toWindow(position)); });
        return S_OK;
    }

private:
    static constexpr DWORD kCopyOrMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

    template <class Action> bool tellTarget(Action action) {
        if (!target_) return false;
        const Editor* editor = target_->getEditor();
        const Lifeline::Hold hold(editor ? editor->getLifeline() : nullptr);
        return runGuarded("a drag", action);
    }

    [[nodiscard]] Point toWindow(POINTL screen) const {
        return Point(screen.x, screen.y) - window_.getClientScreenRect().getTopLeft();
    }

    DragDropTarget* target_;
    Window& window_;
    ULONG references_ = 1;
    bool oleInitialized_;
    bool registered_;
};

void DragDropTarget::Revoker::operator()(Registration* registration) const {
    registration->revoke();
}

DragDropTarget::DragDropTarget(Module* owner) : DragDropHandler(owner) {}

DragDropTarget::~DragDropTarget() = default;

bool DragDropTarget::registerWindow(Window* window) {
    registration_.reset();
    if (!window) return false;
    registration_.reset(new Registration(*this, *window));
    return registration_->isRegistered();
}

void DragDropTarget::revokeWindow(Window* window) {
    if (!registration_ || !registration_->isFor(window)) return;
    registration_.reset();
    drag_.reset();
}

IDropTarget* DragDropTarget::getDropTarget() const {
    return registration_.get();
}

void DragDropTarget::dragEnter(IDataObject& data, Point point) {
    drag_.emplace(data);
    send(WindowCode::DragEntered, point, kOfferedKinds);
}

bool DragDropTarget::dragOver(Point point) {
    if (!drag_ || !send(WindowCode::DragEntered, point)) return false;
    send(WindowCode::DragOver, point, kOfferedKinds);
    return true;
}

void DragDropTarget::dragLeave() {
    if (!drag_) return;
    send(WindowCode::DragLeft, dragPosition_);
    drag_.reset();
}

void DragDropTarget::drop(Point point) {
    // A receiver may show a box, and the host may close the editor meanwhile, which ends the drag.
    while (const std::optional<std::string> item = drag_ ? drag_->nextItem() : std::nullopt) {
        if (drag_->getKind() == DropKind::Files)
            dropFile(*item, point);
        else
            dropText(*item, point);
    }
    drag_.reset();
    send(WindowCode::DragLeft, point);
}

bool DragDropTarget::send(WindowCode code, Point point, DataWord data) {
    dragPosition_ = point;
    return receive(WindowMessage(this, code, getEditor(), point, data));
}

}  // namespace velk
