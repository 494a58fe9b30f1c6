// What the real-window scripts ask the X server about the program's windows:
//   x_window find CLASS TITLE      the viewable windows of that X class (as
//                                  xdotool's --class: case-insensitive, part of
//                                  the class) and that title, bottom to top,
//                                  one id a line
//   x_window place WINDOW          "LEFT TOP WIDTH HEIGHT" of it on the screen
//   x_window lines WINDOW X Y W H  how many lines of text that part of it shows
// Text lines are bands of rows with dark pixels (grey below 100 of 255). A
// list's focus rectangle is no text: its sides (the two outer columns each
// side are left out) and its dotted top and bottom, rows more than 40 % dark.
// The part must be unobscured.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// _NET_WM_NAME, else WM_NAME: the title in UTF-8.
std::string TitleOf(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success && data && count > 0)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    if (!title.empty()) return title;
    XTextProperty property;
    if (XGetWMName(display, window, &property) && property.value) {
        char** list = nullptr;
        int items = 0;
        if (Xutf8TextPropertyToTextList(display, &property, &list, &items) >= Success && items > 0) title = list[0];
        if (list) XFreeStringList(list);
        XFree(property.value);
    }
    return title;
}

bool ClassHas(Display* display, Window window, const std::string& wanted) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool has = hint.res_class && Lower(hint.res_class).find(Lower(wanted)) != std::string::npos;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return has;
}

// Depth first in stacking order: top-level windows come bottom to top.
void Find(Display* display, Window window, const std::string& windowClass, const std::string& title) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        ClassHas(display, window, windowClass) && TitleOf(display, window) == title)
        std::printf("%lu\n", window);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) Find(display, children[i], windowClass, title);
    if (children) XFree(children);
}

int Place(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    int left, top;
    Window child;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
    std::printf("%d %d %d %d\n", left, top, attributes.width, attributes.height);
    return 0;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

int Lines(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 1;
    const auto channel = [&](unsigned long pixel, unsigned long mask) {
        return static_cast<double>((pixel & mask) >> Shift(mask)) * 255.0 / static_cast<double>(mask >> Shift(mask));
    };
    int lines = 0;
    bool inside = false;
    for (int row = 0; row < height; ++row) {
        int dark = 0;
        for (int column = 2; column < width - 2; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const double grey = 0.2126 * channel(pixel, image->red_mask) + 0.7152 * channel(pixel, image->green_mask) +
                                0.0722 * channel(pixel, image->blue_mask);
            if (grey < 100) ++dark;
        }
        const bool text = dark > 0 && dark < 0.4 * width;
        if (text && !inside) ++lines;
        inside = text;
    }
    XDestroyImage(image);
    std::printf("%d\n", lines);
    return 0;
}

int Usage() {
    std::fputs("usage: x_window find CLASS TITLE | place WINDOW | lines WINDOW X Y WIDTH HEIGHT\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x_window: cannot open the display\n", stderr);
        return 1;
    }
    // A window that goes while it is asked about is no error of the caller's.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int status = Usage();
    if (args[0] == "find" && args.size() == 3) {
        Find(display, DefaultRootWindow(display), args[1], args[2]);
        status = 0;
    } else if (args[0] == "place" && args.size() == 2) {
        status = Place(display, std::strtoul(args[1].c_str(), nullptr, 0));
    } else if (args[0] == "lines" && args.size() == 6) {
        status = Lines(display, std::strtoul(args[1].c_str(), nullptr, 0), std::atoi(args[2].c_str()),
                       std::atoi(args[3].c_str()), std::atoi(args[4].c_str()), std::atoi(args[5].c_str()));
    }
    XCloseDisplay(display);
    return status;
}
