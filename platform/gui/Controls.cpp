/*
 * Holds the controls' shared behaviour: a setter compares, stores, then calls TControl::Changed,
 * the one place that reaches the peer, and an event comes last, so its handler finds the new value
 * stored. SetParent keeps both sides of the control tree in step, and ParentForm climbs it to the
 * form. Focus rests on that tree: TabStops flattens it, StepFrom walks the result, and
 * SetActiveControl records the choice.
 */
#include "Controls.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Exception.h"
#include "WidgetSet.h"

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // The focus goes first because ParentForm climbs the parent links that SetParent(nullptr)
    // cuts; the other way round, the form would keep a pointer to a destroyed control.
    if (TCustomForm* form = ParentForm(); form != nullptr && form->ActiveControl() == this)
        form->SetActiveControl(nullptr);
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
}

TCustomForm* TControl::ParentForm() const {
    const TControl* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    // While a form is being destroyed it is no longer a TCustomForm, and its
    // controls then find no form.
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(Change::Bounds);
}

void TControl::SetCaption(const AnsiString& text) {
    if (text == text_) return;
    text_ = text;
    Changed(Change::Text);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // A disabled control would keep the keyboard's focus and answer no key.
    if (!enabled)
        if (TCustomForm* form = ParentForm()) form->FocusAwayFrom(*this);
    enabled_ = enabled;
    Changed(Change::Enabled);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    StoreVisible(visible);
}

void TControl::StoreVisible(bool visible) {
    visible_ = visible;
    Changed(Change::Visible);
}

bool TControl::Showing() const { return visible_ && (parent_ == nullptr || parent_->Showing()); }

void TControl::SetPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

void TControl::Changed(Change what) const {
    if (peer_ != nullptr) peer_->Update(what);
}

// ---- TWinControl

TWinControl::~TWinControl() {
    // Owned children leave children_ through ~TControl and SetParent as they are destroyed, so
    // this has to happen while the vector still exists. In the loop below, each SetParent(nullptr)
    // shortens children_, which is what ends it.
    DestroyComponents();
    while (!children_.empty()) children_.back()->SetParent(nullptr);  // owned by someone else
}

bool TWinControl::Focused() const {
    const TCustomForm* form = ParentForm();
    return form != nullptr && form != this && form->ActiveControl() == this;
}

std::vector<TControl*> TWinControl::InTabOrder() const {
    std::vector<TControl*> ordered = children_;
    // Orders 2, -1, 0 rank as 2, INT_MAX, 0 and come out as 0, 2, -1. Sorting a copy leaves
    // children_ in creation order, which the stable sort needs for ties.
    auto rank = [](const TControl* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    std::stable_sort(ordered.begin(), ordered.end(), [&](const TControl* a, const TControl* b) { return rank(a) < rank(b); });
    return ordered;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = ParentForm(); form != nullptr && form != this) form->SetActiveControl(this);
}

// ---- TCustomForm

std::vector<TWinControl*> TCustomForm::TabStops() const {
    std::vector<TWinControl*> stops;
    // Depth first: a control that can take the focus is a stop and its own children are not
    // searched, while a container that cannot, such as TGroupBox, gives way to the stops within
    // it. Hidden and disabled controls stay in; Usable filters them later.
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
    // A start missing from the list, null included, lies just outside it: with 3 stops, forward
    // goes from -1 to 0 and backward from 3 to 2. From stop 2, forward reaches 3 and wraps to 0.
    // The loop makes at most count steps, so it ends even when nothing is accepted.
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

TWinControl* TCustomForm::NextTabStop(const TControl* from, bool forward) const {
    return StepFrom(TabStops(), from, forward, [](const TControl& c) { return Usable(c); });
}

void TCustomForm::FocusAwayFrom(const TControl& control) {
    if (active_ == nullptr || !Inside(*active_, control)) return;
    // `control` is still enabled at this point, so Usable alone could accept it; the Inside test
    // rules out the control and what it contains.
    TWinControl* next = StepFrom(TabStops(), active_, true,
                                 [&control](const TControl& c) { return Usable(c) && !Inside(c, control); });
    if (next != nullptr) SetActiveControl(next);
}

void TCustomForm::SetActiveControl(TControl* control) {
    if (control == active_) return;
    // Stored before the peer is told, so the control already counts as focused during the update.
    // Null clears the focus and tells no peer.
    active_ = control;
    if (active_ != nullptr) active_->Changed(Change::Focus);
}

// ---- TLabel

void TLabel::SetCaption(const AnsiString& text) {
    TControl::SetCaption(text);
    SetBounds(Left(), Top(), 0, 0);
}

void TLabel::SetBounds(int left, int top, int, int) {
    const TextExtent extent = CurrentWidgetSet().MeasureText(Caption());
    TControl::SetBounds(left, top, extent.width, extent.height);
}

// ---- the controls' events

void TButton::Click() {
    if (Enabled() && OnClick) OnClick(this);
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed(Change::Checked);
    if (OnClick) OnClick(this);
}

void TCheckBox::KeyDown(unsigned short& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TTrackBar::SetRange(int min, int max) {
    max = std::max(min, max);
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    Changed(Change::Range);
    // Clamps the old position to the limits just stored: at 8 in 0 to 10, SetRange(0, 5) moves it
    // to 5 and raises OnChange.
    SetPosition(position_);
}

void TTrackBar::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    Changed(Change::Position);
    if (OnChange) OnChange(this);
}

// ---- TStrings and the controls that list them

void TStrings::Set(int index, const AnsiString& text) {
    if (index < 0 || index >= Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    if (items_[index] == text) return;
    items_[index] = text;
    Changed();
}

void TStrings::Add(const AnsiString& text) {
    items_.push_back(text);
    Changed();
}

void TStrings::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

void TStrings::Changed() const {
    if (changed_) changed_();
}

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner), items_([this] { Changed(Change::Items); }) {}

void TRadioGroup::SetItemIndex(int index) {
    // With no items both bounds are -1, so SetItemIndex(2) on an empty group leaves it at -1: the
    // items have to be added first. With 3 items, 7 becomes 2.
    index = std::clamp(index, -1, items_.Count() - 1);
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Changed(Change::ItemIndex);
    if (OnClick) OnClick(this);
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), items_([this] { Changed(Change::Items); }) {}
