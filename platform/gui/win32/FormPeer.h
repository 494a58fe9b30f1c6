#pragma once
// The peer of a form: its top-level window. Width × Height is the window's
// outer size, frame and caption included, and the controls lie at their
// client coordinates, as the system itself places them. The window is of a
// dialog class (the dialog manager keeps the focus and the default button's
// frame), but the keyboard moves the focus in the form's tab order, not the
// windows' z-order.
#include "Forms.h"
#include "Peer.h"

class Win32FormPeer : public Win32Peer {
public:
    explicit Win32FormPeer(TForm& form);

    // The form whose window this is, or null.
    static Win32FormPeer* OfWindow(HWND window);

    // Tab, Shift+Tab and the arrows move the focus; a key goes to the peer
    // of the control that has the focus. True when the message is used up.
    bool PreTranslate(const MSG& message);
    // Tells the form which control the user has focused.
    void ReportFocus(HWND focus);

    // Stacks the controls' windows as the library draws them: labels and
    // bevels below every windowed control, each kind in creation order, the
    // newest on top. Called once the form's controls have their peers.
    void StackControls();

protected:
    void Mirror(Change what) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Place();
    TForm& form_;
};
