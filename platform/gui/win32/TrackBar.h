#pragma once
// The peer of a track bar: the system's msctls_trackbar32.
#include "Peer.h"

std::unique_ptr<Win32Peer> MakeWin32TrackBarPeer(TTrackBar& trackBar, HWND form);
