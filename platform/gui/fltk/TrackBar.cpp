/*
 * Keeps a track bar control and its widget in step in both directions. Mirror writes the range and
 * position into the widget, and the widget's callback hands the user's moves to SetPosition inside
 * Application->HandleEvent.
 */
#include "TrackBar.h"

#include "ClassicWidgets.h"
#include "Forms.h"

namespace {

class TrackBarPeer : public FltkPeer {
public:
    explicit TrackBarPeer(TTrackBar& trackBar) : FltkPeer(trackBar, new TrackBar(0, 0, 0, 0)), trackBar_(trackBar) {
        bar().callback(Moved, this);
    }

protected:
    void Mirror(Change what) override {
        switch (what) {
        // The line and page sizes travel with the range, so a change to them reaches the widget
        // when a Range change is mirrored. Falling through then sets the position again under the
        // new bounds.
        case Change::Range:
            bar().bounds(trackBar_.Min(), trackBar_.Max());
            bar().lineSize = trackBar_.LineSize;
            bar().pageSize = trackBar_.PageSize;
            [[fallthrough]];
        case Change::Position:
            bar().value(trackBar_.Position());
            break;
        default:
            FltkPeer::Mirror(what);
        }
    }

private:
    TrackBar& bar() const { return *static_cast<TrackBar*>(Widget()); }
    static void Moved(Fl_Widget*, void* peer) { static_cast<TrackBarPeer*>(peer)->Moved(); }
    void Moved() {
        // Captured by value, so the control gets the position as it was when the callback came.
        const int position = static_cast<int>(bar().value());
        Application->HandleEvent([this, position] { trackBar_.SetPosition(position); });
    }
    TTrackBar& trackBar_;
};

}  // namespace

std::unique_ptr<FltkPeer> MakeFltkTrackBarPeer(TTrackBar& trackBar) {
    return std::make_unique<TrackBarPeer>(trackBar);
}
