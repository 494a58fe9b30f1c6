/*
 * Draws FLTK's controls as classic dialog controls and adapts their keyboard and mouse handling.
 * The captioned widgets use label and box types that classic::Install registers, so it must run
 * before they are drawn. Drawing reads value, focus and active state afresh from FLTK. Handlers
 * take the events they treat specially and pass others to the FLTK base class, while a key refused
 * with 0 can travel on to the widget's parents. The track bar derives painting, hit testing and
 * dragging from one thumb geometry, which has to stay in agreement.
 */
#include "ClassicWidgets.h"

#include <algorithm>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "ClassicLook.h"

namespace {

constexpr Fl_Align LeftInside = Fl_Align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);

void DrawFocusRect(int x, int y, int w, int h) {
    if (!Fl::visible_focus()) return;
    fl_color(FL_FOREGROUND_COLOR);
    fl_line_style(FL_DOT);
    fl_rect(x, y, w, h);
    // The line style is global to FLTK's drawing, so without this reset later lines would come out
    // dotted.
    fl_line_style(0);
}

// Check boxes and radio buttons: face-coloured ground, the mark at the left,
// the text 17 pixels in, and the focus rectangle around the text.
constexpr int MarkTextOffset = 17;

void DrawMarkButtonText(const Fl_Widget& button) {
    const int textX = button.x() + MarkTextOffset;
    button.draw_label(textX, button.y(), button.w() - MarkTextOffset, button.h(), LeftInside);
    if (Fl::focus() == &button) {
        int tw = 0, th = 0;
        button.measure_label(tw, th);
        // The rectangle leaves two pixels beside the text and one above and below: for a 17-pixel
        // button and a 13-pixel text it starts at y + 1 and is 15 high.
        DrawFocusRect(textX - 2, button.y() + (button.h() - th) / 2 - 1, tw + 4, th + 2);
    }
}

// The rows that a centred one-line caption inks, found as fl_draw places it.
void CaptionRows(const Fl_Widget& widget, int y, int h, int& top, int& bottom) {
    fl_font(widget.labelfont(), widget.labelsize());
    int dx = 0, dy = 0, w = 0, inkH = 0;
    fl_text_extents(widget.label(), dx, dy, w, inkH);
    // fl_text_extents measures dy from the baseline, negative for ink above it. With y 0, h 17,
    // font height 13 and descent 3 the baseline is 12; dy -8 and ink height 8 give rows 4 to 11.
    const int baseline = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
    top = baseline + dy;
    bottom = top + inkH - 1;
}

// The keys with which the form moves the focus.
bool IsNavigationKey(int key) {
    return key == FL_Tab || key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down;
}

void InitLabel(Fl_Widget& widget, Fl_Align align) {
    widget.labeltype(classic::Label);
    widget.labelfont(classic::Font);
    widget.labelsize(classic::FontSize);
    widget.align(align);
}

}  // namespace

LabelBox::LabelBox(int x, int y, int w, int h) : Fl_Box(FL_FLAT_BOX, x, y, w, h, nullptr) {
    InitLabel(*this, LeftInside);
}

void LabelBox::draw() {
    draw_box();
    // The full rectangle is passed because FLTK's draw_label() without arguments would indent a
    // left-aligned text by three pixels.
    draw_label(x(), y(), w(), h(), align());
}

BevelLine::BevelLine(int x, int y, int w, int h) : Fl_Box(FL_NO_BOX, x, y, w, h, nullptr) {}

void BevelLine::draw() {
    const int right = x() + w() - 1, bottom = y() + h() - 1;
    fl_color(classic::Shadow());
    // The highlight is drawn second and takes the two corners both lines share. At a height of 2
    // the result is a shadow row above a highlight row, an etched line.
    fl_line(x(), bottom, x(), y(), right, y());
    fl_color(classic::Highlight);
    fl_line(right, y(), right, bottom, x(), bottom);
}

PushButton::PushButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {
    InitLabel(*this, FL_ALIGN_CENTER);
    box(FL_UP_BOX);
    down_box(classic::PushedBox);
}

int PushButton::handle(int event) {
    // Fl_Button itself answers only the space bar here. Returning 1 keeps FLTK from offering Enter
    // on as a shortcut to other widgets.
    if (event == FL_KEYBOARD && Fl::focus() == this &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
        do_callback();
        return 1;
    }
    return Fl_Button::handle(event);
}

