/*
 * Keeps the ownership tree: a component given an owner registers with it, unlinks when destroyed,
 * and takes those it owns down with it.
 */
#include "Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) std::erase(owner_->owned_, this);
}

void TComponent::DestroyComponents() {
    while (!owned_.empty()) {
        TComponent* newest = owned_.back();
        owned_.pop_back();
        // Already off the list, so its destructor need not search this one again.
        newest->owner_ = nullptr;
        delete newest;
    }
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    auto found = std::find_if(owned_.begin(), owned_.end(), [&](TComponent* c) { return c->Name() == name; });
    return found == owned_.end() ? nullptr : *found;
}
