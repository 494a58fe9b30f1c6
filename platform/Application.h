#pragma once
// The application object: creates the forms, runs the message loop, and shows
// every error that escapes an event handler in the library's error box.
#include <exception>
#include <functional>

#include "Components.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Creates a form or a data module owned by the application; the first form
    // created becomes the main form, and a form designed visible is shown.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        Created(reference);
    }

    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }
    AnsiString ExeName() const;

    // The library's default error box with the exception's message.
    void ShowException(const std::exception& error);
    // Runs an event handler as the message loop does: whatever it lets escape is shown.
    void HandleEvent(const std::function<void()>& handler);

private:
    void Created(TComponent* component);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;
