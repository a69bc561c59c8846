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

// Fetches `endpoint.folder` + `remoteName` into `localPath` (passive mode;
// explicit TLS when the endpoint asks for it). A failed connection is tried
// once more. The data goes to a temporary file beside `localPath`, which is
// renamed over it only when the transfer ended without error and brought
// exactly the size the server announced; otherwise it is removed and
// `localPath` is as it was. Runs on a worker thread while the caller's
// event loop repaints its windows.
Outcome FtpGetRemoteFile(const FtpEndpoint& endpoint, const QString& remoteName,
                         const QString& localPath, const NetworkTimeouts& timeouts = {});

}  // namespace delivery
