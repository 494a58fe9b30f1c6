/*
 * Ties a control to one FLTK widget and copies the control's state into it, one property at a
 * time. Derived peers override Mirror for the changes special to them and fall back on the one
 * here, which ignores kinds it does not know. Bounds and text that already match are left alone,
 * which spares a repaint.
 */
#include "Peer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "PeerRules.h"

FltkPeer::FltkPeer(TControl& control, Fl_Widget* widget) : control_(control), widget_(widget) {
    Fl::watch_widget_pointer(widget_);
}

FltkPeer::~FltkPeer() {
    // The watch ends first, as it holds the address of a member about to go. If FLTK has deleted
    // the widget already, the pointer is null and the delete does nothing.
    Fl::release_widget_pointer(widget_);
    delete widget_;
}

Fl_Widget* FltkPeer::FocusWidget() const { return control_.CanFocus() ? widget_ : nullptr; }

void FltkPeer::MirrorAll() {
    for (Change what : MirroredChanges) Update(what);
}

void FltkPeer::Mirror(Change what) {
    switch (what) {
    case Change::Bounds: {
        // FLTK places every widget relative to its window.
        const auto [x, y] = PlaceInForm(control_);
        const int w = control_.Width(), h = control_.Height();
        if (x == widget_->x() && y == widget_->y() && w == widget_->w() && h == widget_->h()) return;
        // What the widget covered is the parent's to repaint.
        if (Fl_Window* window = widget_->window())
            window->damage(FL_DAMAGE_ALL, widget_->x(), widget_->y(), widget_->w(), widget_->h());
        // Only after the old area has been marked above, since this overwrites the coordinates it
        // is read from.
        widget_->resize(x, y, w, h);
        widget_->redraw();
        break;
    }
    case Change::Text: {
        // A widget never given a label returns null here, which counts as an empty caption.
        const char* old = widget_->label();
        if (control_.Caption() == (old ? old : "")) return;
        widget_->copy_label(control_.Caption().c_str());
        widget_->redraw();
        break;
    }
    case Change::Enabled:
        if (control_.Enabled()) widget_->activate();
        else widget_->deactivate();
        break;
    case Change::Visible:
        if (control_.Visible()) widget_->show();
        else widget_->hide();
        break;
    case Change::Focus:
        // Focusing a widget of a window not on the screen would map that window.
        if (Fl_Widget* focus = FocusWidget();
            focus && focus != Fl::focus() && focus->window() && focus->window()->shown())
            focus->take_focus();
        break;
    default:
        break;
    }
}
