#pragma once
// The peers of the standard controls: labels, bevels, buttons, edits, check
// boxes, group boxes, radio groups and lists, each on a widget of the classic
// look (ClassicWidgets.h) or FLTK's input.
#include "Peer.h"

// Null when the control is none of these.
std::unique_ptr<FltkPeer> MakeFltkStdControlPeer(TControl& control);
