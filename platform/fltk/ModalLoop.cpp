#include "ModalLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace modal {

namespace {
bool ending = false;
}  // namespace

bool Run(Fl_Window& window, Fl_Widget* focus) {
    if (ending) return false;
    window.show();
    if (focus) focus->take_focus();
    while (window.shown() && !ending) Fl::wait();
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
