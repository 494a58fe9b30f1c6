#pragma once
// FLTK widgets drawn as the classic Windows controls they stand for. They know
// nothing of the components; the peers connect them.
#include <functional>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Slider.H>

// A label on an opaque face-coloured box exactly its text's size: FLTK's own
// left-aligned labels are inset by 3 pixels each side.
class LabelBox : public Fl_Box {
public:
    LabelBox(int x, int y, int w, int h);

protected:
    void draw() override;
};

// A 3-pixel lowered box: a shadow line over a highlight line.
class BevelLine : public Fl_Box {
public:
    BevelLine(int x, int y, int w, int h);

protected:
    void draw() override;
};

// A push button: raised, pressed flat, framed in black while it has the focus
// (the focused button is the one Enter presses, as in a dialog).
class PushButton : public Fl_Button {
public:
    PushButton(int x, int y, int w, int h);
    int handle(int event) override;

protected:
    void draw() override;
};

// A check box: a sunken 13-pixel box with the classic tick, the text right of it.
// onKeyDown hears every key pressed while the box has the focus, before the key
// may toggle it.
class CheckBox : public Fl_Check_Button {
public:
    CheckBox(int x, int y, int w, int h);
    int handle(int event) override;
    std::function<void(int key, int state)> onKeyDown;

protected:
    void draw() override;
};

// One item of a radio group: a sunken circle with a dot when selected.
class RadioButton : public Fl_Round_Button {
public:
    RadioButton(int x, int y, int w, int h);

protected:
    void draw() override;
};

// A group box: an etched frame whose top line runs through the middle of the
// caption's line, the caption over it. Tab and arrow keys that reach it go on
// to the window, which moves the focus in tab order across the whole form.
class GroupFrame : public Fl_Group {
public:
    GroupFrame(int x, int y, int w, int h, bool arrowsStayInside);
    int handle(int event) override;

protected:
    void draw() override;

private:
    bool arrowsStayInside_;
};

// A horizontal track bar without tick marks: a sunken channel and a thumb that
// points down. Arrows step by lineSize, Page Up and Page Down by pageSize.
class TrackBar : public Fl_Slider {
public:
    TrackBar(int x, int y, int w, int h);
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;
    int lineSize = 1;
    int pageSize = 2;

protected:
    void draw() override;

private:
    // The thumb's left edge travels over this strip.
    int TrackX() const;
    int TrackW() const;
    int ThumbLeft() const;
    void StepBy(double delta);
};

// A list box whose items are a fixed number of pixels high.
class ListBox : public Fl_Hold_Browser {
public:
    ListBox(int x, int y, int w, int h);
    int itemHeight = 13;

protected:
    int item_height(void* item) const override;
};
