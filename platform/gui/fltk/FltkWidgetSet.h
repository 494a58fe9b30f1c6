#pragma once
// Real windows through FLTK 1.3: every form becomes a window, every control a
// widget (see Peer.h, StdControls.h, TrackBar.h, FormPeer.h), drawn to look
// like a classic Windows dialog (ClassicLook.h). All the program's windows
// share the X class "stereogram-wizard", so that tests and window managers
// can find them.
#include <memory>
#include <string>
#include <vector>

#include "WidgetSet.h"

class FltkWidgetSet : public WidgetSet {
public:
    static constexpr const char* WindowClass = "stereogram-wizard";

    // Connects to the X display that DISPLAY names. Without one there is no
    // FLTK widget set: null, and error says why (FLTK itself would exit).
    static std::unique_ptr<FltkWidgetSet> Open(std::string& error);

    // The icon that every window carries for task bars and window switchers,
    // in each size given: rows of red, green, blue and alpha bytes.
    struct Icon {
        int size;
        const unsigned char* rgba;
    };
    static void SetWindowIcon(const std::vector<Icon>& sizes);

    void CreatePeers(TForm& form) override;
    TextExtent MeasureText(const AnsiString& text) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool RunFileDialog(FileDialogRequest& request) override;
    void Run() override;
    void ProcessMessages() override;
    void Terminate() override;

private:
    FltkWidgetSet() = default;
};
