#include "FormPeer.h"

#include <algorithm>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include "Forms.h"
#include "PeerRules.h"
#include "WindowHints.h"

namespace {

FltkPeer* PeerOf(const TControl& control) { return dynamic_cast<FltkPeer*>(control.Peer()); }

// The control whose peer shows the widget that has the focus.
TWinControl* ControlOfFocus(const TWinControl& parent, const Fl_Widget* focus) {
    for (TControl* child : parent.Controls()) {
        FltkPeer* peer = PeerOf(*child);
        if (!peer) continue;
        auto* winControl = dynamic_cast<TWinControl*>(child);
        if (!winControl) continue;
        if (peer->ChildGroup()) {
            if (TWinControl* found = ControlOfFocus(*winControl, focus)) return found;
        } else if (Fl_Widget* widget = peer->Widget(); widget && (widget == focus || widget->contains(focus))) {
            return winControl;
        }
    }
    return nullptr;
}

// The page's client area. FLTK's groups move the focus among their own
// children in the order they were made; the window moves it in tab order, so
// Tab and the arrows pass through to it.
class PageArea : public Fl_Group {
public:
    PageArea(int w, int h) : Fl_Group(0, 0, w, h) {}
    int handle(int event) override {
        if (event == FL_KEYBOARD) {
            switch (Fl::event_key()) {
            case FL_Tab:
            case FL_Left:
            case FL_Right:
            case FL_Up:
            case FL_Down: return 0;
            default: break;
            }
        }
        return Fl_Group::handle(event);
    }
};

}  // namespace

// The window of a form: moves the focus in the form's tab order, and tells the
// form which control the user has focused.
class FormWindow : public Fl_Double_Window {
public:
    FormWindow(TForm& form, int w, int h) : Fl_Double_Window(w, h), form_(form), control_(form) {
        // Sizeable, every control keeping its design place and size: the
        // window's one resizable child is a group that moves none of its own.
        content_ = new PageArea(w, h);
        content_->end();
        content_->resizable(nullptr);
        end();
        resizable(content_);
        size_range(FltkFormPeer::FrameLeft + FltkFormPeer::FrameRight, 1);
    }

    Fl_Group& Content() const { return *content_; }

    // A sizeable border, a minimise box and no maximise box.
    void show() override {
        const bool mapping = !shown();
        Fl_Double_Window::show();
        if (mapping) TellBorderIcons(*this, {.sizeable = true, .minimise = true});
    }

    int handle(int event) override {
        // The window takes the keyboard back (after a box over it closed):
        // the focus goes where the form has it, not to its first widget.
        // A form being destroyed, its controls going, is no TForm any more.
        if (event == FL_FOCUS && control_.ParentForm() != nullptr && !contains(Fl::focus()))
            if (const TControl* active = form_.ActiveControl())
                if (FltkPeer* peer = PeerOf(*active); peer && peer->FocusWidget() && peer->FocusWidget()->take_focus())
                    return 1;
        int handled = 0;
        if (event == FL_KEYBOARD) handled = Navigate(Fl::event_key(), Fl::event_state(FL_SHIFT) != 0);
        if (!handled) handled = Fl_Double_Window::handle(event);
        ReportFocus();
        return handled;
    }

private:
    int Navigate(int key, bool shift) {
        bool forward;
        switch (key) {
        case FL_Tab: forward = !shift; break;
        case FL_Right:
        case FL_Down: forward = true; break;
        case FL_Left:
        case FL_Up: forward = false; break;
        default: return 0;
        }
        MoveFocus(form_, forward);
        return 1;
    }

    void ReportFocus() {
        Fl_Widget* focus = Fl::focus();
        if (!focus || focus->window() != this) return;
        // Most events leave the focus where the form has it already.
        const TControl* active = form_.ActiveControl();
        if (const FltkPeer* peer = active ? PeerOf(*active) : nullptr; peer && peer->FocusWidget() == focus)
            return;
        ReportUserFocus(form_, ControlOfFocus(form_, focus));
    }

    TForm& form_;
    const TControl& control_;  // the form, as a control even while it is destroyed
    Fl_Group* content_;
};

FltkFormPeer::FltkFormPeer(TForm& form)
    : FltkPeer(form, new FormWindow(form, ClientWidth(form), ClientHeight(form))), form_(form) {
    Window().callback(CloseRequested, this);
}

int FltkFormPeer::ClientWidth(const TForm& form) { return std::max(1, form.Width() - FrameLeft - FrameRight); }
int FltkFormPeer::ClientHeight(const TForm& form) { return std::max(1, form.Height() - FrameTop - FrameBottom); }

FormWindow& FltkFormPeer::Window() const { return *static_cast<FormWindow*>(Widget()); }

Fl_Group* FltkFormPeer::ChildGroup() const { return Widget() ? &Window().Content() : nullptr; }

void FltkFormPeer::CloseRequested(Fl_Widget*, void* peer) {
    // FLTK closes a window on Escape too; a page has no cancel button for it.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    TForm& form = static_cast<FltkFormPeer*>(peer)->form_;
    Application->HandleEvent([&form] { form.Close(); });
}

void FltkFormPeer::Place() {
    const auto [left, top] = FormOrigin(form_, {Fl::x(), Fl::y(), Fl::w(), Fl::h()});
    Window().resize(left + FrameLeft, top + FrameTop, ClientWidth(form_), ClientHeight(form_));
}

void FltkFormPeer::Mirror(Change what) {
    switch (what) {
    case Change::Bounds:
        Place();
        break;
    case Change::Text:
        if (form_.Caption() != (Window().label() ? Window().label() : "")) Window().copy_label(form_.Caption().c_str());
        break;
    case Change::Visible:
        if (!form_.Visible()) {
            Window().hide();
        } else if (!Window().shown()) {
            Place();
            Window().show();
            RestoreFocus(form_);
        }
        break;
    case Change::Enabled:
        FltkPeer::Mirror(what);
        break;
    default:
        break;
    }
}
