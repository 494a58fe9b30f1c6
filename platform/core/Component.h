#pragma once
// The root of the component library: objects, the ownership that deletes
// them, and the event types. Plain state and no screen, so the engine's
// module stands on it without the controls, the forms or a widget set.
#include <functional>
#include <vector>

#include "AnsiString.h"

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;  // destroys the components it owns, the newest first

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    int ComponentCount() const { return static_cast<int>(owned_.size()); }
    TComponent* Components(int index) const { return owned_[index]; }
    TComponent* FindComponent(const AnsiString& name) const;

protected:
    // Deletes the owned components now, the newest first. A class whose
    // components need its own members while they go calls this from its
    // destructor; ~TComponent does it for everyone else.
    void DestroyComponents();

private:
    TComponent* owner_;
    AnsiString name_;
    std::vector<TComponent*> owned_;
};

// A container of non-visual state that lives as long as its owner.
class TDataModule : public TComponent {
public:
    using TComponent::TComponent;
};
