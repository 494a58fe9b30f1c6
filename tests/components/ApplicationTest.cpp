// The application object: errors escaping a handler, and the message loop
// with Terminate.
#include <gtest/gtest.h>

#include <filesystem>

#include "Dialogs.h"
#include "Exception.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    HeadlessProgram program;
    HeadlessWidgetSet& headless = program.headless;
};

TEST_F(ApplicationTest, AnErrorEscapingAHandlerIsShownInTheExceptionBoxAndTheProgramGoesOn) {
    const struct {
        const char* name;
        std::function<void()> handler;
        const char* shown;
    } rows[] = {
        {"library exception", [] { throw Exception("'12a' is not a valid integer value"); }, "'12a' is not a valid integer value"},
        {"standard exception", [] { throw std::out_of_range("vector"); }, "vector"},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        headless.AnswerNextBox(mrOk);
        Application->HandleEvent(row.handler);
        ASSERT_FALSE(headless.Boxes().empty());
        const MessageBoxRequest& box = headless.Boxes().back();
        EXPECT_EQ(box.kind, BoxKind::Exception);
        EXPECT_EQ(box.caption, "components_tests");  // the program's title: its executable's name
        EXPECT_EQ(box.text, row.shown);
        EXPECT_EQ(box.buttons, std::vector<int>{mrOk});
        EXPECT_EQ(box.defaultButton, mrOk);
    }
    EXPECT_EQ(headless.Boxes().size(), 3u);
}

TEST_F(ApplicationTest, AHandlerThatThrowsNothingShowsNothing) {
    bool ran = false;
    Application->HandleEvent([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(headless.Boxes().empty());
}

TEST_F(ApplicationTest, RunHandlesTheUsersEventsUntilTerminateAndShowsTheirErrors) {
    std::vector<int> handled;
    headless.PostUserEvent([&] { handled.push_back(1); });
    headless.PostUserEvent([&] {
        handled.push_back(2);
        throw Exception("failed");
    });
    headless.PostUserEvent([&] {
        Application->Terminate();
        handled.push_back(3);  // the handler that asks to end still runs to its end
    });
    headless.AnswerNextBox(mrOk);

    Application->Run();

    EXPECT_EQ(handled, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Application->Terminated());
    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].text, "failed");
}

// A long handler that lets events be handled on its way, as the generation
// run does: a confirmed exit in the middle ends the program only after it.
TEST_F(ApplicationTest, TerminateDuringANestedProcessMessagesTakesEffectWhenTheHandlerReturns) {
    std::vector<AnsiString> steps;
    headless.PostUserEvent([&] {
        steps.push_back("run starts");
        headless.PostUserEvent([&] {
            steps.push_back("close box");
            Application->Terminate();
        });
        headless.PostUserEvent([&] { steps.push_back("repaint"); });
        Application->ProcessMessages();  // handles both, though Terminate came first
        steps.push_back("run saves");
        Application->ProcessMessages();
        steps.push_back("run ends");
    });

    Application->Run();

    EXPECT_EQ(steps, (std::vector<AnsiString>{"run starts", "close box", "repaint", "run saves", "run ends"}));
    EXPECT_EQ(headless.ProcessMessagesCalls(), 2);
    EXPECT_TRUE(Application->Terminated());
}

// A box open when Terminate comes ends as its close box would end it, whatever
// the user would have pressed; boxes and dialogs asked for afterwards are
// never shown, and the same answers come back at once.
TEST_F(ApplicationTest, TerminateEndsTheOpenBoxAndEveryLaterBoxAndDialog) {
    headless.AnswerNextBoxAfterEvents(mrYes);
    headless.PostUserEvent([] { Application->Terminate(); });
    EXPECT_EQ(MessageDlg("Вы действительно хотите выйти?", mtConfirmation, mbYes | mbNo, 0), mrNo);
    ASSERT_EQ(headless.Boxes().size(), 1u);

    const struct {
        const char* name;
        std::function<int()> ask;
        int answer;
    } later[] = {
        {"yes and no", [] { return MessageDlg("?", mtConfirmation, mbYes | mbNo, 0); }, mrNo},
        {"yes, no and cancel", [] { return MessageDlg("?", mtWarning, mbYes | mbNo | mbCancel, 0); }, mrCancel},
        {"error box", [] { return MessageBoxA(nullptr, "-", "Ошибка!", MB_ICONERROR); }, IDOK},
        {"exception box", [] { Application->ShowException(Exception("late")); return mrNone; }, mrNone},
        {"open dialog", [] { TOpenDialog dialog(nullptr); return int(dialog.Execute()); }, 0},
        {"save dialog", [] { TSaveDialog dialog(nullptr); return int(dialog.Execute()); }, 0},
    };
    for (const auto& box : later) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(box.ask(), box.answer);
    }
    EXPECT_EQ(headless.Boxes().size(), 1u);
    EXPECT_TRUE(headless.FileDialogs().empty());
}

TEST_F(ApplicationTest, ExeNameIsTheRunningProgramsFullPath) {
    const AnsiString name = Application->ExeName();
    EXPECT_TRUE(std::filesystem::path(name).is_absolute()) << name;
    EXPECT_EQ(std::filesystem::path(name).stem(), "components_tests") << name;
}

}  // namespace
