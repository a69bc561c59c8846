#pragma once

#include <QString>

#include "delivery/FtpDownload.h"

namespace delivery {

// Our numbers of a package run that failed, shown with its text in the
// error box.
inline constexpr int kErrPackageBroken = 3101;      // its checksums do not match
inline constexpr int kErrPackageStart = 3102;       // it, or the supervisor, could not be started
inline constexpr int kErrPackageExit = 3103;        // it ended with an error
inline constexpr int kErrPackageTimeout = 3104;     // it did not end in time
inline constexpr int kErrPackageCrashed = 3105;     // it was ended by a signal
inline constexpr int kErrProgramDoesNotRun = 3106;  // a program it brought does not run here

// The limit of a package run when the settings give none (seconds).
inline constexpr int kPackageLimitSeconds = 600;

// Runs the self-extracting package `package` (a makeself archive) and waits
// for its end. Its own checksums are checked first (--check), then it gets
// the execute bit and runs without arguments in `workDir`, where it writes
// what it brings. It runs under the supervisor (platform::kSupervisorFile):
// everything it starts, also what leaves its session or process group,
// has ended when this returns, and with this program when it is killed.
// It unpacks itself into a temporary folder of its own in `workDir`, gone
// again when this returns. Its prompts are answered by a
// line feed on its standard input once a second; no key goes to any window.
// The caller's event loop runs meanwhile (windows repaint, timers fire, user
// input waits). After `limitSeconds` of running it is asked to end, then
// killed (the check before is allowed at least the default limit). Success
// only when it ended normally with exit code 0. A supervisor that is there
// but does not run is named as the failure (kErrPackageStart), never the
// package.
Outcome RunPackage(const QString& package, const QString& workDir,
                   int limitSeconds = kPackageLimitSeconds);

// `path` is a program file of this system's kind: a regular file (no link),
// not empty, that starts like one (ELF). A shell text, an empty file or a
// link is not, whatever it says when run.
bool isProgramFile(const QString& path);

// How long a program a package brought may take to say its version.
inline constexpr int kProgramCheckSeconds = 30;

// Runs `program --version` (a program a package brought, before it may
// replace one of ours) in an empty folder, without a display, under the
// supervisor: success only when it ends with exit code 0 within
// `limitSeconds` and the first line it prints is exactly `programName` and
// a version ("dorvane 1.2.3"). A file cut short, built for another
// processor, or another program (the updater in the main program's place,
// a tool of the system that says its version) fails here, with
// kErrProgramDoesNotRun; a supervisor that does not run fails with
// kErrPackageStart, whatever the program.
Outcome checkProgramRuns(const QString& program, const QString& programName,
                         int limitSeconds = kProgramCheckSeconds);

// Whether the supervisor that every package and program check runs under
// lies beside the running program (an installation without it runs none).
bool supervisorAvailable();

// Test hook: how long a package that was asked to end gets before it is
// killed (milliseconds).
void setPackageKillGraceForTest(int milliseconds);

// Test hook: the supervisor to run in place of the one beside the running
// program ("" that one again).
void setSupervisorForTest(const QString& path);

}  // namespace delivery
