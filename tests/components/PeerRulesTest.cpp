// The rules that the FLTK and the Win32 peers share: places, layouts, the
// list's update and the answer of a box closed without a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"
#include "PeerRules.h"

namespace {

class PeerRulesTest : public ::testing::Test {
protected:
    // Needed by the tests that create forms; the plain TESTs in this file call their rules without
    // one.
    HeadlessProgram program;
};

TEST_F(PeerRulesTest, AControlLiesAtItsParentsPlacesAddedUpToTheFormButNotTheFormsOwn) {
    TForm form(nullptr);
    form.SetBounds(100, 200, 400, 300);
    auto* outer = new TGroupBox(&form);
    outer->SetParent(&form);
    outer->SetBounds(10, 20, 200, 150);
    auto* inner = new TGroupBox(&form);
    inner->SetParent(outer);
    inner->SetBounds(5, 6, 100, 80);
    auto* deep = new TButton(&form);
    deep->SetParent(inner);
    deep->SetBounds(1, 2, 50, 20);
    auto* onForm = new TButton(&form);
    onForm->SetParent(&form);
    onForm->SetBounds(3, 4, 50, 20);

    // Left is 1 + 5 + 10 = 16 and top 2 + 6 + 20 = 28. The form's own 100 and 200 stay out, as the
    // result is relative to the form.
    EXPECT_EQ(PlaceInForm(*deep), (PixelPoint{16, 28}));
    EXPECT_EQ(PlaceInForm(*onForm), (PixelPoint{3, 4}));
}

TEST(RadioButtonPlacesTest, OneColumnSharesTheHeightBelowTheCaptionItsRemainderSplitAboveAndBelow) {
    // Four buttons in 87 pixels get 21 each, 84 together. Of the 3 left over, one goes above,
    // which moves the first top from 14 to 15.
    const struct {
        int count;
        int firstTop;
        int buttonHeight;
    } cases[] = {
        {3, 14, 29},  // 87 pixels of room divide evenly
        {4, 15, 21},  // 3 left over: one above, two below
        {1, 14, 87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<PixelRect> places = RadioButtonPlaces(185, 105, 13, c.count);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.count));
        // Each button starts where the one before ends: with four, the tops are 15, 36, 57 and 78.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(places[i], (PixelRect{8, c.firstTop + i * c.buttonHeight, 175, c.buttonHeight})) << i;
    }
    // No buttons give an empty list; the height must not be divided by a count of zero.
    EXPECT_TRUE(RadioButtonPlaces(185, 105, 13, 0).empty());
}

// A list that records what is done to it.
struct RecordedLines : ListLines {
    std::vector<AnsiString> lines;
    // The operations in the order they were made. Comparing lines alone would also accept a list
    // that was emptied and filled again.
    std::vector<std::string> done;
    int Count() const override { return static_cast<int>(lines.size()); }
    // at() throws for an index past the end, so a comparison beyond the list's lines fails the
    // test instead of reading stray memory.
    bool Shows(int index, const AnsiString& item) const override { return lines.at(index) == item; }
    void Add(const AnsiString& item) override {
        lines.push_back(item);
        done.push_back("add " + item);
    }
    void Replace(int index, const AnsiString& item) override {
        lines.at(index) = item;
        done.push_back("replace " + std::to_string(index) + " " + item);
    }
    // pop_back needs a line to remove, so the caller may not ask for more removals than there are
    // lines.
    void RemoveLast() override {
        lines.pop_back();
        done.push_back("remove");
    }
};

