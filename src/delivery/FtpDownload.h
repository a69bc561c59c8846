#pragma once

#include <QString>

#include "delivery/NetworkSettings.h"

namespace delivery {

// The outcome of a transfer or of a package run: 0 when it succeeded, else
// the number of the failure (libcurl's for a transfer, ours for a package)
// and one Japanese sentence saying what went wrong.
struct Outcome {
    int code = 0;
    QString text;
    bool ok() const { return code == 0; }
};

// The user asked for the window to close while the transfer ran
// (platform::closeAsked): it was stopped, and nothing it brought is kept.
inline constexpr int kErrTransferStopped = 3109;
// A setting of the transfer (a Port, Tls or time limit) holds a value its
// key does not take: nothing is sent.
inline constexpr int kErrSettingValue = 3110;

// The file is larger than the caller takes: refused as soon as its size
// was known (or the bound passed), nothing of it kept.
inline constexpr int kErrFileTooLarge = 3115;
// The server announced no size for the file: whether it came whole could
// not be told, so it was refused at its first byte. The connection worked.
inline constexpr int kErrTransferUnsized = 3116;

// The problem of the endpoint's or the limits' settings, as an outcome;
// ok() when there is none.
Outcome settingsOutcome(const FtpEndpoint& endpoint, const NetworkTimeouts& timeouts);

// Fetches `endpoint.folder` + `remoteName` into `localPath` (passive mode;
// explicit TLS when the endpoint asks for it). A failed connection is tried
// once more. The data goes to a temporary file beside `localPath`, which is
// renamed over it only when the transfer ended without error and brought
// exactly the size the server announced; otherwise it is removed and
// `localPath` is as it was. Runs on a worker thread while the caller's
// event loop repaints its windows. A close asked meanwhile stops it
// (kErrTransferStopped), also when the file came whole before the stop was
// seen: the close asked that nothing more be done. A transfer that failed
// on its own before that keeps its own failure. Endpoint or limits read
// with a problem: nothing is sent (kErrSettingValue). With `largest` set
// (0 or more), a file the server announces larger is not fetched at all,
// and none is written past that many bytes (kErrFileTooLarge).
Outcome FtpGetRemoteFile(const FtpEndpoint& endpoint, const QString& remoteName,
                         const QString& localPath, const NetworkTimeouts& timeouts = {},
                         qint64 largest = -1);

}  // namespace delivery
