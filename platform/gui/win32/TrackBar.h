#pragma once
// The peer of a track bar: the system's msctls_trackbar32.
#include "Win32Peer.h"

std::unique_ptr<Win32Peer> MakeTrackBarPeer(TTrackBar& trackBar, HWND form);
