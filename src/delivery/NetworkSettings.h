#pragma once

#include <QString>

namespace delivery {

// Time limits of every network step, [Network] ConnectTimeout and
// StallTimeout of the settings file (seconds): a connection not made in
// `connectSeconds`, or a transfer slower than kLowSpeedBytesPerSecond for
// `stallSeconds`, fails instead of keeping the window waiting.
struct NetworkTimeouts {
    int connectSeconds = 30;
    int stallSeconds = 60;
    // A limit written that its key does not take, named for the user: no
    // connection is made with a limit the user did not set.
    QString problem;
};
NetworkTimeouts readNetworkTimeouts(const QString& settingsFile);

// The slowest transfer that still counts as moving: a server that sends
// a few bytes a second would otherwise keep a window locked for hours.
inline constexpr long kLowSpeedBytesPerSecond = 1024;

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
    bool tls = true;
    QString caFile;
    // A value written that its key does not take (a Port or Tls), named for
    // the user: nothing is sent to a server the endpoint does not describe
    // as the user wrote it.
    QString problem;
};

// Reads Host, Port, User, Password, Folder, Tls and CaFile of `group` in
// `settingsFile` (dorvane.ini [GradingFtp]), as app::SettingsFile reads a
// value: a password's "," and ";" are part of it. TLS is on unless Tls is
// 0; Port and Tls are read by the table of settings, and a value they do
// not take is the endpoint's `problem`.
FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group);

// A file named in a settings file (a CaFile): a relative name is taken
// from the settings file's folder, not from the working folder of whoever
// started the program.
QString settingsRelativePath(const QString& settingsFile, const QString& path);

}  // namespace delivery
