#pragma once
// The loops of the program's modal windows (message boxes, file dialogs) and
// the one flag that ends them all: once the application is told to
// terminate, an open one ends at once and a later one never starts.
class Fl_Widget;
class Fl_Window;

namespace modal {

// Shows the window, focus on the given widget if any, and handles FLTK's
// events until it is hidden or the program ends; hides it then. True when the
// window was hidden by the user's choice, false when the program's end cut it
// short or came before it.
bool Run(Fl_Window& window, Fl_Widget* focus = nullptr);
// Ends every modal loop, and Run of the widget set, for good.
void EndAll();
bool Ending();

}  // namespace modal
