// What the real-window scripts ask the X server about the program's windows:
//   x_window place WINDOW          "LEFT TOP WIDTH HEIGHT" of it on the screen
//   x_window until PID SECONDS CONDITION
//                                  polls every 0.1 s until CONDITION holds;
//                                  exit status 1 after SECONDS, 3 once the
//                                  process PID has ended (a zombie too)
// The conditions:
//   windows CLASS TITLE N          N viewable windows of that X class (as
//                                  xdotool's --class: case-insensitive, part of
//                                  the class) and that title; prints the top one
//   focus WINDOW                   the window has the keyboard
//   lines WINDOW X Y W H N         that part of it shows N lines of text;
//                                  prints the last count
// Text lines are bands of rows with dark pixels (grey below 100 of 255). A
// list's focus rectangle is no text: its sides (the two outer columns each
// side are left out) and its dotted top and bottom, rows more than 40 % dark.
// The part must be unobscured.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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
void Find(Display* display, Window window, const std::string& windowClass, const std::string& title,
          std::vector<Window>& found) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        ClassHas(display, window, windowClass) && TitleOf(display, window) == title)
        found.push_back(window);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) Find(display, children[i], windowClass, title, found);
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

// -1 when the part cannot be read (the window has gone).
int Lines(Display* display, Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return -1;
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
    return lines;
}

// Ended, or a zombie not yet waited for.
bool Ended(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() || line[end + 2] == 'Z';
}

// The condition once: whether it holds, and what it prints.
bool Holds(Display* display, const std::vector<std::string>& condition, std::string& output) {
    const auto number = [&](std::size_t i) { return std::strtol(condition[i].c_str(), nullptr, 0); };
    if (condition[0] == "windows") {
        std::vector<Window> found;
        Find(display, DefaultRootWindow(display), condition[1], condition[2], found);
        output = found.empty() ? "" : std::to_string(found.back());
        return static_cast<long>(found.size()) == number(3);
    }
    if (condition[0] == "focus") {
        Window focus;
        int revert;
        XGetInputFocus(display, &focus, &revert);
        return focus == static_cast<Window>(number(1));
    }
    const int lines = Lines(display, number(1), number(2), number(3), number(4), number(5));
    output = std::to_string(lines);
    return lines == number(6);
}

int Until(Display* display, long pid, double seconds, const std::vector<std::string>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string output;
    for (;;) {
        if (Ended(pid)) return 3;
        const bool holds = Holds(display, condition, output);
        if (holds || std::chrono::steady_clock::now() > deadline) {
            if (!output.empty()) std::printf("%s\n", output.c_str());
            return holds ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

int Usage() {
    std::fputs("usage: x_window place WINDOW | until PID SECONDS windows CLASS TITLE N | focus WINDOW |"
               " lines WINDOW X Y WIDTH HEIGHT N\n", stderr);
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
    int status = -1;
    if (args[0] == "place" && args.size() == 2) {
        status = Place(display, std::strtoul(args[1].c_str(), nullptr, 0));
    } else if (args[0] == "until" && args.size() >= 4) {
        const std::vector<std::string> condition(args.begin() + 3, args.end());
        const std::string& name = condition[0];
        if ((name == "windows" && condition.size() == 4) || (name == "focus" && condition.size() == 2) ||
            (name == "lines" && condition.size() == 7))
            status = Until(display, std::strtol(args[1].c_str(), nullptr, 0), std::atof(args[2].c_str()), condition);
    }
    XCloseDisplay(display);
    return status < 0 ? Usage() : status;
}
