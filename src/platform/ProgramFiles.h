#pragma once

// The program files in the program folder, as the build names them: the
// main program, the updater that replaces it, and a new updater delivered
// beside the old one, which the main program renames over it at start-up
// (the updater cannot replace its own running file).
namespace platform {

inline constexpr char kMainProgramFile[] = "dorvane";
inline constexpr char kUpdaterFile[] = "provex";
inline constexpr char kDeliveredUpdaterFile[] = "provexUP";

}  // namespace platform
