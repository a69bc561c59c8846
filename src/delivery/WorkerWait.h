#pragma once

#include <functional>

namespace delivery {

// Runs `job`, a transfer, on a worker thread and returns when it has ended.
// Meanwhile the caller's event loop goes on: windows repaint and timers
// fire, but the user is held off (platform::HoldUserOff): every key and
// mouse input is dropped, never delivered later, so nothing can be started
// twice, and a window asked to close stays until the caller has returned,
// so none is deleted while a transfer it waits for is under way. Such a
// close asks the transfer to stop: `job` reads platform::closeAsked() as it
// goes and ends early.
void runOnWorker(const std::function<void()>& job);

}  // namespace delivery
