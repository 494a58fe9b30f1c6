// Forms: showing, the first focus, closing, and the forms of the application.
#include <gtest/gtest.h>

#include "Application.h"
#include "Controls.h"
#include "Form.h"
#include "HeadlessWidgetSet.h"

namespace {

// A page as the wizard builds one: its controls created in its constructor.
// The control that should take the first focus is neither the first created
// nor the first in tab order: those cannot take the focus.
class TPage : public TForm {
public:
    explicit TPage(TComponent* owner, bool designedVisible = false) : TForm(owner) {
        SetVisible(designedVisible);  // before the controls: a design sets the form's properties first
        Group = Add<TGroupBox>(0);
        Hidden = Add<TButton>(1);
        Hidden->SetVisible(false);
        Disabled = Add<TButton>(2);
        Disabled->SetEnabled(false);
        Edit = Add<TEdit>(4);
        Cancel = Add<TButton>(3);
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
        auto* control = new Control(this);
        control->SetParent(this);
        control->SetTabOrder(tabOrder);
        return control;
    }
};

class TVisiblePage : public TPage {
public:
    explicit TVisiblePage(TComponent* owner) : TPage(owner, true) {}
};

class TDataModuleLike : public TComponent {
public:
    using TComponent::TComponent;
};

class FormTest : public ::testing::Test {
protected:
    HeadlessProgram program;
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

    EXPECT_EQ(page.shows, 2);
    EXPECT_EQ(headless.FormsGivenPeers(), std::vector<TForm*>{&page});
    EXPECT_NE(HeadlessWidgetSet::PeerOf(*page.Cancel), nullptr);
    EXPECT_TRUE(page.Cancel->Showing());
    EXPECT_FALSE(page.Hidden->Showing());
    EXPECT_EQ(HeadlessWidgetSet::PeerOf(page)->changes, (std::vector<Change>{Change::Visible, Change::Visible, Change::Visible}));
}

TEST_F(FormTest, FirstShowingFocusesTheLowestTabOrderThatCanTakeTheFocus) {
    TPage page(nullptr);
    page.Show();
    EXPECT_EQ(page.ActiveControl(), page.Cancel);
    EXPECT_TRUE(page.Cancel->Focused());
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
    delete page.Cancel;
    EXPECT_EQ(page.ActiveControl(), nullptr);
}

TEST_F(FormTest, CloseHidesTheFormUnlessOnCloseAnswersCaNone) {
    TPage page(nullptr);
    page.Show();
    TCloseAction answer = caNone;
    std::vector<TCloseAction> offered;
    page.OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, &page);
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
    Application->CreateForm(module);
    Application->CreateForm(first);
    Application->CreateForm(second);

    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(first->ActiveControl(), first->Cancel);  // chosen among all its controls
    EXPECT_FALSE(second->Visible());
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
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(headless.QuitRequested());
}

}  // namespace
