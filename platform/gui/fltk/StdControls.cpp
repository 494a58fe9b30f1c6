/*
 * Makes the peers of the standard controls, choosing the class by the control's type. Each peer
 * creates its widget with no size; mirroring the bounds places it later. State flows from control
 * to widget through Mirror, where a class handles the changes special to it and leaves the rest to
 * FltkPeer. Input flows back through static callbacks that get the peer as their user data, and
 * the control's setter or event is then called inside Application->HandleEvent.
 */
#include "StdControls.h"

#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include "ClassicLook.h"
#include "ClassicWidgets.h"
#include "Forms.h"
#include "PeerRules.h"

namespace {

// The library's key codes are the system's virtual keys.
unsigned short VirtualKey(int key) {
    // FLTK reports letter keys in lower case while the virtual keys are the capitals, so 'a'
    // (0x61) gives 0x41. Digits and the space are the same in both.
    if (key >= 'a' && key <= 'z') return static_cast<unsigned short>(key - 'a' + 'A');
    if ((key >= '0' && key <= '9') || key == ' ') return static_cast<unsigned short>(key);
    // F1 is FL_F + 1 and gives 0x70, so F5 gives 0x74 and F24 gives 0x87.
    if (key >= FL_F + 1 && key <= FL_F + 24) return static_cast<unsigned short>(0x70 + key - FL_F - 1);
    // Keypad digits are FL_KP plus the character: keypad 7 gives 0x60 + 7 = 0x67.
    if (key >= FL_KP + '0' && key <= FL_KP + '9') return static_cast<unsigned short>(0x60 + key - FL_KP - '0');
    struct Pair { int fltk; unsigned short vk; };
    // Both Shift keys share one code, as do both Ctrl and both Alt keys, so the side is lost; the
    // two Meta keys stay apart. The two Enter keys also become one.
    static constexpr Pair pairs[] = {
        {FL_BackSpace, 0x08}, {FL_Tab, 0x09},       {FL_Enter, 0x0D},     {FL_KP_Enter, 0x0D},
        {FL_Pause, 0x13},     {FL_Caps_Lock, 0x14}, {FL_Escape, 0x1B},    {FL_Page_Up, 0x21},
        {FL_Page_Down, 0x22}, {FL_End, 0x23},       {FL_Home, 0x24},      {FL_Left, 0x25},
        {FL_Up, 0x26},        {FL_Right, 0x27},     {FL_Down, 0x28},      {FL_Print, 0x2C},
        {FL_Insert, 0x2D},    {FL_Delete, 0x2E},    {FL_Shift_L, 0x10},   {FL_Shift_R, 0x10},
        {FL_Control_L, 0x11}, {FL_Control_R, 0x11}, {FL_Alt_L, 0x12},     {FL_Alt_R, 0x12},
        {FL_Meta_L, 0x5B},    {FL_Meta_R, 0x5C},    {FL_Menu, 0x5D},      {FL_Num_Lock, 0x90},
        {FL_Scroll_Lock, 0x91}, {';', 0xBA},        {'=', 0xBB},          {',', 0xBC},
        {'-', 0xBD},          {'.', 0xBE},          {'/', 0xBF},          {'`', 0xC0},
        {'[', 0xDB},          {'\\', 0xDC},         {']', 0xDD},          {'\'', 0xDE},
    };
    for (const Pair& p : pairs)
        if (p.fltk == key) return p.vk;
    // Zero stands for a key with no counterpart; CheckBoxPeer hands it to KeyDown like any other
    // code.
    return 0;
}

// Translates bit by bit, so Shift with Ctrl gives ssShift | ssCtrl. Other bits of FLTK's state,
// such as Caps Lock or the mouse buttons, are dropped.
TShiftState ShiftState(int state) {
    TShiftState shift = 0;
    if (state & FL_SHIFT) shift |= ssShift;
    if (state & FL_ALT) shift |= ssAlt;
    if (state & FL_CTRL) shift |= ssCtrl;
    return shift;
}

class LabelPeer : public FltkPeer {
public:
    explicit LabelPeer(TLabel& label) : FltkPeer(label, new LabelBox(0, 0, 0, 0)) {}
};

class BevelPeer : public FltkPeer {
public:
    explicit BevelPeer(TBevel& bevel) : FltkPeer(bevel, new BevelLine(0, 0, 0, 0)) {}

protected:
    void Mirror(Change what) override {
        // Keeps the base class from writing a caption into the label of the line.
        if (what != Change::Text) FltkPeer::Mirror(what);
    }
};

class ButtonPeer : public FltkPeer {
public:
    explicit ButtonPeer(TButton& button) : FltkPeer(button, new PushButton(0, 0, 0, 0)), button_(button) {
        // The raw pointer holds as long as the widget does, since the peer deletes the widget when
        // it goes itself.
        Widget()->callback(Pressed, this);
    }

private:
    static void Pressed(Fl_Widget*, void* peer) { static_cast<ButtonPeer*>(peer)->Pressed(); }
    void Pressed() {
        Application->HandleEvent([this] { button_.Click(); });
    }
    TButton& button_;
};

class EditPeer : public FltkPeer {
public:
    explicit EditPeer(TEdit& edit) : FltkPeer(edit, new Fl_Input(0, 0, 0, 0)), edit_(edit) {
        input().textfont(classic::Font);
        input().textsize(classic::FontSize);
        // Calls back at each change of the text; FLTK's default for an input would wait until it
        // loses the focus.
        input().when(FL_WHEN_CHANGED);
        input().callback(Typed, this);
    }

protected:
    void Mirror(Change what) override {
        // An edit's text belongs in the input's value. The base class would put the caption into
        // the label, which FLTK draws beside an input and not in it.
        if (what != Change::Text) return FltkPeer::Mirror(what);
        // The user's own typing comes back here unchanged: leave the cursor be.
        if (edit_.Text() == input().value()) return;
        input().value(edit_.Text().c_str());
    }

private:
    Fl_Input& input() const { return *static_cast<Fl_Input*>(Widget()); }
    static void Typed(Fl_Widget*, void* peer) { static_cast<EditPeer*>(peer)->Typed(); }
    void Typed() {
        // A copy, because value() points into the input's own buffer, and SetText leads back to
        // Mirror, which may replace the contents while the text is still in use.
        const AnsiString text = input().value();
        Application->HandleEvent([this, &text] { edit_.SetText(text); });
    }
    TEdit& edit_;
};

class CheckBoxPeer : public FltkPeer {
public:
    explicit CheckBoxPeer(TCheckBox& checkBox) : FltkPeer(checkBox, new CheckBox(0, 0, 0, 0)), checkBox_(checkBox) {
        box().callback(Toggled, this);
        box().onKeyDown = [this](int key, int state) {
            unsigned short vk = VirtualKey(key);
            Application->HandleEvent([this, &vk, state] { checkBox_.KeyDown(vk, ShiftState(state)); });
        };
    }

protected:
    void Mirror(Change what) override {
        if (what != Change::Checked) return FltkPeer::Mirror(what);
        box().value(checkBox_.Checked() ? 1 : 0);
    }

private:
    CheckBox& box() const { return *static_cast<CheckBox*>(Widget()); }
    static void Toggled(Fl_Widget*, void* peer) { static_cast<CheckBoxPeer*>(peer)->Toggled(); }
    void Toggled() {
        const bool checked = box().value() != 0;
        Application->HandleEvent([this, checked] { checkBox_.SetChecked(checked); });
    }
    TCheckBox& checkBox_;
};

class GroupBoxPeer : public FltkPeer {
public:
    explicit GroupBoxPeer(TGroupBox& groupBox) : FltkPeer(groupBox, new GroupFrame(0, 0, 0, 0, false)) {}
    // The frame itself holds the children's widgets. RadioGroupPeer leaves this null, as its
    // buttons are made by Rebuild and belong to no control of their own.
    Fl_Group* ChildGroup() const override { return static_cast<Fl_Group*>(Widget()); }
};

class RadioGroupPeer : public FltkPeer {
public:
    explicit RadioGroupPeer(TRadioGroup& radioGroup)
        : FltkPeer(radioGroup, new GroupFrame(0, 0, 0, 0, true)), radioGroup_(radioGroup) {}

