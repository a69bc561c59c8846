#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "database/CompanyFileCheck.h"
#include "database/DataVersion.h"
#include "platform/FileOps.h"

// Backup of the program's data into a folder the user picks, and its
// restore. Single-company mode: the working file "Dorvane.dat". Office
// mode: every listed client's file ("data/000042.dat", saved as
// "000042.dat") and the client list "Jgmas.dat"; the working file is not
// part of it.
//
// Neither ever leaves a mixed set behind: every file is first copied under
// a temporary name beside its target and checked, and only when every
// check passed are the copies renamed into place, the client list last.
//
// A backup folder keeps the names the user sees ("000042.dat",
// "Jgmas.dat", "Dorvane.dat") directly in the folder picked, as every
// backup before did. The renames of one backup cannot be one step, so the
// backup writes the marker kBackupPendingFile before the first rename and
// removes it after the last: a folder with the marker may hold files of
// two dates (a backup killed or failed while renaming) and is never
// restored. A folder without it, whether written before the marker
// existed or after, holds one set.
namespace db {

// The marker of a backup under way, in the backup folder. Its text tells
// a user who opens it why the folder cannot be restored.
inline constexpr char kBackupPendingFile[] = "Dorvane_backup_incomplete.txt";

// Error number of a file that is not ours, shown after the description like
// the file-step numbers of FileOps.h, "エラー:…(3049)".
inline constexpr int kErrNotOurFile = 3049;

struct MaintenanceError {
    int number = 0;
    QString description;
};

// A file `name` in a folder the user picked, whether or not the folder
// ends in a separator.
QString fileInFolder(const QString& folder, const QString& name);

struct ClientRow {
    int code = 0;
    QString name;
};

// The rows of the client list `path`, by code. Throws db::Error.
std::vector<ClientRow> readClientList(const QString& path);

// Copies the data of `appPath` into `folder`: first our temporary files
// that an earlier backup left in the folder are removed; then every file is
// staged under a temporary name in the folder and checked (data older than
// 2008 is backed up as it is); then, between the writing and the removal
// of the pending marker, renamed into place with "Jgmas.dat" last. False
// on any failure. A failure before the renames (a listed client's file
// missing, or one this user may not read, named with its owner; a folder
// that cannot be written, a file that is not sound)
// removes the staged copies and leaves whatever the folder held before; a
// failure while renaming leaves the marker, so that the mixed folder is
// not restored.
bool backupData(const QString& appPath, bool officeMode, const QString& folder,
                MaintenanceError* error);

// A restore in two steps. prepare() refuses a folder with the pending
// marker, then copies every file of the backup to a temporary file beside
// the file it is to replace and checks the copy (a client's file must hold
// that client); commit() renames them into place. Until commit() nothing of
// the application folder has changed, and the temporaries not renamed are
// removed when the object goes.
//
// Only data that comes into use at once must be laid out for the
// installation's region: the working file of single-company mode, which
// the next start opens. A client's file of office mode comes back as it is
// whatever its region (the restore ends with no client chosen); one of the
// other region is refused when it is chosen, and otherRegionFiles() names
// it for the closing box.
class DataRestore {
  public:
    enum class Status {
        Ready,        // every file checked; commit() may run
        Refused,      // some backup files cannot be restored: refusals()
        Pre2008,      // single-company mode: the backup is data older than 2008
        Failed,       // a copy could not be made: error()
        Interrupted,  // the folder holds the pending marker of a backup that did not end
        OtherRegion,  // single-company mode: the backup is laid out for another region
    };

    // A backup file that is missing, not a data file of ours, damaged, or
    // (a client's file) another client's data.
    struct Refusal {
        QString fileName;    // "Dorvane.dat", "Jgmas.dat", "000042.dat"
        QString clientName;  // the client's name from the backup's list; "" for the other files
        FileCheck check = FileCheck::Ok;
        int code = 0;                // the client's code; 0 for the other files
        std::optional<qint64> held;  // OtherCompany: the client the file holds
    };

