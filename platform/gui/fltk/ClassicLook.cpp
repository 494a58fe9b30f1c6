/*
 * Gives FLTK the drawing routines of the classic dialog look. Install registers the file's box and
 * label functions in FLTK's global tables, after which widgets reach them through draw_box and
 * draw_label. The standard up and down types are replaced as well, so FLTK's own widgets that use
 * them change too.
 */
#include "ClassicLook.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace classic {

Fl_Color Shadow() { return fl_rgb_color(128, 128, 128); }
Fl_Color DarkShadow() { return fl_rgb_color(64, 64, 64); }

void DrawSunkenEdge(int x, int y, int w, int h) {
    fl_color(Highlight);
    // Line ends are inclusive. The shadow lines below stop a pixel short, which leaves the top
    // right and bottom left corners to the highlight.
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
    fl_color(Shadow());
    fl_xyline(x, y, x + w - 2);
    fl_yxline(x, y, y + h - 2);
    fl_color(DarkShadow());
    fl_xyline(x + 1, y + 1, x + w - 3);
    fl_yxline(x + 1, y + 1, y + h - 3);
    fl_color(Face);
    fl_xyline(x + 1, y + h - 2, x + w - 2);
    fl_yxline(x + w - 2, y + 1, y + h - 2);
}

namespace {

void DrawRaisedEdge(int x, int y, int w, int h) {
    // Outer: highlight at the top and left, dark shadow at the bottom and right;
    // inner: the face colour, then shadow.
    fl_color(DarkShadow());
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
    fl_color(Highlight);
    fl_xyline(x, y, x + w - 2);
    fl_yxline(x, y, y + h - 2);
    fl_color(Shadow());
    fl_xyline(x + 1, y + h - 2, x + w - 2);
    fl_yxline(x + w - 2, y + 1, y + h - 2);
}

void RaisedBox(int x, int y, int w, int h, Fl_Color color) {
    fl_color(color);
    fl_rectf(x + 2, y + 2, w - 4, h - 4);
    DrawRaisedEdge(x, y, w, h);
}

void SunkenBox(int x, int y, int w, int h, Fl_Color color) {
    fl_color(color);
    fl_rectf(x + 2, y + 2, w - 4, h - 4);
    DrawSunkenEdge(x, y, w, h);
}

void RaisedFrame(int x, int y, int w, int h, Fl_Color) { DrawRaisedEdge(x, y, w, h); }
void SunkenFrame(int x, int y, int w, int h, Fl_Color) { DrawSunkenEdge(x, y, w, h); }

// A pressed push button: a flat shadow frame inside the focus frame.
void PushedButtonBox(int x, int y, int w, int h, Fl_Color color) {
    fl_color(color);
    fl_rectf(x + 1, y + 1, w - 2, h - 2);
    fl_color(Shadow());
    fl_rect(x, y, w, h);
}

// FLTK hands a deactivated widget's label over in fl_inactive of its colour.
void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
    // Only the foreground colour's inactive shade is recognised, so a label given another colour
    // is not embossed when disabled.
    const bool enabled = label->color != fl_inactive(FL_FOREGROUND_COLOR);
    fl_font(label->font, label->size);
    if (!enabled) {
        fl_color(Highlight);
        // The highlight copy, a pixel down and right, must go first so that the shadow text covers
        // it. The image is left to the second call, and the final 0 keeps '@' as plain text.
        fl_draw(label->value, x + 1, y + 1, w, h, align, nullptr, 0);
    }
    fl_color(enabled ? label->color : Shadow());
    fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
    // fl_measure takes a nonzero incoming w as a width to wrap at, so callers start with w at 0.
    fl_font(label->font, label->size);
    fl_measure(label->value, w, h, 0);
}

}  // namespace

void Install() {
    // The scheme comes first because choosing it sets FLTK's standard box types, which would
    // overwrite those installed below.
    Fl::scheme("base");
    Fl::background(212, 208, 200);
    Fl::background2(255, 255, 255);
    Fl::foreground(0, 0, 0);
    Fl::set_color(FL_SELECTION_COLOR, 10, 36, 106);
    Fl::set_font(Font, " Liberation Sans");
    FL_NORMAL_SIZE = FontSize;
    // The numbers are the left and top insets, then the total taken from width and height: a box
    // 20 wide keeps 16 inside its two edges.
    Fl::set_boxtype(FL_UP_BOX, RaisedBox, 2, 2, 4, 4);
    Fl::set_boxtype(FL_DOWN_BOX, SunkenBox, 2, 2, 4, 4);
    Fl::set_boxtype(FL_UP_FRAME, RaisedFrame, 2, 2, 4, 4);
    Fl::set_boxtype(FL_DOWN_FRAME, SunkenFrame, 2, 2, 4, 4);
    Fl::set_boxtype(PushedBox, PushedButtonBox, 1, 1, 2, 2);
    Fl::set_labeltype(Label, DrawPlainLabel, MeasurePlainLabel);
}

}  // namespace classic
