#pragma once
// What the three pages share: the form's own properties, the frame of step
// labels, version label, separator and bottom buttons, and the exit question.
// Each page class declares the frame's controls itself; DesignFrame creates
// them into those fields.
#include "Controls.h"
#include "Design.h"
#include "Forms.h"

// What a page changes in the frame.
struct FrameDesign {
    int step;                     // the step label drawn in normal text: 1, 2 or 3
    int previousTabOrder;         // PreviousButton's; the forward button takes the next one
    const char* forwardName;      // "NextButton" or "StartButton", at the same place
    const char* forwardText;
    TNotifyEvent onPrevious{};     // none: "<Назад" is disabled
    TNotifyEvent onForward{};
};

template <class Page>
void DesignFrame(Page& page, TButton*& forwardButton, FrameDesign frame) {
    // Designed at 256, 221; centred on the desktop whenever it is shown.
    page.SetBounds(256, 221, 500, 300);
    page.Position = poDesktopCenter;
    page.BorderIcons = biSystemMenu | biMinimize;
    page.OnClose = On(&page, &Page::FormClose);

    page.Label2 = Add<TLabel>(page, "Label2", {4, 4}, {.text = "Шаг 1: Выбор файлов>", .enabled = frame.step == 1});
    page.Label4 = Add<TLabel>(page, "Label4", {120, 4}, {.text = "Шаг 2: Настройка>", .enabled = frame.step == 2});
    page.Label7 = Add<TLabel>(page, "Label7", {216, 4}, {.text = "Шаг 3: Генерация", .enabled = frame.step == 3});
    page.Bevel1 = Add<TBevel>(page, "Bevel1", {0, 226, 492, 3});
    page.Label1 = Add<TLabel>(page, "Label1", {4, 220}, {.text = "Миражель 0.5.0.1", .enabled = false});
    page.CancelButton = Add<TButton>(page, "CancelButton", {414, 238, 75, 25},
                                     {.text = "Отмена", .tabOrder = 0, .onClick = On(&page, &Page::CancelButtonClick)});
    page.PreviousButton = Add<TButton>(page, "PreviousButton", {4, 238, 75, 25},
                                       {.text = "<Назад", .enabled = static_cast<bool>(frame.onPrevious),
                                        .tabOrder = frame.previousTabOrder, .onClick = std::move(frame.onPrevious)});
    forwardButton = Add<TButton>(page, frame.forwardName, {82, 238, 75, 25},
                                 {.text = frame.forwardText, .tabOrder = frame.previousTabOrder + 1,
                                  .onClick = std::move(frame.onForward)});
}

// The exit question of "Отмена" and of a page's close box. On Yes the program
// is asked to end and true is returned; it ends once the message loop next
// looks at its queue, so a running generation still finishes first.
bool AskToExit();
