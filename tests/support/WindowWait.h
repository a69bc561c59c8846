#pragma once

// How long a test waits for a window to be shown or made active: the wait
// ends as soon as it is, so the ceiling only matters when it never is, and
// a machine as busy as the CI's shared one never reaches it.
inline constexpr int kWindowWait = 600000;
