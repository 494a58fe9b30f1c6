// The controls' own state and events: setters that change nothing raise and
// tell nothing; each event comes from its one place.
#include <gtest/gtest.h>

#include "Controls.h"
#include "Exception.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"

namespace {

// A shown form holding one control of each kind, so that every control has
// its recording peer.
class ControlsTest : public ::testing::Test {
protected:
    // Member initializers have already created the controls when this body runs. Parenting them
    // and adding the two items comes before Show(), and the item index tests below count on
    // exactly those two items, with 1 as the highest valid index.
    ControlsTest() {
        for (TControl* control : std::initializer_list<TControl*>{label, button, edit, checkBox, trackBar, radioGroup, listBox})
            control->SetParent(&form);
        radioGroup->Items().Add("first");
        radioGroup->Items().Add("second");
        form.Show();
    }

    // Hands out the peer's log by reference, so a test can empty it and then judge its own calls
    // alone.
    static std::vector<Change>& ChangesOf(const TControl& control) { return HeadlessWidgetSet::PeerOf(control)->changes; }

    // Declaration order matters: the program is built before the form and destroyed after it, and
    // the form must exist before its address goes to the controls as their owner.
    HeadlessProgram program;
    TForm form{nullptr};
    TLabel* label = new TLabel(&form);
    TButton* button = new TButton(&form);
    TEdit* edit = new TEdit(&form);
    TCheckBox* checkBox = new TCheckBox(&form);
    TTrackBar* trackBar = new TTrackBar(&form);
    TRadioGroup* radioGroup = new TRadioGroup(&form);
    TListBox* listBox = new TListBox(&form);
};

// The rows share one form and run in order, so each starts from what the earlier ones left.
// Position 7 lies inside the later range of -5 to 50, so that row records Range alone, with no
// clamped position beside it. A new row needs a value that differs from the current one, or
// nothing is recorded.
TEST_F(ControlsTest, ASetterTellsThePeerOnceAndNothingWhenTheValueIsTheSame) {
    const struct {
        const char* name;
        TControl* control;
        std::function<void()> set;
        Change expected;
    } rows[] = {
        {"caption", button, [&] { button->SetCaption("Отмена"); }, Change::Text},
        {"text", edit, [&] { edit->SetText("deepmaps\\cup.bmp"); }, Change::Text},
        {"enabled", button, [&] { button->SetEnabled(false); }, Change::Enabled},
        {"visible", edit, [&] { edit->SetVisible(false); }, Change::Visible},
        {"bounds", button, [&] { button->SetBounds(414, 238, 75, 25); }, Change::Bounds},
        {"checked", checkBox, [&] { checkBox->SetChecked(true); }, Change::Checked},
        {"position", trackBar, [&] { trackBar->SetPosition(7); }, Change::Position},
        {"range", trackBar, [&] { trackBar->SetRange(-5, 50); }, Change::Range},
        {"item index", radioGroup, [&] { radioGroup->SetItemIndex(1); }, Change::ItemIndex},
        // Not the edit: disabling the focused button above moved the focus to it.
        {"focus", checkBox, [&] { checkBox->SetFocus(); }, Change::Focus},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChangesOf(*row.control).clear();
        // The first call has to record the change and the identical second call nothing, so the
        // log must equal a list of one entry.
        row.set();
        row.set();
        EXPECT_EQ(ChangesOf(*row.control), std::vector<Change>{row.expected});
    }
}

TEST_F(ControlsTest, TrackBarKeepsItsPositionWithinTheRangeAndRaisesOnChangeOnlyWhenItMoves) {
    std::vector<int> seen;
    // Reading Position() inside the handler also checks that the new value is stored before the
    // event is raised.
    trackBar->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, trackBar);
        seen.push_back(trackBar->Position());
    };

    trackBar->SetRange(10, 400);  // 0 is now below the range
    trackBar->SetPosition(25);
    trackBar->SetPosition(25);
    trackBar->SetPosition(1000);
    trackBar->SetPosition(401);  // clamps to where it already is
    trackBar->SetPosition(-3);
    trackBar->SetRange(100, 200);
    trackBar->SetRange(150, 120);  // an empty range collapses onto its minimum

    // Eight calls give six events: the range lifts 0 to 10, 25 counts once, 1000 clamps to 400,
    // 401 clamps to the same 400 and stays silent, -3 clamps to 10, and the last two ranges push
    // the position up to 100 and then 150.
    EXPECT_EQ(seen, (std::vector<int>{10, 25, 400, 10, 100, 150}));
    EXPECT_EQ(trackBar->Min(), 150);
    EXPECT_EQ(trackBar->Max(), 150);
}

