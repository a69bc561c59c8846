#pragma once

#include <QFileDevice>

// The program files in the program folder, as the build names them: the
// main program, the updater that replaces it, and a new updater delivered
// beside the old one, which the main program renames over it at start-up
// (the updater cannot replace its own running file).
namespace platform {

inline constexpr char kMainProgramFile[] = "dorvane";
inline constexpr char kUpdaterFile[] = "provex";
inline constexpr char kDeliveredUpdaterFile[] = "provexUP";
// The supervisor that a package, and a new program asked for its version,
// runs under (nothing it starts outlives it); it lies beside the programs.
inline constexpr char kSupervisorFile[] = "dorvane-supervise";

// The staging folders of a program update in the program folder are named
// this and six random characters. The updater makes them; either program's
// start puts back what a killed update left half done.
inline constexpr char kProgramStagingPrefix[] = ".provex-staging-";

// A program file as installed (0755): read and run by everyone, written by
// its owner, whatever mask the package that brought it ran with.
inline constexpr QFileDevice::Permissions kProgramPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

}  // namespace platform
