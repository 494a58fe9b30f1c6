/*
 * Takes a form from construction through showing to closing, and runs the application object that
 * owns the forms. While CreateForm runs a constructor, the form notes in designing_ that it is
 * being built, so a request to be visible is only stored; Created then calls Loaded, which acts on
 * it through Appear. Peers and the message loop come from the installed widget set, so one must be
 * in place before a form is shown or Run is called.
 */
#include "Forms.h"

#include <new>

#include "Dialogs.h"
#include "Exception.h"
#include "Files.h"
#include "WidgetSet.h"

// ---- TForm

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner), designing_(Application != nullptr && Application->CreatingForm()) {
    StoreVisible(false);
}

TForm::~TForm() = default;

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible && !designing_) {
        Appear();
    } else {
        TControl::SetVisible(visible);
    }
}

void TForm::Loaded() {
    if (!designing_) return;
    // Cleared before Appear, so an OnShow handler that hides and shows the form again takes the
    // normal path instead of merely storing the flag.
    designing_ = false;
    if (Visible()) Appear();
}

void TForm::Appear() {
    // Both widget sets give the form its peer on the first showing.
    const bool first = Peer() == nullptr;
    if (first) CurrentWidgetSet().CreatePeers(*this);
    StoreVisible(true);
    if (OnShow) OnShow(this);
    // This follows OnShow, so a control that the handler has already made active keeps the focus.
    if (first && ActiveControl() == nullptr) SetActiveControl(FirstInTabOrder());
}

TControl* TForm::FirstInTabOrder() const {
    for (TControl* child : InTabOrder()) {
        if (child->CanFocus() && child->Enabled() && child->Visible()) return child;
    }
    return nullptr;
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    Hide();
    if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

// ---- TApplication

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication() {
    // The forms may still reach the application while they go.
    DestroyComponents();
    if (Application == this) Application = nullptr;
}

// Nothing to prepare: the widget set is installed before the application starts.
void TApplication::Initialize() {}

void TApplication::Created(TComponent* component) {
    auto* form = dynamic_cast<TForm*>(component);
    if (form == nullptr) return;
    // Set before Loaded, so a first form that closes itself in its OnShow is already the main form
    // and ends the program.
    if (mainForm_ == nullptr) mainForm_ = form;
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
    const AnsiString name = path.substr(path.find_last_of("/\\") + 1);
    const auto dot = name.rfind('.');
    // /opt/Demo.exe gives Demo; a name whose only dot comes first, such as .demo, is kept whole.
    return dot == AnsiString::npos || dot == 0 ? name : name.substr(0, dot);
}

void TApplication::ShowException(const std::exception& error) {
    CurrentWidgetSet().ShowMessageBox(
        {.kind = BoxKind::Exception, .caption = Title(), .text = error.what(), .buttons = {mrOk}, .defaultButton = mrOk});
}

// bad_alloc is caught ahead of std::exception, its base class, or its fixed wording would never be
// reached.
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
