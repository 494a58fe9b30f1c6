#pragma once
// The wizard's start-up, the same on every system once its widget set is
// installed: the three pages and Module, then the message loop until the
// user leaves. Returns the program's exit status, 0.
int StartUp();
