/*
 * Shows, closes and focuses a form. While it is being designed, SetVisible bypasses Appear; Loaded
 * ends that phase and, for a visible form, runs Appear, which creates missing peers, fires OnShow
 * and picks the first focus.
 */
#include "Form.h"

#include "Application.h"
#include "WidgetSet.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), designing_(Application != nullptr && Application->CreatingForm()) {
    StoreVisible(false);
}

TForm::~TForm() = default;

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible && !designing_) {
        Appear();
    } else {
        TControl::SetVisible(visible);
    }
}

void TForm::Loaded() {
    if (!designing_) return;
    designing_ = false;
    if (Visible()) Appear();
}

void TForm::Appear() {
    // Both widget sets give the form its peer on the first showing.
    const bool first = Peer() == nullptr;
    if (first) CurrentWidgetSet().CreatePeers(*this);
    // Stored before OnShow runs, so the handler already finds the form visible.
    StoreVisible(true);
    if (OnShow) OnShow(this);
    // A control that OnShow made active keeps the focus.
    if (first && active_ == nullptr) SetActiveControl(FirstInTabOrder());
}

TControl* TForm::FirstInTabOrder() const {
    for (TControl* child : InTabOrder()) {
        if (child->CanFocus() && child->Enabled() && child->Visible()) return child;
    }
    return nullptr;
}

void TForm::Close() {
    TCloseAction action = caHide;
    // The handler may change action; anything but caNone hides the form.
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    Hide();
    if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::SetActiveControl(TControl* control) {
    if (control == active_) return;
    active_ = control;
    if (active_ != nullptr) active_->Changed(Change::Focus);
}
