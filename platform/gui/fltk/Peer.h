#pragma once
// The peers of the controls: each owns the FLTK widget that shows one control,
// mirrors the control's state into it, and turns the user's input back into
// the control's own setters and events, run through Application->HandleEvent so
// that an escaped error is shown and the program goes on.
#include <memory>

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "Controls.h"

class FltkPeer : public ControlPeer {
public:
    ~FltkPeer() override;  // deletes the widget unless its window already has

    Fl_Widget* Widget() const { return widget_; }
    // The group that holds the widgets of this control's children, if it has any.
    virtual Fl_Group* ChildGroup() const { return nullptr; }
    // The widget that takes the keyboard focus for this control, if any.
    virtual Fl_Widget* FocusWidget() const;

    // Changes that reach a peer whose widget FLTK has deleted are dropped.
    void Update(Change what) final {
        if (widget_) Mirror(what);
    }
    // Brings every mirrored property into the widget, once it sits in its window.
    void MirrorAll();

protected:
    FltkPeer(TControl& control, Fl_Widget* widget);
    // Brings one changed property of the control into the widget, which exists.
    virtual void Mirror(Change what);
    TControl& control_;

private:
    // Cleared by FLTK when the widget is deleted with its window.
    Fl_Widget* widget_;
};