    // The chosen button takes the keyboard, or the first one when the index fits none: with three
    // buttons, 2 gives the third, while -1 and 3 give the first. The null test comes first because
    // group() dereferences the widget.
    Fl_Widget* FocusWidget() const override {
        if (!Widget()) return nullptr;
        const int index = radioGroup_.ItemIndex();
        return group().children() == 0 ? nullptr : group().child(index >= 0 && index < group().children() ? index : 0);
    }

protected:
    void Mirror(Change what) override {
        switch (what) {
        case Change::Items:
            Rebuild();
            break;
        case Change::ItemIndex:
            for (int i = 0; i < group().children(); ++i)
                static_cast<RadioButton*>(group().child(i))->value(i == radioGroup_.ItemIndex() ? 1 : 0);
            break;
        case Change::Bounds:
            FltkPeer::Mirror(what);
            // FLTK's groups move or stretch their children by a rule of their own when resized, so
            // the buttons are laid out afresh from the new size.
            Arrange();
            break;
        default:
            FltkPeer::Mirror(what);
        }
    }

private:
    Fl_Group& group() const { return *static_cast<Fl_Group*>(Widget()); }

    void Rebuild() {
        // Deletes the old buttons along with removing them. The new ones are added in the order of
        // the items, which lets a child's index serve as the item's index in the rest of the
        // class.
        group().clear();
        for (int i = 0; i < radioGroup_.Items().Count(); ++i) {
            auto* button = new RadioButton(0, 0, 0, 0);
            button->copy_label(radioGroup_.Items()[i].c_str());
            button->callback(Chosen, this);
            group().add(button);
        }
        Arrange();
        // The new buttons know nothing of the choice, so the control's index is applied to them
        // again.
        Mirror(Change::ItemIndex);
        group().redraw();
    }

