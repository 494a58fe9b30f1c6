// Page 3's stored design.
#include "Unit4.h"
#include "WizardFrame.h"

namespace {
using Page = TWizardStep3Form;
}  // namespace

void TWizardStep3Form::Design() {
    SetCaption("Шаг 3: Генерация стереограммы");
    OnShow = On(this, &Page::FormShow);
    // Here the forward button is StartButton, which begins the generation instead of opening
    // another page. It gets tab order 2, one after the previous button, so the list follows with
    // 3.
    DesignFrame(*this, StartButton,
                {.step = 3, .previousTabOrder = 1, .forwardName = "StartButton", .forwardText = "Начать",
                 .onPrevious = On(this, &Page::PreviousButtonClick), .onForward = On(this, &Page::StartButtonClick)});

    ListBox1 = Add<TListBox>(*this, "ListBox1", {4, 22, 483, 189}, {.tabOrder = 3});
    ListBox1->ItemHeight = 13;
}
