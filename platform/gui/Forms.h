#pragma once
// The forms unit: the form, the window that holds the controls of one page,
// and the application object, which creates the forms, runs the message loop
// and ends when its main form closes. They refer to each other, so they are
// one unit, as in the component library.
#include <exception>
#include <functional>

#include "Component.h"
#include "Controls.h"

enum TPosition { poDesigned, poDesktopCenter };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

class TForm : public TCustomForm {
public:
    // Hidden until shown. A form that TApplication::CreateForm is building is
    // being designed: a design's SetVisible(true) is only recorded, and the
    // form is shown once it is built (Loaded).
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Showing raises OnShow, every time. The first showing gives the form and
    // its controls their peers (WidgetSet::CreatePeers) and, when no control
    // has the focus yet, focuses the enabled, visible child that can take the
    // focus with the lowest tab order.
    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Asks OnClose with the action caHide; unless it answers caNone the form
    // is hidden, and closing the application's main form ends the program.
    // The close box, the system menu and Alt+F4 come here; so does the
    // application's own close command, for the main form, even while hidden.
    void Close();

    // Ends the design: a form designed visible is shown now. Called by
    // TApplication::CreateForm once the form's constructor has returned.
    void Loaded();

    TPosition Position = poDesigned;
    unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

private:
    void Appear();
    TControl* FirstInTabOrder() const;

    bool designing_;
};

// The application object: creates the forms, runs the message loop, and shows
// every error that escapes an event handler in the library's error box.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Creates a form or a data module owned by the application; the first form
    // created becomes the main form, and a form designed visible is shown.
    template <class T>
    void CreateForm(T*& reference) {
        {
            Creating creating(*this);
            reference = new T(this);
        }
        Created(reference);
    }
    // True while CreateForm runs a constructor: a form built then is being designed.
    bool CreatingForm() const { return creating_; }

    void Run();  // the widget set's message loop, until Terminate
    void ProcessMessages();
    // Sets Terminated and asks the message loop to end when it next looks at
    // its queue: the handler running now, and a nested ProcessMessages, go on.
    // Every modal box or dialog ends at once, open or yet to come, so nothing
    // more is asked on the way out.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }
    AnsiString ExeName() const;
    // The caption of the library's own boxes: the executable's name without folder and extension.
    AnsiString Title() const;

    // The library's default error box with the exception's message; the program goes on.
    void ShowException(const std::exception& error);
    // Runs an event handler as the message loop does: whatever it lets escape is shown.
    void HandleEvent(const std::function<void()>& handler);

private:
    struct Creating {
        explicit Creating(TApplication& application) : application_(application) { application_.creating_ = true; }
        ~Creating() { application_.creating_ = false; }
        TApplication& application_;
    };
    void Created(TComponent* component);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool creating_ = false;
};

// The one application object: set by TApplication's constructor and cleared
// by its destructor, which destroys the forms and the data module it owns,
// the newest first, raising no OnClose.
extern TApplication* Application;
