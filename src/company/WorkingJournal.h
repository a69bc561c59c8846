#pragma once

#include <QString>

#include "platform/Leftovers.h"

// The working file as the database leaves it when a run is cut short inside
// a commit into it (a kill, a power cut): the journal of the commit
// ("Dorvane.dat-journal") lies beside it with the pages as they were
// before, and the file is whole only once they are written back (rolled
// back). The database does that by itself at the next open for writing,
// into whatever file is under the working file's name then. The journal is
// a leftover like any other (see db::HeldLeftover): in a folder an office
// shares, any member may put one there.
namespace company {

// Brings the working file `working` whole where a journal of a cut commit
// lies beside it: rolled back in place by the database, but only where
// everyone who could have written the journal may write the working file
// (db::leftoverRefusal), and this user may too. A link, a pipe or a device
// under the journal's name holds no bytes of any file, and is removed.
// Returns the journal that still waits (`path` "" where none does: the
// file is whole), with why it was not rolled back by itself (`why`; "" where
// the rule lets it and only this user may not). A journal the rule refuses
// is neither applied to the working file nor removed on this judgement.
// What is rolled back is the very journal judged, into the working file
// open as `fd` where one is given, whatever is put under either name
// meanwhile.
db::HeldLeftover settleWorkingJournal(const QString& working, int fd = -1);

// The working file open as `fd` brought whole with its journal `journal`
// (its copy taken as it was judged, journal.judged, and only while the
// journal is still as it was judged) on a private copy: both copied into a
// folder of this user's alone beside the working file and rolled back
// there, the working file and its journal untouched. What is judged, saved
// or kept of a working file whose journal waits is this copy. Removed with
// its holder.
class WholeCopy {
  public:
    WholeCopy(int fd, const db::HeldLeftover& journal);
    ~WholeCopy();
    WholeCopy(const WholeCopy&) = delete;
    WholeCopy& operator=(const WholeCopy&) = delete;
    // The whole copy; "" where it could not be made (error() says why).
    const QString& path() const { return path_; }
    const db::FileError& error() const { return error_; }

  private:
    static void remove(const QString& copy);
    QString path_;
    db::FileError error_;
};

// What a kept copy of the working file is named after (see db::keepAside):
// the working file and its journal as a cut commit left them.
inline constexpr char kKeptCutCommit[] = "cut-commit";
inline constexpr char kKeptCutCommitJournal[] = "cut-commit-journal";

// Keeps the held working file `held` aside as its input (db::keepAside,
// kKeptUnsavedInput; `moved` and `changed` as it says): where its journal
// `journal` waits beside it, a whole copy of its copy as it was judged
// (WholeCopy of held.judged), only while both are still as they were
// judged (db::stillAsJudged), which opens, and the working file stays for
// keepAsFound.
bool keepInputAside(const db::HeldLeftover& held, const db::HeldLeftover& journal, QString* kept,
                    bool* moved, db::FileError* error, QString* changed = nullptr);

// Once a held working file `held` whose journal `journal` waits beside it
// is saved or kept on the word of one who may write its client: the
// working file as it was found and its journal are kept beside the client
// as they are (a journal someone else could have written may have been put
// beside a whole file; nothing an answer does destroys what was there),
// copies of hers no wider than the client nor than each (db::keepAside,
// kKeptCutCommit and kKeptCutCommitJournal), and go from their names, the
// journal first; one written into since it was judged is moved aside as it
// is (db::leaveAsFound).
// `said` says where they are, for the box after the answer.
bool keepAsFound(const db::HeldLeftover& held, const db::HeldLeftover& journal, QString* said,
                 db::FileError* error);

}  // namespace company
