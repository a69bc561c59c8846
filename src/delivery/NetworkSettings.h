#pragma once

#include <QString>

namespace delivery {

// Time limits of every network step, [Network] ConnectTimeout and
// StallTimeout of the settings file (seconds): a connection not made in
// `connectSeconds`, or a transfer that moves nothing for `stallSeconds`,
// fails instead of keeping the window waiting.
struct NetworkTimeouts {
    int connectSeconds = 30;
    int stallSeconds = 60;
};
NetworkTimeouts readNetworkTimeouts(const QString& settingsFile);

// An FTP folder of the service: the remote path of a file is `folder` and
// the file's name. With `tls` the control and data channels are encrypted
// (explicit TLS, refused when the server cannot), checked against `caFile`
// when set, else against the system's certificates.
struct FtpEndpoint {
    QString host;
    int port = 21;
    QString user;
    QString password;
    // The password of the second attempt; the first one's when empty.
    QString secondPassword;
    QString folder;
    bool tls = false;
    QString caFile;
};

// Reads Host, Port, User, Password, Folder, Tls and CaFile of `group` in
// `settingsFile` (dorvane.ini [GradingFtp]).
FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group);

}  // namespace delivery
