#pragma once
// The application object: creates the forms, runs the message loop, and shows
// every error that escapes an event handler in the library's error box.
#include <exception>
#include <functional>

#include "Component.h"

class TForm;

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
