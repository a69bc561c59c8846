#pragma once

#include <functional>

namespace delivery {

// Runs `job` on a worker thread and returns when it has ended. Meanwhile the
// caller's event loop goes on: windows repaint and timers fire, but every
// key and mouse input that comes meanwhile is dropped, never delivered
// later, so nothing can be started twice, and no window closed by Esc,
// while a transfer is under way.
void runOnWorker(const std::function<void()>& job);

}  // namespace delivery
