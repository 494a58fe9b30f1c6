#pragma once
// The peer of a track bar: the classic look's TrackBar widget.
#include "Peer.h"

std::unique_ptr<FltkPeer> MakeFltkTrackBarPeer(TTrackBar& trackBar);
