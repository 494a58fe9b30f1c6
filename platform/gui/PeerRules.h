#pragma once
// The component library's rules that every widget set's peers follow, written
// once for all of them: where a control lies in its form, which changes a new
// peer brings in, how a radio group and a message box lay out their parts, how
// a list's lines follow its items, where a window centred on the desktop
// stands, and how the keyboard's and the user's focus reach the form.
#include <array>
#include <vector>

#include "AnsiString.h"
#include "Controls.h"
#include "Forms.h"

struct PixelPoint {
    int x;
    int y;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const PixelRect&) const = default;
};

// The control's place in its form's client area: the components lie relative
// to their parent, which lies relative to its own up to the form.
PixelPoint PlaceInForm(const TControl& control);

// Every property that a peer mirrors, in the order a new peer brings them in:
// the place first, so that a container is placed before its children go in.
inline constexpr std::array<Change, 9> MirroredChanges = {Change::Bounds, Change::Text,     Change::Enabled,
                                                          Change::Visible, Change::Checked, Change::Position,
                                                          Change::Range,  Change::Items,    Change::ItemIndex};

// The radio buttons of a group of the given size, relative to its top left:
// one column sharing the height below the caption, whose text is textHeight high.
std::vector<PixelRect> RadioButtonPlaces(int width, int height, int textHeight, int count);

// A list control's lines as a widget set holds them, for MirrorItems.
class ListLines {
public:
    virtual ~ListLines() = default;
    virtual int Count() const = 0;
    // True when line `index` already shows `item`, compared as the system holds it.
    virtual bool Shows(int index, const AnsiString& item) const = 0;
    virtual void Add(const AnsiString& item) = 0;
    virtual void Replace(int index, const AnsiString& item) = 0;
    virtual void RemoveLast() = 0;
};

// Changes only the lines that differ from the items, so that the selection and
// the scroll stay.
void MirrorItems(const TStrings& items, ListLines& lines);

// The top left of a window of the given outer size centred on the desktop.
PixelPoint CentredOn(const PixelRect& desktop, int width, int height);

// Where a form's window stands: its designed place, or centred on the desktop.
PixelPoint FormOrigin(const TForm& form, const PixelRect& desktop);

// The library's message dialog at 8 points, for a text of the given size:
// margins 12 by 13 pixels, 15 between the icon and the text and above the
// buttons, buttons 75 × 23 six apart and centred; a text shorter than the icon
// stands level with its middle.
struct MessageBoxLayout {
    int clientWidth;
    int clientHeight;
    PixelRect icon;
    PixelRect text;
    std::vector<PixelRect> buttons;
};
MessageBoxLayout LayOutMessageBox(int textWidth, int textHeight, int buttonCount);

// A box's button caption: the library's English, or the system's Russian (a
// file dialog's questions); '&' marks the key that presses it.
const char* ButtonCaption(int result, bool systemCaptions);

// Tab, Shift+Tab or an arrow: the focus moves on in the form's tab order.
void MoveFocus(TForm& form, bool forward);
// The user has focused `control` (null when it is no control of the form's).
void ReportUserFocus(TForm& form, TWinControl* control);
// A form shown again: the control that had the focus when it was hidden gets it back.
void RestoreFocus(const TForm& form);
