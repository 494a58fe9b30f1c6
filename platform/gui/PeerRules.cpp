/*
 * Computes pixel places for controls, boxes and forms, brings list lines into step with their
 * items, and carries focus between the form and its peers. The layout functions work in whole
 * pixels from sizes the caller passes in and draw nothing. MoveFocus and ReportUserFocus call
 * SetFocus inside HandleEvent, so an error from it is shown in the error box rather than escaping
 * into the caller.
 */
#include "PeerRules.h"

#include <algorithm>

#include "Dialogs.h"
#include "Forms.h"

PixelPoint PlaceInForm(const TControl& control) {
    PixelPoint place{control.Left(), control.Top()};
    // The walk stops at the form, whose own Left and Top are not part of the sum: a button at 10,
    // 5 in a group at 20, 30 lies at 30, 35.
    for (const TWinControl* p = control.Parent(); p && !dynamic_cast<const TForm*>(p); p = p->Parent()) {
        place.x += p->Left();
        place.y += p->Top();
    }
    return place;
}

std::vector<PixelRect> RadioButtonPlaces(int width, int height, int textHeight, int count) {
    std::vector<PixelRect> places;
    if (count <= 0) return places;
    const int room = height - textHeight - 5;
    const int buttonHeight = room / count;
    // Half of the pixels left over by the division go above the first button. Height 100, text
    // height 13 and four buttons leave room 82: each is 20 high and the tops are 15, 35, 55 and
    // 75.
    const int topMargin = textHeight + 1 + (room % count) / 2;
    for (int i = 0; i < count; ++i) places.push_back({8, topMargin + i * buttonHeight, width - 10, buttonHeight});
    return places;
}

void MirrorItems(const TStrings& items, ListLines& lines) {
    for (int i = 0; i < items.Count(); ++i) {
        // Earlier passes have filled the lines before i, so an added line lands exactly at index
        // i.
        if (i >= lines.Count()) lines.Add(items[i]);
        else if (!lines.Shows(i, items[i])) lines.Replace(i, items[i]);
    }
    while (lines.Count() > items.Count()) lines.RemoveLast();
}

PixelPoint CentredOn(const PixelRect& desktop, int width, int height) {
    return {desktop.x + (desktop.width - width) / 2, desktop.y + (desktop.height - height) / 2};
}

PixelPoint FormOrigin(const TForm& form, const PixelRect& desktop) {
    if (form.Position == poDesktopCenter) return CentredOn(desktop, form.Width(), form.Height());
    return {form.Left(), form.Top()};
}

MessageBoxLayout LayOutMessageBox(int textWidth, int textHeight, int buttonCount) {
    constexpr int marginX = 12, marginY = 13, spacing = 15, icon = 32;
    constexpr int buttonW = 75, buttonH = 23, buttonGap = 6;
    const int count = std::max(0, buttonCount);
    // Two buttons take 2 * 75 + 6 = 156 pixels. A text of 200 by 13 with one button gives a client
    // area of 271 by 96, the text at y 22 and the button at 98, 60.
    const int buttonsW = count * buttonW + std::max(0, count - 1) * buttonGap;
    const int iconTextH = std::max(icon, textHeight);
    MessageBoxLayout layout{};
    layout.clientWidth = std::max(icon + spacing + textWidth, buttonsW) + 2 * marginX;
    layout.clientHeight = iconTextH + spacing + buttonH + 2 * marginY;
    layout.icon = {marginX, marginY, icon, icon};
    layout.text = {marginX + icon + spacing, marginY + (iconTextH - textHeight) / 2, textWidth, textHeight};
    int x = (layout.clientWidth - buttonsW) / 2;
    const int y = marginY + iconTextH + spacing;
    for (int i = 0; i < count; ++i, x += buttonW + buttonGap) layout.buttons.push_back({x, y, buttonW, buttonH});
    return layout;
}

const char* ButtonCaption(int result, bool systemCaptions) {
    static constexpr struct {
        int result;
        const char* library;
        const char* system;
    } captions[] = {
        {mrOk, "OK", "OK"}, {mrCancel, "Cancel", "Отмена"}, {mrYes, "&Yes", "&Да"}, {mrNo, "&No", "&Нет"}};
    for (const auto& c : captions)
        if (c.result == result) return systemCaptions ? c.system : c.library;
    return "?";
}

void MoveFocus(TForm& form, bool forward) {
    if (TWinControl* next = form.NextTabStop(form.ActiveControl(), forward))
        Application->HandleEvent([next] { next->SetFocus(); });
}

void ReportUserFocus(TForm& form, TWinControl* control) {
    // A control that is already active is left alone, so a report of a focus the form set itself
    // does not set it again.
    if (control && form.ActiveControl() != control) Application->HandleEvent([control] { control->SetFocus(); });
}

void RestoreFocus(const TForm& form) {
    // The form's active control has not changed, so only its peer is told, without another
    // SetFocus.
    if (TControl* active = form.ActiveControl())
        if (ControlPeer* peer = active->Peer()) peer->Update(Change::Focus);
}
