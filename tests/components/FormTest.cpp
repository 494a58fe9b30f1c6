// Forms: showing, the first focus, closing, and the forms of the application.
#include <gtest/gtest.h>

#include "Controls.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"

namespace {

// A page as the wizard builds one: its controls created in its constructor.
// The control that should take the first focus is neither the first created
// nor the first in tab order: those cannot take the focus.
class TPage : public TForm {
public:
    explicit TPage(TComponent* owner, bool designedVisible = false) : TForm(owner) {
        SetVisible(designedVisible);  // before the controls: a design sets the form's properties first
        // Tab orders, lowest first: Group 0, Hidden 1, Disabled 2, Cancel 3, Edit 4. Edit is
        // created before Cancel although it comes after it, so a search by creation order would
        // end at Edit and one by tab order ends at Cancel.
        Group = Add<TGroupBox>(0);
        Hidden = Add<TButton>(1);
        Hidden->SetVisible(false);
        Disabled = Add<TButton>(2);
        Disabled->SetEnabled(false);
        Edit = Add<TEdit>(4);
        Cancel = Add<TButton>(3);
        // Set last in the constructor, so an OnShow raised while the page is still being built
        // would go uncounted. The CreateForm test relies on this: its count of 1 shows that a
        // designed-visible page is shown only after its constructor is done.
        OnShow = [this](TObject* sender) {
            EXPECT_EQ(sender, this);
            ++shows;
        };
    }
    TGroupBox* Group;
    TButton* Hidden;
    TButton* Disabled;
    TEdit* Edit;
    TButton* Cancel;
    int shows = 0;

private:
    template <class Control>
    Control* Add(int tabOrder) {
        // The page owns the control through the constructor argument and deletes it; SetParent
        // only decides where it is drawn.
        auto* control = new Control(this);
        control->SetParent(this);
        control->SetTabOrder(tabOrder);
        return control;
    }
};

// CreateForm is handed only a pointer to fill, so being visible by design has to be part of the
// class.
class TVisiblePage : public TPage {
public:
    explicit TVisiblePage(TComponent* owner) : TPage(owner, true) {}
};

// A component that is no form: it must not become the main form, even when it is created first.
class TDataModuleLike : public TComponent {
public:
    using TComponent::TComponent;
};

class FormTest : public ::testing::Test {
protected:
    HeadlessProgram program;
    // Bound to a member of program, so it must stay declared after it.
    HeadlessWidgetSet& headless = program.headless;
};

TEST_F(FormTest, ShowingRaisesOnShowEveryTimeAndCreatesPeersOnce) {
    TPage page(nullptr);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(page.Peer(), nullptr);
    EXPECT_TRUE(page.Cancel->Visible());
    EXPECT_FALSE(page.Cancel->Showing());  // its form is hidden

    page.Show();
    page.Show();  // already visible: nothing
    page.Hide();
    page.SetVisible(true);

    // Counted are the first Show and the SetVisible(true) after Hide; the second Show changes
    // nothing and raises nothing.
    EXPECT_EQ(page.shows, 2);
    // One entry after two showings: Hide keeps the peer and the next showing uses it again.
    EXPECT_EQ(headless.FormsGivenPeers(), std::vector<TForm*>{&page});
    EXPECT_NE(HeadlessWidgetSet::PeerOf(*page.Cancel), nullptr);
    EXPECT_TRUE(page.Cancel->Showing());
    EXPECT_FALSE(page.Hidden->Showing());
    // One change each for Show, Hide and SetVisible(true). A fourth entry would mean that the
    // repeated Show reached the peer.
    EXPECT_EQ(HeadlessWidgetSet::PeerOf(page)->changes, (std::vector<Change>{Change::Visible, Change::Visible, Change::Visible}));
}

TEST_F(FormTest, FirstShowingFocusesTheLowestTabOrderThatCanTakeTheFocus) {
    TPage page(nullptr);
    page.Show();
    EXPECT_EQ(page.ActiveControl(), page.Cancel);
    EXPECT_TRUE(page.Cancel->Focused());
    // The whole list is compared, so a second Focus or any other change sent to Cancel's peer
    // during the showing would fail here.
    EXPECT_EQ(HeadlessWidgetSet::PeerOf(*page.Cancel)->changes, std::vector<Change>{Change::Focus});

    // Later showings keep the focus where the user left it.
    page.Edit->SetFocus();
    page.Hide();
    page.Show();
    EXPECT_EQ(page.ActiveControl(), page.Edit);
    EXPECT_FALSE(page.Cancel->Focused());
}

TEST_F(FormTest, DeletingTheFocusedControlLeavesNoActiveControl) {
    TPage page(nullptr);
    page.Show();
    // page.Cancel dangles from here on. The form must drop its own pointer to the control, or
    // ActiveControl() would hand out a deleted object.
    delete page.Cancel;
    EXPECT_EQ(page.ActiveControl(), nullptr);
}

// A page laid out as the wizard's first: a group box whose two controls stand
// at the group's place in the tab order (4), among controls created in
// another order than their tab order.
class TTabPage : public TForm {
public:
    explicit TTabPage(TComponent* owner) : TForm(owner) {
        // By tab order the form's children are Cancel 0, Edit 1, Hidden 2, Select 3, Group 4,
        // Previous 7, Next 8. Next is created first but stands last, so creation order cannot pass
        // for tab order.
        Next = Add<TButton>(this, 8);
        Cancel = Add<TButton>(this, 0);
        Edit = Add<TEdit>(this, 1);
        Group = Add<TGroupBox>(this, 4);
        // Tab orders count within one parent: the group's 0 and 1 do not compete with Cancel's 0
        // and Edit's 1 on the form.
        InGroupEdit = Add<TEdit>(Group, 0);
        InGroupButton = Add<TButton>(Group, 1);
        Select = Add<TButton>(this, 3);
        Hidden = Add<TButton>(this, 2);
        Hidden->SetVisible(false);
        Previous = Add<TButton>(this, 7);
        Previous->SetEnabled(false);
    }
    // All declared as TWinControl*, whatever their class, so that a pointer to member of one type
    // can name each of them in the table of rows below.
    TWinControl *Next, *Cancel, *Edit, *Group, *InGroupEdit, *InGroupButton, *Select, *Hidden, *Previous;

private:
    template <class Control>
    Control* Add(TWinControl* parent, int tabOrder) {
        auto* control = new Control(this);
        control->SetParent(parent);
        control->SetTabOrder(tabOrder);
        return control;
    }
};

TEST_F(FormTest, TabVisitsTheControlsByTabOrderWithAGroupsControlsWhereTheGroupStands) {
    TTabPage page(nullptr);
    page.Show();
    const std::vector<TControl*> forward = {page.Cancel, page.Edit, page.Select, page.InGroupEdit, page.InGroupButton, page.Next};
    // Null stands for no control yet: forward it leads to the first stop, backward to the last.
    TControl* at = nullptr;
    std::vector<TControl*> seen;
    // Seven steps for six stops. The assignment inside the argument feeds each answer into the
    // next call, so the last step starts at Next and has to wrap round.
    for (std::size_t i = 0; i < forward.size() + 1; ++i) seen.push_back(at = page.NextTabStop(at, true));
    std::vector<TControl*> expected = forward;
    expected.push_back(page.Cancel);  // round again
    EXPECT_EQ(seen, expected);

    EXPECT_EQ(page.NextTabStop(page.Cancel, false), page.Next);
    EXPECT_EQ(page.NextTabStop(nullptr, false), page.Next);
    // From Select (3) the search passes the group (4) with both its controls and the disabled
    // Previous (7), and stops at Next (8).
    page.Group->SetEnabled(false);  // its controls with it
    EXPECT_EQ(page.NextTabStop(page.Select, true), page.Next);
}

TEST_F(FormTest, DisablingTheFocusedControlMovesTheFocusToTheNextTabStopFirst) {
    struct Row {
        const char* name;
        // Pointers to members, since the rows are written before any page exists; each is applied
        // to the page of its own row.
        TWinControl* TTabPage::*focused;
        TWinControl* TTabPage::*disabled;
        TWinControl* TTabPage::*expected;
    };
    // In the first row the focus leaves Edit (1), skips Hidden (2) and lands on Select (3). In the
    // third, disabling the group rules out InGroupButton as well, and Previous is disabled, so
    // Next is the first left.
    const Row rows[] = {
        {"to the next, past a hidden one", &TTabPage::Edit, &TTabPage::Edit, &TTabPage::Select},
        {"round from the last", &TTabPage::Next, &TTabPage::Next, &TTabPage::Cancel},
        {"out of a group that is disabled", &TTabPage::InGroupEdit, &TTabPage::Group, &TTabPage::Next},
        {"a control without the focus moves nothing", &TTabPage::Edit, &TTabPage::Select, &TTabPage::Edit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new page for each row, because the row before has left a control disabled.
        TTabPage page(nullptr);
        page.Show();
        (page.*row.focused)->SetFocus();
        (page.*row.disabled)->SetEnabled(false);
        EXPECT_EQ(page.ActiveControl(), page.*row.expected);
    }
}

TEST_F(FormTest, TheFocusStaysOnADisabledControlWhenNoOtherCanTakeIt) {
    TForm form(nullptr);
    auto* only = new TButton(&form);
    only->SetParent(&form);
    form.Show();
    // The search for another tab stop comes back empty, and the form then keeps its active control
    // instead of clearing it.
    only->SetEnabled(false);
    EXPECT_EQ(form.ActiveControl(), only);
}

TEST_F(FormTest, CloseHidesTheFormUnlessOnCloseAnswersCaNone) {
    TPage page(nullptr);
    page.Show();
    // Captured by reference, so changing it between the two calls of Close changes what the
    // handler answers.
    TCloseAction answer = caNone;
    std::vector<TCloseAction> offered;
    page.OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, &page);
        // Recorded before it is overwritten: this is the action the form proposes, caHide both
        // times, even after the first answer was caNone.
        offered.push_back(action);
        action = answer;
    };

