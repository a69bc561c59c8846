#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "delivery/FtpDownload.h"
#include "delivery/NetworkSettings.h"
#include "delivery/Staging.h"

namespace delivery {

// Our numbers of a mail step that failed (libcurl's numbers stand for the
// failures of the connection itself).
inline constexpr int kErrMailSettings = 3201;         // dorvane.ini has no [Mail] to use
inline constexpr int kErrMailSignOnCancelled = 3202;  // the password box was cancelled
inline constexpr int kErrMailStaging = 3204;          // a mail or an attachment cannot be written
inline constexpr int kErrMailAttachment = 3205;       // the file to attach cannot be read
inline constexpr int kErrMailListCut = 3206;  // the inbox's list arrived shorter than announced
inline constexpr int kErrMailOverrun = 3207;  // a mail, a list or an answer went past its bounds
inline constexpr int kErrMailStopped = 3208;  // the window was closed during the step
// A mail that went out whole and that the server never said it took: it
// may have been delivered.
inline constexpr int kErrMailUnconfirmed = 3209;

// The largest mail a listing reads (bytes), whatever size its server
// announces for it, or none. The largest mail of the exchange carries a
// company data file (some 43 KB a period, 2.6 MB for sixty periods) as
// base64, a third larger; mail services commonly carry 20 to 25 MB a mail
// at most. A larger mail is someone else's: it is left on the server.
inline constexpr qint64 kMailSizeLimit = 32 * 1024 * 1024;

// The largest company data file a data send lets go: the service sends it
// back checked, as the one attachment of a mail, and that mail must come
// within kMailSizeLimit to be received. Base64 makes every 57 bytes of the
// file a line of 76 characters and its line end; the mail's header, its
// text part and the attachment's own header take a few kilobytes, given
// kDataFileMailRoom.
inline constexpr qint64 kDataFileMailRoom = 64 * 1024;
inline constexpr qint64 kLargestDataFile = (kMailSizeLimit - kDataFileMailRoom) / 78 * 57;

// The most of one header of a mail (its own, a part's, that of a mail
// forwarded in it) that is read into memory (bytes). A header is a few
// kilobytes; one longer than this is never parsed.
inline constexpr qint64 kMailHeaderLimit = 256 * 1024;

// The most parts of one mail that a listing reads: the mail's own body,
// every part of a multipart, every mail forwarded in it. The reader holds
// each part in memory, and every attachment among them becomes a file of
// the staging folder. A mail of the exchange has two parts, one with many
// attachments some tens.
inline constexpr int kMailPartLimit = 1000;

// STARTTLS on "smtp://", "imap://" and "pop3://": used whenever the server
// offers it (StartTls unset; no offer, or one hidden on the way, and the
// login goes in clear), required (StartTls=1: no offer is a failure), or
// refused, the login then crossing the network in clear (StartTls=0,
// written explicitly).
enum class StartTls { WhenOffered, Required, Refused };

// [Mail] of the settings file: the servers and the account of the user's
// mailbox. Send is "smtp://host:port" or "smtps://host:port"; Receive is
// "imap://host:port/INBOX", "imaps://…", "pop3://host:port" or "pop3s://…".
// CaFile: the certificate authority the servers are checked against (the
// system's when empty).
struct MailSettings {
    QString send;
    QString receive;
    QString user;
    QString password;
    QString from;
    StartTls startTls = StartTls::WhenOffered;
    QString caFile;
    NetworkTimeouts timeouts;
    // What keeps the settings file from being used (a line that cannot be
    // read, one nothing reads, a key written twice, a value its key does
    // not take: StartTls, a time limit), named for the user: no sign-on is
    // made with settings the user did not write.
    QString problem;
    // The settings file they are read from (dorvane.ini, or the updater's
    // provex.ini), which a box that refuses them names.
    QString settingsFile;
};
// Read, as every use reads the settings, at each sign-on.
MailSettings readMailSettings(const QString& settingsFile);

// [Service] MailAddress: the service's mailbox, the one recipient of every
// mail the program sends. "" when the settings have a problem, which
// `problem` then holds.
QString readServiceMailAddress(const QString& settingsFile, QString* problem);

// One mail to send. The body goes out byte for byte as given (UTF-8, the
// caller's CR LF line ends); no signature, no closing line end is added.
struct OutgoingMail {
    QString recipientName;
    QString recipientAddress;
    QString subject;
    QString body;
    QString attachmentPath;  // "" for a mail without attachment
};

// An attachment of a received mail: its decoded name and the file in the
// staging folder that holds its decoded content.
struct ReceivedAttachment {
    QString name;
    QString file;
};

struct ReceivedMail {
    QString subject;   // decoded
    QString sender;    // the sender's name, else the address
    QString received;  // "yyyy/MM/dd HH:mm", local time
    std::vector<ReceivedAttachment> attachments;
    // Why the mail was left on the server unread, as the list says it
    // (its size over kMailSizeLimit, a header over kMailHeaderLimit, more
    // parts than kMailPartLimit, a size other than its server announced);
    // "" for a mail that was read. Such a mail has no attachments; its
    // subject, sender and date are those its server gave without the body.
    QString untaken;
};

// A signed-on mailbox. A failure has its number and one Japanese sentence
// (with the server's own reply when it gave one). Every step is bounded by
// the [Network] time limits and runs on a worker thread while the caller's
// event loop keeps the windows painted. A close of a window asked meanwhile
// (platform::closeAsked) stops it (kErrMailStopped), but for a mail that
// has gone out whole: the server's answer then says whether it was taken.
// The sign-off at the end waits a few seconds at most for its answer, and
// not at all once a close is asked.
class MailSystem {
  public:
    virtual ~MailSystem() = default;

