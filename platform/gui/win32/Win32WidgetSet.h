#pragma once
// The platform's own controls: every form becomes a top-level window, every
// control a system control in it (see Peer.h, StdControls.h, TrackBar.h,
// FormPeer.h), in the pages' font. The loop is GetMessageW with IsDialogMessageW; the boxes and file
// dialogs are the system's (MessageBox.h, FileDialog.h). Texts are UTF-8
// inside and UTF-16 at every system call.
#include <memory>

#include "WidgetSet.h"

class Win32WidgetSet : public WidgetSet {
public:
    // Registers the common controls (version 6, through the program's manifest).
    Win32WidgetSet();

    void CreatePeers(TForm& form) override;
    TextExtent MeasureText(const AnsiString& text) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool RunFileDialog(FileDialogRequest& request) override;
    void Run() override;
    void ProcessMessages() override;
    // Also ends every modal loop that runs: the system's boxes and dialogs
    // close when they meet the quit message, and pass it on.
    void Terminate() override;

private:
    bool terminated_ = false;
};
