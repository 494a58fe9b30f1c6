/*
 * Holds the program's single widget set in a function-local static; CurrentWidgetSet throws
 * std::logic_error until UseWidgetSet has installed one.
 */
#include "WidgetSet.h"

#include <stdexcept>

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
