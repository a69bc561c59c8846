#pragma once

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

}  // namespace platform
