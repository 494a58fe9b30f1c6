/*
 * Owns the one installed widget set, which a later UseWidgetSet replaces and destroys, and picks
 * the answer of a box that is closed without a button.
 */
#include "WidgetSet.h"

#include <algorithm>
#include <stdexcept>

#include "Dialogs.h"

namespace {
std::unique_ptr<WidgetSet>& Installed() {
    static std::unique_ptr<WidgetSet> widgetSet;
    return widgetSet;
}
}  // namespace

WidgetSet& CurrentWidgetSet() {
    if (Installed() == nullptr) throw std::logic_error("No widget set is installed");
    return *Installed();
}

void UseWidgetSet(std::unique_ptr<WidgetSet> widgetSet) { Installed() = std::move(widgetSet); }

int ClosingAnswer(const MessageBoxRequest& request) {
    // The order is the preference: a box with Yes and No answers No.
    for (int result : {mrCancel, mrNo, mrOk})
        if (std::find(request.buttons.begin(), request.buttons.end(), result) != request.buttons.end()) return result;
    return request.buttons.empty() ? mrCancel : request.buttons.back();
}