    // Sends `mail` to its one recipient. A refusal of the server (the
    // recipient, the size, a lost connection) is a failure, and so is an
    // answer longer than the program takes (kErrMailOverrun: the sending
    // stopped). Once the mail has gone out whole, the server's answer is
    // awaited for ten minutes whatever the stall limit; a mail it did not
    // answer for, or whose connection ended before the answer, may have
    // been delivered and is said to be so (kErrMailUnconfirmed, naming its
    // subject, recipient and time of sending), never unsent.
    virtual Outcome send(const OutgoingMail& mail) = 0;

    // Appends every mail of the inbox to `mails`, in the server's order,
    // each fetched whole and left on the server; attachments are written
    // into `stagingFolder`. Each mail is read once, followed as it comes:
    // a mail announced larger than kMailSizeLimit is not fetched; one that
    // comes larger, or with a header longer than kMailHeaderLimit, more
    // parts than kMailPartLimit or parts nested deeper than a mail's are, is
    // not kept; one that goes on past twice the size its server announced
    // (a server may count a line end as one byte) or past kMailSizeLimit
    // when none was, is read no further; one that arrives shorter than
    // announced, whose transfer breaks off, or whose server's answer
    // around it goes on past its bound, is not kept either. Each is
    // listed with its `untaken` reason and named by what its server gives
    // of its header, and the listing goes on, on a new connection where the
    // old one cannot. A list of the inbox that ends before the mails the
    // server counted is a failure (kErrMailListCut), never a shorter inbox,
    // and so is one longer than a mailbox's list can be (kErrMailOverrun);
    // as are a server whose other answers go on past their bounds, one
    // that stalls, and a staging folder that cannot be written. On a failure
    // the mails read before it stay in `mails`.
    virtual Outcome fetchInbox(const QString& stagingFolder, std::vector<ReceivedMail>* mails) = 0;
};

enum class MailUse { Send, Receive };

// Asked for the password when the settings leave it empty; no value when
// the user cancels.
using PasswordPrompt = std::function<std::optional<QString>()>;

struct SignOn {
    std::unique_ptr<MailSystem> system;  // null when the sign-on failed
    Outcome outcome;
};

// Signs on for one use with the [Mail] settings of `settingsFile`. Missing
// settings ("メールの設定がありません。") and a cancelled password box fail.
SignOn signOn(const QString& settingsFile, MailUse use, const PasswordPrompt& askPassword);

// The staging folders of the inbox in the application (or program) folder
// are named this and six random characters.
inline constexpr char kMailStagingPrefix[] = ".mail-staging-";

// The inbox of a sign-on: its attachments go into a new staging folder in
// `folder` put in `*staging` (the ones a killed listing left there are
// removed first), the mails into `*mails` (those read before a failure
// too). A failed sign-on gives its own outcome.
Outcome fetchInboxStaged(const SignOn& session, const QString& folder,
                         std::unique_ptr<StagingFolder>* staging, std::vector<ReceivedMail>* mails);

// Whether any attachment of `mail` has a name: the inbox list's "有".
bool hasAttachment(const ReceivedMail& mail);

// The row of `mail` in a list of the inbox: "有", "無" (or "－" for a mail
// left unread), the subject (after the reason it was left unread), the
// sender and the date.
QStringList inboxRow(const ReceivedMail& mail);

// Test hook: while set, signOn hands out this factory's mailbox instead.
void setMailSystemFactory(std::function<std::unique_ptr<MailSystem>(MailUse)> factory);

// The mailbox of the settings, without the checks of signOn.
std::unique_ptr<MailSystem> makeMailSystem(const MailSettings& settings);

}  // namespace delivery
