/*
 * Speaks to the window manager through Xlib: one function sets a property on a window, the other
 * sends a message to the root window. Both need the window's X id, so it must have been shown
 * first.
 */
#include "WindowHints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

void TellBorderIcons(const Fl_Window& window, BorderIcons icons) {
    enum : long { Functions = 1, Decorations = 2 };
    enum : long { FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncClose = 32 };
    enum : long { DecorBorder = 2, DecorResizeHandle = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32 };
    long functions = FuncMove | FuncClose, decorations = DecorBorder | DecorTitle | DecorMenu;
    if (icons.sizeable) {
        functions |= FuncResize;
        decorations |= DecorResizeHandle;
    }
    if (icons.minimise) {
        functions |= FuncMinimize;
        decorations |= DecorMinimize;
    }
    // The first entry says which fields count, 1 | 2 = 3. With neither icon, functions is 4 | 32 =
    // 36 and decorations is 2 | 8 | 16 = 26. Xlib takes data of format 32 as an array of long,
    // even where long has 64 bits, so the element type must stay.
    const long hints[5] = {Functions | Decorations, functions, decorations, 0, 0};
    const Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void ActivateWindow(const Fl_Window& window) {
    // True asks for the atom without creating it, so None means that nothing on this display has
    // named it yet.
    const Atom supporting = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (supporting == None) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(&window);
    event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // asked by the application itself
    event.xclient.data.l[1] = static_cast<long>(fl_event_time);  // the user's last input
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
}
