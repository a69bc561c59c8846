#pragma once

#include <QString>

namespace delivery {

// How the take-in of a received data file ended. A refusal or a failure
// names the title and the text of its box; the company data file is then
// byte for byte as it was.
struct TakeInOutcome {
    enum class Kind { Done, Refused, Failed };
    Kind kind = Kind::Done;
    QString title;
    QString text;
    int number = 0;  // the failed file step's number (Failed only)
    bool ok() const { return kind == Kind::Done; }
};

// The file name under which the working file is kept before a received
// file replaces it: one generation, the way back from a wrong take-in.
inline constexpr char kBeforeReceiveName[] = "Dorvane_受信前.dat";

// Puts the received file `received` in place of the company data file
// "Dorvane.dat" of `appPath`. It is first copied beside the data file and
// checked there: it must be a sound company file of ours, of 2008 or
// later, holding the company `companyNo`, its current period laid out for
// the installation's region (RegionMismatch). Then the data file is kept as
// "Dorvane_受信前.dat" and the checked copy is renamed over it, so that a
// kill at any moment leaves either the old or the received file in place.
// The caller has closed every window that writes to the data file.
TakeInOutcome takeInReceivedFile(const QString& appPath, const QString& received, qint64 companyNo);

}  // namespace delivery
