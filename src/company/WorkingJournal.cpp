#include "company/WorkingJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "database/Database.h"

namespace company {

db::HeldLeftover settleWorkingJournal(const QString& working, int fd) {
    const QString journal = db::databaseJournalPath(working);
    const QByteArray name = QFile::encodeName(journal);
    struct stat js;
    if (::lstat(name.constData(), &js) != 0) return {};
    if (!S_ISREG(js.st_mode)) {
        // No bytes of any file: the database would wait on a pipe, follow a
        // link to whatever it leads to, and refuse a folder (an empty one
        // goes, one with something in it stays, and is refused).
        if ((S_ISDIR(js.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0)
            db::syncToDisk(QFileInfo(working).absolutePath());
        return {};
    }
    const db::OpenLeftover j(journal);
    // One that holds nothing to write back (a commit that wrote none yet):
    // the database leaves the file as it is.
    if (j.fd >= 0 && !db::rollsBack(j.fd)) return {};
    const QString why = j.fd >= 0 ? db::leftoverRefusal(j.fd, journal, working)
                                  : db::leftoverRefusal(journal, working);
    if (why.isEmpty() && db::isWritable(working)) {
        try {
            // The database writes it back as it opens the file for writing.
            db::Connection::open(working, db::Connection::Mode::ReadWrite,
                                 {.file = fd, .journal = j.fd});
            return {};
        } catch (const db::Error& e) {
            return db::holdLeftover(j.fd, journal, working,
                                    QStringLiteral("「%1」を「%2」に書き戻せないため（%3）")
                                        .arg(QFileInfo(journal).fileName(),
                                             QFileInfo(working).fileName(), e.message()));
        }
    }
    return db::holdLeftover(j.fd, journal, working, why);
}

WholeCopy::WholeCopy(int fd, const db::HeldLeftover& journal) {
    // The journal as it was judged, copied once, and as it still is.
    const db::JudgedCopy* j = journal.judged.get();
    if (!j || j->path().isEmpty()) {
        error_ = !journal.readable
                     ? db::FileError{db::kErrPermissionDenied,
                                     QStringLiteral("「%1」を読み取る許可がないため、「%2」を元の"
                                                    "状態に戻せません。")
                                         .arg(QFileInfo(journal.path).fileName(),
                                              QFileInfo(journal.target).fileName())}
                     : db::withoutJudgedCopy(journal);
        return;
    }
    if (!db::stillAsJudged(journal, &error_)) return;
    // Beside the working file, in a folder of this user's alone.
    const QString copy =
        db::ownCopyPath(journal.target, QFileInfo(journal.target).fileName(), &error_);
    if (copy.isEmpty()) return;
    // With the working file's own access, so that what is kept of it is
    // judged as the working file is.
    db::FileError failure;
    if (!db::keepOpenFileAs(fd, 0, -1, journal.target, copy, fd, &failure)) {
        error_ = db::ownCopyFailure(QFileInfo(journal.target).fileName(), journal.target, failure);
        return;
    }
    path_ = copy;
    if (!db::keepOpenFileAs(j->fd(), 0, -1, journal.path, db::databaseJournalPath(copy),
                            std::nullopt, &failure)) {
        error_ = db::ownCopyFailure(QFileInfo(journal.path).fileName(), journal.target, failure);
        path_.clear();
        remove(copy);
        return;
    }
    // Brought whole by the journal as it was judged, handed to the
    // database as the one to write back (made in her own folder, it takes
    // the folder's access, which is no judgement of who wrote its bytes).
    const int judgedJournal = ::open(QFile::encodeName(db::databaseJournalPath(copy)).constData(),
                                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    try {
        db::Connection::open(copy, db::Connection::Mode::ReadWrite, {-1, judgedJournal});
        if (judgedJournal >= 0) ::close(judgedJournal);
    } catch (const db::Error& e) {
        if (judgedJournal >= 0) ::close(judgedJournal);
        error_ = {e.code, e.message()};
        remove(copy);
        path_.clear();
    }
}

void WholeCopy::remove(const QString& copy) {
    for (const QString& made : {db::databaseJournalPath(copy), copy}) {
        ::unlink(QFile::encodeName(made).constData());
        db::tidyOwnFolderOf(made);
    }
}

WholeCopy::~WholeCopy() {
    if (!path_.isEmpty()) remove(path_);
}

bool keepInputAside(const db::HeldLeftover& held, const db::HeldLeftover& journal, QString* kept,
                    bool* moved, db::FileError* error, QString* changed) {
    const QString what = QLatin1String(db::kKeptUnsavedInput);
    if (journal.path.isEmpty()) return db::keepAside(held, what, kept, moved, error, changed);
    if (changed) changed->clear();
    // The input as it was judged, copied before the box showed it, brought
    // whole.
    if (!held.judged || held.judged->path().isEmpty()) {
        if (error) *error = db::withoutJudgedCopy(held);
        return false;
    }
    if (!db::stillAsJudged(held, error)) return false;
    const WholeCopy whole(held.judged->fd(), journal);
    if (whole.path().isEmpty()) {
        if (error) *error = whole.error();
        return false;
    }
    const db::OpenLeftover copy(whole.path());
    db::HeldLeftover brought = db::holdLeftover(copy.fd, whole.path(), held.target, held.why);
    // Named after when the input was written, as the box said, and kept
    // only beside the very client file the box described.
    brought.written = held.written;
    brought.into = held.into;
    return db::keepAside(brought, what, kept, moved, error);
}

bool keepAsFound(const db::HeldLeftover& held, const db::HeldLeftover& journal, QString* said,
                 db::FileError* error) {
    // Named as one pair, beside the client file as it is now (an answer may
    // have just saved into it).
    db::HeldLeftover file = held;
    file.into = db::seenAt(held.target);
    db::HeldLeftover j = journal;
    j.target = held.target;
    j.into = file.into;
    j.written = held.written;
    // Each as it was judged, or where written into since, as it is then
    // (moved aside as it was found).
    const auto keep = [&](const db::HeldLeftover& one, const char* what, QString* kept) {
        if (db::keepAside(one, QLatin1String(what), kept, nullptr, error)) return true;
        db::leaveAsFound(one, false, kept);
        return !kept->isEmpty();
    };
    QString keptJournal;
    QString keptFile;
    // The journal first: none stays under the name of a file that is gone.
    if (!keep(j, kKeptCutCommitJournal, &keptJournal) || !keep(file, kKeptCutCommit, &keptFile))
        return false;
    const QDir folder = QFileInfo(held.path).dir();
    if (said) {
        *said = QStringLiteral(
                    "作業中のデータファイル「%1」と、そのそばに残っていた書き込み途中の控え"
                    "「%2」は、見つかったときのまま「%3」と「%4」として残しました。")
                    .arg(QFileInfo(held.path).fileName(), QFileInfo(journal.path).fileName(),
                         QDir::toNativeSeparators(folder.relativeFilePath(keptFile)),
                         QDir::toNativeSeparators(folder.relativeFilePath(keptJournal)));
    }
    return true;
}

}  // namespace company
