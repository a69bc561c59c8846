#pragma once

#include <functional>

// The hourglass for the length of an operation, without windows: the logic
// says how long the user waits, the window layer says how that shows
// (showWaitAs). Before it has, and in a program without windows, a wait
// shows nothing.
namespace platform {

using WaitShow = void (*)(bool waiting);

// Installed once by the window layer at the start of a program with windows.
void showWaitAs(WaitShow show);

class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Held by every wait in which the event loop turns while work goes on
// elsewhere (a transfer on a worker thread, a package run): the function
// that waits is still inside a window, which must outlive it.
// - Keys and clicks that come meanwhile are dropped, never delivered
//   later: held, they would reach the window once the work has ended,
//   which would take them as meant for itself (Esc closing the data
//   receive over the list it has just fetched, a click on a button that
//   was off).
// - A window asked to close (by its frame, the window manager, the
//   program's end) stays open, as its disabled buttons say, and is closed
//   once the function that waited has returned to the event loop: the
//   close is not lost, and no window is deleted under a function of it.
// Nested holds are one hold; it ends with the outermost.
class HoldUserOff {
  public:
    HoldUserOff();
    ~HoldUserOff();
    HoldUserOff(const HoldUserOff&) = delete;
    HoldUserOff& operator=(const HoldUserOff&) = delete;
};

// True while a HoldUserOff is alive.
bool userHeldOff();

// Runs `action` once the outermost hold has ended and control is back in
// the event loop that ran the function holding it; at once when no hold is
// alive.
void whenUserLetIn(std::function<void()> action);

}  // namespace platform
