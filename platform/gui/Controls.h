#pragma once
// The controls of the component library: each keeps its own state in plain
// C++ and raises its events; a peer from the widget set only hears of changes.
//
// Rules every component follows:
// - A setter returns at once when nothing changes; otherwise it stores the
//   value, then tells the peer once (ControlPeer::Update) if there is one.
// - Each event is raised in one place: TButton::Click, TCheckBox::SetChecked,
//   TCheckBox::KeyDown, TTrackBar::SetPosition, TRadioGroup::SetItemIndex,
//   TForm::Appear (OnShow, reached from SetVisible and Loaded) and
//   TForm::Close. A design sets its properties before it binds the events, as
//   reading a form resource raises none.
// - Disabling the control that holds its form's focus first moves the focus
//   on to the next tab stop (TCustomForm::FocusAwayFrom): a disabled control would
//   keep the keyboard and answer no key.
// - A component deletes the components it owns, the newest first. A control's
//   parent (where it is drawn) is separate from its owner (who deletes it).
//
// What a user does reaches the components the way a program would reach them:
// a peer calls the same public member (Click, SetChecked, KeyDown, SetText,
// SetPosition, SetItemIndex, SetFocus, Close) inside Application->HandleEvent,
// so that an error escaping a handler is shown as the message loop shows it.
// The setter then tells the peer of the value it already shows: a peer's
// Update compares before it writes to its widget.
#include <functional>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "Component.h"

enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

// What changed on a control; its peer reads the new value from the control.
// Focus: the control has become its form's ActiveControl.
enum class Change { Bounds, Text, Enabled, Visible, Checked, Position, Range, Items, ItemIndex, Focus };

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(Change what) = 0;
};

class TWinControl;
class TCustomForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);  // joins the end of the parent's Controls()
    // The form at the top of the parent chain (a form is its own); null if none.
    TCustomForm* ParentForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);

    // The caption of labels, buttons, boxes and forms; the text of an edit.
    const AnsiString& Caption() const { return text_; }
    virtual void SetCaption(const AnsiString& text);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    virtual bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    // Visible, and so is every parent up to the form.
    bool Showing() const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // Can take the keyboard focus (buttons, edits, boxes, bars, lists).
    virtual bool CanFocus() const { return false; }

    ControlPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<ControlPeer> peer);

protected:
    void Changed(Change what) const;
    // Stores Visible and tells the peer, even when the value is the same.
    void StoreVisible(bool visible);

private:
    friend class TCustomForm;  // tells the control it has the focus
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    AnsiString text_;
    bool enabled_ = true;
    bool visible_ = true;
    int tabOrder_ = -1;
    std::unique_ptr<ControlPeer> peer_;
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;  // its components go while it still lists its children
    const std::vector<TControl*>& Controls() const { return children_; }
    // The children by tab order, those of equal order as created; an unset
    // order (-1) comes after every set one.
    std::vector<TControl*> InTabOrder() const;
    bool CanFocus() const override { return true; }
    bool Focused() const;
    void SetFocus();  // makes it its form's ActiveControl

private:
    friend class TControl;
    std::vector<TControl*> children_;  // in creation order
};

// The window at the top of a tree of controls, as far as the controls need
// it: it keeps which of them has the keyboard focus and where Tab moves it.
// TForm (Forms.h) is the one kind.
class TCustomForm : public TWinControl {
public:
    using TWinControl::TWinControl;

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

private:
    // Every control that could take the focus by its kind, in the order Tab visits them.
    std::vector<TWinControl*> TabStops() const;

    TControl* active_ = nullptr;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    // A label sizes itself to its text: its width and height come from the
    // widget set's measure of the caption in the form's font, whatever
    // SetBounds asks; only its left and top are its own.
    void SetCaption(const AnsiString& text) override;
    void SetBounds(int left, int top, int width, int height) override;
};

class TBevel : public TControl {
public:
    using TControl::TControl;
};

class TButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    TNotifyEvent OnClick;
    void Click();  // raises OnClick when enabled
};

class TEdit : public TWinControl {
public:
    using TWinControl::TWinControl;
    const AnsiString& Text() const { return Caption(); }
    void SetText(const AnsiString& text) { SetCaption(text); }
};

class TCheckBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);  // raises OnClick when the state changes
    void Toggle() { SetChecked(!checked_); }
    void KeyDown(unsigned short& key, TShiftState shift);  // raises OnKeyDown
    TNotifyEvent OnClick;
    TKeyEvent OnKeyDown;

private:
    bool checked_ = false;
};

class TGroupBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool CanFocus() const override { return false; }
};

class TTrackBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);  // a max below min becomes min; Position is kept within
    int Position() const { return position_; }
    void SetPosition(int position);  // kept within Min … Max; raises OnChange when it changes
    int LineSize = 1;
    int PageSize = 2;
    int Frequency = 1;
    int ThumbLength = 20;
    TTickStyle TickStyle = tsAuto;
    TTickMark TickMarks = tmBottomRight;
    TNotifyEvent OnChange;

private:
    int min_ = 0, max_ = 10, position_ = 0;
};

// The items of a list or a radio group; every change is told to the control.
class TStrings {
public:
    explicit TStrings(std::function<void()> changed) : changed_(std::move(changed)) {}
    int Count() const { return static_cast<int>(items_.size()); }
    const AnsiString& operator[](int index) const { return items_.at(index); }
    void Set(int index, const AnsiString& text);  // raises "List index out of bounds (%d)"
    void Add(const AnsiString& text);
    void Clear();

private:
    void Changed() const;

    std::vector<AnsiString> items_;
    std::function<void()> changed_;
};

class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // kept within -1 … Count - 1; raises OnClick when it changes
    TNotifyEvent OnClick;
    bool CanFocus() const override { return false; }

private:
    TStrings items_;
    int itemIndex_ = -1;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemHeight = 13;

private:
    TStrings items_;
};