    DataRestore(QString appPath, bool officeMode, QString folder);
    ~DataRestore();
    DataRestore(const DataRestore&) = delete;
    DataRestore& operator=(const DataRestore&) = delete;

    // A backup company file whose current period was laid out for another
    // region than the installation's: opened under this installation, its
    // statements would be totalled by the other layout.
    struct OtherRegionFile {
        QString fileName;    // "Dorvane.dat", "000042.dat"
        QString clientName;  // the client's name from the backup's list; "" for "Dorvane.dat"
        int code = 0;        // the client's code; 0 for "Dorvane.dat"
        RegionMismatch mismatch;
    };

    Status prepare();
    Status status() const { return status_; }
    const std::vector<Refusal>& refusals() const { return refusals_; }
    // Single-company mode: the refused working file (Status::OtherRegion).
    // Office mode: the clients restored whose data is of the other region.
    const std::vector<OtherRegionFile>& otherRegionFiles() const { return otherRegion_; }
    // Office mode: clients of the backup's list whose files hold data older
    // than 2008. They keep their current file.
    const std::vector<ClientRow>& skippedClients() const { return skipped_; }
    // Office mode: such clients without a current file. The list names them,
    // so their backup copy comes back as it is (refused when chosen, like
    // any data older than 2008), rather than leave a listed client without
    // any file.
    const std::vector<ClientRow>& restoredPre2008() const { return restoredPre2008_; }
    // Office mode: clients whose file is there and is not this user's to
    // write (another member's that the office lets her only read, or not
    // at all; see mayWriteOver). They keep their current file, as they
    // are; the others come back.
    const std::vector<ClientRow>& notPermittedClients() const { return notPermitted_; }
    // The clients of the backup's list (office mode).
    const std::vector<ClientRow>& clients() const { return clients_; }
    const MaintenanceError& error() const { return error_; }

    // Renames the checked copies into place: the client files, then
    // "Jgmas.dat"; in single-company mode "Dorvane.dat". A rename that
    // fails stops there and removes the copies not yet renamed. A client
    // file older than 2008 goes in only where there still is none; one that
    // appeared since prepare() is kept, and its client moves from
    // restoredPre2008() to skippedClients().
    bool commit(MaintenanceError* error);

  private:
    struct Staged {
        QString temporary;
        QString target;
        // Data older than 2008 of this client: put in only where no file is.
        std::optional<ClientRow> pre2008;
    };
    // Copies `source` beside `target` and checks the copy. Staged: the copy
    // may go in (`staged`); otherwise it is removed again and `check` says
    // what was found. Failed: the copy could not be made (error_).
    // OtherRegion: a company file of another region (`region`), and
    // Pre2008: a company file older than 2008 (of that client, where
    // `clientCode` is given); both staged like a sound one, for the caller
    // to keep or remove. NotPermitted: a client's file there that this
    // user may not write over; nothing is copied.
    enum class Stage { Staged, Refused, Pre2008, OtherRegion, NotPermitted, Failed };
    // `clientCode` 0: not a client's file, checked by its kind alone;
    // otherwise it must hold that client (`held` says whom it holds).
    Stage stage(const QString& source, const QString& target, FileKind kind, int clientCode,
                Staged* staged, FileCheck* check, std::optional<qint64>* held = nullptr,
                RegionMismatch* region = nullptr);
    void removeTemporaries();

    QString appPath_;
    bool officeMode_;
    QString folder_;
    HeldFolder held_;  // folder_, from prepare() until the restore ends
    Status status_ = Status::Failed;
    std::vector<Staged> clientFiles_;
    Staged main_;  // "Jgmas.dat" in office mode, else "Dorvane.dat"
    std::vector<Refusal> refusals_;
    std::vector<OtherRegionFile> otherRegion_;
    std::vector<ClientRow> skipped_;
    std::vector<ClientRow> restoredPre2008_;
    std::vector<ClientRow> notPermitted_;
    std::vector<ClientRow> clients_;
    MaintenanceError error_;
};

}  // namespace db
