#pragma once
// The look of a classic Windows dialog in FLTK: the grey button face, the
// system colours of the 3-D edges, an 11-pixel Liberation Sans for "MS Sans
// Serif" 8 points (its widths are close enough that the pages' labels, laid out
// for that font, neither overlap nor clip), raised and sunken 2-pixel edges,
// and labels drawn exactly as given (no '@' symbols) with disabled text embossed.
#include <FL/Enumerations.H>

namespace classic {

// The system colours the classic edges are drawn with.
constexpr Fl_Color Face = FL_BACKGROUND_COLOR;  // set to 212, 208, 200
constexpr Fl_Color Highlight = FL_WHITE;
Fl_Color Shadow();    // 128, 128, 128; also the disabled text
Fl_Color DarkShadow();  // 64, 64, 64

constexpr Fl_Font Font = FL_HELVETICA;  // mapped to Liberation Sans
constexpr Fl_Fontsize FontSize = 11;
constexpr Fl_Labeltype Label = FL_FREE_LABELTYPE;
constexpr Fl_Boxtype PushedBox = FL_FREE_BOXTYPE;  // a pressed push button

// Pins the default scheme whatever FLTK_SCHEME says, and installs the
// colours, the font, the box types and the label type. Needs the display.
void Install();

// A two-pixel sunken edge as the system draws it.
void DrawSunkenEdge(int x, int y, int w, int h);

}  // namespace classic