void PushButton::draw() {
    const bool focused = Fl::focus() == this;
    int X = x(), Y = y(), W = w(), H = h();
    if (focused) {
        fl_color(FL_FOREGROUND_COLOR);
        fl_rect(X, Y, W, H);
        // The black focus frame takes the outermost pixel, so the button proper shrinks inside it:
        // 75 by 23 becomes 73 by 21.
        ++X, ++Y, W -= 2, H -= 2;
    }
    const bool pressed = value() != 0;
    draw_box(pressed ? down_box() : box(), X, Y, W, H, color());
    const int shift = pressed ? 1 : 0;
    draw_label(X + shift, Y + shift, W, H, align());
    if (!focused) return;
    // The focus rectangle runs 3 pixels inside the edge; on a button too low
    // for that (the 17-pixel "+15") it moves out towards the edge rather than
    // run through the caption.
    int top = Y + 3, bottom = Y + H - 4;
    if (label() && *label()) {
        int inkTop = 0, inkBottom = 0;
        CaptionRows(*this, Y, H, inkTop, inkBottom);
        // On a focused 17-pixel button Y is one below the top and H is 15, so the plain rectangle
        // covers rows 4 to 12. Ink in rows 4 to 11 widens it to rows 3 to 13; the outer limits
        // keep it off the button's edge.
        top = std::max(Y + 2, std::min(top, inkTop - 2));
        bottom = std::min(Y + H - 3, std::max(bottom, inkBottom + 2));
    }
    DrawFocusRect(X + 3, top, W - 6, bottom - top + 1);
}

CheckBox::CheckBox(int x, int y, int w, int h) : Fl_Check_Button(x, y, w, h) {
    InitLabel(*this, LeftInside);
    box(FL_FLAT_BOX);
}

int CheckBox::handle(int event) {
    if (event == FL_KEYBOARD && Fl::focus() == this && onKeyDown) {
        // Tab and the arrows are the form's navigation keys: they raise no KeyDown.
        const int key = Fl::event_key();
        // The handler only listens: the key still goes to Fl_Check_Button below, so the space bar
        // toggles the box as usual.
        if (!IsNavigationKey(key)) onKeyDown(key, Fl::event_state());
    }
    return Fl_Check_Button::handle(event);
}

void CheckBox::draw() {
    fl_color(color());
    fl_rectf(x(), y(), w(), h());
    const bool enabled = active_r();
    const int bx = x(), by = y() + (h() - 13) / 2;
    draw_box(FL_DOWN_BOX, bx, by, 13, 13, enabled ? FL_BACKGROUND2_COLOR : color());
    if (value()) {
        fl_color(enabled ? FL_FOREGROUND_COLOR : classic::Shadow());
        // Three copies of the tick, each a pixel lower, make it three pixels thick. It covers
        // offsets 3 to 9 both ways, inside the two-pixel edge of the 13-pixel box.
        for (int k = 0; k < 3; ++k) fl_line(bx + 3, by + 5 + k, bx + 5, by + 7 + k, bx + 9, by + 3 + k);
    }
    DrawMarkButtonText(*this);
}

RadioButton::RadioButton(int x, int y, int w, int h) : Fl_Round_Button(x, y, w, h) {
    InitLabel(*this, LeftInside);
    box(FL_FLAT_BOX);
    // With this type FLTK clears the other radio buttons of the same parent when one is chosen, so
    // buttons that exclude each other must share a parent.
    type(FL_RADIO_BUTTON);
}

void RadioButton::draw() {
    fl_color(color());
    fl_rectf(x(), y(), w(), h());
    const bool enabled = active_r();
    const int cx = x(), cy = y() + (h() - 12) / 2;
    fl_color(classic::Shadow());
    // Angles run counterclockwise from three o'clock: 45 to 225 is the upper left half and 225 to
    // 405 the lower right. Dark above and light below makes the ring look sunken.
    fl_arc(cx, cy, 12, 12, 45, 225);
    fl_color(classic::Highlight);
    fl_arc(cx, cy, 12, 12, 225, 405);
    fl_color(classic::DarkShadow());
    fl_arc(cx + 1, cy + 1, 10, 10, 45, 225);
    fl_color(classic::Face);
    fl_arc(cx + 1, cy + 1, 10, 10, 225, 405);
    fl_color(enabled ? FL_BACKGROUND2_COLOR : color());
    fl_pie(cx + 2, cy + 2, 8, 8, 0, 360);
    if (value()) {
        fl_color(enabled ? FL_FOREGROUND_COLOR : classic::Shadow());
        fl_pie(cx + 4, cy + 4, 4, 4, 0, 360);
    }
    DrawMarkButtonText(*this);
}

