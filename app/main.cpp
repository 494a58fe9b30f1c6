// The wizard's entry on Linux: real windows through FLTK, with the program's
// icon, then the start-up.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FltkWidgetSet.h"
#include "ProgramIcon.h"
#include "StartUp.h"

int main() {
    std::string displayError;
    std::unique_ptr<FltkWidgetSet> widgetSet = FltkWidgetSet::Open(displayError);
    if (widgetSet == nullptr) {
        std::fprintf(stderr, "stereogram-wizard: %s\n", displayError.c_str());
        return 1;
    }
    const IconPicture icons[] = {DrawIcon(16), DrawIcon(32), DrawIcon(48)};
    std::vector<FltkWidgetSet::Icon> sizes;
    for (const IconPicture& icon : icons) sizes.push_back({icon.Size(), icon.Bytes()});
    FltkWidgetSet::SetWindowIcon(sizes);
    UseWidgetSet(std::move(widgetSet));
    return StartUp();
}
