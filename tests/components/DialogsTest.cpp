// The message dialog, the system's message box and the file dialogs, as the
// headless widget set records and answers them.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Dialogs.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"
#include "support/ScratchFolder.h"

namespace {

// Answers are scripted before the call that needs them, since each dialog returns within that
// call. One left over when the program is destroyed fails the test.
class DialogsTest : public ::testing::Test {
protected:
    HeadlessProgram program;
    HeadlessWidgetSet& headless = program.headless;
};

TEST_F(DialogsTest, TheExitQuestionHasTheLibrarysCaptionYesAndNoAndReturnsTheAnswer) {
    for (int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer);
        headless.AnswerNextBox(answer);
        EXPECT_EQ(MessageDlg("Вы действительно хотите выйти?", mtConfirmation, mbYes | mbNo, 0), answer);
        // Requests pile up over the loop, so the newest is at the back.
        const MessageBoxRequest& box = headless.Boxes().back();
        EXPECT_EQ(box.kind, BoxKind::Confirmation);
        EXPECT_EQ(box.caption, "Confirm");
        EXPECT_EQ(box.text, "Вы действительно хотите выйти?");
        EXPECT_EQ(box.buttons, (std::vector<int>{mrYes, mrNo}));
        EXPECT_EQ(box.defaultButton, mrYes);
        // MessageDlg blocks the program's windows while it is open, unlike the ownerless
        // MessageBoxA tested below.
        EXPECT_TRUE(box.disablesWindows);
    }
}

TEST_F(DialogsTest, MessageDlgPutsItsButtonsInTheLibrarysOrder) {
    headless.AnswerNextBox(mrCancel);
    // The buttons are a set of flags, so the order they are written in is lost: OK still comes
    // before Cancel and, being first, is the default.
    EXPECT_EQ(MessageDlg("?", mtWarning, mbCancel | mbOK, 0), mrCancel);
    EXPECT_EQ(headless.Boxes().back().caption, "Warning");
    EXPECT_EQ(headless.Boxes().back().buttons, (std::vector<int>{mrOk, mrCancel}));
    EXPECT_EQ(headless.Boxes().back().defaultButton, mrOk);
}

TEST_F(DialogsTest, AnErrorBoxWithoutAnOwnerLeavesTheWindowsUsable) {
    headless.AnswerNextBox(IDOK);
    const char* text = "Обнаружены следующие ошибки:\n-Не указан или указан недопустимый путь к результирующему файлу\n";
    // MB_ICONERROR names no buttons, which leaves the system's default of a single OK. The null
    // owner is why no window gets disabled.
    EXPECT_EQ(MessageBoxA(nullptr, text, "Ошибка!", MB_ICONERROR), IDOK);
    ASSERT_EQ(headless.Boxes().size(), 1u);
    const MessageBoxRequest& box = headless.Boxes()[0];
    EXPECT_EQ(box.kind, BoxKind::Error);
    EXPECT_EQ(box.caption, "Ошибка!");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(box.defaultButton, IDOK);
    EXPECT_FALSE(box.disablesWindows);
}

TEST_F(DialogsTest, AFileDialogAsksWithItsFieldsAndGivesBackTheChosenFile) {
    TForm form(nullptr);
    auto* open = new TOpenDialog(&form);
    open->Title = "Выбор файла карты глубины";
    open->FileName = "deepmaps\\cup.bmp";
    open->Filter = "8/24-битные избражения Windows *.bmp|*.bmp";
    open->DefaultExt = "bmp";
    open->Options = ofHideReadOnly | ofFileMustExist;
    auto* save = new TSaveDialog(&form);
    save->FileName = "rendered\\cup.bmp";

    // File answers are used in the order they are queued: the path goes to the open dialog, and
    // nullopt cancels the save dialog.
    headless.ChooseNextFile("/home/user/maps/shark.bmp");
    headless.ChooseNextFile(std::nullopt);
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(open->FileName, "/home/user/maps/shark.bmp");
    EXPECT_FALSE(save->Execute());
    EXPECT_EQ(save->FileName, "rendered\\cup.bmp");  // cancelled: unchanged

    ASSERT_EQ(headless.FileDialogs().size(), 2u);
    // The request keeps its own copy of the fields. FileName on the dialog is both seed and
    // result, and by now it holds the shark path, while the record still shows the cup path it was
    // opened with.
    const FileDialogRequest& asked = headless.FileDialogs()[0];
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Выбор файла карты глубины");
    EXPECT_EQ(asked.fileName, "deepmaps\\cup.bmp");  // the seed, as the dialog was opened
    EXPECT_EQ(asked.filter, "8/24-битные избражения Windows *.bmp|*.bmp");
    EXPECT_EQ(asked.defaultExt, "bmp");
    EXPECT_EQ(asked.options, ofHideReadOnly | ofFileMustExist);
    EXPECT_TRUE(headless.FileDialogs()[1].save);
    EXPECT_EQ(headless.FileDialogs()[1].fileName, "rendered\\cup.bmp");
}

