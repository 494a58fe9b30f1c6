#pragma once
// The vocabulary of the pages' stored designs: one call creates one component
// with its name, parent, place, texts, states, tab order and event bindings,
// so that a design reads as a table, one component to a line.
#include <utility>

#include "Controls.h"
#include "Forms.h"

// A control's place in its parent's client area. A label sizes itself to its
// text, so only its left and top are given.
struct Place {
    int left;
    int top;
    int width = 0;
    int height = 0;
};

// The design properties of a control that differ from the library's defaults.
// onClick and onKeyDown are bound on the controls that raise them.
struct Look {
    AnsiString text{};
    bool enabled = true;
    bool visible = true;
    int tabOrder = -1;
    TNotifyEvent onClick{};
    TKeyEvent onKeyDown{};
};

template <class Control>
Control* Add(TWinControl& parent, const char* name, Place place, Look look = {}) {
    // Every component of a page is owned by the page, as the library's form reader does.
    auto* control = new Control(parent.ParentForm());
    control->SetName(name);
    control->SetParent(&parent);
    control->SetBounds(place.left, place.top, place.width, place.height);
    control->SetCaption(look.text);  // a label measures itself here
    control->SetEnabled(look.enabled);
    control->SetVisible(look.visible);
    control->SetTabOrder(look.tabOrder);
    if constexpr (requires { control->OnClick; }) control->OnClick = std::move(look.onClick);
    if constexpr (requires { control->OnKeyDown; }) control->OnKeyDown = std::move(look.onKeyDown);
    return control;
}

// The design properties of a file dialog.
struct DialogLook {
    AnsiString filter{};
    AnsiString defaultExt{};
    unsigned options = 0;
};

template <class Dialog>
Dialog* AddDialog(TForm& form, const char* name, DialogLook look) {
    auto* dialog = new Dialog(&form);
    dialog->SetName(name);
    dialog->Filter = std::move(look.filter);
    dialog->DefaultExt = std::move(look.defaultExt);
    dialog->Options = look.options;
    return dialog;
}

// Binds an event to a page's handler: On(this, &TPage::NextButtonClick).
template <class Page, class... Args>
auto On(Page* page, void (Page::*handler)(Args...)) {
    return [page, handler](Args... args) { (page->*handler)(std::forward<Args>(args)...); };
}
