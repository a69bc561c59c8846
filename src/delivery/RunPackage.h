#pragma once

#include <QString>

#include "delivery/FtpDownload.h"

namespace delivery {

// Our numbers of a package run that failed, shown with its text in the
// error box.
inline constexpr int kErrPackageBroken = 3101;   // its checksums do not match
inline constexpr int kErrPackageStart = 3102;    // it could not be started
inline constexpr int kErrPackageExit = 3103;     // it ended with an error
inline constexpr int kErrPackageTimeout = 3104;  // it did not end in time
inline constexpr int kErrPackageCrashed = 3105;  // it was ended by a signal

// The limit of a package run when the settings give none (seconds).
inline constexpr int kPackageLimitSeconds = 600;

// Runs the self-extracting package `package` (a makeself archive) and waits
// for its end. Its own checksums are checked first (--check), then it gets
// the execute bit and runs without arguments in `workDir`, where it writes
// what it brings. Its prompts are answered by a line feed on its standard
// input once a second; no key goes to any window. The caller's event loop
// runs meanwhile (windows repaint, timers fire, user input waits). After
// `limitSeconds` of running it is asked to end, then killed (the check
// before is allowed at least the default limit). Success only when it
// ended normally with exit code 0.
Outcome RunPackage(const QString& package, const QString& workDir,
                   int limitSeconds = kPackageLimitSeconds);

// Test hook: how long a package that was asked to end gets before it is
// killed (milliseconds).
void setPackageKillGraceForTest(int milliseconds);

}  // namespace delivery
