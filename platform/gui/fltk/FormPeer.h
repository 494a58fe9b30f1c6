#pragma once
// The peer of a form: its window. The form's Width × Height is the outer size
// of a Windows frame, 4 pixels each side and a 30-pixel caption on top, so the
// FLTK window (which is the client area; the window manager adds its own frame)
// is Width − 8 × Height − 34, placed 4, 30 inside where the outer frame would be.
#include "Forms.h"
#include "Peer.h"

class FormWindow;

class FltkFormPeer : public FltkPeer {
public:
    explicit FltkFormPeer(TForm& form);
    Fl_Group* ChildGroup() const override;

    static constexpr int FrameLeft = 4, FrameTop = 30, FrameRight = 4, FrameBottom = 4;

protected:
    void Mirror(Change what) override;

private:
    // The client area of a form of the given outer size: at least 1 × 1.
    static int ClientWidth(const TForm& form);
    static int ClientHeight(const TForm& form);
    FormWindow& Window() const;
    void Place();
    static void CloseRequested(Fl_Widget*, void* peer);
    TForm& form_;
};