// The two dialogs of page 1, judging names in a folder that holds "cup.bmp",
// "plain" (a file without extension) and "sub/".
TEST(FileNameVerdictTest, DefaultExtensionChecksAndQuestionsFollowTheOptions) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch;
    const fs::path& folder = scratch.Root();
    fs::create_directories(folder / "sub");
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before any name is judged.
    std::ofstream(folder / "cup.bmp") << "x";
    std::ofstream(folder / "plain") << "x";
    // The trailing slash lets the rows append a bare name directly.
    const AnsiString in = folder.string() + "/";

    // Three sets of options: open has a default extension and insists on an existing path and
    // file, save only asks questions and has no default extension, and bare has neither prompts
    // nor checks.
    FileDialogRequest open, save, bare;
    open.defaultExt = "bmp";
    open.options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing | ofDontAddToRecent;
    save.save = true;
    save.options = ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt | ofEnableSizing | ofDontAddToRecent;
    bare.save = true;
    using V = FileNameVerdict;
    // An existing file is taken as typed, so "plain" gets no extension. Otherwise the default one
    // is added first: "cup" becomes "cup.bmp" and is accepted, while "sub", being a folder and not
    // a file, becomes "sub.bmp" and is refused. A missing folder is reported ahead of a missing
    // file, with the full path instead of the bare name. Under save's options it is not checked,
    // so the user is merely asked about creating the file.
    const struct {
        const char* name;
        // Held by reference, so the three requests must be filled in before the table and outlive
        // it.
        const FileDialogRequest& request;
        AnsiString given;
        V::Kind kind;
        AnsiString path;
        AnsiString message;
    } rows[] = {
        {"open an existing file", open, in + "cup.bmp", V::Accept, in + "cup.bmp", ""},
        {"open without the extension", open, in + "cup", V::Accept, in + "cup.bmp", ""},
        {"open a file that has no extension", open, in + "plain", V::Accept, in + "plain", ""},
        {"open a missing file", open, in + "nothere.bmp", V::Refuse, in + "nothere.bmp",
         "nothere.bmp\nФайл не найден.\nПроверьте правильность имени файла."},
        {"open a missing file without extension", open, in + "nothere", V::Refuse, in + "nothere.bmp",
         "nothere.bmp\nФайл не найден.\nПроверьте правильность имени файла."},
        {"open a folder", open, in + "sub", V::Refuse, in + "sub.bmp",
         "sub.bmp\nФайл не найден.\nПроверьте правильность имени файла."},
        {"open in a missing folder", open, in + "gone/cup.bmp", V::Refuse, in + "gone/cup.bmp",
         in + "gone/cup.bmp\nПуть не существует.\nПроверьте правильность пути."},
        {"save over a file", save, in + "cup.bmp", V::Ask, in + "cup.bmp", "cup.bmp уже существует.\nЗаменить его?"},
        {"save a new file", save, in + "sub/new.bmp", V::Ask, in + "sub/new.bmp",
         "new.bmp\nЭтот файл не существует.\nСоздать его?"},
        {"save without extension", save, in + "new", V::Ask, in + "new", "new\nЭтот файл не существует.\nСоздать его?"},
        {"save in a missing folder", save, in + "gone/new.bmp", V::Ask, in + "gone/new.bmp",
         "new.bmp\nЭтот файл не существует.\nСоздать его?"},
        {"save over a file, no prompts", bare, in + "cup.bmp", V::Accept, in + "cup.bmp", ""},
        {"save a new file, no prompts", bare, in + "new.bmp", V::Accept, in + "new.bmp", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const V verdict = JudgeFileName(row.request, row.given);
        EXPECT_EQ(verdict.kind, row.kind);
        // The path is compared for refusals and questions too, as it carries any extension that
        // was added.
        EXPECT_EQ(verdict.path, row.path);
        EXPECT_EQ(verdict.message, row.message);
    }
    fs::remove_all(folder);
}

// A forgotten or surplus answer must not pass unnoticed.
TEST(HeadlessScriptTest, ABoxOrDialogWithoutAScriptedAnswerFailsTheTest) {
    HeadlessProgram program;
    // The macro wants exactly one failure holding this text. The inner comparison must therefore
    // succeed, which means that an unscripted box still returns mrYes here, and the unscripted
    // file dialog below returns false.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(MessageDlg("?", mtConfirmation, mbYes | mbNo, 0), mrYes), "no scripted answer");
    TOpenDialog dialog(nullptr);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dialog.Execute()), "no scripted answer");
    // Cancel is not on a box that has only OK. The mismatched answer must still be used up, or the
    // program's destructor would add a failure at the end of this test.
    program.headless.AnswerNextBox(mrCancel);
    EXPECT_NONFATAL_FAILURE(MessageBoxA(nullptr, "text", "caption", MB_ICONERROR), "is no button of the box");
    // No event is queued and nothing has called Terminate, so the loop has to report this instead
    // of waiting for ever.
    EXPECT_NONFATAL_FAILURE(program.headless.Run(), "ran out of user events");
}

TEST(HeadlessScriptTest, AnAnswerOrEventLeftUnusedFailsTheTest) {
    // The program lives inside the braces so that its destructor, which reports leftovers, runs
    // while the macro is collecting failures. Declared outside, it would fail this test for real.
    // The 6 in the message is the value of mrYes.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessProgram program;
            program.headless.AnswerNextBox(mrYes);
        },
        "No message box came for the scripted answer 6");
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessProgram program;
            program.headless.ChooseNextFile("a.bmp");
        },
        "No file dialog came for the scripted answer a.bmp");
    // Run() is never called here, so the posted event is still waiting when the program is
    // destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            HeadlessProgram program;
            program.headless.PostUserEvent([] {});
        },
        "never handled");
}

}  // namespace
