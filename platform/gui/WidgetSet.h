#pragma once
// The one interface between the component library and the screen. The FLTK
// widget set draws real windows; the headless one draws nothing and answers
// modal boxes from a script, for tests.
#include <memory>
#include <vector>

#include "AnsiString.h"

class TForm;

// The icon and sound of a box: the message dialog's types, and the
// application's exception box.
enum class BoxKind { Confirmation, Error, Warning, Information, Exception };

// A modal message box: its texts, its buttons (modal results, left to right)
// and the one that is the default.
struct MessageBoxRequest {
    BoxKind kind;
    AnsiString caption;
    AnsiString text;
    std::vector<int> buttons;
    int defaultButton;
    // False for a system message box without an owner window: the program's
    // windows stay usable while it is open.
    bool disablesWindows = true;
    // The buttons in the system's language, Russian, as the system's own
    // boxes have them (a file dialog's questions), not the library's English.
    bool systemCaptions = false;
};

// What closing a box with its close box answers: its Cancel button, else No,
// else OK, else its last button.
int ClosingAnswer(const MessageBoxRequest& request);

struct FileDialogRequest {
    bool save = false;
    AnsiString title;
    AnsiString fileName;  // seeds the dialog; the chosen full path on return
    AnsiString filter;
    AnsiString defaultExt;
    unsigned options = 0;
};

struct TextExtent {
    int width;
    int height;
};

class WidgetSet {
public:
    virtual ~WidgetSet() = default;
    // Gives a form and every control in it, at any depth, their peers
    // (TControl::SetPeer); called when the form is first shown, before it is
    // made visible. A peer starts from the control's state as it is then, the
    // form's own window hidden; afterwards the peers hear of every change,
    // the form's of Change::Visible at once. Controls created later get none.
    virtual void CreatePeers(TForm& form) = 0;
    // The size of a text in the pages' font, for labels that size themselves.
    virtual TextExtent MeasureText(const AnsiString& text) = 0;
    // Runs a modal box; returns the modal result of the button pressed.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Runs a modal file dialog; true with request.fileName set when a file was
    // chosen. The dialog itself holds the user to the request's options (a
    // name that must exist, the questions before replacing or creating a file).
    virtual bool RunFileDialog(FileDialogRequest& request) = 0;
    // The message loop: returns once Terminate has been asked and the loop
    // looks at its queue. Each event is handled inside Application->HandleEvent.
    virtual void Run() = 0;
    // Handles every pending event and returns when none is left, even after
    // Terminate: the loop that ends is Run's, once the current handler returns.
    virtual void ProcessMessages() = 0;
    // Asks Run to return, and ends every modal loop: a box or dialog open now
    // closes at once, and one asked for afterwards is never shown, a box
    // answering ClosingAnswer and a file dialog cancelled. The handler that
    // asks, and a nested ProcessMessages, carry on to their end.
    virtual void Terminate() = 0;
};

// The widget set in use; throws std::logic_error when none is installed.
WidgetSet& CurrentWidgetSet();
// Installs the widget set that every later form uses; the program does this once at start.
void UseWidgetSet(std::unique_ptr<WidgetSet> widgetSet);
