#include "gui/PopupEditBox.h"

#include "core/Mission.h"
#include "core/Text.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/Window.h"
#include "gui/WindowClass.h"
#include "gui/graphics/Typesetter.h"
#include "plugin/PluginInfo.h"

#include <windows.h>

#include <optional>

namespace velk {
namespace {

enum class Child { Field = 101, Prefix = 102, Postfix = 103 };

constexpr int kWindowExtraBytes = 30;
constexpr BYTE kOpacity = 204;
constexpr int kLabelMargin = 8;
constexpr int kLabelGap = 4;

void paintFrame(HWND window) {
    PAINTSTRUCT paint;
    RECT client;
    const HDC dc = BeginPaint(window, &paint);
    GetClientRect(window, &client);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    EndPaint(window, &paint);
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paintFrame(window); return 0;
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_COMMAND:
        // The system sends the loss of the focus past the message queue, which is where the modal loop looks.
        if (HIWORD(wParam) == EN_KILLFOCUS) PostMessageW(window, WM_KILLFOCUS, 0, 0);
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

WNDCLASSW describePopupClass() {
    WNDCLASSW description{};
    description.style = CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    description.lpfnWndProc = popupProcedure;
    description.cbWndExtra = kWindowExtraBytes;
    description.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    description.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    return description;
}

void place(HWND window, const Rect& rect) {
    MoveWindow(window, rect.left, rect.top, rect.getWidth(), rect.getHeight(), TRUE);
}

bool isPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
           message == WM_RBUTTONDBLCLK || message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

}  // namespace

/// The windows of one showing.
struct PopupEditBox::Popup {
    explicit Popup(HWND owner)
        : window(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_LAYERED, windowClass.getName().c_str(),
                                 toWide(Mission::getPluginInfo().getProductName()).c_str(), WS_POPUP, 0, 0, 0, 0, owner,
                                 nullptr, WindowClass::getInstance(), nullptr)) {
        SetLayeredWindowAttributes(window, 0, kOpacity, LWA_ALPHA);
    }
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;
    ~Popup() { DestroyWindow(window); }

    [[nodiscard]] HWND addChild(Child id, const wchar_t* type, DWORD style) const {
        const HWND child = CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        return child;
    }

    /// Lays the labels against the two ends of `line` and gives the field what is left.
    void fill(const Rect& line, std::string_view prefixText, std::string_view text,
              std::string_view postfixText) const {
        Rect fieldRect = line;
        if (!prefixText.empty()) {
            const Rect label = Canvas::measureText(prefixText, {}) + Point(kLabelMargin, 0);
            fieldRect.left = label.right + kLabelGap;
            fillChild(prefix, label, prefixText);
        }
        if (!postfixText.empty()) {
            Rect label = Canvas::measureText(postfixText, {});
            label.moveTopRightTo({line.right - kLabelMargin, 0});
            fieldRect.right = label.left - kLabelGap;
            fillChild(postfix, label, postfixText);
        }
        fillChild(field, fieldRect, text);
        SendMessageW(field, EM_SETLIMITTEXT, kMaxLength, 0);
        SendMessageW(field, EM_SETSEL, 0, -1);
    }

    static void fillChild(HWND child, Rect rect, std::string_view text) {
        rect.deflate(0, 1);
        place(child, rect);
        SetWindowTextW(child, toWide(text).c_str());
    }

    [[nodiscard]] bool owns(HWND other) const { return other == window || IsChild(window, other); }

    /// Whether the message accepts or cancels the input; nothing when it does neither.
    [[nodiscard]] std::optional<bool> judge(const MSG& message) const {
        if (message.message == WM_KILLFOCUS || (isPress(message.message) && !owns(message.hwnd))) return false;
        if (message.message == WM_CHAR && message.wParam == VK_RETURN) return true;
        if (message.message == WM_CHAR && message.wParam == VK_ESCAPE) return false;
        return std::nullopt;
    }

    [[nodiscard]] std::string getText() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)), L'\0');
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()) + 1);
        return toUtf8(text);
    }

    WindowClass windowClass{L"Quorl PopupEditBox", describePopupClass()};
    GdiObject<HFONT> font = realizeFont({});
    HWND window;
    HWND prefix = addChild(Child::Prefix, L"STATIC", SS_CENTER | SS_NOPREFIX);
    HWND field = addChild(Child::Field, L"EDIT", ES_RIGHT | ES_AUTOHSCROLL);
    HWND postfix = addChild(Child::Postfix, L"STATIC", SS_CENTER | SS_NOPREFIX);
};

PopupEditBox::PopupEditBox(Editor* editor, Module* owner) : Radio(owner), editor_(editor) {
    initialize();
}

PopupEditBox::~PopupEditBox() = default;

void PopupEditBox::initialize() {
    if (popup_ || !editor_ || !editor_->getWindow()) return;
    popup_ = std::make_unique<Popup>(editor_->getWindow()->getHandle());
    if (!popup_->field) popup_.reset();
}

bool PopupEditBox::show(const Rect& area, std::string_view prefix, std::string& text, std::string_view postfix) {
    if (!popup_ || !editor_->getWindow()) return false;
    Rect box = area;
    box.top = area.bottom - Canvas::measureText("gmX", {}).getHeight() - 1;
    popup_->fill(box.getExtent(), prefix, text, postfix);
    place(popup_->window, box + editor_->getWindow()->getClientScreenRect().getTopLeft());

    const HWND previousFocus = GetFocus();
    ReleaseCapture();  // The press that opened the box still holds the mouse.
    ShowWindow(popup_->window, SW_SHOW);
    editor_->setEnabled(false);
    const bool accepted = runModal(text);
    editor_->setEnabled(true);
    popup_.reset();
    SetFocus(previousFocus);
    return accepted;
}

bool PopupEditBox::runModal(std::string& text) {
    if (!popup_) return false;
    SetFocus(popup_->field);
    MSG message{};
    while (IsWindow(popup_->field) && editor_->isOpen() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (const std::optional<bool> accepted = popup_->judge(message)) {
            if (*accepted) text = popup_->getText();
            return *accepted;
        }
        if (isPress(message.message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The request to quit is meant for the host's own loop.
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
    return false;
}

}  // namespace velk
