#include "ModalLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "WindowHints.h"

namespace modal {

namespace {
bool ending = false;
}  // namespace

bool Run(Fl_Window& window, Fl_Widget* focus) {
    if (ending) return false;
    // The widget the user was working in gets the keyboard back when the
    // window closes: FLTK leaves it with no widget, and a window manager does
    // not always give the window beneath the keyboard by itself.
    Fl_Widget* before = Fl::focus();
    Fl::watch_widget_pointer(before);
    window.show();
    if (focus) focus->take_focus();
    while (window.shown() && !ending) Fl::wait();
    if (!ending && before && before->window() && before->top_window()->shown()) {
        ActivateWindow(*before->top_window());
        before->take_focus();
    }
    Fl::release_widget_pointer(before);
    if (!ending) return true;
    window.hide();
    return false;
}

void EndAll() {
    ending = true;
    // A zero timeout makes the loop's next wait return at once. (Fl::awake
    // would, but without Fl::lock FLTK 1.3 writes it to file descriptor 0.)
    Fl::add_timeout(0.0, [](void*) {});
}

bool Ending() { return ending; }

}  // namespace modal
