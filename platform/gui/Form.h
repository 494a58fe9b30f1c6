#pragma once
// The form: the window that holds the controls of one page.
#include "Controls.h"

enum TPosition { poDesigned, poDesktopCenter };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

class TForm : public TWinControl {
public:
    // Hidden until shown. A form that TApplication::CreateForm is building is
    // being designed: a design's SetVisible(true) is only recorded, and the
    // form is shown once it is built (Loaded).
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Showing raises OnShow, every time. The first showing gives the form and
    // its controls their peers (WidgetSet::CreatePeers) and, when no control
    // has the focus yet, focuses the enabled, visible child that can take the
    // focus with the lowest tab order.
    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Asks OnClose with the action caHide; unless it answers caNone the form
    // is hidden, and closing the application's main form ends the program.
    // The close box, the system menu and Alt+F4 come here; so does the
    // application's own close command, for the main form, even while hidden.
    void Close();

    TControl* ActiveControl() const { return active_; }
    void SetActiveControl(TControl* control);
    // The control that Tab (forward) or Shift+Tab moves the focus to from
    // `from` (from the start or the end when null): by tab order within each
    // parent, a group's controls where the group stands, skipping what is
    // hidden, disabled (itself or a parent) or cannot take the focus, and
    // wrapping round. Null when no other control can take it.
    TWinControl* NextTabStop(const TControl* from, bool forward) const;
    // Called before `control` is disabled: when the focus is on it or inside
    // it, the focus moves on to the next tab stop outside it, so that the
    // keyboard keeps working; it stays where it is when there is none.
    void FocusAwayFrom(const TControl& control);

    // Ends the design: a form designed visible is shown now. Called by
    // TApplication::CreateForm once the form's constructor has returned.
    void Loaded();

    TPosition Position = poDesigned;
    unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

private:
    void Appear();
    TControl* FirstInTabOrder() const;
    // Every control that could take the focus by its kind, in the order Tab visits them.
    std::vector<TWinControl*> TabStops() const;

    TControl* active_ = nullptr;
    bool designing_;
};
