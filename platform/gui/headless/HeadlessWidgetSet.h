#pragma once
// A widget set without a display, for tests. It draws nothing: every control
// gets a peer that only records what it was told. Modal boxes and file
// dialogs are answered from a script the test sets up beforehand, and each
// one shown is recorded, so a test reads exactly what a user would have seen.
// A box or dialog with no scripted answer is a broken expectation (and is
// answered with its default button, or cancelled), as is a scripted answer
// that no box used; the test program decides what one does. After Terminate
// no box or dialog is shown or recorded.
//
//   HeadlessProgram program;                 // widget set + Application
//   program.headless.AnswerNextBox(mrNo);
//   page->CancelButton->Click();
//   EXPECT_EQ(program.headless.Boxes().at(0).text, "Вы действительно хотите выйти?");
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "WidgetSet.h"

// The peer of every control: the changes it was told of, in order.
class HeadlessPeer : public ControlPeer {
public:
    void Update(Change what) override { changes.push_back(what); }
    std::vector<Change> changes;
};

class HeadlessWidgetSet : public WidgetSet {
public:
    // Where broken expectations go; a test program sets it to fail the
    // running test. Unset, the message goes to standard error and the
    // program aborts, so that none passes unseen.
    using BrokenExpectationHandler = std::function<void(const std::string& what)>;
    static void ReportBrokenExpectationsTo(BrokenExpectationHandler handler);

    // Installs a fresh headless widget set as the current one and returns it;
    // it lives until another is installed.
    static HeadlessWidgetSet& Install();
    // The recording peer of a control, or null before its form was first shown.
    static HeadlessPeer* PeerOf(const TControl& control);

    // The script. Answers are used in the order given.
    void AnswerNextBox(int modalResult);
    // The next box stays open while its own loop handles every posted user
    // event, as a real modal loop does, and is then answered with modalResult;
    // a Terminate among those events ends it first, with ClosingAnswer.
    void AnswerNextBoxAfterEvents(int modalResult);
    void ChooseNextFile(std::optional<AnsiString> path);  // std::nullopt: the user cancels
    // Something the user does; the next ProcessMessages or Run handles it.
    void PostUserEvent(std::function<void()> event);

    // The record.
    const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
    const std::vector<TForm*>& FormsGivenPeers() const { return formsGivenPeers_; }
    int ProcessMessagesCalls() const { return processMessagesCalls_; }
    bool QuitRequested() const { return quitRequested_; }

    // Reports every scripted answer or user event left unused.
    void ExpectScriptUsed() const;

    void CreatePeers(TForm& form) override;
    // 6 pixels a character and 13 a line: approximate, and the same everywhere.
    TextExtent MeasureText(const AnsiString& text) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool RunFileDialog(FileDialogRequest& request) override;
    // Handles the posted events until Terminate; running out of them first
    // breaks an expectation, since a real loop would wait for ever.
    void Run() override;
    void ProcessMessages() override;
    void Terminate() override { quitRequested_ = true; }

private:
    void HandleNextEvent();

    struct BoxAnswer {
        int modalResult;
        bool afterEvents;
    };
    std::deque<BoxAnswer> boxAnswers_;
    std::deque<std::optional<AnsiString>> fileAnswers_;
    std::deque<std::function<void()>> events_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::vector<TForm*> formsGivenPeers_;
    int processMessagesCalls_ = 0;
    bool quitRequested_ = false;
};

// A test's program: a fresh headless widget set and the application object.
// On destruction the application goes first, with every form it owns; then
// the script must have been used up, and the widget set is removed.
class HeadlessProgram {
public:
    HeadlessProgram();
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    HeadlessWidgetSet& headless;

private:
    std::unique_ptr<TApplication> application_;
};
