#pragma once

#include <QString>
#include <functional>

#include "delivery/NetworkSettings.h"
#include "delivery/StagedInstall.h"
#include "delivery/Staging.h"

namespace platform {
class UpdateLines;
}

// The steps of a window that updates a file from the service: in web mode
// the server's stamp, the question and the download; in folder mode the
// package of a folder the user picked. Both run the package through the
// staged install. The windows differ in their texts, their steps and what
// a completed update does; the order of boxes, beeps and steps is this one
// for all.
namespace delivery {

// What the server's stamp says about the installed edition.
enum class StampAnswer {
    ConnectionFailed,  // the server's stamp did not arrive
    Current,           // the installed file is the server's edition
    Offer,             // the server has another edition
    Error,             // a stamp without an item: `outcome` says which
};
struct StampCheck {
    StampAnswer answer = StampAnswer::ConnectionFailed;
    Outcome outcome;
};

// The first half of a stamp check: deletes `serverStamp`, fetches the
// server's stamp `remoteName` into it and reads its first item into
// `*item`. ConnectionFailed (with the transfer's outcome) when it did not
// arrive, Error with `noItem` when it holds no item, Offer otherwise. A
// stamp larger than kStampMaxBytes is not fetched (nothing of it kept):
// Error with kErrFileTooLarge.
// Error with the settings' problem, and nothing deleted or sent, when the
// endpoint or the limits were read with one.
StampCheck fetchServerStamp(const FtpEndpoint& endpoint, const QString& remoteName,
                            const QString& serverStamp, const NetworkTimeouts& timeouts,
                            const Outcome& noItem, QByteArray* item);
// The second half: Current when the first item of `localStamp` is
// `server`, Offer when it is another, Error with `noItem` when the file is
// missing or holds no item.
StampCheck compareStamps(const QString& localStamp, const QByteArray& server,
                         const Outcome& noItem);

struct UpdateTexts {
    QString errorTitle;  // the box of a failed step
    // Web mode.
    QString notNewer;          // the server has the installed edition
    QString downloadQuestion;  // before the download, Yes the default
    QString downloading;       // the status line while the package comes
    // When set, the status line after the "not newer" box, and the window
    // ends as after an update; when empty, the line goes before the box
    // and the window stays.
    QString disconnecting;
    // Folder mode.
    QString noFolder, noFolderTitle;    // no folder picked
    QString confirm, confirmTitle;      // before anything is copied, No the default
    QString noPackage, noPackageTitle;  // the folder holds no package
    // A completed update.
    QString finished, finishedTitle;
};

struct UpdateFlow {
    UpdateTexts texts;
    platform::UpdateLines* lines = nullptr;
    // Fetches the server's stamp and compares it with the installed one.
    std::function<StampCheck()> checkServerStamp;
    // The server's package through the staged install, the stamp after it.
    std::function<InstallResult()> installFromServer;
    // The package in `folder`; "" when there is none.
    std::function<QString(const QString& folder)> findPackage;
    std::function<InstallResult(const QString& package)> installFromFolder;
    // After the box of a completed update: the window goes.
    std::function<void()> end;
};

// At a start, once removeAbandonedStaging has put back the files of an
// update that was killed halfway (its own and the other program's): one
// box names them, those that could not be put back, and the staging
// folders left as they were because something in them may not be used
// (nothing when there were none).
void announceRestored(const Restored& restored);

void updateFromWeb(const UpdateFlow& flow);
// `folder` as the user picked it; "" when none was.
void updateFromFolder(const UpdateFlow& flow, const QString& folder);

}  // namespace delivery
