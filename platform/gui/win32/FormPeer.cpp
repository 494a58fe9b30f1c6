/*
 * Shows a form as a top-level window and links the two in both directions. Changes of the form
 * arrive through Mirror and become calls on the window; what the controls report reaches
 * WindowProc, which finds the peer from the control's handle and passes the notification on.
 * PreTranslate looks at a key message before it is dispatched, so that Tab and the arrows follow
 * the form's own order. StackControls needs the controls' peers to exist, since it arranges their
 * windows.
 */
#include "FormPeer.h"

#include <vector>

#include "Forms.h"
#include "PeerRules.h"
#include "Utf16.h"

namespace {

constexpr const wchar_t* WindowClass = L"StereogramWizardPage";

// The border icons as window styles, in the order of TBorderIcon's bits.
constexpr struct {
    unsigned icon;
    DWORD style;
} IconStyles[] = {{biSystemMenu, WS_SYSMENU}, {biMinimize, WS_MINIMIZEBOX}, {biMaximize, WS_MAXIMIZEBOX}};

// WS_VISIBLE is left out, so the window stays hidden until Mirror handles Change::Visible. A form
// with biSystemMenu and biMinimize gets the base style plus WS_SYSMENU and WS_MINIMIZEBOX, but no
// maximize box.
DWORD WindowStyle(const TForm& form) {
    // The library's default border: sizeable.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
    for (const auto& entry : IconStyles)
        if (form.BorderIcons & entry.icon) style |= entry.style;
    return style;
}

void RegisterWindowClass(WNDPROC windowProc) {
    // The static local registers the class on the first call only; later forms reuse it, and their
    // windowProc argument is ignored.
    static const ATOM registered = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        // DefDlgProcW keeps its own data in these extra bytes, so a class that uses it must
        // reserve them.
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        // The program's icon from its resources, when it has one.
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = WindowClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;
}

// Null both for a control without a peer and for a peer of another kind; callers must check.
Win32Peer* PeerOf(const TControl& control) { return dynamic_cast<Win32Peer*>(control.Peer()); }

}  // namespace

// The lambda runs before the base and form_ are built, so it works on the parameter alone.
// Messages sent during CreateWindowExW come before the peer is attached to the window, and
// OfWindow gives null for them.
Win32FormPeer::Win32FormPeer(TForm& form)
    : Win32Peer(form, [&form] {
          RegisterWindowClass(WindowProc);
          return CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, L"", WindowStyle(form), 0, 0, form.Width(),
                                 form.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      }()),
      form_(form) {}

Win32FormPeer* Win32FormPeer::OfWindow(HWND window) {
    return dynamic_cast<Win32FormPeer*>(Win32Peer::Of(window));
}

LRESULT CALLBACK Win32FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Enter and Escape send IDOK and IDCANCEL from no control: a page has no default or cancel button.
        if (HWND from = reinterpret_cast<HWND>(lParam); Win32Peer* peer = Win32Peer::Of(from))
            peer->Command(from, HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (Win32Peer* peer = Win32Peer::Of(reinterpret_cast<HWND>(lParam))) peer->Scrolled();
        return 0;
    // Returning 0 keeps the default handling out, so closing is left to the form's Close.
    case WM_CLOSE:
        // The close box, the system menu and Alt+F4.
        if (Win32FormPeer* form = OfWindow(window)) Application->HandleEvent([form] { form->form_.Close(); });
        return 0;
    default:
        return DefDlgProcW(window, message, wParam, lParam);
    }
}

void Win32FormPeer::Place() {
    const auto [left, top] = FormOrigin(form_, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    SetWindowPos(Window(), nullptr, left, top, form_.Width(), form_.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::Mirror(Change what) {
    switch (what) {
    case Change::Bounds:
        Place();
        break;
    case Change::Text:
        SetWindowTextW(Window(), Widen(form_.Caption()).c_str());
        break;
    case Change::Enabled:
        EnableWindow(Window(), form_.Enabled());
        break;
    // The window is placed while still hidden, so it appears where it belongs, and the focus is
    // restored once it is shown. A window already visible is left alone, which keeps the user's
    // focus.
    case Change::Visible:
        if (!form_.Visible()) {
            ShowWindow(Window(), SW_HIDE);
        } else if (!IsWindowVisible(Window())) {
            Place();
            ShowWindow(Window(), SW_SHOW);
            RestoreFocus(form_);
        }
        break;
    default:
        break;
    }
}

void Win32FormPeer::StackControls() {
    // Bottom to top, as the library paints: a container's labels on its face,
    // below its windowed controls, and each windowed control below what it
    // holds; the newest sibling on top.
    std::vector<HWND> order;
    // The lambda takes itself as a parameter to recurse. For a form with label L, group G holding
    // label M and button B, then button C, the order becomes L, G, M, B, C.
    auto stack = [&](auto& self, const TWinControl& parent) -> void {
        for (TControl* child : parent.Controls())
            if (Win32Peer* peer = PeerOf(*child); peer && peer->Graphic()) order.push_back(peer->Window());
        for (TControl* child : parent.Controls()) {
            Win32Peer* peer = PeerOf(*child);
            // A control without a peer is skipped together with everything it holds.
            if (!peer || peer->Graphic()) continue;
            order.push_back(peer->Window());
            if (auto* container = dynamic_cast<TWinControl*>(child)) self(self, *container);
        }
    };
    // In that example C is sent to the bottom first, then B, M, G and L, each landing below the
    // one before, so L ends lowest and C on top.
    stack(stack, form_);
    // Each window in turn goes to the bottom, the topmost first.
    for (auto at = order.rbegin(); at != order.rend(); ++at)
        SetWindowPos(*at, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Win32FormPeer::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    Win32Peer* focused = Win32Peer::Of(message.hwnd);
    // The focused peer sees each key first, even those that then move the focus; it has no way to
    // use the key up.
    if (focused) focused->KeyDown(message.wParam);
    switch (message.wParam) {
    case VK_TAB:
        // A negative GetKeyState means the key is down: Tab with Ctrl or Alt is not ours.
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
        MoveFocus(form_, GetKeyState(VK_SHIFT) >= 0);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Edits, track bars and lists keep their arrows.
        if (SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) &
            (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
            return false;
        MoveFocus(form_, message.wParam == VK_RIGHT || message.wParam == VK_DOWN);
        return true;
    default:
        return false;
    }
}

void Win32FormPeer::ReportFocus(HWND focus) {
    // A radio button's handle leads to its group's peer, because the group adopts its buttons. The
    // form's own window is no control and is not reported.
    Win32Peer* peer = Win32Peer::Of(focus);
    if (!peer || peer == this) return;
    ReportUserFocus(form_, dynamic_cast<TWinControl*>(&peer->Control()));
}