    void Arrange() {
        if (group().children() == 0) return;
        // fl_height() below measures the current font, so the font has to be set before it.
        fl_font(classic::Font, classic::FontSize);
        const std::vector<PixelRect> places =
            RadioButtonPlaces(group().w(), group().h(), fl_height(), group().children());
        // The places are relative to the frame, but FLTK wants them relative to the window: a
        // place at x 8 in a frame at x 100 puts the button at 108.
        for (int i = 0; i < group().children(); ++i)
            group().child(i)->resize(group().x() + places[i].x, group().y() + places[i].y, places[i].width,
                                     places[i].height);
    }

    static void Chosen(Fl_Widget* button, void* peer) { static_cast<RadioGroupPeer*>(peer)->Chosen(button); }
    void Chosen(Fl_Widget* button) {
        // Child and item indexes agree because Rebuild adds one button for each item, in order.
        const int index = group().find(button);
        Application->HandleEvent([this, index] { radioGroup_.SetItemIndex(index); });
    }

    TRadioGroup& radioGroup_;
};

class ListBoxPeer : public FltkPeer {
public:
    explicit ListBoxPeer(TListBox& listBox) : FltkPeer(listBox, new ListBox(0, 0, 0, 0)), listBox_(listBox) {
        // Copied once, when the peer is made; Mirror does not bring it over, so the control's
        // value has to be set by then.
        list().itemHeight = listBox.ItemHeight;
    }

protected:
    void Mirror(Change what) override {
        if (what != Change::Items) return FltkPeer::Mirror(what);
        // Lines presents the browser to MirrorItems as a list counted from 0, so the shared
        // routine needs to know nothing of FLTK.
        Lines lines{list()};
        MirrorItems(listBox_.Items(), lines);
    }

private:
    // The browser counts its lines from 1.
    struct Lines : ListLines {
        explicit Lines(ListBox& list) : list(list) {}
        int Count() const override { return list.size(); }
        bool Shows(int index, const AnsiString& item) const override { return item == list.text(index + 1); }
        void Add(const AnsiString& item) override { list.add(item.c_str()); }
        void Replace(int index, const AnsiString& item) override { list.text(index + 1, item.c_str()); }
        void RemoveLast() override { list.remove(list.size()); }
        ListBox& list;
    };
    ListBox& list() const { return *static_cast<ListBox*>(Widget()); }
    TListBox& listBox_;
};

}  // namespace

// The first match wins, and dynamic_cast accepts derived classes too. A control class derived from
// one listed here must therefore be tested before it to get a peer of its own.
std::unique_ptr<FltkPeer> MakeFltkStdControlPeer(TControl& control) {
    if (auto* c = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*c);
    if (auto* c = dynamic_cast<TBevel*>(&control)) return std::make_unique<BevelPeer>(*c);
    if (auto* c = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(*c);
    if (auto* c = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(*c);
    if (auto* c = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<CheckBoxPeer>(*c);
    if (auto* c = dynamic_cast<TGroupBox*>(&control)) return std::make_unique<GroupBoxPeer>(*c);
    if (auto* c = dynamic_cast<TRadioGroup*>(&control)) return std::make_unique<RadioGroupPeer>(*c);
    if (auto* c = dynamic_cast<TListBox*>(&control)) return std::make_unique<ListBoxPeer>(*c);
    return nullptr;
}