TEST(MirrorItemsTest, OnlyTheLinesThatDifferAreTouched) {
    // In the first row, "a" already shows and is left alone, "b" at index 1 is replaced by "x",
    // and "c" lies past the two items and is removed.
    const struct {
        const char* name;
        std::vector<AnsiString> before;
        std::vector<AnsiString> items;
        std::vector<std::string> done;
    } cases[] = {
        {"one line changed, one gone", {"a", "b", "c"}, {"a", "x"}, {"replace 1 x", "remove"}},
        {"filled from empty", {}, {"a", "b"}, {"add a", "add b"}},
        {"the same lines", {"a", "b"}, {"a", "b"}, {}},
        {"emptied", {"a", "b"}, {}, {"remove", "remove"}},
        {"grown at the end", {"a"}, {"a", "b"}, {"add b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStrings items([] {});
        for (const AnsiString& item : c.items) items.Add(item);
        RecordedLines list;
        // Set directly and not through Add, so that done holds only what MirrorItems did.
        list.lines = c.before;
        MirrorItems(items, list);
        EXPECT_EQ(list.lines, c.items);
        EXPECT_EQ(list.done, c.done);
    }
}

TEST_F(PeerRulesTest, AFormStandsAtItsDesignedPlaceOrCentredOnTheDesktopItIsGiven) {
    TForm form(nullptr);
    form.SetBounds(7, 9, 301, 200);
    // Without poDesktopCenter the desktop's size plays no part.
    EXPECT_EQ(FormOrigin(form, {0, 0, 1024, 768}), (PixelPoint{7, 9}));
    form.Position = poDesktopCenter;
    // (1024 - 301) / 2 leaves 361 on the left and 362 on the right; (768 - 200) / 2 is 284.
    EXPECT_EQ(FormOrigin(form, {0, 0, 1024, 768}), (PixelPoint{361, 284}));  // the odd pixel goes to the right
    // A desktop that does not start at the origin (FLTK's screen area).
    EXPECT_EQ(FormOrigin(form, {100, 50, 800, 600}), (PixelPoint{349, 250}));
}

TEST(MessageBoxLayoutTest, TheBoxFitsItsTextOrItsButtonsWhicheverIsWiderAndCentresTheButtons) {
    // In the first row the text needs 59 + 200 + 12 = 271, more than two buttons of 75 with a gap
    // of 6, which take 156; they start at (271 - 156) / 2 = 57. In the second, three buttons take
    // 237, and 12 on each side makes 261.
    const struct {
        const char* name;
        int textWidth, textHeight, buttons;
        int clientWidth, clientHeight;
        int textTop, buttonsLeft, buttonsTop;
    } cases[] = {
        {"a line wider than two buttons", 200, 13, 2, 271, 96, 22, 57, 60},
        {"three buttons wider than a short line", 10, 13, 3, 261, 96, 22, 12, 60},
        {"a text taller than the icon", 100, 50, 1, 171, 114, 13, 48, 78},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageBoxLayout layout = LayOutMessageBox(c.textWidth, c.textHeight, c.buttons);
        EXPECT_EQ(layout.clientWidth, c.clientWidth);
        EXPECT_EQ(layout.clientHeight, c.clientHeight);
        EXPECT_EQ(layout.icon, (PixelRect{12, 13, 32, 32}));
        // A text of height 13 is centred on the icon: 13 + (32 - 13) / 2 = 22. One taller than the
        // icon starts level with it at 13 and pushes the buttons down.
        EXPECT_EQ(layout.text, (PixelRect{59, c.textTop, c.textWidth, c.textHeight}));
        ASSERT_EQ(layout.buttons.size(), static_cast<std::size_t>(c.buttons));
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(layout.buttons[i], (PixelRect{c.buttonsLeft + i * 81, c.buttonsTop, 75, 23})) << i;
    }
}

TEST(ButtonCaptionTest, TheLibrarysEnglishOrTheSystemsRussian) {
    const struct {
        int result;
        const char* library;
        const char* system;
    } cases[] = {{mrOk, "OK", "OK"}, {mrCancel, "Cancel", "Отмена"}, {mrYes, "&Yes", "&Да"}, {mrNo, "&No", "&Нет"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Compares the characters, not the pointers.
        EXPECT_STREQ(ButtonCaption(c.result, false), c.library);
        EXPECT_STREQ(ButtonCaption(c.result, true), c.system);
    }
}

TEST(ClosingAnswerTest, CancelElseNoElseOkElseTheLastButton) {
    // The order of the buttons does not decide: Cancel wins although it stands after Yes, No or
    // OK. A box with no buttons at all still answers mrCancel.
    const struct {
        std::vector<int> buttons;
        int answer;
    } cases[] = {
        {{mrYes, mrNo, mrCancel}, mrCancel},
        {{mrOk, mrCancel}, mrCancel},
        {{mrYes, mrNo}, mrNo},
        {{mrOk}, mrOk},
        {{mrYes}, mrYes},
        {{}, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.buttons));
        MessageBoxRequest request{};
        request.buttons = c.buttons;
        EXPECT_EQ(ClosingAnswer(request), c.answer);
    }
}

}  // namespace