GroupFrame::GroupFrame(int x, int y, int w, int h, bool arrowsStayInside)
    : Fl_Group(x, y, w, h), arrowsStayInside_(arrowsStayInside) {
    // Fl_Group's constructor makes the new group current; without end(), widgets created
    // afterwards would become its children.
    Fl_Group::end();
    InitLabel(*this, LeftInside);
    box(FL_FLAT_BOX);
    resizable(nullptr);  // children keep their size when the group moves
}

int GroupFrame::handle(int event) {
    if (event == FL_KEYBOARD) {
        const int key = Fl::event_key();
        // Refusing the key here keeps Fl_Group from moving the focus among its children, which
        // leaves the move to the form. With arrowsStayInside_ the arrows do reach Fl_Group and
        // walk through the group, but Tab still leaves it.
        if (IsNavigationKey(key) && (key == FL_Tab || !arrowsStayInside_)) return 0;
    }
    return Fl_Group::handle(event);
}

void GroupFrame::draw() {
    // When only children need repainting the frame is skipped, since filling the ground would wipe
    // out children that are not redrawn.
    if (damage() & ~FL_DAMAGE_CHILD) {
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        fl_font(labelfont(), labelsize());
        const int lineHeight = fl_height();
        // The frame's top line runs through the middle of the caption: a line height of 13 puts it
        // at y + 5. The shadow rectangle drawn over a highlight one shifted by a pixel gives the
        // etched look.
        const int top = y() + lineHeight / 2 - 1;
        const int height = y() + h() - top;
        fl_color(classic::Highlight);
        fl_rect(x() + 1, top + 1, w() - 1, height - 1);
        fl_color(classic::Shadow());
        fl_rect(x(), top, w() - 1, height - 1);
        if (label() && *label()) {
            // The line stops a pixel short of the caption on either side.
            int tw = 0, th = 0;
            measure_label(tw, th);
            fl_color(color());
            fl_rectf(x() + 7, y(), tw + 2, th);
            draw_label(x() + 8, y(), tw, th, LeftInside);
        }
    }
    draw_children();
}

namespace {
constexpr int TrackMargin = 8;
constexpr int ThumbWidth = 11;
constexpr int ThumbBody = 12;  // the square part; the point adds ThumbWidth / 2
}  // namespace

TrackBar::TrackBar(int x, int y, int w, int h) : Fl_Slider(x, y, w, h) {
    type(FL_HOR_SLIDER);
    box(FL_FLAT_BOX);
    step(1);
    when(FL_WHEN_CHANGED);
    // FLTK takes the thumb size as a fraction of the track: at a width of 150 the track is 134 and
    // the fraction 11 / 134.
    slider_size(double(ThumbWidth) / TrackW());
}

int TrackBar::TrackX() const { return x() + TrackMargin; }
// The lower bound keeps the divisor above zero and leaves the thumb at least one pixel of travel
// on a very narrow bar.
int TrackBar::TrackW() const { return std::max(ThumbWidth + 1, w() - 2 * TrackMargin); }

void TrackBar::resize(int x, int y, int w, int h) {
    Fl_Slider::resize(x, y, w, h);
    // The fraction depends on the width, so it is computed again, or FLTK's dragging would assume
    // another thumb size than the one drawn.
    slider_size(double(ThumbWidth) / TrackW());
}

int TrackBar::ThumbLeft() const {
    // An empty range would divide by zero, so its thumb stands in the middle. For value 5 of 0 to
    // 10 on a bar at x 0, 150 wide, the travel is 123 and the thumb starts at 8 + 62 = 70.
    double fraction = maximum() == minimum() ? 0.5 : (value() - minimum()) / (maximum() - minimum());
    fraction = std::clamp(fraction, 0.0, 1.0);
    return TrackX() + int(fraction * (TrackW() - ThumbWidth) + 0.5);
}

