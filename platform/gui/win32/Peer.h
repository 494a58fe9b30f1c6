#pragma once
// The peers of the controls: each owns the system control that shows one
// component and mirrors the component's state into it; the form's window
// hands the control's notifications back (Command, Scrolled), which the peer
// turns into the component's own setters and events inside
// Application->HandleEvent, so that an escaped error is shown and the
// program goes on.
//
// Every control is a child window of its form's window, placed in the form's
// client area: a group box only draws its frame, and the controls inside it
// lie over it at the group's place plus their own. A control shows, and takes
// input, only while it and every parent up to the form are visible and enabled.
#include <windows.h>

#include <memory>
#include <string>

#include "Controls.h"

class Win32Peer : public ControlPeer {
public:
    ~Win32Peer() override;  // destroys its window

    HWND Window() const { return window_; }
    TControl& Control() const { return control_; }
    // The window that takes the keyboard focus for the control, if any.
    virtual HWND FocusWindow() const;

    void Update(Change what) final { Mirror(what); }
    // Brings every mirrored property into the window.
    void MirrorAll();

    // Notifications that the form's window passes on: a WM_COMMAND code from
    // one of the peer's windows, a WM_HSCROLL, a key pressed while it has the focus.
    virtual void Command(HWND, WORD) {}
    virtual void Scrolled() {}
    virtual void KeyDown(WPARAM) {}

    // Drawn on the form below every windowed control, as the library draws
    // its labels and bevels on the form's own canvas.
    virtual bool Graphic() const { return false; }

    // The peer that owns a window, or null for one that is not a control's.
    static Win32Peer* Of(HWND window);

protected:
    // window: a child of the form's window made by CreateControlWindow.
    Win32Peer(TControl& control, HWND window);
    // Brings one changed property of the control into the window.
    virtual void Mirror(Change what);
    // Makes the peer of the window's owner known to its notifications.
    void Adopt(HWND window);
    TControl& control_;

private:
    HWND window_;
};

// A child control of the form's window (a system class such as L"BUTTON"),
// hidden until its peer shows it, in the pages' font.
HWND CreateControlWindow(HWND form, const wchar_t* className, DWORD style, DWORD exStyle = 0);

// A window's text as the system holds it.
std::wstring WindowText(HWND window);

// Room for a text's last glyphs beyond its measured width: a substitute for
// "MS Sans Serif" (Wine draws it with another face) may draw a line a few
// pixels wider than it measures it, and a static control as wide as the
// measure clips what runs over. One average character, in the pages' font.
int TextSlack();

// The pages' font: "MS Sans Serif", 8 points at 96 dpi (height −11).
HFONT PageFont();
