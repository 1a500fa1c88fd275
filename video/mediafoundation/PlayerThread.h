// A thread of a player's own. It holds a reference to the module whose code it runs, let go as its
// last step, so that the library stays loaded while the thread can still run, however late it ends.
#pragma once

#include <windows.h>

#include <functional>

// The thread's handle, or null (with nothing started) when no thread could be made.
HANDLE StartPlayerThread(std::function<void()> body);
