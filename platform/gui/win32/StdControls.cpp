/*
 * Gives each standard control a peer with the matching system window. MakeWin32StdControlPeer
 * picks the class; from then on Mirror carries the control's changes into the window, and Command
 * or KeyDown carries the user's actions back, through Application->HandleEvent. Most peers add
 * only what the base does not cover, such as a check mark or list lines. The radio group differs:
 * it owns a set of button windows inside its frame, which it rebuilds, arranges and enables
 * itself.
 */
#include "StdControls.h"

#include <commctrl.h>

#include <vector>

#include "Forms.h"
#include "PeerRules.h"
#include "Utf16.h"

namespace {

// One line of text, as a label that does not wrap draws it.
class LabelPeer : public Win32Peer {
public:
    LabelPeer(TLabel& label, HWND form)
        : Win32Peer(label, CreateControlWindow(form, L"STATIC", SS_LEFTNOWORDWRAP)) {}
    // StackControls reads this to put labels and bevels below their windowed siblings.
    bool Graphic() const override { return true; }

protected:
    void Mirror(Change what) override {
        // The base sets the control's own size first, then the width grows: a label 60 wide with a
        // slack of 5 gets a window of 65. In the other order the slack would be lost.
        Win32Peer::Mirror(what);
        // Opaque like the library's labels: the slack covers what lies
        // beside, and a later label or any windowed control lies over it.
        if (what == Change::Bounds)
            SetWindowPos(Window(), nullptr, 0, 0, control_.Width() + TextSlack(), control_.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// The library's default bevel: a lowered box, shadow above and left, light below and right.
class BevelPeer : public Win32Peer {
public:
    BevelPeer(TBevel& bevel, HWND form) : Win32Peer(bevel, CreateControlWindow(form, L"STATIC", SS_SUNKEN)) {}
    bool Graphic() const override { return true; }

protected:
    void Mirror(Change what) override {
        // A bevel shows no text, so a caption is kept out of the static control, which would draw
        // it.
        if (what != Change::Text) Win32Peer::Mirror(what);
    }
};

// Turns the system's click into the button's Click; everything shown comes from the base.
class ButtonPeer : public Win32Peer {
public:
    ButtonPeer(TButton& button, HWND form)
        : Win32Peer(button, CreateControlWindow(form, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP)), button_(button) {}

    void Command(HWND, WORD code) override {
        if (code == BN_CLICKED) Application->HandleEvent([this] { button_.Click(); });
    }

private:
    TButton& button_;
};

// Passes each change of the text to the control at once, not when the focus leaves.
class EditPeer : public Win32Peer {
public:
    EditPeer(TEdit& edit, HWND form)
        : Win32Peer(edit, CreateControlWindow(form, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE)),
          edit_(edit) {}

    void Command(HWND, WORD code) override {
        // Comes for the user's typing and also for text set by Mirror.
        if (code != EN_CHANGE) return;
        const AnsiString text = Narrow(WindowText(Window()).c_str());
        // The text is captured by reference, so HandleEvent has to run the function before it
        // returns.
        Application->HandleEvent([this, &text] { edit_.SetText(text); });
    }

private:
    TEdit& edit_;
};

// The check mark lives in both the window and the control: Command copies it one way, Mirror the
// other.
class CheckBoxPeer : public Win32Peer {
public:
    CheckBoxPeer(TCheckBox& checkBox, HWND form)
        : Win32Peer(checkBox, CreateControlWindow(form, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP)),
          checkBox_(checkBox) {}

    void Command(HWND, WORD code) override {
        if (code != BN_CLICKED) return;
        // BS_AUTOCHECKBOX has already switched the mark when the click is reported, so the window
        // holds the new state and the control only has to follow it.
        const bool checked = SendMessageW(Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
        Application->HandleEvent([this, checked] { checkBox_.SetChecked(checked); });
    }

    // The library's key codes are the system's virtual keys.
    void KeyDown(WPARAM key) override {
        TShiftState shift = 0;
        if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
        if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
        if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
        // A local copy, because the control receives the code as a variable; a change made to it
        // is not read back, and the key goes on its usual way.
        unsigned short code = static_cast<unsigned short>(key);
        Application->HandleEvent([this, &code, shift] { checkBox_.KeyDown(code, shift); });
    }

protected:
    void Mirror(Change what) override {
        if (what != Change::Checked) return Win32Peer::Mirror(what);
        // BM_SETCHECK raises no BN_CLICKED, so setting the mark here does not come back through
        // Command.
        SendMessageW(Window(), BM_SETCHECK, checkBox_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }

private:
    TCheckBox& checkBox_;
};

// A group box draws only its frame and caption: it paints its inside in the
// face colour itself, and hands the notifications of buttons inside it (a
// radio group's) to the form.
LRESULT CALLBACK GroupFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT inside;
        GetClientRect(window, &inside);
        FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
        // Nonzero tells the system that the background is done.
        return 1;
    }
    // The radio buttons are children of the frame, so their messages stop here first. Sent on
    // unchanged, a click keeps the button's handle in lParam, by which the form's window procedure
    // finds the group's peer.
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

HWND CreateGroupFrame(HWND form, DWORD style) {
    HWND window = CreateControlWindow(form, L"BUTTON", BS_GROUPBOX | style);
    // The procedure and the id 0 together name this subclass; the peers' destructors must remove
    // it with the same pair.
    SetWindowSubclass(window, GroupFrameProc, 0, 0);
    return window;
}

class GroupBoxPeer : public Win32Peer {
public:
    GroupBoxPeer(TGroupBox& groupBox, HWND form) : Win32Peer(groupBox, CreateGroupFrame(form, 0)) {}
    // Runs before the base destructor destroys the window, while the handle is still valid.
    ~GroupBoxPeer() override { RemoveWindowSubclass(Window(), GroupFrameProc, 0); }
};

// A group box whose radio buttons are its own child windows.
class RadioGroupPeer : public Win32Peer {
public:
    RadioGroupPeer(TRadioGroup& radioGroup, HWND form)
        : Win32Peer(radioGroup, CreateGroupFrame(form, WS_CLIPCHILDREN)), radioGroup_(radioGroup) {}
    ~RadioGroupPeer() override { RemoveWindowSubclass(Window(), GroupFrameProc, 0); }

    // The chosen button takes the focus, or the first when the index fits none: with 3 buttons,
    // index 1 gives the second, while -1 and 5 both give the first. An empty group has nothing to
    // focus.
    HWND FocusWindow() const override {
        if (buttons_.empty()) return nullptr;
        const int index = radioGroup_.ItemIndex();
        return buttons_[index >= 0 && index < static_cast<int>(buttons_.size()) ? index : 0];
    }

    // Buttons are matched by handle, and the position in buttons_ is the item's index, so the
    // vector must keep the order of the items.
    void Command(HWND from, WORD code) override {
        if (code != BN_CLICKED) return;
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i] == from)
                Application->HandleEvent([this, i] { radioGroup_.SetItemIndex(static_cast<int>(i)); });
    }

protected:
    void Mirror(Change what) override {
        switch (what) {
        case Change::Items:
            Rebuild();
            break;
        case Change::ItemIndex:
            // Setting one radio button by message does not clear the others, so every button is
            // written. An index of -1 clears them all.
            for (std::size_t i = 0; i < buttons_.size(); ++i)
                SendMessageW(buttons_[i], BM_SETCHECK,
                             static_cast<int>(i) == radioGroup_.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case Change::Bounds:
            Win32Peer::Mirror(what);
            // The buttons move along with the frame that holds them, but their places inside
            // depend on its size and have to be worked out again.
            Arrange();
            break;
        case Change::Enabled:
            Win32Peer::Mirror(what);
            // A disabled frame already blocks input, but its buttons would not look disabled. The
            // base call must come first, since the frame's new state is read here.
            for (HWND button : buttons_) EnableWindow(button, IsWindowEnabled(Window()));
            break;
        default:
            Win32Peer::Mirror(what);
        }
    }

private:
    // Throws away all buttons and makes new ones, in item order, whenever the items change.
    void Rebuild() {
        for (HWND button : buttons_) DestroyWindow(button);
        buttons_.clear();
        for (int i = 0; i < radioGroup_.Items().Count(); ++i) {
            // The parent is the frame, not the form. WS_VISIBLE lets the buttons appear and vanish
            // with it, so Change::Visible needs no loop. WS_GROUP on the first button starts the
            // set within which the system keeps a single mark.
            HWND button = CreateControlWindow(Window(), L"BUTTON",
                                              BS_AUTORADIOBUTTON | WS_VISIBLE | (i == 0 ? WS_GROUP | WS_TABSTOP : 0));
            SetWindowTextW(button, Widen(radioGroup_.Items()[i]).c_str());
            EnableWindow(button, IsWindowEnabled(Window()));
            // Makes Of(button) return this peer, which clicks and focus reports depend on.
            Adopt(button);
            buttons_.push_back(button);
        }
        // The new buttons have no size and no mark yet, so both are set again from the control.
        Arrange();
        Mirror(Change::ItemIndex);
    }

    void Arrange() {
        const int count = static_cast<int>(buttons_.size());
        // Leaves before any places are asked for an empty group.
        if (count == 0) return;
        HDC dc = GetDC(Window());
        // Without this the metrics would be those of the context's default font, and the line
        // height would not suit the buttons' text.
        HGDIOBJ old = SelectObject(dc, PageFont());
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(Window(), dc);
        const std::vector<PixelRect> places =
            RadioButtonPlaces(radioGroup_.Width(), radioGroup_.Height(), metrics.tmHeight, count);
        for (int i = 0; i < count; ++i)
            SetWindowPos(buttons_[i], nullptr, places[i].x, places[i].y, places[i].width, places[i].height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TRadioGroup& radioGroup_;
    std::vector<HWND> buttons_;
};

// Shows the control's items as lines; LBS_NOINTEGRALHEIGHT keeps the window at exactly the size it
// is given, even if the last line is cut.
class ListBoxPeer : public Win32Peer {
public:
    ListBoxPeer(TListBox& listBox, HWND form)
        : Win32Peer(listBox, CreateControlWindow(form, L"LISTBOX", LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                                                 WS_EX_CLIENTEDGE)),
          listBox_(listBox) {
        // The line height is read once, here; Mirror does not follow later changes to it.
        SendMessageW(Window(), LB_SETITEMHEIGHT, 0, listBox.ItemHeight);
    }

protected:
    void Mirror(Change what) override {
        if (what != Change::Items) return Win32Peer::Mirror(what);
        // Lines is a short-lived view of the window that holds no text itself, so each question is
        // answered from the control's present content.
        Lines lines{Window()};
        MirrorItems(listBox_.Items(), lines);
    }

private:
    // The list's lines, compared in UTF-16 as the control holds them.
    struct Lines : ListLines {
        explicit Lines(HWND list) : list(list) {}
        int Count() const override { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }
        // The item is widened rather than the line narrowed, so no character of the line can be
        // lost before the comparison.
        bool Shows(int index, const AnsiString& item) const override { return Widen(item) == Line(index); }
        // The list has no LBS_SORT style, so the new line goes to the end and line numbers stay
        // equal to item indices.
        void Add(const AnsiString& item) override {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        }
        void Replace(int index, const AnsiString& item) override {
            SendMessageW(list, LB_DELETESTRING, index, 0);
            SendMessageW(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        }
        void RemoveLast() override { SendMessageW(list, LB_DELETESTRING, Count() - 1, 0); }
        std::wstring Line(int index) const {
            // index must name an existing line. LB_GETTEXTLEN leaves out the closing null that
            // LB_GETTEXT writes, hence the extra character, which the resize then drops.
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
            const LRESULT length = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        HWND list;
    };

    TListBox& listBox_;
};

}  // namespace

// The first matching cast wins, so a class derived from another one listed here has to be tested
// before its base. A control of any other type gives null, which the caller must expect.
std::unique_ptr<Win32Peer> MakeWin32StdControlPeer(TControl& control, HWND form) {
    if (auto* c = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*c, form);
    if (auto* c = dynamic_cast<TBevel*>(&control)) return std::make_unique<BevelPeer>(*c, form);
    if (auto* c = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(*c, form);
    if (auto* c = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(*c, form);
    if (auto* c = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<CheckBoxPeer>(*c, form);
    if (auto* c = dynamic_cast<TGroupBox*>(&control)) return std::make_unique<GroupBoxPeer>(*c, form);
    if (auto* c = dynamic_cast<TRadioGroup*>(&control)) return std::make_unique<RadioGroupPeer>(*c, form);
    if (auto* c = dynamic_cast<TListBox*>(&control)) return std::make_unique<ListBoxPeer>(*c, form);
    return nullptr;
}
