#pragma once

namespace app {

// Registers every window of the program with platform::screens: the
// shell's own windows, and a placeholder for each window whose subsystem
// has not registered it yet. A subsystem that builds a window registers its
// factory under the window's name after this has run (or replaces the
// placeholder line here), and every opener reaches the real window.
void registerAllScreens();

}  // namespace app
