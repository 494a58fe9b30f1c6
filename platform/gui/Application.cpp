/*
 * Keeps the global pointer to the application object and hands the event loop, its end and the
 * message boxes to the current widget set. Created takes the first form it is given as the main
 * one. HandleEvent runs a handler and turns what it throws into a message box.
 */
#include "Application.h"

#include <new>

#include "Dialogs.h"
#include "Exception.h"
#include "Files.h"
#include "Form.h"
#include "WidgetSet.h"

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication() {
    // The forms may still reach the application while they go.
    DestroyComponents();
    // Another application object may have taken the pointer over since; it is then left alone.
    if (Application == this) Application = nullptr;
}

// Nothing to prepare: the widget set is installed before the application starts.
void TApplication::Initialize() {}

void TApplication::Created(TComponent* component) {
    auto* form = dynamic_cast<TForm*>(component);
    if (form == nullptr) return;
    if (mainForm_ == nullptr) mainForm_ = form;
    // Called for each form, the main one included, and only after mainForm_ is set.
    form->Loaded();
}

void TApplication::Run() { CurrentWidgetSet().Run(); }

void TApplication::ProcessMessages() { CurrentWidgetSet().ProcessMessages(); }

void TApplication::Terminate() {
    terminated_ = true;
    CurrentWidgetSet().Terminate();
}

AnsiString TApplication::ExeName() const { return ExecutablePath(); }

AnsiString TApplication::Title() const {
    const AnsiString path = ExeName();
    // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
    const AnsiString name = path.substr(path.find_last_of("/\\") + 1);
    const auto dot = name.rfind('.');
    // "viewer.exe" gives "viewer"; a name whose only dot comes first is kept whole.
    return dot == AnsiString::npos || dot == 0 ? name : name.substr(0, dot);
}

void TApplication::ShowException(const std::exception& error) {
    CurrentWidgetSet().ShowMessageBox(
        {.kind = BoxKind::Exception, .caption = Title(), .text = error.what(), .buttons = {mrOk}, .defaultButton = mrOk});
}

// bad_alloc derives from std::exception, so it must be caught first to get its own words.
void TApplication::HandleEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // The component library's own words for a failed allocation.
        ShowException(Exception("Out of memory"));
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(""));
    }
}
