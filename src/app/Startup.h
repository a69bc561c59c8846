#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace app {

struct InstallSettings;

class Frm_Main;

// The lock a running program holds on its application folder: the file
// "Dorvane.lock", open and locked by the system for as long as the program
// runs (the system lets the lock go however the run ends). The file holds
// its holder's lines as Qt's lock file writes them (process number,
// program, computer), which earlier editions read.
class InstanceLock {
  public:
    InstanceLock(const QString& path, int fd);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool isLocked() const { return fd_ >= 0; }
    // A normal end: the lock file is removed and the lock let go.
    void unlock();

  private:
    QString path_;
    int fd_;
};

// A started program: its instance lock and its main window.
struct RunningProgram {
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<Frm_Main> main;
    RunningProgram();
    ~RunningProgram();
};

// Everything up to the command panel shown: fonts, F1, the database key,
// an empty application folder prepared, the single-instance lock, the
// screens, the main window with its load sequence. nullptr (after the
// message that says why) when the program must not go on.
std::unique_ptr<RunningProgram> startProgram();

// A start that cannot go on: beep and the message that says why.
void refuseStart(const QString& text, const QString& title);

// The whole program: startProgram() and the event loop. Returns the exit
// code.
int runProgram();

// The lock that keeps a second copy of the program from running on the
// application folder. nullptr, after the message that says why, when the
// folder cannot be written, its disk keeps no locks, or another copy holds
// it. The lock file of a run on this computer that has died is taken
// over, whoever ran it (in an office, another member); one whose run
// cannot be told (unreadable, of another computer) is explained and
// removed if the user agrees. Starts at the same moment take their turns:
// one runs, and every other says which run holds the folder.
std::unique_ptr<InstanceLock> acquireInstanceLock(const QString& appPath);

// The steps of taking the folder's lock where another start may come
// between: this start's lock file made and not yet locked; another's lock
// file whose lock this start holds (under the guard every start holds
// while it looks at a lock file it found) to tell that no run holds it; a
// dead run's lock file removed, this start's not yet in its place; this
// start about to wait its turn for the guard another start holds.
enum class LockStep { Made, Tested, Removed, Waits };

// Test hook: called at each of those steps, so that a test can hold a
// start there while others start.
void setLockStepHook(std::function<void(LockStep)> hook);

// The folder of the template files installed with the program: beside the
// executable in the build tree ("../appdata"), or the data folder of an
// installation ("../share/dorvane"). Empty when none is found.
QString installedTemplateDir();

// An application folder without a working file is prepared from the
// installed templates (as a first installation would) when it has no
// installation settings or is set to office mode; in office mode the
// client files and the list are left alone, and a "kidou.ini" that names a
// client gets the normal-end mark (that client's unsaved input went with
// the working file: said in a message). False, after a message, when the
// preparation fails.
bool prepareEmptyAppFolder(const QString& appPath,
                           const QString& templateDir = installedTemplateDir());

// A delivered updater "provexUP" in `folder` takes the place of "provex"
// there, executable, renamed over it in one step, when it runs and is the
// updater (it says "provex" and its version); one that is not is removed
// and "provex" kept.
void swapUpdater(const QString& folder);

// What keeps the first run of a single-company installation from making
// its company record from `settings`: every value it would copy that the
// field of 自社情報 showing it cannot hold whole (counted in characters) and
// a number key without a fitting number, each named with its section, key,
// value and limit. Empty when the record can be made.
QString profileProblem(const InstallSettings& settings);

// The first run's company record: one jigyo_mas row from the installation
// settings and the initial company profile.
void createCompanyRecord(const InstallSettings& settings);

// After a change of company or period: re-reads the current period and the
// legal form from the company record, recomputes the data version, applies
// the pending schema patches, and shows the period, the company and the
// legal form on the command panel (loading the panel when it is not).
void RefreshCompanyState();

}  // namespace app
