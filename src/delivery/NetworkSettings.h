#pragma once

#include <QString>

#include "state/Settings.h"

namespace delivery {

// Time limits of every network step, [Network] ConnectTimeout and
// StallTimeout of the settings file (seconds): a connection not made in
// `connectSeconds`, or a transfer slower than kLowSpeedBytesPerSecond for
// `stallSeconds`, fails instead of keeping the window waiting.
struct NetworkTimeouts {
    int connectSeconds = 30;
    int stallSeconds = 60;
    // What keeps the settings from being used (a line that cannot be read,
    // one nothing reads, a limit its key does not take), named for the
    // user: no connection is made with settings the user did not write.
    QString problem;
};
// The limits of `settings`, its problem with them.
NetworkTimeouts networkTimeouts(const app::CheckedSettings& settings);
// The same of the settings file `settingsFile`, read as every use reads it.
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
    // What keeps the settings file from being used (a line that cannot be
    // read, one nothing reads, a key written twice, a Port or Tls its key
    // does not take), named for the user: nothing is sent to a server the
    // endpoint does not describe as the user wrote it.
    QString problem;
    // Where the endpoint is set: the settings file (dorvane.ini, or the
    // updater's provex.ini) and its section, which a box that refuses the
    // endpoint names.
    QString settingsFile;
    QString group;
};

// Host, Port, User, Password, Folder, Tls and CaFile of `group` in
// `settings` (dorvane.ini [GradingFtp]), as app::SettingsFile reads a
// value: a password's "," and ";" are part of it. TLS is on unless Tls is
// 0. The settings' problem is the endpoint's `problem`, and then it holds
// nothing of the file.
FtpEndpoint ftpEndpoint(const app::CheckedSettings& settings, const QString& group);
// The same of the settings file `settingsFile`, read as every use reads it.
FtpEndpoint readFtpEndpoint(const QString& settingsFile, const QString& group);

// A file named in a settings file (a CaFile): a relative name is taken
// from the settings file's folder, not from the working folder of whoever
// started the program.
QString settingsRelativePath(const QString& settingsFile, const QString& path);

}  // namespace delivery
