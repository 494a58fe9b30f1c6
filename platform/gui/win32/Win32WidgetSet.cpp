#include "Win32WidgetSet.h"

#include <windows.h>

#include <commctrl.h>

#include "Controls.h"
#include "Exception.h"
#include "FileDialog.h"
#include "FormPeer.h"
#include "Forms.h"
#include "MessageBox.h"
#include "StdControls.h"
#include "TrackBar.h"
#include "Utf16.h"

namespace {

// The peer of one control, its window made in the form's window.
std::unique_ptr<Win32Peer> MakeWin32ControlPeer(TControl& control, HWND form) {
    if (auto peer = MakeWin32StdControlPeer(control, form)) return peer;
    if (auto* trackBar = dynamic_cast<TTrackBar*>(&control)) return MakeWin32TrackBarPeer(*trackBar, form);
    throw Exception("No window for the control " + control.Name());
}

// Gives every control under parent its peer, in the order the controls were created.
void CreateChildPeers(TWinControl& parent, HWND form) {
    for (TControl* child : parent.Controls()) {
        std::unique_ptr<Win32Peer> peer = MakeWin32ControlPeer(*child, form);
        peer->MirrorAll();
        child->SetPeer(std::move(peer));
        if (auto* group = dynamic_cast<TWinControl*>(child)) CreateChildPeers(*group, form);
    }
}

// One message of the loop, the form's keyboard navigation first.
void Dispatch(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    Win32FormPeer* form = Win32FormPeer::OfWindow(root);
    if (form && form->PreTranslate(message)) {
    } else if (!form || !IsDialogMessageW(root, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    HWND focus = GetFocus();
    if (Win32FormPeer* focusForm = Win32FormPeer::OfWindow(focus ? GetAncestor(focus, GA_ROOT) : nullptr))
        focusForm->ReportFocus(focus);
}

}  // namespace

Win32WidgetSet::Win32WidgetSet() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

void Win32WidgetSet::CreatePeers(TForm& form) {
    auto peer = std::make_unique<Win32FormPeer>(form);
    CreateChildPeers(form, peer->Window());
    peer->StackControls();
    peer->MirrorAll();
    form.SetPeer(std::move(peer));
}

TextExtent Win32WidgetSet::MeasureText(const AnsiString& text) {
    const std::wstring wide = Widen(text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, PageFont());
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {size.cx, metrics.tmHeight};
}

int Win32WidgetSet::ShowMessageBox(const MessageBoxRequest& request) { return RunWin32MessageBox(request); }

bool Win32WidgetSet::RunFileDialog(FileDialogRequest& request) { return RunWin32FileDialog(request); }

void Win32WidgetSet::Run() {
    MSG message;
    // WM_QUIT, which Terminate posts, ends the loop; so does a quit that a
    // nested loop took first.
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void Win32WidgetSet::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;  // Terminated already; Run ends once the handler returns
        Dispatch(message);
    }
}

void Win32WidgetSet::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}
