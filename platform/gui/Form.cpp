/*
 * Takes a form from design through showing to closing. While designing_ is set, SetVisible only
 * records the wish; Loaded ends that phase, and from then on showing goes through Appear, which
 * makes the peers, raises OnShow and picks a first focus. The tab functions share active_ with it
 * and move the focus among the form's controls.
 */
#include "Form.h"

#include <algorithm>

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
    // Visible is already true here, so SetVisible(true) would return at once; Appear has to be
    // called directly.
    if (Visible()) Appear();
}

void TForm::Appear() {
    // Both widget sets give the form its peer on the first showing.
    const bool first = Peer() == nullptr;
    // The peers must exist before StoreVisible, or the form's peer would miss the change to
    // visible. `first` is read beforehand because Peer() is no longer null afterwards.
    if (first) CurrentWidgetSet().CreatePeers(*this);
    StoreVisible(true);
    if (OnShow) OnShow(this);
    // Comes after OnShow, so a focus set by the handler is kept. Later showings leave the focus
    // where it was.
    if (first && active_ == nullptr) SetActiveControl(FirstInTabOrder());
}

TControl* TForm::FirstInTabOrder() const {
    // Looks at direct children only; a control inside a group box is not a candidate.
    for (TControl* child : InTabOrder()) {
        if (child->CanFocus() && child->Enabled() && child->Visible()) return child;
    }
    return nullptr;
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // Does nothing on a form already hidden, yet the main form still goes on to Terminate.
    Hide();
    if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

std::vector<TWinControl*> TForm::TabStops() const {
    std::vector<TWinControl*> stops;
    auto collect = [&stops](auto& self, const TWinControl& parent) -> void {
        for (TControl* child : parent.InTabOrder()) {
            auto* control = dynamic_cast<TWinControl*>(child);
            if (control == nullptr) continue;
            if (control->CanFocus()) stops.push_back(control);
            else self(self, *control);
        }
    };
    collect(collect, *this);
    return stops;
}

namespace {

// Visible and enabled, and so is every parent below the form: a hidden
// page's controls keep their order for when it is shown.
bool Usable(const TControl& control) {
    for (const TControl* c = &control; c != nullptr && c != c->ParentForm(); c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool Inside(const TControl& control, const TControl& container) {
    for (const TControl* c = &control; c != nullptr; c = c->Parent())
        if (c == &container) return true;
    return false;
}

// The stop after (or before) `from` among `stops` that `takes` accepts, wrapping round.
template <class Accept>
TWinControl* StepFrom(const std::vector<TWinControl*>& stops, const TControl* from, bool forward, Accept takes) {
    const int count = static_cast<int>(stops.size());
    const auto at = std::find(stops.begin(), stops.end(), from);
    // Going backward from stop 0 of 3 gives -1, which wraps to 2. If `from` is the only stop, the
    // single step lands on it again and the result is null.
    int index = at == stops.end() ? (forward ? -1 : count) : static_cast<int>(at - stops.begin());
    for (int step = 0; step < count; ++step) {
        index = forward ? index + 1 : index - 1;
        if (index >= count) index = 0;
        if (index < 0) index = count - 1;
        if (stops[index] != from && takes(*stops[index])) return stops[index];
    }
    return nullptr;
}

}  // namespace

TWinControl* TForm::NextTabStop(const TControl* from, bool forward) const {
    return StepFrom(TabStops(), from, forward, [](const TControl& c) { return Usable(c); });
}

void TForm::FocusAwayFrom(const TControl& control) {
    if (active_ == nullptr || !Inside(*active_, control)) return;
    TWinControl* next = StepFrom(TabStops(), active_, true,
                                 [&control](const TControl& c) { return Usable(c) && !Inside(c, control); });
    // With no other stop the focus is left alone rather than cleared.
    if (next != nullptr) SetActiveControl(next);
}

void TForm::SetActiveControl(TControl* control) {
    if (control == active_) return;
    active_ = control;
    if (active_ != nullptr) active_->Changed(Change::Focus);
}
