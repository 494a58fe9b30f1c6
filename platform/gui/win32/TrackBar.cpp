/*
 * Keeps a system track bar and its TTrackBar in step. Tick styles are fixed when the window is
 * made; range, step sizes, tick frequency and thumb length follow through Mirror. User movement
 * goes the other way: Scrolled reads the thumb and sets the component's position inside
 * Application->HandleEvent.
 */
#include "TrackBar.h"

#include <commctrl.h>

#include "Forms.h"

namespace {

// The component's properties as the control's styles, indexed by the enums.
constexpr DWORD TickStyles[] = {/* tsNone */ TBS_NOTICKS, /* tsAuto */ TBS_AUTOTICKS, /* tsManual */ 0};
constexpr DWORD TickMarks[] = {/* tmBottomRight */ TBS_BOTTOM, /* tmTopLeft */ TBS_TOP, /* tmBoth */ TBS_BOTH};

class TrackBarPeer : public Win32Peer {
public:
    // The styles are read from the parameter, since the base is built before trackBar_ is bound.
    // TBS_FIXEDLENGTH lets TBM_SETTHUMBLENGTH take effect later.
    TrackBarPeer(TTrackBar& trackBar, HWND form)
        : Win32Peer(trackBar, CreateControlWindow(form, TRACKBAR_CLASSW,
                                                  TBS_HORZ | TBS_FIXEDLENGTH | WS_TABSTOP |
                                                      TickStyles[trackBar.TickStyle] | TickMarks[trackBar.TickMarks])),
          trackBar_(trackBar) {}

    // Every notification, also while the thumb is dragged.
    void Scrolled() override {
        const int position = static_cast<int>(SendMessageW(Window(), TBM_GETPOS, 0, 0));
        Application->HandleEvent([this, position] { trackBar_.SetPosition(position); });
    }

protected:
    void Mirror(Change what) override {
        switch (what) {
        case Change::Range:
            ApplyChanges();
            break;
        case Change::Position:
            // TBM_SETPOS sends no scroll notification, so mirroring a position does not come back
            // through Scrolled.
            SendMessageW(Window(), TBM_SETPOS, TRUE, trackBar_.Position());
            break;
        default:
            Win32Peer::Mirror(what);
        }
    }

private:
    // The whole state of the bar in a handful of messages.
    void ApplyChanges() {
        // FALSE puts off the redraw until the final TBM_SETPOS. The range goes first because the
        // control clamps positions to it: 50 sent while the maximum is 10 would end at 10.
        SendMessageW(Window(), TBM_SETRANGEMIN, FALSE, trackBar_.Min());
        SendMessageW(Window(), TBM_SETRANGEMAX, FALSE, trackBar_.Max());
        SendMessageW(Window(), TBM_SETLINESIZE, 0, trackBar_.LineSize);
        SendMessageW(Window(), TBM_SETPAGESIZE, 0, trackBar_.PageSize);
        SendMessageW(Window(), TBM_SETTICFREQ, trackBar_.Frequency, 0);
        SendMessageW(Window(), TBM_SETTHUMBLENGTH, trackBar_.ThumbLength, 0);
        SendMessageW(Window(), TBM_SETPOS, TRUE, trackBar_.Position());
    }

    TTrackBar& trackBar_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeWin32TrackBarPeer(TTrackBar& trackBar, HWND form) {
    return std::make_unique<TrackBarPeer>(trackBar, form);
}
