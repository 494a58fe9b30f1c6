// Page 2's stored design.
#include "Unit3.h"
#include "WizardFrame.h"

namespace {
using Page = TWizardStep2Form;
}  // namespace

void TWizardStep2Form::Design() {
    SetCaption("Шаг 2: Настройка стереограммы");
    OnShow = On(this, &Page::FormShow);
    // Passing NextButton by reference lets the frame store its forward button there. The frame
    // uses tab orders 0 for cancel, 1 for previous and 2 for forward, so this page's own controls
    // continue from 3.
    DesignFrame(*this, NextButton,
                {.step = 2, .previousTabOrder = 1, .forwardName = "NextButton", .forwardText = "Вперёд>",
                 .onPrevious = On(this, &Page::PreviousButtonClick), .onForward = On(this, &Page::NextButtonClick)});

    Label3 = Add<TLabel>(*this, "Label3", {6, 28}, {.text = "Качество:"});
    // Written out to match the starting position, since the change handler that normally sets this
    // caption is not bound yet.
    QualityLabel = Add<TLabel>(*this, "QualityLabel", {58, 28}, {.text = "10"});
    // Starts disabled for the same reason: from position 10 a step down would give -5, below the
    // minimum.
    MinusButton = Add<TButton>(*this, "MinusButton", {86, 26, 53, 17}, {.text = "-15", .enabled = false, .tabOrder = 7, .onClick = On(this, &Page::MinusButtonClick)});
    PlusButton = Add<TButton>(*this, "PlusButton", {146, 26, 55, 17}, {.text = "+15", .tabOrder = 8, .onClick = On(this, &Page::PlusButtonClick)});
    QualityTrackBar = Add<TTrackBar>(*this, "QualityTrackBar", {-2, 46, 414, 23}, {.tabOrder = 3});
    RadioGroup1 = Add<TRadioGroup>(*this, "RadioGroup1", {4, 72, 401, 53}, {.text = "Размеры", .enabled = false, .tabOrder = 4});
    Label5 = Add<TLabel>(*this, "Label5", {4, 140}, {.text = "Ширина"});
    WidthLabel = Add<TLabel>(*this, "WidthLabel", {54, 140}, {.text = "WidthLabel"});
    Label6 = Add<TLabel>(*this, "Label6", {4, 168}, {.text = "Высота"});
    HeightLabel = Add<TLabel>(*this, "HeightLabel", {54, 170}, {.text = "HeightLabel"});
    // Each edit lies over its label: the size reads as text or as an editable box.
    WidthEdit = Add<TEdit>(*this, "WidthEdit", {52, 138, 121, 21}, {.text = "WidthEdit", .visible = false, .tabOrder = 5});
    // Hidden at first, in agreement with item 0 being selected below; RadioGroup1Click shows both
    // edits for item 1.
    HeightEdit = Add<TEdit>(*this, "HeightEdit", {52, 166, 121, 21}, {.text = "HeightEdit", .visible = false, .tabOrder = 6});

    // The step buttons test against these limits through Min and Max, so a new range needs no
    // change in the handlers, but the starting caption and button states above assume position 10.
    QualityTrackBar->SetRange(10, 400);
    QualityTrackBar->SetPosition(10);
    QualityTrackBar->Frequency = 1;
    QualityTrackBar->TickStyle = tsNone;
    QualityTrackBar->TickMarks = tmBottomRight;
    QualityTrackBar->ThumbLength = 18;
    RadioGroup1->Items().Add("Использовать размеры карты глубины");
    RadioGroup1->Items().Add("Изменить размеры (при этом размеры карты глубины будут изменены)");
    // The items must exist before one is selected, and their order matters: the handlers treat
    // index 1 as the choice to change the size.
    RadioGroup1->SetItemIndex(0);
    // Bound after the design state is set, so that creating the page raises neither.
    QualityTrackBar->OnChange = On(this, &Page::QualityTrackBarChange);
    RadioGroup1->OnClick = On(this, &Page::RadioGroup1Click);
}
