#pragma once
// The peers of the standard controls: labels and bevels (STATIC), buttons,
// check boxes, group boxes and radio groups (BUTTON), edits (EDIT) and lists
// (LISTBOX).
#include "Peer.h"

// Null when the control is none of these.
std::unique_ptr<Win32Peer> MakeWin32StdControlPeer(TControl& control, HWND form);
