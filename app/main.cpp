// The wizard's entry on Linux: real windows through FLTK, then the start-up.
#include <cstdio>
#include <memory>
#include <string>

#include "FltkWidgetSet.h"
#include "StartUp.h"

int main() {
    std::string displayError;
    std::unique_ptr<FltkWidgetSet> widgetSet = FltkWidgetSet::Open(displayError);
    if (widgetSet == nullptr) {
        std::fprintf(stderr, "stereogram-wizard: %s\n", displayError.c_str());
        return 1;
    }
    UseWidgetSet(std::move(widgetSet));
    return StartUp();
}
