// Who deletes whom: an owner deletes what it owns, the newest first; a
// control's parent only lists it.
#include <gtest/gtest.h>

#include "Controls.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"

namespace {

// Writes its name into a shared log when it is destroyed.
template <class Base>
class Logged : public Base {
public:
    Logged(TComponent* owner, const char* name, std::vector<AnsiString>& log) : Base(owner), log_(log) {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        this->SetName(name);
    }
    // Runs before the destructor of Base, while the name still exists. An owner therefore logs
    // itself before the components that its base destructor goes on to delete.
    ~Logged() override { log_.push_back(this->Name()); }

private:
    // A reference, so the log must outlive every component that writes to it.
    std::vector<AnsiString>& log_;
};

class OwnershipTest : public ::testing::Test {
protected:
    HeadlessProgram program;
    // A fixture member outlives the locals of a test body, so components deleted along with a
    // local form can still write here.
    std::vector<AnsiString> destroyed;
};

TEST_F(OwnershipTest, AnOwnerDestroysItsComponentsNewestFirst) {
    auto* form = new Logged<TForm>(nullptr, "form", destroyed);
    auto* group = new Logged<TGroupBox>(form, "group", destroyed);
    group->SetParent(form);
    // Owned by the form, drawn in the group.
    auto* edit = new Logged<TEdit>(form, "edit", destroyed);
    edit->SetParent(group);
    new Logged<TOpenDialog>(form, "dialog", destroyed);

    EXPECT_EQ(form->ComponentCount(), 3);
    // The dialog is owned but is no control, and the edit is listed by the group, so only the
    // group is left.
    EXPECT_EQ(form->Controls(), std::vector<TControl*>{group});
    EXPECT_EQ(group->Controls(), std::vector<TControl*>{edit});
    EXPECT_EQ(group->ComponentCount(), 0);
    EXPECT_EQ(form->FindComponent("edit"), edit);
    EXPECT_EQ(form->FindComponent("nothing"), nullptr);

    delete form;
    // The form logs first, then its components in reverse order of creation: the dialog, the edit,
    // the group.
    EXPECT_EQ(destroyed, (std::vector<AnsiString>{"form", "dialog", "edit", "group"}));
}

TEST_F(OwnershipTest, AComponentDeletedOnItsOwnLeavesItsOwnerAndParent) {
    TForm form(nullptr);
    auto* first = new Logged<TButton>(&form, "first", destroyed);
    auto* second = new Logged<TButton>(&form, "second", destroyed);
    first->SetParent(&form);
    second->SetParent(&form);

    delete first;
    EXPECT_EQ(form.ComponentCount(), 1);
    // The second button moves from index 1 to 0; no gap is left behind.
    EXPECT_EQ(form.Components(0), second);
    EXPECT_EQ(form.Controls(), std::vector<TControl*>{second});

    second->SetParent(nullptr);
    EXPECT_TRUE(form.Controls().empty());
    EXPECT_EQ(second->Owner(), &form);  // still owned, and deleted with the form
}

TEST_F(OwnershipTest, ADestroyedParentLeavesTheChildrenItDoesNotOwnWithoutAParent) {
    TForm owner(nullptr);
    // Without an owner, so the test deletes it itself. The button belongs to the form and must
    // survive that.
    auto* group = new TGroupBox(nullptr);
    auto* button = new TButton(&owner);
    button->SetParent(group);
    delete group;
    EXPECT_EQ(button->Parent(), nullptr);
}

TEST(ApplicationOwnershipTest, TheApplicationDestroysItsFormsNewestFirstWithoutAskingThem) {
    // No fixture here, since the test needs an application whose end it can choose. The widget set
    // is installed before it and taken away after it.
    HeadlessWidgetSet::Install();
    std::vector<AnsiString> destroyed;
    {
        TApplication application;
        EXPECT_EQ(Application, &application);
        auto* page1 = new Logged<TForm>(&application, "page 1", destroyed);
        new Logged<TComponent>(&application, "module", destroyed);
        auto* page2 = new Logged<TForm>(&application, "page 2", destroyed);
        // Both pages are visible when the application goes, so a destructor that closed them the
        // usual way would raise OnClose and fail the test.
        for (TForm* page : {page1, page2}) {
            page->Show();
            page->OnClose = [](TObject*, TCloseAction&) { ADD_FAILURE() << "OnClose raised while destroyed"; };
        }
    }
    EXPECT_EQ(Application, nullptr);
    // Forms and other components share one order: the module, created between the pages, goes
    // between them.
    EXPECT_EQ(destroyed, (std::vector<AnsiString>{"page 2", "module", "page 1"}));
    UseWidgetSet(nullptr);
}

}  // namespace
