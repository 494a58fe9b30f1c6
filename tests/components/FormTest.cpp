// Forms: showing, first focus, closing, and the application's forms.
#include <gtest/gtest.h>

#include "Application.h"
#include "Components.h"
#include "Dialogs.h"
#include "HeadlessWidgetSet.h"

namespace {

// A page as the wizard builds one: controls created in its constructor,
// "Отмена" with tab order 0 though it is not the first control created.
class TPage : public TForm {
public:
    explicit TPage(TComponent* owner, bool designedVisible = false) : TForm(owner) {
        Edit = new TEdit(this);
        Edit->SetParent(this);
        Edit->SetTabOrder(1);
        Cancel = new TButton(this);
        Cancel->SetParent(this);
        Cancel->SetTabOrder(0);
        OnShow = [this](TObject*) { ++shows; };
        SetVisible(designedVisible);
    }
    TEdit* Edit;
    TButton* Cancel;
    int shows = 0;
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

    page.Show();
    page.Show();  // already visible: nothing
    page.Hide();
    page.Show();

    EXPECT_EQ(page.shows, 2);
    EXPECT_EQ(headless.FormsGivenPeers(), std::vector<TForm*>{&page});
    ASSERT_NE(HeadlessWidgetSet::PeerOf(*page.Cancel), nullptr);
}

}  // namespace
