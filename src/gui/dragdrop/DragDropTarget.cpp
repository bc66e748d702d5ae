#include "gui/dragdrop/DragDropTarget.h"

#include "core/Guarded.h"
#include "core/bus/WindowMessage.h"
#include "gui/Window.h"

#include <windows.h>

#include <ole2.h>

#include <algorithm>

namespace velk {

/// The system's view of the target, from registering a window until revoking it. OLE is held just as long: a host may
/// create and delete the editor on other threads than the window's.
class DragDropTarget::Registration final : public IDropTarget {
public:
    Registration(DragDropTarget& target, Window& window)
        : target_(target), window_(window), oleInitialized_(SUCCEEDED(OleInitialize(nullptr))),
          registered_(SUCCEEDED(RegisterDragDrop(window.getHandle(), this))) {}
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() {
        if (registered_) RevokeDragDrop(window_.getHandle());
        if (oleInitialized_) OleUninitialize();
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

    // The count is only reported: the target owns this object.
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(std::max(--references_, 0)); }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD /*keys*/, POINTL position, DWORD* effect) override {
        const bool entered = data && runGuarded("a drag", [&] { target_.dragEnter(*data, toWindow(position)); });
        *effect = entered ? kCopyOrMove : DROPEFFECT_NONE;
        return S_OK;
    }

    STDMETHODIMP DragOver(DWORD /*keys*/, POINTL position, DWORD* effect) override {
        bool accepted = false;
        runGuarded("a drag", [&] { accepted = target_.dragOver(toWindow(position)); });
        *effect = accepted ? kCopyOrMove : DROPEFFECT_NONE;
        return accepted ? S_OK : E_UNEXPECTED;
    }

    STDMETHODIMP DragLeave() override {
        runGuarded("a drag", [this] { target_.dragLeave(); });
        return S_OK;
    }

    STDMETHODIMP Drop(IDataObject* /*data*/, DWORD /*keys*/, POINTL position, DWORD* effect) override {
        // We only read what is dropped. Told of a move, its source would delete the original.
        *effect &= DROPEFFECT_COPY;
        runGuarded("a drop", [&] { target_.drop(toWindow(position)); });
        return S_OK;
    }

private:
    static constexpr DWORD kCopyOrMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

    [[nodiscard]] Point toWindow(POINTL screen) const {
        return Point(screen.x, screen.y) - window_.getClientScreenRect().getTopLeft();
    }

    DragDropTarget& target_;
    Window& window_;
    int references_ = 0;
    bool oleInitialized_;
    bool registered_;
};

DragDropTarget::DragDropTarget(Module* owner) : DragDropHandler(owner) {}

DragDropTarget::~DragDropTarget() = default;

bool DragDropTarget::registerWindow(Window* window) {
    registration_.reset();
    if (!window) return false;
    registration_ = std::make_unique<Registration>(*this, *window);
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
