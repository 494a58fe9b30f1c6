/*
 * Ties each control to its window and copies the control's state into it. A window property holds
 * the peer's pointer, so any handle from a message leads back to its peer through Of. Mirror
 * handles one change at a time and, for place, enabling and visibility, goes on to the peers of
 * the controls inside a container. The helpers create child windows in the shared font and measure
 * or read text.
 */
#include "Peer.h"

#include "Exception.h"
#include "Forms.h"
#include "PeerRules.h"
#include "Utf16.h"

namespace {

constexpr const wchar_t* PeerProperty = L"stereogram.peer";

// True when the control and each parent below the form say so.
template <class Property>
bool AllTheWayUp(const TControl& control, Property property) {
    // The walk stops below the form, whose own state its window already applies to everything in
    // it.
    for (const TControl* c = &control; c && !dynamic_cast<const TForm*>(c); c = c->Parent())
        if (!property(*c)) return false;
    return true;
}

}  // namespace

std::wstring WindowText(HWND window) {
    // The reported length leaves out the closing null, hence the extra place: "abc" needs 4
    // characters. The count really copied, 3, then sets the final size.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

int TextSlack() {
    static const int slack = [] {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, PageFont());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return static_cast<int>(metrics.tmAveCharWidth);
    }();
    return slack;
}

HFONT PageFont() {
    // One font for the whole program, created on first use and shared by every control, so no
    // caller may delete it.
    static const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                          DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    return font;
}

HWND CreateControlWindow(HWND form, const wchar_t* className, DWORD style, DWORD exStyle) {
    // Ids from 100 up: IsDialogMessage sends IDOK and IDCANCEL (1, 2) for
    // Enter and Escape, which must not reach a control.
    static int nextId = 100;
    // Created without a size and, unless the style says so, hidden; place, text and visibility
    // come later through Mirror. WS_CLIPSIBLINGS keeps overlapping controls from painting over
    // each other.
    HWND window = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, form,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)), GetModuleHandleW(nullptr),
                                  nullptr);
    if (window == nullptr) throw Exception("Cannot create a window of the class " + Narrow(className));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(PageFont()), FALSE);
    return window;
}

Win32Peer::Win32Peer(TControl& control, HWND window) : control_(control), window_(window) { Adopt(window_); }

Win32Peer::~Win32Peer() {
    // Removed first, so that messages sent while the window is destroyed no longer find a peer
    // whose derived part is already gone.
    RemovePropW(window_, PeerProperty);
    DestroyWindow(window_);
}

// One peer may adopt several windows, as a radio group does with its buttons.
void Win32Peer::Adopt(HWND window) { SetPropW(window, PeerProperty, this); }

Win32Peer* Win32Peer::Of(HWND window) {
    // The property holds a bare pointer, stored by Adopt as a Win32Peer*, so the cast back must
    // name that same type.
    return window ? static_cast<Win32Peer*>(GetPropW(window, PeerProperty)) : nullptr;
}

HWND Win32Peer::FocusWindow() const { return control_.CanFocus() ? window_ : nullptr; }

// Relies on the derived Mirror, so it must not be called from a base constructor.
void Win32Peer::MirrorAll() {
    for (Change what : MirroredChanges) Update(what);
}

void Win32Peer::Mirror(Change what) {
    switch (what) {
    case Change::Bounds: {
        const PixelPoint place = PlaceInForm(control_);
        SetWindowPos(window_, nullptr, place.x, place.y, control_.Width(), control_.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case Change::Text: {
        // The user's own typing comes back here unchanged: leave the caret be.
        const std::wstring text = Widen(control_.Caption());
        if (text == WindowText(window_)) return;
        // In an edit this raises EN_CHANGE, which comes back through EditPeer::Command; the
        // comparison above then finds equal text and ends the round.
        SetWindowTextW(window_, text.c_str());
        break;
    }
    case Change::Enabled: {
        const bool enabled = AllTheWayUp(control_, [](const TControl& c) { return c.Enabled(); });
        EnableWindow(window_, enabled);
        break;
    }
    case Change::Visible:
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(window_, AllTheWayUp(control_, [](const TControl& c) { return c.Visible(); }) ? SW_SHOWNA : SW_HIDE);
        break;
    case Change::Focus: {
        // The dialog manager moves the focus, and with it the default button's frame.
        HWND focus = FocusWindow();
        HWND form = GetAncestor(window_, GA_ROOT);
        // Nothing is sent when the window already has the focus, as after the user's own move, or
        // while the form is hidden; the form's peer restores the focus when it shows the window.
        if (focus && focus != GetFocus() && IsWindowVisible(form))
            SendMessageW(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
        break;
    }
    default:
        break;
    }
    // The controls inside a group box follow its place, visibility and enabling.
    if (what == Change::Bounds || what == Change::Enabled || what == Change::Visible)
        if (auto* container = dynamic_cast<TWinControl*>(&control_))
            for (TControl* child : container->Controls())
                if (child->Peer()) child->Peer()->Update(what);
}
