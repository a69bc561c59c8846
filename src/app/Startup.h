#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace app {

struct InstallSettings;

// The whole program: fonts, F1, the database key, the single-instance
// lock, the screens, the main window with its load sequence and the event
// loop. Returns the exit code.
int runProgram();

// The lock that keeps a second copy of the program from running on the
// application folder. nullptr, after the refusal message, when another
// copy holds it.
std::unique_ptr<QLockFile> acquireInstanceLock(const QString& appPath);

// A delivered updater "ProvexUP.exe" in `folder` takes the place of
// "Provex.exe" there, renamed over it in one step.
void swapUpdater(const QString& folder);

// The first run's company record: one jigyo_mas row from the installation
// settings and the initial company profile.
void createCompanyRecord(const InstallSettings& settings);

// After a change of company or period: re-reads the current period and the
// legal form from the company record, recomputes the data version, applies
// the pending schema patches, and shows the period, the company and the
// legal form on the command panel (loading the panel when it is not).
void RefreshCompanyState();

}  // namespace app
