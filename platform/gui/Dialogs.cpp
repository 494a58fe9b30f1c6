/*
 * Turns both message calls into a MessageBoxRequest and hands it to the current widget set, whose
 * answer is returned unchanged. MessageDlg builds its button list from a bit mask, while
 * MessageBoxA has a fixed one; neither keeps state between calls.
 */
#include "Dialogs.h"

#include "WidgetSet.h"

namespace {

struct DialogType {
    BoxKind kind;
    const char* caption;  // the library's own title for the type
};

DialogType TypeOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return {BoxKind::Warning, "Warning"};
        case mtError: return {BoxKind::Error, "Error"};
        case mtInformation: return {BoxKind::Information, "Information"};
        case mtConfirmation: break;
    }
    // Reached by mtConfirmation and by a value outside the enum, so the function returns a usable
    // type in either case.
    return {BoxKind::Confirmation, "Confirm"};
}

}  // namespace

int MessageDlg(const AnsiString& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    // The buttons in the library's order, left to right.
    static constexpr struct {
        TMsgDlgBtn button;
        int result;
    } order[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}};
    const DialogType dialog = TypeOf(type);
    MessageBoxRequest request{.kind = dialog.kind, .caption = dialog.caption, .text = message,
                              .buttons = {}, .defaultButton = mrNone};
    for (const auto& entry : order) {
        // The table, not the caller, sets the order: mbNo | mbYes is 3 and gives mrYes, mrNo, with
        // mrYes as the default. An empty mask leaves the list empty and the default at mrNone.
        if (buttons & entry.button) request.buttons.push_back(entry.result);
    }
    if (!request.buttons.empty()) request.defaultButton = request.buttons.front();
    return CurrentWidgetSet().ShowMessageBox(request);
}

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type) {
    return CurrentWidgetSet().ShowMessageBox({.kind = (type & MB_ICONERROR) ? BoxKind::Error : BoxKind::Information,
                                              .caption = caption,
                                              .text = text,
                                              .buttons = {IDOK},
                                              .defaultButton = IDOK,
                                              .disablesWindows = owner != nullptr});
}
