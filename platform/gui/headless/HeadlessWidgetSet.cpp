/*
 * Plays the user's part from queues: answers and events are taken from the front, and each box or
 * dialog that opens is recorded. A script that does not fit goes to Broken, which calls the
 * handler if one is set and aborts otherwise. As a handler may return, the code after it carries
 * on, with a default or cancelled answer where one is due. Once Terminate has set the quit flag,
 * boxes and dialogs answer at once and Run returns.
 */
#include "HeadlessWidgetSet.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {
// Held inside a function so that it is constructed at first use, even when another file's static
// initialiser sets the handler.
HeadlessWidgetSet::BrokenExpectationHandler& Handler() {
    static HeadlessWidgetSet::BrokenExpectationHandler handler;
    return handler;
}

void Broken(const std::string& what) {
    if (Handler()) {
        Handler()(what);
        return;
    }
    std::cerr << "Broken expectation of the headless widget set: " << what << std::endl;
    std::abort();
}
}  // namespace

void HeadlessWidgetSet::ReportBrokenExpectationsTo(BrokenExpectationHandler handler) { Handler() = std::move(handler); }

HeadlessWidgetSet& HeadlessWidgetSet::Install() {
    auto widgetSet = std::make_unique<HeadlessWidgetSet>();
    // Taken before the pointer is moved away; the object itself stays where it is, so the
    // reference remains good.
    HeadlessWidgetSet& installed = *widgetSet;
    UseWidgetSet(std::move(widgetSet));
    return installed;
}

HeadlessPeer* HeadlessWidgetSet::PeerOf(const TControl& control) { return dynamic_cast<HeadlessPeer*>(control.Peer()); }

void HeadlessWidgetSet::AnswerNextBox(int modalResult) { boxAnswers_.push_back({modalResult, false}); }

void HeadlessWidgetSet::AnswerNextBoxAfterEvents(int modalResult) { boxAnswers_.push_back({modalResult, true}); }

void HeadlessWidgetSet::ChooseNextFile(std::optional<AnsiString> path) { fileAnswers_.push_back(std::move(path)); }

void HeadlessWidgetSet::PostUserEvent(std::function<void()> event) { events_.push_back(std::move(event)); }

void HeadlessWidgetSet::ExpectScriptUsed() const {
    for (const BoxAnswer& answer : boxAnswers_)
        Broken("No message box came for the scripted answer " + std::to_string(answer.modalResult));
    for (const auto& answer : fileAnswers_)
        Broken("No file dialog came for the scripted answer " + answer.value_or("(cancel)"));
    if (!events_.empty()) Broken(std::to_string(events_.size()) + " posted user event(s) were never handled");
}

namespace {
void GivePeers(TControl& control) {
    control.SetPeer(std::make_unique<HeadlessPeer>());
    if (auto* container = dynamic_cast<TWinControl*>(&control)) {
        // Goes down the whole tree, each container getting its peer before its children do.
        for (TControl* child : container->Controls()) GivePeers(*child);
    }
}
}  // namespace

void HeadlessWidgetSet::CreatePeers(TForm& form) {
    formsGivenPeers_.push_back(&form);
    GivePeers(form);
}

TextExtent HeadlessWidgetSet::MeasureText(const AnsiString& text) {
    // Characters, not bytes: a Cyrillic letter is two bytes of UTF-8.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // Bytes of the form 10xxxxxx only continue a character and are not counted: "Да" has four
    // bytes but two characters, which makes it 12 by 13.
    return {static_cast<int>(characters) * 6, 13};
}

int HeadlessWidgetSet::ShowMessageBox(const MessageBoxRequest& request) {
    if (quitRequested_) return ClosingAnswer(request);
    boxes_.push_back(request);
    if (boxAnswers_.empty()) {
        Broken("A message box came with no scripted answer: \"" + request.caption + "\": " + request.text);
        return request.defaultButton;
    }
    // Taken off the queue before any event runs, since an event may open a box of its own, which
    // must then get the next answer.
    const BoxAnswer answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    if (answer.afterEvents) {
        while (!events_.empty() && !quitRequested_) HandleNextEvent();
        if (quitRequested_) return ClosingAnswer(request);
    }
    if (std::find(request.buttons.begin(), request.buttons.end(), answer.modalResult) == request.buttons.end())
        Broken("The scripted answer " + std::to_string(answer.modalResult) + " is no button of the box: " + request.text);
    return answer.modalResult;
}

bool HeadlessWidgetSet::RunFileDialog(FileDialogRequest& request) {
    if (quitRequested_) return false;
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) {
        Broken("A file dialog came with no scripted answer: " + request.title);
        return false;
    }
    const std::optional<AnsiString> answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    // A cancelled dialog leaves the request's file name as it was.
    if (!answer) return false;
    request.fileName = *answer;
    return true;
}

void HeadlessWidgetSet::HandleNextEvent() {
    // Needs a queue that is not empty. The event is moved out and removed before it is called,
    // because it may post further events or handle the queue itself.
    const std::function<void()> event = std::move(events_.front());
    events_.pop_front();
    // Without an application object the event runs directly, and what it throws reaches the
    // caller.
    if (Application != nullptr) {
        Application->HandleEvent(event);
    } else {
        event();
    }
}

void HeadlessWidgetSet::Run() {
    while (!quitRequested_) {
        if (events_.empty()) {
            Broken("The message loop ran out of user events before Terminate");
            return;
        }
        HandleNextEvent();
    }
}

void HeadlessWidgetSet::ProcessMessages() {
    ++processMessagesCalls_;
    while (!events_.empty()) HandleNextEvent();
}

// Members are initialised in the order the class declares them, so the widget set is installed
// before the application is constructed.
HeadlessProgram::HeadlessProgram()
    : headless(HeadlessWidgetSet::Install()), application_(std::make_unique<TApplication>()) {}

HeadlessProgram::~HeadlessProgram() {
    application_.reset();
    headless.ExpectScriptUsed();
    UseWidgetSet(nullptr);
}
