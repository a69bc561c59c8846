#pragma once

// The window factories of the calculation checks, by screen name. The
// application registers them once at start, in place of the placeholders.
namespace checks {

void registerCheckWindows();

}  // namespace checks
