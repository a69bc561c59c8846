#pragma once

#include <functional>

namespace delivery {

// Runs `job` on a worker thread and returns when it has ended. Meanwhile the
// caller's event loop goes on: windows repaint and timers fire, but no key
// or mouse input is delivered, so nothing can be started twice while a
// transfer or a package is under way.
void runOnWorker(const std::function<void()>& job);

}  // namespace delivery
