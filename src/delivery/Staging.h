#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "delivery/FtpDownload.h"
#include "platform/Leftovers.h"

class QLockFile;
class QTemporaryDir;

namespace delivery {

// A folder of its own inside `folder` (named `prefix` and six random
// characters) where a package is run and what it writes is checked before
// anything is renamed into place. It lies in the same folder as the files it
// replaces, so that the final rename is atomic. A lock file inside it tells
// a later start that a running process still works there; the folder and
// everything in it are removed when the object goes.
class StagingFolder {
  public:
    StagingFolder(const QString& folder, const QString& prefix);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString& name) const;
    // The folder stays when the object goes (its lock is let go): it holds
    // the only whole copy of a file that could not be put back, for the
    // next start to try again.
    void leaveForNextStart();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QLockFile> lock_;
};

// A regular file, not a link to one (nor a folder, device or pipe).
bool isRegularFile(const QString& path);

// File names as the boxes name them: "「dorvane」「rev_prog.ini」".
QString quotedNames(const QStringList& names);

// The files put back after an update that failed or was killed: those
// back as they were, and those that could not be (their copy stays in the
// staging folder).
struct Restored {
    QStringList back, stuck;
    // The staging folders a start left as they were because something in
    // them may not be used: for each, a box's sentence that names the
    // folder, why, and who may remove it.
    QStringList refused;
    // The sentence of an error box that says which ("" when none).
    QString sentence() const;
    // What another start step put back and left.
    void add(const Restored& other);
};

// The files of a target folder that an update may replace, as they were
// before the package ran: a copy of each in the staging folder (a copy in
// a new place, db::Access::Carried), or the note that it was not there.
// Whatever the package did to them, and whatever step failed, each is put
// back whole: written over where it still lies (db::Access::Kept), so that
// it keeps its owner, group, permissions and access list whoever updates,
// or, where the package replaced or removed it, as the copy, never more
// open than the file it replaces nor than the copy (db::putBackOpenFile).
// A journal beside the copies lets a later start do the same
// after this process was killed: its first mark says that every copy is
// complete and on disk, its second that every rename of the install is
// done (from then on the new files stay). A later start uses the journal
// and each copy only where everyone who could have written it may write
// the file it goes into (db::leftoverRefusal): in a folder an office
// shares, a member may put a file of anyone's under those names.
class KeptFiles {
  public:
    KeptFiles(QString folder, QString staging);

    // Copies the files `names` (those there), then writes the first mark.
    Outcome keep(const QStringList& names);
    // The second mark, once every file of the install is in place.
    bool markInstalled();
    // The files a package changed that it had no business with.
    QStringList changed() const;
    // Puts back every file that is not as it was.
    Restored restore();

    // The kept files of a staging folder left behind, when its journal has
    // the first mark and not the second (an update killed between them);
    // those whose copy is gone were put back already. A line of the
    // journal, or a copy, that may not be used is left out, and said why
    // (refused).
    static std::optional<KeptFiles> fromJournal(const QString& folder, const QString& staging);
    // Why lines or copies of the journal were left out: the start of a
    // sentence each ("…ため"), none when everything may be used.
    QStringList refused() const { return refused_; }

  private:
    bool writeJournal(bool installed);

    QString folder_, staging_;
    QStringList kept_, absent_;
    // Each kept copy open as it was made or judged: what is compared and
    // put back is that very file, whatever is put under its name since.
    std::map<QString, db::OpenLeftover> copies_;
    QStringList refused_;
};

// The name of the lock file inside a staging folder.
inline constexpr char kStagingLockName[] = ".lock";

// The file in a staging folder that names the process group of the package
// running there: its leader's process id and start time, and the boot they
// are of (bootId).
inline constexpr char kPackageGroupName[] = ".package-group";

// The start time of process `pid` as the system counts it (field 22 of
// /proc/<pid>/stat); "" when there is no such process. With the id it
// names one process for good: an id may be given again, never with the
// same start time.
QByteArray processStartTime(qint64 pid);

// The id the system gave the boot it runs in ("" when it cannot be read):
// process ids and start times are counted anew at every boot, so they name
// a process only beside it.
QByteArray bootId();

// Removes the staging folders `prefix`* in `folder` that no running process
// holds (left behind by a process that was killed or lost its power). A
// package still running in one is ended first, with everything it started
// (its runner's processes of this boot, never another's).
// An update killed after its copies were kept and before its install was
// complete is undone: each kept file is put back where it differs. A
// folder with a copy that could not be put back stays for the next start;
// one with a note, a journal or a copy that may not be used stays as it
// is, named in `refused`, for its owner or an administrator to remove.
Restored removeAbandonedStaging(const QString& folder, const QString& prefix);

}  // namespace delivery