    page.Close();
    EXPECT_TRUE(page.Visible());
    answer = caHide;
    page.Close();
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(offered, (std::vector<TCloseAction>{caHide, caHide}));
}

TEST_F(FormTest, CreateFormMakesTheFirstFormMainAndShowsADesignedVisibleFormOnceItIsBuilt) {
    TDataModuleLike* module = nullptr;
    TVisiblePage* first = nullptr;
    TPage* second = nullptr;
    // The data module goes first on purpose: the main form is the first form created, not the
    // first component.
    Application->CreateForm(module);
    Application->CreateForm(first);
    Application->CreateForm(second);

    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(first->ActiveControl(), first->Cancel);  // chosen among all its controls
    EXPECT_FALSE(second->Visible());
    // The second page was created but never shown, so it has no peer yet.
    EXPECT_EQ(headless.FormsGivenPeers(), std::vector<TForm*>{first});
}

TEST_F(FormTest, ClosingTheMainFormEndsTheProgramAndClosingAnotherDoesNot) {
    TPage* main = nullptr;
    TPage* other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    other->Show();

    other->Close();
    EXPECT_FALSE(Application->Terminated());
    // The main form was never shown, and closing it ends the program all the same.
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    // Terminated() is the application's own state; this checks that the widget set was asked to
    // quit too.
    EXPECT_TRUE(headless.QuitRequested());
}

}  // namespace
