/*
 * Builds a message box from a request, runs it modally and returns the answer. The text is
 * measured first, the layout worked out from that size gives each widget its place, and the
 * widgets are added to a window that lives on the stack. That window starts with the closing
 * answer as its result, and only a button's callback overwrites it, so closing the box or ending
 * the program yields the closing answer. modal::Run blocks until the window is hidden, and the
 * result is read after that.
 */
#include "MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include "ClassicLook.h"
#include "ClassicWidgets.h"
#include "Dialogs.h"
#include "ModalLoop.h"
#include "PeerRules.h"
#include "WindowHints.h"

namespace {

class MessageIcon : public Fl_Widget {
public:
    MessageIcon(int x, int y, BoxKind kind) : Fl_Widget(x, y, 32, 32), kind_(kind) {}

protected:
    void draw() override {
        const int X = x(), Y = y();
        switch (kind_) {
        case BoxKind::Error:
        case BoxKind::Exception:
            Disc(fl_rgb_color(255, 0, 0), fl_rgb_color(128, 0, 0));
            fl_color(FL_WHITE);
            fl_line_style(FL_SOLID | FL_CAP_ROUND, 3);
            fl_line(X + 10, Y + 10, X + 21, Y + 21);
            fl_line(X + 21, Y + 10, X + 10, Y + 21);
            // Puts the default line style back, since FLTK keeps the last style for whatever is
            // drawn next.
            fl_line_style(0);
            break;
        case BoxKind::Warning:
            fl_color(fl_rgb_color(255, 255, 0));
            fl_polygon(X + 15, Y + 1, X + 30, Y + 29, X + 1, Y + 29);
            fl_color(FL_BLACK);
            fl_loop(X + 15, Y + 1, X + 30, Y + 29, X + 1, Y + 29);
            Sign("!", FL_BLACK, 4);
            break;
        case BoxKind::Information:
            Disc(FL_WHITE, classic::Shadow());
            Sign("i", fl_rgb_color(0, 0, 255), 0);
            break;
        case BoxKind::Confirmation:
            Disc(FL_WHITE, classic::Shadow());
            Sign("?", fl_rgb_color(0, 0, 255), 0);
            break;
        }
    }

private:
    void Disc(Fl_Color fill, Fl_Color rim) const {
        fl_color(fill);
        fl_pie(x(), y(), 31, 31, 0, 360);
        fl_color(rim);
        fl_arc(x(), y(), 31, 31, 0, 360);
    }
    // dy moves down the 32-pixel square the sign is centred in: the warning passes 4, towards the
    // wide part of its triangle, and the discs pass 0. The last argument of fl_draw turns off
    // FLTK's '@' symbols.
    void Sign(const char* sign, Fl_Color color, int dy) const {
        fl_font(FL_HELVETICA_BOLD, 22);
        fl_color(color);
        fl_draw(sign, x(), y() + dy, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
    }
    BoxKind kind_;
};

class MessageWindow : public Fl_Double_Window {
public:
    MessageWindow(int w, int h, int cancelResult) : Fl_Double_Window(w, h), result(cancelResult) {
        // An FLTK group makes itself the current one when constructed and would adopt widgets
        // created later; end() stops that, so children come in through add alone.
        end();
        callback(Closed, nullptr);
    }
    int result;

    // One size, a close box and nothing more.
    void show() override {
        // Read before the base call, which makes shown() true. The hints need the X window that
        // this call creates, and showing a window already shown does not send them again.
        const bool mapping = !shown();
        Fl_Double_Window::show();
        if (mapping) TellBorderIcons(*this, {.sizeable = false, .minimise = false});
    }

    // The cast relies on the buttons being added to a MessageWindow. The result is stored before
    // hiding, because hiding is what ends the loop in modal::Run.
    static void Chosen(Fl_Widget* button, long result) {
        auto* window = static_cast<MessageWindow*>(button->window());
        window->result = static_cast<int>(result);
        window->hide();
    }

private:
    // The close box and Escape: the result stays the cancel one.
    static void Closed(Fl_Widget* window, void*) { window->hide(); }
};

}  // namespace

int RunFltkMessageBox(const MessageBoxRequest& request) {
    fl_font(classic::Font, classic::FontSize);
    // Going in, textW is the width to wrap at: 960 on a screen 1920 wide. fl_measure replaces both
    // values with the size the text takes. The width is kept at 1 or more because 0 would turn
    // wrapping off.
    int textW = std::max(1, Fl::w() / 2), textH = 0;
    fl_measure(request.text.c_str(), textW, textH, 0);
    const MessageBoxLayout layout = LayOutMessageBox(textW, textH, static_cast<int>(request.buttons.size()));
    const int clientW = layout.clientWidth, clientH = layout.clientHeight;

    // With no group current, the new window cannot become a child of one left open elsewhere.
    Fl_Group::current(nullptr);
    MessageWindow window(clientW, clientH, ClosingAnswer(request));
    window.copy_label(request.caption.c_str());
    window.add(new MessageIcon(layout.icon.x, layout.icon.y, request.kind));
    auto* text = new LabelBox(layout.text.x, layout.text.y, layout.text.width, layout.text.height);
    text->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    text->copy_label(request.text.c_str());
    window.add(text);

    Fl_Widget* defaultButton = nullptr;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const int result = request.buttons[i];
        const PixelRect& place = layout.buttons[i];
        auto* button = new PushButton(place.x, place.y, place.width, place.height);
        std::string caption = ButtonCaption(result, request.systemCaptions);
        // The first '&' marks the shortcut and is not shown: "&Yes" becomes "Yes", amp is 0, and
        // the letter now at that place gives the shortcut 'y'. A caption without '&' gets no
        // shortcut.
        if (auto amp = caption.find('&'); amp != std::string::npos) {
            caption.erase(amp, 1);
            // The letter after '&', in either case: FLTK matches it against the key's text.
            const unsigned letter = fl_utf8decode(caption.c_str() + amp, caption.c_str() + caption.size(), nullptr);
            button->shortcut(static_cast<int>(fl_tolower(letter)));
        }
        button->copy_label(caption.c_str());
        button->callback(MessageWindow::Chosen, static_cast<long>(result));
        window.add(button);
        if (result == request.defaultButton) defaultButton = button;
    }

    const auto [left, top] = CentredOn({Fl::x(), Fl::y(), Fl::w(), Fl::h()}, clientW, clientH);
    window.position(left, top);
    // One size, which window managers that skip the Motif hints read here.
    window.size_range(clientW, clientH, clientW, clientH);
    // Has to come before modal::Run shows the window, as FLTK looks at the modal flag when it maps
    // it.
    if (request.disablesWindows) window.set_modal();
    modal::Run(window, defaultButton);
    return window.result;
}