// OnClick follows the state, not the mouse: setting the box from code raises it too. It starts
// unchecked, so the first call is silent, the second gives true, the third repeats it, and Toggle
// gives false.
TEST_F(ControlsTest, CheckBoxRaisesOnClickWhenItsStateChanges) {
    std::vector<bool> seen;
    checkBox->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, checkBox);
        seen.push_back(checkBox->Checked());
    };
    checkBox->SetChecked(false);
    checkBox->SetChecked(true);
    checkBox->SetChecked(true);
    checkBox->Toggle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, CheckBoxKeyDownHandsTheKeyByReference) {
    checkBox->OnKeyDown = [&](TObject* sender, unsigned short& key, TShiftState shift) {
        EXPECT_EQ(sender, checkBox);
        EXPECT_EQ(shift, ssShift);
        key = 0;
    };
    // The handler's zero must arrive in this variable, which a key passed by value would leave as
    // a space.
    unsigned short key = ' ';
    checkBox->KeyDown(key, ssShift);
    EXPECT_EQ(key, 0);
}

TEST_F(ControlsTest, ButtonClickRaisesOnClickOnlyWhileEnabled) {
    std::vector<TObject*> senders;
    button->OnClick = [&](TObject* sender) { senders.push_back(sender); };
    button->Click();
    button->SetEnabled(false);
    button->Click();
    // Two clicks leave one sender, since the second comes after the button is disabled.
    EXPECT_EQ(senders, std::vector<TObject*>{button});
}

TEST_F(ControlsTest, RadioGroupKeepsItsIndexWithinItsItemsAndRaisesOnClickOnChange) {
    std::vector<int> seen;
    radioGroup->OnClick = [&](TObject*) { seen.push_back(radioGroup->ItemIndex()); };
    radioGroup->SetItemIndex(0);
    radioGroup->SetItemIndex(0);
    radioGroup->SetItemIndex(5);
    radioGroup->SetItemIndex(-7);
    // With two items, 5 clamps to the last index, 1, and -7 to -1, which means no selection. The
    // repeated 0 raises nothing.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, -1}));
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaptionAndKeepsItsPlace) {
    label->SetBounds(120, 4, 300, 40);
    EXPECT_EQ(label->Width(), 0);  // no caption yet

    label->SetCaption("Шаг 2: Настройка>");  // 17 characters, 31 bytes of UTF-8
    const TextExtent extent = program.headless.MeasureText("Шаг 2: Настройка>");
    // The headless widget set measures 6 units a character, so the width is 102. Counting bytes
    // would give 186.
    EXPECT_EQ(extent.width, 17 * 6);
    EXPECT_EQ((std::vector<int>{label->Left(), label->Top(), label->Width(), label->Height()}),
              (std::vector<int>{120, 4, extent.width, extent.height}));

    label->SetBounds(4, 220, 1, 1);  // a new place, but the size stays the text's
    EXPECT_EQ((std::vector<int>{label->Left(), label->Top(), label->Width(), label->Height()}),
              (std::vector<int>{4, 220, extent.width, extent.height}));

    // Reached through a TControl*, as a design does.
    static_cast<TControl*>(label)->SetCaption("10");
    // Shrinking from 102 to 12 shows that a caption set through the base class still reaches the
    // label's own sizing.
    EXPECT_EQ(label->Width(), 2 * 6);
}

TEST_F(ControlsTest, StringsTellTheirControlOfEveryChange) {
    TStrings& items = listBox->Items();
    ChangesOf(*listBox).clear();
    items.Add("Загрузка карты глубины... В процессе");
    items.Set(0, "Загрузка карты глубины... Ок");
    items.Set(0, "Загрузка карты глубины... Ок");  // the same text: no change
    items.Add("");
    items.Clear();
    items.Clear();  // already empty
    // Four entries stand for the first Add, the first Set, the Add of an empty string, which still
    // lengthens the list, and the first Clear.
    EXPECT_EQ(ChangesOf(*listBox), std::vector<Change>(4, Change::Items));
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(ControlsTest, StringsRejectAnIndexOutsideTheList) {
    TStrings& items = listBox->Items();
    items.Add("Ширина изображения: 640");
    // The list holds one item, so these are the nearest invalid indexes on either side: Set does
    // not append when given the index just past the end.
    for (int index : {-1, 1}) {
        SCOPED_TRACE(index);
        // Caught by hand because the message, which must name the offending index, is checked as
        // well as the type.
        try {
            items.Set(index, "x");
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(items[0], "Ширина изображения: 640");
}

}  // namespace
