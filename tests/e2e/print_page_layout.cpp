// Prints where each page's controls lie, from the pages' own designs, so that
// the real-window scripts click a control by its name: one line a control,
//   CAPTION<tab>NAME<tab>LEFT TOP WIDTH HEIGHT
// in the client area of the page of that caption. Labels are left out: their
// size is the widget set's measure of the text, and this one draws nothing.
#include <cstdio>

#include "CreateForms.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"

namespace {

void PrintControls(const TForm& page, const TWinControl& parent, int left, int top) {
    for (const TControl* control : parent.Controls()) {
        const int x = left + control->Left(), y = top + control->Top();
        if (!dynamic_cast<const TLabel*>(control))
            std::printf("%s\t%s\t%d %d %d %d\n", page.Caption().c_str(), control->Name().c_str(), x, y,
                        control->Width(), control->Height());
        if (const auto* children = dynamic_cast<const TWinControl*>(control)) PrintControls(page, *children, x, y);
    }
}

}  // namespace

int main() {
    HeadlessProgram program;
    Application->Initialize();
    CreateWizardForms();
    for (const TForm* page : {static_cast<TForm*>(WizardStep1Form), static_cast<TForm*>(WizardStep2Form),
                              static_cast<TForm*>(WizardStep3Form)})
        PrintControls(*page, *page, 0, 0);
    return 0;
}
