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

// A button property: a button marked so (a window's キャンセル) asks for
// its window's close when it is clicked while the user is held off, and is
// on while work runs that such a close stops.
inline constexpr char kStopButton[] = "stopsWork";

// Held by every wait in which the event loop turns while work goes on
// elsewhere (a transfer on a worker thread, a package run): the function
// that waits is still inside a window, which must outlive it.
// - Keys and clicks that come meanwhile are dropped, never delivered
//   later: held, they would reach the window once the work has ended,
//   which would take them as meant for itself (Esc closing the data
//   receive over the list it has just fetched, a click on a button that
//   was off).
// - A window asked to close (by its frame, the window manager, the
//   program's end, Esc in a dialog, a click on its stop button) stays
//   open, as its disabled buttons say, and is closed once the function
//   that waited has returned to the event loop: the close is not lost, and
//   no window is deleted under a function of it.
// - What the close does to the work meanwhile depends on the work: a
//   transfer (OnClose::Stop) is asked to stop (closeAsked), so that the
//   user is never kept waiting for a slow server, and the stop buttons of
//   the windows are on while it runs; work that must end whole (a package
//   run, OnClose::Wait) goes on, and the window says why it does not close
//   yet (SayWhyCloseWaits).
// Nested holds are one hold; it ends with the outermost.
class HoldUserOff {
  public:
    enum class OnClose { Wait, Stop };
    explicit HoldUserOff(OnClose onClose = OnClose::Wait);
    ~HoldUserOff();
    HoldUserOff(const HoldUserOff&) = delete;
    HoldUserOff& operator=(const HoldUserOff&) = delete;

  private:
    OnClose onClose_;
};

// True while a HoldUserOff is alive.
bool userHeldOff();

// True from the moment a window is asked to close while the user is held
// off until that close has been carried out. Safe from any thread: a
// transfer on its worker reads it to end early; the function that waited
// reads it to say its result in a box, which the window's status line
// would not, gone with the window.
bool closeAsked();

// Said from any thread by work that a close stops (OnClose::Stop), from the
// moment it can no longer be stopped (a mail its server has taken whole
// awaits the server's answer): a close asked from then on, or asked before
// and not yet carried out, waits for the work's end and is answered with
// SayWhyCloseWaits at once, as for work that goes on to its end. Holds
// for the rest of the outermost such hold.
void closeNoLongerStops();

// While alive, a close asked during work that goes on to its end calls
// `say` (the innermost one alive), so that no close goes without a word.
class SayWhyCloseWaits {
  public:
    explicit SayWhyCloseWaits(std::function<void()> say);
    ~SayWhyCloseWaits();
    SayWhyCloseWaits(const SayWhyCloseWaits&) = delete;
    SayWhyCloseWaits& operator=(const SayWhyCloseWaits&) = delete;
};

// Runs `action` once the outermost hold has ended and control is back in
// the event loop that ran the function holding it; at once when no hold is
// alive.
void whenUserLetIn(std::function<void()> action);

}  // namespace platform
