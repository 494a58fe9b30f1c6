#pragma once
// What the window manager is told of a window: its border icons, through the
// Motif hints that window managers read. FLTK writes them itself only to take
// the maximise box from a window of one size; a page keeps its sizeable
// border without one. Called once the window is shown, after FLTK's own.
class Fl_Window;

struct BorderIcons {
    bool sizeable;
    bool minimise;
};

void TellBorderIcons(const Fl_Window& window, BorderIcons icons);

// Asks the window manager to make the window the active one, with the
// keyboard, as when the user's last input had been in it. Without a window
// manager the keyboard follows the pointer and nothing is asked.
void ActivateWindow(const Fl_Window& window);
