#include "Controls.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Exception.h"
#include "Form.h"
#include "WidgetSet.h"

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    if (TForm* form = ParentForm(); form != nullptr && form->ActiveControl() == this)
        form->SetActiveControl(nullptr);
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
}

TForm* TControl::ParentForm() const {
    const TControl* top = this;
    while (top->parent_ != nullptr) top = top->parent_;
    // While a form is being destroyed it is no longer a TForm, and its
    // controls then find no form.
    return dynamic_cast<TForm*>(const_cast<TControl*>(top));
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
        if (TForm* form = ParentForm()) form->FocusAwayFrom(*this);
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
    DestroyComponents();
    while (!children_.empty()) children_.back()->SetParent(nullptr);  // owned by someone else
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    return form != nullptr && form != this && form->ActiveControl() == this;
}

std::vector<TControl*> TWinControl::InTabOrder() const {
    std::vector<TControl*> ordered = children_;
    auto rank = [](const TControl* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    std::stable_sort(ordered.begin(), ordered.end(), [&](const TControl* a, const TControl* b) { return rank(a) < rank(b); });
    return ordered;
}

void TWinControl::SetFocus() {
    if (TForm* form = ParentForm(); form != nullptr && form != this) form->SetActiveControl(this);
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
    index = std::clamp(index, -1, items_.Count() - 1);
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Changed(Change::ItemIndex);
    if (OnClick) OnClick(this);
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), items_([this] { Changed(Change::Items); }) {}