void TrackBar::StepBy(double delta) {
    // The step is played as a short drag, so FLTK raises the callback just as for the mouse. The
    // target is rounded to the step and clamped, and a step against the end of the range changes
    // nothing and raises no callback.
    handle_push();
    handle_drag(clamp(round(value() + delta)));
    handle_release();
}

int TrackBar::handle(int event) {
    switch (event) {
    case FL_PUSH: {
        if (Fl::visible_focus()) take_focus();
        // A press in the channel beside the thumb moves it by a page, as the
        // classic track bar does; only the thumb itself is dragged.
        const int left = ThumbLeft();
        if (Fl::event_x() < left) {
            StepBy(-pageSize);
            return 1;
        }
        if (Fl::event_x() >= left + ThumbWidth) {
            StepBy(pageSize);
            return 1;
        }
        // A press on the thumb itself falls through to FLTK's slider, which starts the drag.
        break;
    }
    case FL_FOCUS:
    case FL_UNFOCUS:
        redraw();
        // Returning 1 to FL_FOCUS accepts the focus; the redraw adds or removes the focus
        // rectangle.
        return 1;
    case FL_KEYBOARD:
        switch (Fl::event_key()) {
        case FL_Left:
        case FL_Up: StepBy(-lineSize); return 1;
        case FL_Right:
        case FL_Down: StepBy(lineSize); return 1;
        case FL_Page_Up: StepBy(-pageSize); return 1;
        case FL_Page_Down: StepBy(pageSize); return 1;
        case FL_Home: StepBy(minimum() - value()); return 1;
        case FL_End: StepBy(maximum() - value()); return 1;
        // Other keys, Tab among them, are refused so that the parents can act on them.
        default: return 0;
        }
    }
    // FLTK's slider does the dragging over the strip the thumb travels on; its
    // thumb is at least half that strip's height plus one wide, so keep it low.
    return Fl_Slider::handle(event, TrackX(), y(), TrackW(), std::min(h(), 2 * ThumbWidth - 2));
}

void TrackBar::draw() {
    fl_color(color());
    fl_rectf(x(), y(), w(), h());
    const int trackX = TrackX(), trackW = TrackW();
    const int top = y() + 2;
    // The channel is 4 pixels high and starts at top + 4, centred on the 12-pixel thumb body,
    // which is painted over it.
    classic::DrawSunkenEdge(trackX, top + ThumbBody / 2 - 2, trackW, 4);

    const int left = ThumbLeft();
    const int right = left + ThumbWidth - 1, middle = left + ThumbWidth / 2;
    // The point lies 12 + 5 = 17 pixels below top, at y + 19, so the whole thumb needs a bar at
    // least 20 pixels high.
    const int bodyBottom = top + ThumbBody, tip = bodyBottom + ThumbWidth / 2;
    fl_color(color());
    fl_begin_complex_polygon();
    fl_vertex(left, top);
    fl_vertex(right, top);
    fl_vertex(right, bodyBottom);
    fl_vertex(middle, tip);
    fl_vertex(left, bodyBottom);
    fl_end_complex_polygon();
    fl_color(classic::Highlight);
    fl_line(middle, tip, left, bodyBottom, left, top);
    fl_xyline(left, top, right - 1);
    fl_color(classic::DarkShadow());
    // Drawn after the highlight, so the tip, where both lines meet, ends up dark.
    fl_line(right, top, right, bodyBottom, middle, tip);
    fl_color(classic::Shadow());
    fl_line(right - 1, top + 1, right - 1, bodyBottom, middle, tip - 1);

    if (Fl::focus() == this) DrawFocusRect(x(), y(), w(), h());
}

ListBox::ListBox(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_BACKGROUND2_COLOR, FL_SELECTION_COLOR);
    textfont(classic::Font);
    textsize(classic::FontSize);
    // Items are plain text: move the formatting prefix off '@' to a control
    // character no text contains (0 would read past an empty item's end).
    format_char('\x1f');
    // VERTICAL brings the scrollbar up only when the lines overflow, and long lines get no
    // horizontal one.
    has_scrollbar(VERTICAL);
}

// Each line reports the same height, where Fl_Browser would measure its text, so the rows are
// evenly spaced whatever they hold.
int ListBox::item_height(void*) const { return itemHeight; }
