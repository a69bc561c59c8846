#include "delivery/Mail.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

// GLib names a structure member "signals", a word Qt keeps for itself.
#undef signals
#include <gmime/gmime.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <limits>
#include <mutex>

#include "delivery/CurlSockets.h"
#include "delivery/WorkerWait.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace delivery {

namespace {

std::function<std::unique_ptr<MailSystem>(MailUse)>& factoryHook() {
    static std::function<std::unique_ptr<MailSystem>(MailUse)> hook;
    return hook;
}

bool initialise() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        g_mime_init();
    });
    return ok;
}

Outcome failure(int code, const QString& text) { return Outcome{code, text}; }

// A listing stopped by a close of its window.
Outcome receiveStopped() {
    return failure(kErrMailStopped, QStringLiteral("メールの受信を中止しました。"
                                                   "受信したメールは保存されていません。"));
}

// A step of the staging folder that failed: `what` failed in `folder`,
// which the sentence names, for the system's reason `error` (a full disk
// above all).
enum class Staged { Folder, Mail };
Outcome stagingFailure(Staged what, const QString& folder, int error) {
    const QString where = QDir::toNativeSeparators(folder);
    return failure(
        kErrMailStaging,
        db::writeFailureCause(error) +
            (what == Staged::Folder
                 ? QStringLiteral("、受信用の一時フォルダを「%1」に作成できません。").arg(where)
                 : QStringLiteral("、受信したメールを一時フォルダ「%1」に保存できません。")
                       .arg(where)));
}

// --- what a mail holds, as it comes ----------------------------------------

// The most multiparts open one inside another in a mail that is read: at
// every line that may be a boundary the parser looks for the boundary of
// each. A mail forwarded a few times nests some ten.
constexpr int kMailNestingLimit = 32;

// The most text of one mail that the parser holds in memory besides the
// content of its parts: every header, and the text of a multipart before
// its first part and after its last (a line or two in a mail program's
// mail, everything a multipart without boundary holds).
constexpr qint64 kMailHeldLimit = 4 * kMailHeaderLimit;

// The Content-Type values of a part's header as GMime reads them, whether
// the first one parsed: parsed with options whose warning says so.
thread_local bool t_typeUnparsed = false;
GMimeParserOptions* scanOptions() {
    static GMimeParserOptions* options = [] {
        GMimeParserOptions* o = g_mime_parser_options_new();
        g_mime_parser_options_set_rfc2047_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_warning_callback(
            o,
            [](gint64, GMimeParserWarning code, const gchar*, gpointer) {
                if (code == GMIME_WARN_INVALID_CONTENT_TYPE) t_typeUnparsed = true;
            },
            nullptr);
        return o;
    }();
    return options;
}

// A mail followed as its bytes arrive, for what reading it would make: the
// parts GMime's parser builds of it (found as the parser finds them, by the
// boundaries their multipart headers name), how deep its multiparts nest,
// and the text the parser holds in memory. It says as soon as one passes
// its bound, and looks no further: such a mail is never parsed, and the
// listing holds nothing of it but its first bytes. Each line is looked at
// once and only as far as it may matter: a line of a part's content only
// when it starts as a boundary does.
class MailScan {
  public:
    enum class Passed { Nothing, Header, Held, Parts, Nesting };

    // The next `n` bytes of the mail; false once a bound is passed.
    bool take(const char* data, qint64 n) {
        const char* at = data;
        const char* const end = data + n;
        while (at < end && passed_ == Passed::Nothing) {
            if (mode_ != Mode::Header && !candidate_ && line_.isEmpty()) {
                // Content, or the text around parts: on to the next line
                // that may be a boundary, one that starts with "-" (never
                // a line of base64).
                const char* next = open_.empty() ? end : nextDashLine(at, end);
                if (mode_ == Mode::Face && (held_ += next - at) > kMailHeldLimit) {
                    pass(Passed::Held);
                    return false;
                }
                if (next > at) midLine_ = next[-1] != '\n';
                at = next;
                if (at == end) break;
                candidate_ = true;
            }
            const auto* newline = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
            const char* stop = newline ? newline + 1 : end;
            piece(at, stop - at, newline != nullptr);
            midLine_ = newline == nullptr;
            at = stop;
        }
        return passed_ == Passed::Nothing;
    }

    Passed passed() const { return passed_; }

  private:
    enum class Mode { Header, Content, Face };

    // The first line from `at` that starts with "-", `end` for none.
    const char* nextDashLine(const char* at, const char* end) const {
        for (const char* p = at; p < end; ++p) {
            p = static_cast<const char*>(memchr(p, '-', size_t(end - p)));
            if (!p) return end;
            if (p == at ? !midLine_ : p[-1] == '\n') return p;
        }
        return end;
    }
    struct Multipart {
        QByteArray boundary;  // "--" and the boundary
        bool digest;          // multipart/digest: a part without type is a mail
    };

    // Part of a line, its end included when `ends`.
    void piece(const char* text, qsizetype n, bool ends) {
        if (mode_ == Mode::Header) {
            header_ += n;
            held_ += n;
            if (header_ > kMailHeaderLimit) return pass(Passed::Header);
            if (held_ > kMailHeldLimit) return pass(Passed::Held);
            line_.append(text, n);
            if (ends) {
                headerLine();
                line_.resize(0);
            }
            return;
        }
        if (mode_ == Mode::Face) {
            held_ += n;
            if (held_ > kMailHeldLimit) return pass(Passed::Held);
        }
        // A line of content or of the text around parts that starts with
        // "-": a boundary of an open multipart ("--", the boundary, blanks)
        // or not, told from its start, which alone is kept.
        if (candidate_) {
            if (line_.isEmpty() && n >= 2 && (text[0] != '-' || text[1] != '-')) {
                candidate_ = false;
            } else {
                const qsizetype room = std::max<qsizetype>(0, longest_ - line_.size());
                line_.append(text, std::min(room, n));
                for (qsizetype i = room; i < n && candidate_; ++i)
                    candidate_ = isBlank(text[i]) || text[i] == '\r' || text[i] == '\n';
                if (line_.size() >= 2 && !line_.startsWith("--")) candidate_ = false;
            }
        }
        if (!ends) return;
        if (candidate_) boundaryLine(stripped(line_));
        if (mode_ != Mode::Header) toText(mode_);
    }

    // Content or the text around parts from the next line on.
    void toText(Mode mode) {
        mode_ = mode;
        line_.resize(0);
        candidate_ = false;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    // A line without its line end.
    static QByteArrayView stripped(const QByteArray& line) {
        qsizetype n = line.size();
        if (n > 0 && line[n - 1] == '\n') --n;
        return QByteArrayView(line.constData(), n);
    }
    // Whether `text` is `mark` and blanks (line ends among them) after it.
    static bool is(QByteArrayView text, const QByteArray& mark) {
        if (!text.startsWith(QByteArrayView(mark))) return false;
        for (qsizetype i = mark.size(); i < text.size(); ++i)
            if (!isBlank(text[i]) && text[i] != '\r' && text[i] != '\n') return false;
        return true;
    }

    // Whether `text` is a boundary of an open multipart, the innermost
    // first: the start of its next part, or its end (and that of those
    // inside it). A boundary of an outer multipart ends the inner ones.
    bool boundaryLine(QByteArrayView text) {
        if (text.size() < 2 || text[0] != '-' || text[1] != '-') return false;
        for (std::size_t i = open_.size(); i-- > 0;) {
            const Multipart& m = open_[i];
            if (is(text, m.boundary + "--")) {
                open_.resize(i);
                longest_ = 0;
                for (const Multipart& o : open_)
                    longest_ = std::max(longest_, o.boundary.size() + 2);
                // The text after its last part, held by the parser.
                toText(Mode::Face);
                return true;
            }
            if (is(text, m.boundary)) {
                open_.resize(i + 1);
                longest_ = 0;
                for (const Multipart& o : open_)
                    longest_ = std::max(longest_, o.boundary.size() + 2);
                startHeader(m.digest);
                return true;
            }
        }
        return false;
    }

    void startHeader(bool inDigest) {
        if (++parts_ > kMailPartLimit) return pass(Passed::Parts);
        mode_ = Mode::Header;
        line_.resize(0);
        candidate_ = false;
        header_ = 0;
        types_.clear();
        encoding_.clear();
        hasEncoding_ = false;
        field_ = Field::Other;
        inDigest_ = inDigest;
    }

    // A whole line of a header.
    void headerLine() {
        const QByteArrayView text = stripped(line_);
        // A forwarded mail may be empty: the boundary comes where its
        // header would.
        if (forwardedStart_) {
            forwardedStart_ = false;
            if (boundaryLine(text)) return;
        }
        if (text.isEmpty() || text == "\r") return endHeader();
        if (isBlank(text[0])) {
            // A field's value goes on.
            if (field_ == Field::Type) types_.back() += line_;
            if (field_ == Field::Encoding) encoding_ += line_;
            return;
        }
        const qsizetype colon = text.indexOf(':');
        QByteArrayView name = colon > 0 ? text.first(colon) : QByteArrayView();
        while (!name.isEmpty() && isBlank(name.back())) name.chop(1);
        field_ = Field::Other;
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            field_ = Field::Type;
            types_.push_back(line_.mid(colon + 1));
        } else if (name.compare("Content-Transfer-Encoding", Qt::CaseInsensitive) == 0 &&
                   !hasEncoding_) {
            // The parser goes by the first one.
            field_ = Field::Encoding;
            hasEncoding_ = true;
            encoding_ = line_.mid(colon + 1);
        }
    }

    // Whether a Content-Type value may name a type whose content has parts
    // or a header of its own: only "multipart/…" and "message/…" do, and
    // the parser reads neither word out of anything else.
    static bool mayNest(const QByteArray& value) {
        const QByteArray lower = value.toLower();
        return lower.contains("multipart") || lower.contains("message");
    }

    // The end of a header: what its first Content-Type says comes next,
    // the boundary taken from its last, as the parser takes them.
    void endHeader() {
        QByteArray type = "text", subtype = "plain";
        if (inDigest_) type = "message", subtype = "rfc822";
        const bool nests = std::any_of(types_.begin(), types_.end(), mayNest);
        if (!nests && !inDigest_) {
            header_ = 0;
            return toText(Mode::Content);
        }
        GMimeContentType* first = nullptr;
        if (!types_.empty()) {
            t_typeUnparsed = false;
            first = g_mime_content_type_parse(scanOptions(), types_.front().constData());
            if (!t_typeUnparsed) {
                type = g_mime_content_type_get_media_type(first);
                subtype = g_mime_content_type_get_media_subtype(first);
            }
        }
        // The boundary of the last, which the first is when alone.
        QByteArray boundary;
        bool bounded = false;
        if (!types_.empty()) {
            GMimeContentType* last =
                types_.size() == 1
                    ? first
                    : g_mime_content_type_parse(scanOptions(), types_.back().constData());
            if (const char* b = g_mime_content_type_get_parameter(last, "boundary")) {
                boundary = b;
                bounded = true;
            }
            if (last != first) g_object_unref(last);
            g_object_unref(first);
        }
        const auto isType = [&](const char* t) {
            return type.compare(t, Qt::CaseInsensitive) == 0;
        };
        const auto isSubtype = [&](const char* t) {
            return subtype.compare(t, Qt::CaseInsensitive) == 0;
        };
        header_ = 0;
        if (isType("multipart")) {
            // Without a boundary all of it is the text before its parts.
            if (bounded) {
                if (open_.size() >= std::size_t(kMailNestingLimit)) return pass(Passed::Nesting);
                open_.push_back({"--" + boundary, isSubtype("digest")});
                longest_ = std::max(longest_, open_.back().boundary.size() + 2);
            }
            return toText(Mode::Face);
        }
        if (isType("message") && (isSubtype("rfc822") || isSubtype("rfc2822") ||
                                  isSubtype("global") || isSubtype("news"))) {
            // A forwarded mail, unless its encoding hides it.
            const GMimeContentEncoding encoding =
                hasEncoding_ ? g_mime_content_encoding_from_string(encoding_.trimmed().constData())
                             : GMIME_CONTENT_ENCODING_DEFAULT;
            if (encoding != GMIME_CONTENT_ENCODING_BASE64 &&
                encoding != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE &&
                encoding != GMIME_CONTENT_ENCODING_UUENCODE) {
                startHeader(false);
                forwardedStart_ = true;
                return;
            }
        }
        toText(Mode::Content);
    }

    void pass(Passed what) {
        if (passed_ == Passed::Nothing) passed_ = what;
    }

    Mode mode_ = Mode::Header;
    std::vector<Multipart> open_;
    qsizetype longest_ = 0;  // the longest end boundary ("--", boundary, "--") open
    int parts_ = 1;
    qint64 header_ = 0;       // of the header being read
    qint64 held_ = 0;         // of every header and the text around parts
    QByteArray line_;         // a header's line, or the start of one that may be a boundary
    bool candidate_ = false;  // the line being read may be a boundary
    bool midLine_ = false;    // the bytes taken so far end inside a line
    enum class Field { Other, Type, Encoding } field_ = Field::Other;
    std::vector<QByteArray> types_;  // the values of the header's Content-Type fields
    QByteArray encoding_;            // its first Content-Transfer-Encoding
    bool hasEncoding_ = false;
    bool inDigest_ = false;  // the part is one of a multipart/digest
    bool forwardedStart_ = false;
    Passed passed_ = Passed::Nothing;
};

// --- libcurl -------------------------------------------------------------

// The file a mail's body goes into as it arrives, in writes of up to a
// megabyte: libcurl hands a POP3 body on a line, or half a line, at a time,
// and a write of the system for each would take longer than the mail's
// coming. A write that fails keeps the system's reason (a full disk above
// all).
class RawFile {
  public:
    explicit RawFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                     0600)),
          error_(fd_ < 0 ? errno : 0) {}
    ~RawFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }

    bool write(const char* data, qint64 n) {
        // A piece as large as libcurl hands at most (an IMAP mail comes in
        // such pieces) goes as it is, when nothing waits before it.
        if (used_ == 0 && n >= kDirect) return put(data, n);
        if (used_ + n > qint64(kBuffer)) {
            if (!flush()) return false;
            if (n >= kDirect) return put(data, n);
        }
        if (!buffer_) buffer_.reset(new char[kBuffer]);
        memcpy(buffer_.get() + used_, data, size_t(n));
        used_ += n;
        return true;
    }
    bool flush() {
        const bool ok = put(buffer_.get(), used_);
        used_ = 0;
        return ok;
    }

  private:
    bool put(const char* data, qint64 n) {
        while (n > 0) {
            const ssize_t done = ::write(fd_, data, size_t(n));
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) {
                error_ = done < 0 ? errno : ENOSPC;
                return false;
            }
            data += done;
            n -= done;
        }
        return true;
    }

    static constexpr std::size_t kBuffer = 1024 * 1024;
    static constexpr qint64 kDirect = CURL_MAX_WRITE_SIZE;
    int fd_;
    int error_;
    std::unique_ptr<char[]> buffer_;  // allocated at the first write
    qint64 used_ = 0;
};

// What one step sends and receives. A mail's body goes straight into
// `sink` as it arrives (a mail may be larger than the memory); the answers
// of the other steps are short and kept in `received`. The server's last
// refusal is kept for the error text: a refusal is best explained in the
// server's own words.
struct Exchange {
    QByteArray received;
    RawFile* sink = nullptr;
    qint64 sunk = 0;  // bytes of the body that came, kept or not
    bool sinkFailed = false;
    int sinkError = 0;  // the system's error number of the failed write
    QByteArray lastReply;
    QByteArray lastLine;  // the server's last answer line, whatever it said
    const QByteArray* upload = nullptr;
    qsizetype uploaded = 0;
    // The mail being sent as a box names it, for the user to ask the
    // service about it when its arrival cannot be told.
    QString uploadNamed;
    bool stopped = false;  // ended because the user asked for a close

    // A mail's body is taken up to `bodyLimit` bytes (-1: no limit), a
    // bound set before its first byte and moved by nothing that comes in
    // it. The answer of a step, its lines and what is kept in `received`,
    // is taken up to `answerLimit` bytes. A server that sends on past either
    // would otherwise hold the window for as long as it sends, however
    // steadily, and fill the disk or the memory: the step stops at once.
    qint64 bodyLimit = -1;
    qint64 answerLimit = kAnswerLinesLimit;
    qint64 answerLines = 0;
    bool overrun = false;
    bool bodyOverrun = false;  // the overrun was the body's, not the answer's
    // A body that comes past `keepLimit` bytes (-1: none) is read to its
    // end, within `bodyLimit`, and no more of it written: the mail is one
    // too large to keep, and the server's next answer follows it.
    qint64 keepLimit = -1;
    bool pastKeep = false;
    // A mail's body is followed by `scan` as it comes; once past one of its
    // bounds it is read to its end as one past `keepLimit` is. `keeping`:
    // the body still goes into `sink`.
    MailScan* scan = nullptr;
    bool keeping = true;
    // An IMAP mail comes as a literal whose size ("{1234}") ends the answer
    // line before it: the size the mail comes at, known before its first
    // byte. A literal past `bodyLimit` or `keepLimit` ends the step there
    // (a body overrun): read, it would only be thrown away.
    bool imapLiteral = false;
    qint64 literal = -1;
    // The answer lines as they came, kept (up to `answerLimit`) when a step
    // reads what they carry: the literal of an IMAP command of our own.
    bool keepLines = false;
    QByteArray lines;
    // The status line before a body, the closing line and tag after it, the
    // odd line about new mail, and the sign-on before the first step are a
    // few kilobytes.
    static constexpr qint64 kAnswerLinesLimit = 64 * 1024;

    // The stall watch: every byte that crosses the connection either way
    // (commands, answers, bodies, TLS records) counts. Less than
    // kLowSpeedBytes a second over `stallSeconds` is a stall. A byte going
    // out counts once the other end has taken it: libcurl's writes fill the
    // socket's buffer at once, which a slow line then takes for a long
    // while, the end of a mail the longest.
    static constexpr qint64 kLowSpeedBytes = kLowSpeedBytesPerSecond;
    int stallSeconds = 60;
    qint64 cameIn = 0;
    qint64 wentOut = 0;  // as libcurl wrote it, where the sockets cannot tell
    const CurlSockets* sockets = nullptr;
    qint64 taken = 0;  // bytes out the other end acknowledged
    qint64 lastAcked = -1;
    qint64 movedAtMark = 0;
    std::chrono::steady_clock::time_point mark = std::chrono::steady_clock::now();
    bool stalled = false;

    // A mail to send that the other end has taken whole, the end of its
    // data included: from then on the server may hold it, whatever follows.
    // Its answer is awaited for kMailAnswerSeconds, the time the standard
    // for mail gives a server (which may scan a mail first, or get it
    // through a slower line behind a buffer), not for the stall limit.
    static constexpr int kMailAnswerSeconds = 10 * 60;
    bool handedOver = false;
    std::chrono::steady_clock::time_point handedOverAt;
    QByteArray finalReply;  // the first answer line after the mail went out whole

    bool wholeRead() const { return upload && uploaded == upload->size(); }

    qint64 moved() {
        const qint64 acked = sockets ? sockets->acked() : -1;
        if (acked < 0) return cameIn + wentOut;
        // A socket closed or opened anew changes the sum: counted from there.
        if (lastAcked >= 0 && acked > lastAcked) taken += acked - lastAcked;
        lastAcked = acked;
        return cameIn + taken;
    }

    bool checkStall() {
        const auto now = std::chrono::steady_clock::now();
        const qint64 total = moved();
        if (total - movedAtMark >= kLowSpeedBytes * stallSeconds) {
            mark = now;
            movedAtMark = total;
        } else if (now - mark >= std::chrono::seconds(stallSeconds)) {
            stalled = true;
        }
        return stalled;
    }
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    if (ex->sink) {
        if (ex->bodyLimit >= 0 && ex->sunk + n > ex->bodyLimit) {
            ex->overrun = true;
            ex->bodyOverrun = true;
            return 0;
        }
        if (ex->keeping && ex->keepLimit >= 0 && ex->sunk + n > ex->keepLimit) {
            ex->pastKeep = true;
            ex->keeping = false;
        }
        if (ex->keeping && ex->scan && !ex->scan->take(data, n)) ex->keeping = false;
        if (ex->keeping && !ex->sink->write(data, n)) {
            ex->sinkError = ex->sink->error();
            ex->sinkFailed = true;
            return 0;
        }
        ex->sunk += n;
    } else {
        if (ex->received.size() + n > ex->answerLimit) {
            ex->overrun = true;
            return 0;
        }
        ex->received.append(data, n);
    }
    return size * count;
}

// The size of the IMAP literal that ends the FETCH answer `line` ("* 3
// FETCH (UID 3 BODY[] {1234}"), -1 for none. A size of more digits than a
// number holds stands as the largest.
qint64 literalSize(const char* line, qsizetype n) {
    if (n < 2 || line[0] != '*' || line[1] != ' ' ||
        !QByteArrayView(line, n).toByteArray().toUpper().contains(" FETCH "))
        return -1;
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    if (n < 3 || line[n - 1] != '}') return -1;
    qsizetype at = n - 1;
    while (at > 0 && line[at - 1] >= '0' && line[at - 1] <= '9') --at;
    if (at == n - 1 || at == 0 || line[at - 1] != '{') return -1;
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 size = 0;
    for (qsizetype i = at; i < n - 1; ++i) {
        const int digit = line[i] - '0';
        size = size > (largest - digit) / 10 ? largest : size * 10 + digit;
    }
    return size;
}

// The answer lines of a step (libcurl's "headers"), as they come.
size_t answerLine(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    ex->answerLines += n;
    if (ex->answerLines > ex->answerLimit) {
        ex->overrun = true;
        return 0;
    }
    if (ex->keepLines) ex->lines.append(data, n);
    // The line before the mail's first byte says how large it comes.
    if (ex->imapLiteral && ex->sink && ex->literal < 0 && ex->sunk == 0) {
        ex->literal = literalSize(data, n);
        if ((ex->bodyLimit >= 0 && ex->literal > ex->bodyLimit) ||
            (ex->keepLimit >= 0 && ex->literal > ex->keepLimit)) {
            ex->overrun = true;
            ex->bodyOverrun = true;
            return 0;
        }
    }
    return size * count;
}

size_t supply(char* buffer, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const qsizetype left = ex->upload->size() - ex->uploaded;
    const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    memcpy(buffer, ex->upload->constData() + ex->uploaded, static_cast<size_t>(n));
    ex->uploaded += n;
    return static_cast<size_t>(n);
}

int watchReplies(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    switch (type) {
        case CURLINFO_HEADER_IN:
        case CURLINFO_DATA_IN:
        case CURLINFO_SSL_DATA_IN:
            ex->cameIn += static_cast<qint64>(size);
            break;
        case CURLINFO_HEADER_OUT:
        case CURLINFO_DATA_OUT:
        case CURLINFO_SSL_DATA_OUT:
            ex->wentOut += static_cast<qint64>(size);
            break;
        default:
            break;
    }
    // libcurl keeps the start of an answer line longer than half its buffer
    // and drops the rest with a note: an IMAP search answer would then pass
    // for a mailbox without its newest mails. It ends a step whose answer
    // lines pass 300 KB with a note too, as a failed receive. Both are an
    // answer longer than the program takes.
    if (type == CURLINFO_TEXT) {
        const QByteArray note = QByteArray::fromRawData(data, static_cast<qsizetype>(size));
        if (note.startsWith("Excessive server response line length") ||
            note.startsWith("Too large response headers"))
            ex->overrun = true;
    }
    if (type != CURLINFO_HEADER_IN) return 0;
    // SMTP "4xx"/"5xx", POP3 "-ERR", IMAP "<tag> NO"/"<tag> BAD".
    static const QRegularExpression refusal(
        QStringLiteral("^([45]\\d\\d[ -]|-ERR|\\S+ (NO|BAD) )"));
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    ex->lastLine = line.left(300);
    if (refusal.match(QString::fromUtf8(line)).hasMatch()) ex->lastReply = line.left(300);
    if (ex->wholeRead() && ex->finalReply.isEmpty()) ex->finalReply = line.left(300);
    return 0;
}

// Called by libcurl as a step goes, and about once a second while the
// server is awaited. A close asked meanwhile ends the step there; the
// connection is then cut off, and what the server has not taken goes no
// further. A mail that the server has taken whole cannot be called back:
// stopped then, it might be delivered all the same, and the user told it
// was not. So from that moment a close waits for the server's answer, and
// the window says so at once (platform::closeNoLongerStops). Handed whole
// to a socket that still holds some of it, on a slow line, it has not
// been taken.
int watchCloseAndStall(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* ex = static_cast<Exchange*>(user);
    if (ex->overrun) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (!ex->handedOver && ex->wholeRead() && (!ex->sockets || ex->sockets->queued() <= 0)) {
        ex->handedOver = true;
        ex->handedOverAt = now;
        platform::closeNoLongerStops();
    }
    if (ex->handedOver) {
        return now - ex->handedOverAt < std::chrono::seconds(Exchange::kMailAnswerSeconds) ? 0 : 1;
    }
    if (platform::closeAsked()) {
        ex->stopped = true;
        return 1;
    }
    return ex->checkStall() ? 1 : 0;
}

// `settingsFile`: where the servers are set ("" where it is not known).
QString curlText(CURLcode code, const QString& server, const QString& settingsFile = {}) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return settingsFile.isEmpty()
                       ? QStringLiteral("メールサーバーの設定が正しくありません。")
                       : QStringLiteral("メールサーバーの設定（%1 の [Mail]）が正しくありません。")
                             .arg(QFileInfo(settingsFile).fileName());
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("メールサーバー「%1」が見つかりません。").arg(server);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("メールサーバー「%1」に接続できません。").arg(server);
        case CURLE_LOGIN_DENIED:
            return QStringLiteral(
                "メールサーバーにログインできません。ユーザー名またはパスワードが違います。");
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("メールサーバーからの応答がないため、時間切れになりました。");
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral("メールサーバーが暗号化通信（TLS）に対応していません。");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral(
                "メールサーバーとの暗号化通信（TLS）を確立できません。証明書を確認してください。");
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
            return QStringLiteral(
                "メールサーバーとの通信が途中で切れたか、サーバーが拒否しました。");
        default:
            return QStringLiteral("メールの通信中にエラーが発生しました。（%1）")
                .arg(QString::fromUtf8(curl_easy_strerror(code)));
    }
}

// libcurl times every answer from the command it follows, the whole of a
// mail's body included, and knows no "never": 0 is its default of two
// minutes. The largest value it takes (some 24 days) leaves the stall watch
// the one limit on an answer that moves.
constexpr long kNoAnswerLimitSeconds = INT_MAX / 1000;

// One connection to a server, reused for every step of one action.
class Connection {
  public:
    Connection(const MailSettings& settings, bool forSend)
        : settings_(settings), curl_(curl_easy_init()), forSend_(forSend) {
        user_ = settings.user.toUtf8();
        password_ = settings.password.toUtf8();
        ca_ = QFile::encodeName(settings.caFile);
        server_ = QUrl(forSend ? settings.send : settings.receive).host();
    }
    // The sign-off that ends the connection waits for its answer a few
    // seconds at most, and not at all once a close is asked.
    ~Connection() { endConnection(curl_, sockets_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sets the options every step shares and runs the step.
    Outcome perform(const QByteArray& url, Exchange* ex,
                    const std::function<void(CURL*)>& stepOptions) {
        if (!curl_) return failure(CURLE_FAILED_INIT, curlText(CURLE_FAILED_INIT, server_));
        curl_easy_reset(curl_);
        curl_easy_setopt(curl_, CURLOPT_URL, url.constData());
        if (!user_.isEmpty()) {
            curl_easy_setopt(curl_, CURLOPT_USERNAME, user_.constData());
            curl_easy_setopt(curl_, CURLOPT_PASSWORD, password_.constData());
        }
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        const NetworkTimeouts& t = settings_.timeouts;
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, curlSeconds(t.connectSeconds));
        // The stall limit is a low speed, watched over every byte either
        // way, also while an answer is awaited: libcurl's own limit on an
        // answer would bound a whole IMAP answer, so a large mail on a slow
        // but steady line would fail however steadily it came.
        ex->stallSeconds = t.stallSeconds;
        curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kNoAnswerLimitSeconds);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, watchCloseAndStall);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, ex);
        switch (settings_.startTls) {
            case StartTls::WhenOffered:
                curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
                break;
            case StartTls::Required:
                curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
                break;
            case StartTls::Refused:
                break;
        }
        if (!ca_.isEmpty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_.constData());
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, ex);
        curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, answerLine);
        curl_easy_setopt(curl_, CURLOPT_HEADERDATA, ex);
        // The sockets of the connection, which outlives the step: the stall
        // watch asks them what the other end has taken.
        sockets_.follow(curl_);
        ex->sockets = &sockets_;
        curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, watchReplies);
        curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, ex);
        curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
        if (stepOptions) stepOptions(curl_);
        CURLcode code = curl_easy_perform(curl_);
        if (code == CURLE_OK && !ex->overrun) return {};
        // After a failed step the connection is cut off, not closed with
        // QUIT or LOGOUT: libcurl would wait for that answer behind whatever
        // of the step the line still holds, and the failure would be shown
        // only once the server had taken the rest (a mail reported unsent
        // would then arrive after all). What the other end has not taken
        // yet goes no further.
        sockets_.cutOff();
        if (code == CURLE_ABORTED_BY_CALLBACK && ex->stopped)
            return forSend_
                       ? failure(kErrMailStopped, QStringLiteral("メールの送信を中止しました。"
                                                                 "メールは送信されていません。"))
                       : receiveStopped();
        // A mail the server may hold is never called unsent: unless the
        // server refused it in so many words, the user is told that it may
        // have arrived. A stall before the mail went out whole left the end
        // of its data on this side, so the server cannot have taken it.
        static const QRegularExpression refused(QStringLiteral("^[45]\\d\\d"));
        if (ex->wholeRead() && !ex->stalled &&
            !refused.match(QString::fromUtf8(ex->finalReply)).hasMatch())
            return failure(kErrMailUnconfirmed,
                           QStringLiteral("メールはメールサーバーに送り終えましたが、"
                                          "サーバーから受け付けたという返事がないため、"
                                          "送信できたかどうか確認できませんでした。"
                                          "メールはサービスに届いている可能性があります。"
                                          "もう一度送信する前に、このメール（%1）が"
                                          "届いているかどうかをサービスにご確認ください。")
                               .arg(ex->uploadNamed));
        if (code == CURLE_ABORTED_BY_CALLBACK && ex->stalled) code = CURLE_OPERATION_TIMEDOUT;
        if (code == CURLE_WRITE_ERROR && ex->sinkFailed)
            return failure(kErrMailStaging,
                           QStringLiteral("受信したメールを一時フォルダに保存できません。"));
        // The answers of a send are what goes past its bounds: the send is
        // what stopped, before the server could take the mail.
        if (ex->overrun)
            return failure(kErrMailOverrun,
                           forSend_
                               ? QStringLiteral("メールサーバーの応答が受け付けられる大きさを"
                                                "超えて届いたため、メールの送信を中止しました。"
                                                "メールは送信されていません。")
                               : QStringLiteral("メールサーバーの応答が受け付けられる大きさを"
                                                "超えて届いたため、受信を中止しました。"));
        QString text = curlText(code, server_, settings_.settingsFile);
        if (!ex->lastReply.isEmpty() && code != CURLE_OPERATION_TIMEDOUT)
            text += QStringLiteral("（サーバーの応答：%1）").arg(QString::fromUtf8(ex->lastReply));
        return failure(code, text);
    }

  private:
    const MailSettings& settings_;
    CURL* curl_;
    bool forSend_;
    QByteArray user_, password_, ca_;
    QString server_;
    CurlSockets sockets_;
};

// --- GMime ---------------------------------------------------------------

// Releases a GObject reference at the end of a scope.
template <typename T>
struct Ref {
    T* p = nullptr;
    explicit Ref(T* q = nullptr) : p(q) {}
    ~Ref() {
        if (p) g_object_unref(p);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p; }
    T* get() const { return p; }
};

GMimeDataWrapper* wrapBytes(const QByteArray& bytes) {
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(
        reinterpret_cast<const char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    GMimeDataWrapper* w =
        g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    return w;
}

// `date` is the mail's date, the time of sending its box names.
QByteArray compose(const MailSettings& settings, const OutgoingMail& mail,
                   const QByteArray& attachment, const QDateTime& date) {
    Ref<GMimeMessage> message(g_mime_message_new(TRUE));
    const QByteArray from = settings.from.toUtf8();
    const QByteArray name = mail.recipientName.toUtf8();
    const QByteArray to = mail.recipientAddress.toUtf8();
    const QByteArray subject = mail.subject.toUtf8();
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, from.constData());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, name.constData(),
                               to.constData());
    // Names travel as UTF-8 encoded words, as the subject does.
    InternetAddressList* recipients =
        g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO);
    if (internet_address_list_length(recipients) > 0)
        internet_address_set_charset(internet_address_list_get_address(recipients, 0), "utf-8");
    g_mime_message_set_subject(message.get(), subject.constData(), "utf-8");
    GDateTime* when = g_date_time_new_from_unix_local(date.toSecsSinceEpoch());
    g_mime_message_set_date(message.get(), when);
    g_date_time_unref(when);
    const int at = settings.from.indexOf(QLatin1Char('@'));
    const QByteArray domain =
        at >= 0 ? settings.from.mid(at + 1).toUtf8() : QByteArrayLiteral("localhost");
    char* id = g_mime_utils_generate_message_id(domain.constData());
    g_mime_message_set_message_id(message.get(), id);
    g_free(id);

    GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(text), "charset", "utf-8");
    Ref<GMimeDataWrapper> body(wrapBytes(mail.body.toUtf8()));
    g_mime_part_set_content(GMIME_PART(text), body.get());
    g_mime_part_set_content_encoding(GMIME_PART(text), GMIME_CONTENT_ENCODING_BASE64);

    if (mail.attachmentPath.isEmpty()) {
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(text));
        g_object_unref(text);
    } else {
        GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mixed, GMIME_OBJECT(text));
        g_object_unref(text);
        GMimePart* part = g_mime_part_new_with_type("application", "octet-stream");
        const QByteArray fileName = QFileInfo(mail.attachmentPath).fileName().toUtf8();
        g_mime_part_set_filename(part, fileName.constData());
        Ref<GMimeDataWrapper> content(wrapBytes(attachment));
        g_mime_part_set_content(part, content.get());
        g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixed, GMIME_OBJECT(part));
        g_object_unref(part);
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed));
        g_object_unref(mixed);
    }

    GMimeFormatOptions* format = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
    Ref<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), format, out.get());
    g_mime_format_options_free(format);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data),
                      static_cast<qsizetype>(bytes->len));
}

// Mail programs write header texts in every charset Japanese mail has
// used; raw 8-bit header text is tried in these in turn.
GMimeParserOptions* parserOptions() {
    static GMimeParserOptions* options = [] {
        GMimeParserOptions* o = g_mime_parser_options_new();
        const char* charsets[] = {"UTF-8", "CP932", "EUC-JP", "ISO-2022-JP", "ISO-8859-1", nullptr};
        g_mime_parser_options_set_fallback_charsets(o, charsets);
        g_mime_parser_options_set_rfc2047_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        return o;
    }();
    return options;
}

// Decimal digits in groups of three: "1,200,000,000".
QString withSeparators(const QByteArray& digits) {
    QString text = QString::fromLatin1(digits);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3) text.insert(at, QLatin1Char(','));
    return text;
}

QString localStamp(const QDateTime& when) {
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                          : QString();
}

// IMAP's internal date: "13-Dec-2026 09:05:00 +0900".
QString imapDate(const QByteArray& text) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})-([A-Za-z]{3})-(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2}) "
                       "([+-])(\\d{2})(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch()) return {};
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (m.captured(2).compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0)
            month = i + 1;
    if (month == 0) return {};
    const int offset = (m.captured(8).toInt() * 3600 + m.captured(9).toInt() * 60) *
                       (m.captured(7) == QLatin1String("-") ? -1 : 1);
    const QDateTime when(QDate(m.captured(3).toInt(), month, m.captured(1).toInt()),
                         QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()),
                         QTimeZone(offset));
    return localStamp(when);
}

// Whether `raw` (a header as it came) holds an encoded word that does not
// decode: text that is not base64 or quoted-printable, or UTF-8 that is not
// UTF-8. Such a header is shown as it came rather than as the garbage a
// lenient decoder makes of it.
bool hasBrokenEncodedWord(const QByteArray& raw) {
    static const QRegularExpression word(
        QStringLiteral("=\\?([^?\\s]+)\\?([BbQq])\\?([^?\\s]*)\\?="));
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    static const QRegularExpression qp(QStringLiteral("^([^=]|=[0-9A-Fa-f]{2})*$"));
    auto it = word.globalMatch(QString::fromLatin1(raw));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString text = m.captured(3);
        QByteArray bytes;
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            if (!base64.match(text).hasMatch()) return true;
            auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) return true;
            bytes = *decoded;
        } else {
            if (!qp.match(text).hasMatch()) return true;
            bytes = QByteArray::fromPercentEncoding(text.toLatin1().replace('_', ' '), '=');
        }
        const QString charset = m.captured(1).section(QLatin1Char('*'), 0, 0);
        if (charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            (void)QString(utf8(bytes));
            if (utf8.hasError()) return true;
        }
    }
    return false;
}

// A header as it came, its folds undone; "" when the mail has none.
QByteArray rawHeader(GMimeObject* object, const char* name) {
    GMimeHeader* h = g_mime_header_list_get_header(g_mime_object_get_header_list(object), name);
    const char* raw = h ? g_mime_header_get_raw_value(h) : nullptr;
    if (!raw) return {};
    QByteArray text(raw);
    static const QRegularExpression fold(QStringLiteral("\\r?\\n[ \\t]+"));
    return QString::fromLatin1(text).replace(fold, QStringLiteral(" ")).trimmed().toLatin1();
}

// The text of a raw header that cannot be decoded: as it came, in UTF-8
// when it is UTF-8, else byte for byte.
QString shownRaw(const QByteArray& raw) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(raw);
    return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

struct PartWalk {
    QString folder;
    QString prefix;
    ReceivedMail* mail;
    bool failed = false;
    int error = 0;         // the system's error number of the write that failed
    bool stopped = false;  // a close was asked
};

void takeAttachment(GMimeObject*, GMimeObject* object, gpointer user);

// The parts of a mail forwarded inside this one (message/rfc822) are
// searched as the mail's own.
void walkMessage(GMimeMessage* message, PartWalk* walk) {
    g_mime_message_foreach(message, takeAttachment, walk);
}

void takeAttachment(GMimeObject*, GMimeObject* object, gpointer user) {
    auto* walk = static_cast<PartWalk*>(user);
    if (walk->failed || walk->stopped) return;
    if (platform::closeAsked()) {
        walk->stopped = true;
        return;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        if (GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object)))
            walkMessage(inner, walk);
        return;
    }
    if (!GMIME_IS_PART(object)) return;
    GMimePart* part = GMIME_PART(object);
    const char* name = g_mime_part_get_filename(part);
    if (!name && !g_mime_part_is_attachment(part)) return;
    // The file is named by its position, never by the sender's name for it:
    // a name is only shown and tested, it never becomes a path.
    const QString file = QDir(walk->folder)
                             .filePath(QStringLiteral("%1-%2.att")
                                           .arg(walk->prefix)
                                           .arg(walk->mail->attachments.size() + 1));
    const QByteArray path = QFile::encodeName(file);
    // Decoded straight from the mail's file into the attachment's file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        walk->error = errno;
        walk->failed = true;
        return;
    }
    Ref<GMimeStream> out(g_mime_stream_fs_new(fd));
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    errno = 0;
    if ((content && g_mime_data_wrapper_write_to_stream(content, out.get()) < 0) ||
        g_mime_stream_flush(out.get()) != 0) {
        walk->error = errno;
        walk->failed = true;
        // Half of it is nothing anyone can take in: it goes at once, not
        // with the staging folder.
        QFile::remove(file);
        return;
    }
    walk->mail->attachments.push_back(
        ReceivedAttachment{name ? QString::fromUtf8(name) : QString(), file});
}

// The subject, the sender and the date of a parsed mail.
void readNames(GMimeMessage* message, ReceivedMail* mail) {
    GMimeObject* top = GMIME_OBJECT(message);
    if (const QByteArray subject = rawHeader(top, "Subject"); hasBrokenEncodedWord(subject)) {
        mail->subject = shownRaw(subject);
    } else if (const char* decoded = g_mime_message_get_subject(message)) {
        mail->subject = QString::fromUtf8(decoded);
    }
    if (const QByteArray from = rawHeader(top, "From"); hasBrokenEncodedWord(from)) {
        mail->sender = shownRaw(from);
    } else if (InternetAddressList* list = g_mime_message_get_from(message);
               list && internet_address_list_length(list) > 0) {
        InternetAddress* a = internet_address_list_get_address(list, 0);
        const char* name = internet_address_get_name(a);
        if (name && *name) {
            mail->sender = QString::fromUtf8(name);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            mail->sender =
                QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        }
    }
    if (mail->received.isEmpty()) {
        if (GDateTime* date = g_mime_message_get_date(message))
            mail->received = localStamp(QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date)));
    }
}

// The subject, the sender and the date of a mail from the start of its
// header `head` (at most kMailHeaderLimit bytes; `cut` when the header may
// go on past it). Only those three fields are parsed; one that the end of
// `head` may have cut short is left out.
void readNamesFromHead(const QByteArray& head, bool cut, ReceivedMail* mail) {
    QByteArray kept;
    QByteArray field;  // the field so far, with its folds
    bool wanted = false;
    bool ended = false;
    const auto close = [&] {
        if (wanted) kept += field;
        field.clear();
        wanted = false;
    };
    qsizetype at = 0;
    while (at < head.size()) {
        qsizetype end = head.indexOf('\n', at);
        const bool whole = end >= 0;
        end = whole ? end + 1 : head.size();
        const QByteArray line = head.mid(at, end - at);
        at = end;
        if (line.trimmed().isEmpty() && whole) {
            ended = true;
            break;
        }
        if (line.startsWith(' ') || line.startsWith('\t')) {
            field += line;
            continue;
        }
        close();
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        wanted = name == "subject" || name == "from" || name == "date";
        field = line;
    }
    // A field may go on in the lines that were not read.
    if (ended || !cut) close();
    if (!kept.endsWith('\n')) kept += "\r\n";
    kept += "\r\n";
    Ref<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(kept.constData(), static_cast<size_t>(kept.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), parserOptions()));
    if (message.get()) readNames(message.get(), mail);
}

// A file of the staging folder for GMime's parser whose reads end (as at
// the end of the file) once a close is asked: the parse of a mail then
// stops where it is, and the close is answered without waiting for it.
struct CloseAwareStream {
    GMimeStreamFs parent;
};
struct CloseAwareStreamClass {
    GMimeStreamFsClass parent;
};
ssize_t (*g_fsRead)(GMimeStream*, char*, size_t) = nullptr;

ssize_t readUnlessClosing(GMimeStream* stream, char* buffer, size_t length) {
    if (platform::closeAsked()) return 0;
    return g_fsRead(stream, buffer, length);
}

// Owns `fd`, as g_mime_stream_fs_new does.
GMimeStream* closeAwareStream(int fd) {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(CloseAwareStreamClass);
        info.class_init = [](gpointer klass, gpointer) {
            GMimeStreamClass* stream = GMIME_STREAM_CLASS(klass);
            g_fsRead = stream->read;
            stream->read = readUnlessClosing;
        };
        info.instance_size = sizeof(CloseAwareStream);
        return g_type_register_static(GMIME_TYPE_STREAM_FS, "DorvaneCloseAwareStream", &info,
                                      GTypeFlags(0));
    }();
    auto* fs = static_cast<GMimeStreamFs*>(g_object_new(type, nullptr));
    g_mime_stream_construct(GMIME_STREAM(fs), 0, -1);
    fs->owner = TRUE;
    fs->eos = FALSE;
    fs->fd = fd;
    return GMIME_STREAM(fs);
}

enum class Read { Done, Stopped, Failed };

// Reads one whole mail from the file `raw`, which MailScan followed as it
// came: its parts, their nesting and its headers are within their bounds.
// The content of the parts stays in the file until it is decoded, straight
// into a file of its own per attachment: a large mail is never held in
// memory. A close asked meanwhile stops it (Stopped); an attachment that
// cannot be written gives Failed with the system's error number in
// `error`. Either way nothing of the mail stays in `folder`.
Read readMail(const QString& raw, const QString& folder, const QString& prefix, ReceivedMail* mail,
              int* error) {
    const int fd = ::open(QFile::encodeName(raw).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return Read::Failed;
    }
    Ref<GMimeStream> stream(closeAwareStream(fd));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), parserOptions()));
    if (platform::closeAsked()) return Read::Stopped;
    if (!message.get()) return Read::Done;  // shown as a mail without subject or sender
    readNames(message.get(), mail);
    PartWalk walk{folder, prefix, mail};
    walkMessage(message.get(), &walk);
    if (walk.failed || walk.stopped) {
        for (const ReceivedAttachment& a : mail->attachments) QFile::remove(a.file);
        mail->attachments.clear();
    }
    *error = walk.error;
    return walk.stopped ? Read::Stopped : walk.failed ? Read::Failed : Read::Done;
}

// --- the mailbox ------------------------------------------------------------

class CurlMailSystem : public MailSystem {
  public:
    explicit CurlMailSystem(MailSettings settings) : settings_(std::move(settings)) {}

    Outcome send(const OutgoingMail& mail) override {
        if (!initialise()) return failure(CURLE_FAILED_INIT, curlText(CURLE_FAILED_INIT, {}));
        QByteArray attachment;
        if (!mail.attachmentPath.isEmpty()) {
            // As a plain file, never waiting on a pipe put in its place in the
            // application folder.
            app::PlainFile file = app::readPlainFile(mail.attachmentPath, kLargestDataFile);
            if (file.state != app::PlainFile::Read)
                return failure(kErrMailAttachment,
                               QStringLiteral("添付するファイル「%1」を読み込めません。")
                                   .arg(QFileInfo(mail.attachmentPath).fileName()));
            attachment = std::move(file.bytes);
        }
        Outcome outcome;
        const QDateTime sentAt = QDateTime::currentDateTime();
        runOnWorker([&] {
            const QByteArray message = compose(settings_, mail, attachment, sentAt);
            const QByteArray url = settings_.send.toUtf8();
            const QByteArray from = "<" + settings_.from.toUtf8() + ">";
            const QByteArray to = "<" + mail.recipientAddress.toUtf8() + ">";
            curl_slist* recipients = curl_slist_append(nullptr, to.constData());
            Exchange ex;
            ex.upload = &message;
            ex.uploadNamed = QStringLiteral("件名「%1」、宛先 %2、送信日時 %3")
                                 .arg(mail.subject, mail.recipientAddress, localStamp(sentAt));
            Connection connection(settings_, true);
            outcome = connection.perform(url, &ex, [&](CURL* curl) {
                curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
                curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
                curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
                curl_easy_setopt(curl, CURLOPT_READFUNCTION, supply);
                curl_easy_setopt(curl, CURLOPT_READDATA, &ex);
                curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
            });
            curl_slist_free_all(recipients);
        });
        return outcome;
    }

    Outcome fetchInbox(const QString& stagingFolder, std::vector<ReceivedMail>* mails) override {
        if (!initialise()) return failure(CURLE_FAILED_INIT, curlText(CURLE_FAILED_INIT, {}));
        errno = 0;
        if (!QDir().mkpath(stagingFolder))
            return stagingFailure(Staged::Folder, stagingFolder, errno);
        Outcome outcome;
        runOnWorker([&] {
            const QString scheme = QUrl(settings_.receive).scheme().toLower();
            outcome = scheme.startsWith(QLatin1String("pop3")) ? fetchPop3(stagingFolder, mails)
                                                               : fetchImap(stagingFolder, mails);
        });
        return outcome;
    }

  private:
    struct Entry {
        qint64 order = 0;       // sequence number: the server's order
        QByteArray id;          // UID (IMAP) or message number (POP3)
        QByteArray date;        // IMAP internal date
        qint64 size = -1;       // as the server announced it; -1: not announced
        QByteArray sizeDigits;  // the size as announced, for the list
    };

    // A size as a server announces it: decimal digits, however many. One
    // past what a 64-bit number holds stands as the largest (a mail of that
    // size is too large all the same, and a sum of such sizes as large);
    // false for anything but digits.
    static bool parseSize(const QByteArray& text, qint64* size) {
        if (text.isEmpty()) return false;
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        qint64 n = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') return false;
            const int digit = c - '0';
            n = n > (largest - digit) / 10 ? largest : n * 10 + digit;
        }
        *size = n;
        return true;
    }

    static QByteArray digitsOf(const QByteArray& text) {
        qsizetype zeros = 0;
        while (zeros + 1 < text.size() && text[zeros] == '0') ++zeros;
        return text.mid(zeros);
    }

    // A mail is taken up to twice the size the server announced for it
    // (POP3's LIST, IMAP's RFC822.SIZE) and kSizeMargin more, a cap fixed
    // before its first byte: a server may count a line end as one byte (as
    // RFC 1939 says some do), so a mail of empty lines comes at twice its
    // announced size, and a POP3 server adds a line end before the closing
    // dot to a mail whose last line has none (libcurl hands it on as the
    // mail's). A cap raised by the line ends that came would rise with a
    // body of bare line feeds as fast as it filled the disk. An IMAP mail
    // comes as a literal of a size of its own, which libcurl would read
    // whole, however much larger than announced: a literal past the cap
    // ends the step before its first byte. A mail whose size was not
    // announced is taken up to kMailSizeLimit. A mail announced larger than
    // kMailSizeLimit is never fetched, so the cap is at most twice that.
    static constexpr qint64 kSizeMargin = 4096;
    static qint64 mailCap(qint64 announced) {
        if (announced < 0) return kMailSizeLimit;
        return 2 * std::min(announced, kMailSizeLimit) + kSizeMargin;
    }

    // A list of the inbox (POP3's LIST, IMAP's UID SEARCH) is taken up to
    // this size: some ten bytes a mail, a mailbox of more mails than a
    // listing that fetches every one of them could take. A server that
    // sends on past it may never stop. (libcurl takes no more than 300 KB of
    // answer lines in one step, and an IMAP search answer is one line.)
    static constexpr qint64 kListLimit = 256 * 1024;

    static Outcome listOverrun() {
        return failure(kErrMailOverrun,
                       QStringLiteral("受信メールの一覧を正しく受信できませんでした。"
                                      "一覧が受け付けられる大きさ（%1KB）を超えて届いたため、"
                                      "受信を中止しました。")
                           .arg(kListLimit / 1024));
    }

    // Why a mail was left on the server, as the list says it before its
    // subject.
    static QString tooLarge(const QByteArray& digits) {
        return QStringLiteral("【大きすぎるため受信していません（%1バイト）】")
            .arg(withSeparators(digits));
    }
    static QString pastAnnounced(qint64 announced) {
        return QStringLiteral(
                   "【メールサーバーが知らせた大きさ（%1バイト）を"
                   "超えて届いたため受信していません】")
            .arg(withSeparators(QByteArray::number(announced)));
    }
    static QString pastAnswer(qint64 limit) {
        return QStringLiteral(
                   "【メールに続くメールサーバーの応答が受け付けられる大きさ（%1KB）を"
                   "超えて届いたため受信していません】")
            .arg(limit / 1024);
    }
    static QString cutShort(qint64 expected, qint64 came) {
        return expected >= 0
                   ? QStringLiteral(
                         "【受信が途中で切れたため受信していません（%1バイト中%2バイト）】")
                         .arg(withSeparators(QByteArray::number(expected)),
                              withSeparators(QByteArray::number(came)))
                   : QStringLiteral("【受信が途中で切れたため受信していません（%1バイト）】")
                         .arg(withSeparators(QByteArray::number(came)));
    }
    static QString pastScan(MailScan::Passed passed, qint64 size) {
        switch (passed) {
            case MailScan::Passed::Parts:
                return QStringLiteral(
                           "【添付ファイルなどの部分が多すぎるため受信していません（%1個超）】")
                    .arg(withSeparators(QByteArray::number(kMailPartLimit)));
            case MailScan::Passed::Nesting:
                return QStringLiteral("【入れ子が深すぎるため受信していません（%1段超）】")
                    .arg(kMailNestingLimit);
            case MailScan::Passed::Held:
                return QStringLiteral(
                           "【ヘッダーや本文の前後が長すぎるため受信していません（%1バイト）】")
                    .arg(withSeparators(QByteArray::number(size)));
            case MailScan::Passed::Header:
            case MailScan::Passed::Nothing:
                break;
        }
        return QStringLiteral("【ヘッダーが長すぎるため受信していません（%1バイト）】")
            .arg(withSeparators(QByteArray::number(size)));
    }

    // Reads the mails one by one, each into its own file of the staging
    // folder as it arrives, followed by a MailScan on the way, then its
    // attachments out of that file: each mail is read once, and nothing of
    // it is parsed that its scan did not let through. A mail announced
    // larger than kMailSizeLimit is not fetched. One that comes larger, or
    // past a bound of its scan, is read to its end and not kept; one whose
    // IMAP literal is larger, or that goes on past its cap, one whose
    // server's answer around it goes on past its bound, one shorter than
    // announced and one whose transfer breaks off are read no further, and
    // the listing goes on on a new connection: the old one is in the
    // middle of an answer, or may be gone. Each is listed with its
    // reason and named once the others are read, by the start of its header
    // (`fetchHead`, a step that brings at most kMailHeaderLimit bytes of it).
    // A close, a stall and a staging folder that cannot be written end the
    // listing there, the mails before kept.
    Outcome readAll(std::unique_ptr<Connection>& connection, const std::vector<Entry>& entries,
                    const std::function<QByteArray(const Entry&)>& urlOf,
                    const std::function<Outcome(const Entry&, Exchange*)>& fetchHead, bool imap,
                    const QString& folder, std::vector<ReceivedMail>* mails) {
        // The mails left on the server, named once the others are read: a
        // header that goes on past its bound ends the connection.
        std::vector<std::pair<std::size_t, const Entry*>> unnamed;
        const auto leave = [&](ReceivedMail& mail, const Entry& e, const QString& why) {
            mail.untaken = why;
            unnamed.emplace_back(mails->size(), &e);
            mails->push_back(std::move(mail));
        };
        for (const Entry& e : entries) {
            if (platform::closeAsked()) return receiveStopped();
            const int number = static_cast<int>(mails->size()) + 1;
            ReceivedMail mail;
            if (imap) mail.received = imapDate(e.date);
            if (e.size > kMailSizeLimit) {
                leave(mail, e, tooLarge(e.sizeDigits));
                continue;
            }
            const QString prefix = QString::number(number);
            const QString rawFile = QDir(folder).filePath(prefix + QStringLiteral(".eml"));
            // The mail as it came goes once it is read, or left.
            const auto removeRaw = qScopeGuard([&rawFile] { QFile::remove(rawFile); });
            auto raw = std::make_unique<RawFile>(rawFile);
            if (!raw->isOpen()) return stagingFailure(Staged::Mail, folder, raw->error());
            MailScan scan;
            Exchange ex;
            ex.sink = raw.get();
            ex.scan = &scan;
            ex.imapLiteral = imap;
            ex.bodyLimit = mailCap(e.size);
            ex.keepLimit = kMailSizeLimit;
            Outcome o = connection->perform(urlOf(e), &ex, {});
            if (o.ok() && ex.keeping && !raw->flush())
                return stagingFailure(Staged::Mail, folder, raw->error());
            raw.reset();
            if (o.code == kErrMailStopped) return o;
            if (o.code == kErrMailStaging)
                return stagingFailure(Staged::Mail, folder, ex.sinkError);
            // The size the mail was to come at: the server's word for it,
            // else its IMAP literal's.
            const qint64 expected = e.size >= 0 ? e.size : ex.literal;
            if (ex.overrun && ex.bodyOverrun) {
                // Larger than its cap, or than any mail kept, before its
                // first byte (its literal) or on the way: not read on.
                const qint64 came = std::max(ex.literal, ex.sunk);
                leave(mail, e,
                      came > kMailSizeLimit || e.size < 0 ? tooLarge(QByteArray::number(came))
                                                          : pastAnnounced(e.size));
                connection = std::make_unique<Connection>(settings_, false);
                continue;
            }
            if (ex.overrun) {
                // The server's answer around the mail went on past its
                // bound (after an IMAP literal, the rest of a mail longer
                // than the literal said): the mail is not told whole, and
                // the connection is in the middle of that answer.
                leave(mail, e, pastAnswer(ex.answerLimit));
                connection = std::make_unique<Connection>(settings_, false);
                continue;
            }
            // A transfer that broke off once the mail had begun to come,
            // or that ended short of its size: the mail is not whole. The
            // connection may be gone, but for an IMAP mail that came whole
            // as its literal said (a POP3 mail ends where the connection
            // does).
            const bool began = ex.sunk > 0 || ex.literal >= 0;
            const bool brokeOff = !o.ok() && began && o.code != CURLE_OPERATION_TIMEDOUT;
            if (brokeOff || (o.ok() && expected >= 0 && ex.sunk < expected)) {
                leave(mail, e, cutShort(expected, ex.sunk));
                if (brokeOff || !imap) connection = std::make_unique<Connection>(settings_, false);
                continue;
            }
            if (!o.ok()) return o;
            if (ex.pastKeep) {
                leave(mail, e, tooLarge(QByteArray::number(ex.sunk)));
                continue;
            }
            if (scan.passed() != MailScan::Passed::Nothing) {
                leave(mail, e, pastScan(scan.passed(), ex.sunk));
                continue;
            }
            int error = 0;
            const Read read = readMail(rawFile, folder, prefix, &mail, &error);
            if (read == Read::Stopped) return receiveStopped();
            if (read == Read::Failed) return stagingFailure(Staged::Mail, folder, error);
            mails->push_back(std::move(mail));
        }
        for (const auto& [index, entry] : unnamed) {
            Exchange head;
            head.answerLimit = kMailHeaderLimit;
            const Outcome o = fetchHead(*entry, &head);
            // Stopped by a close: the listing is, too.
            if (o.code == kErrMailStopped) return o;
            // A header longer than its bound, or a server that will not
            // give it: the start that came names the mail, and those after
            // it stay unnamed, the connection ended.
            const bool cut = !o.ok() || head.received.size() >= kMailHeaderLimit;
            readNamesFromHead(head.received, cut, &(*mails)[index]);
            if (!o.ok()) break;
        }
        return {};
    }

    Outcome fetchImap(const QString& folder, std::vector<ReceivedMail>* mails) {
        QByteArray base = settings_.receive.toUtf8();
        while (base.endsWith('/')) base.chop(1);
        if (QUrl(settings_.receive).path().size() <= 1) base += "/INBOX";
        auto connection = std::make_unique<Connection>(settings_, false);
        const auto command = [&](const QByteArray& request, Exchange* ex) {
            return connection->perform(base, ex, [&request](CURL* curl) {
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.constData());
                // A search answer is one line, which libcurl keeps whole up
                // to half its buffer.
                curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, long(2 * kListLimit));
            });
        };
        // UIDs grow with the position in the mailbox: in UID order is in
        // the server's order.
        Exchange search;
        search.answerLimit = kListLimit;
        if (Outcome o = command("UID SEARCH ALL", &search); !o.ok())
            return search.overrun ? listOverrun() : o;
        std::vector<qint64> uids;
        // IMAP's words are the same in any case.
        for (const QByteArray& raw : search.received.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (!line.toUpper().startsWith("* SEARCH")) continue;
            for (const QByteArray& item : line.mid(8).simplified().split(' ')) {
                bool ok = false;
                const qint64 uid = item.toLongLong(&ok);
                if (ok) uids.push_back(uid);
            }
        }
        std::sort(uids.begin(), uids.end());
        // The dates of arrival and the sizes, a few mails per command:
        // libcurl takes every line of an answer for a header and refuses
        // long answers.
        static const QRegularExpression uidItem(QStringLiteral("\\bUID (\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression dateItem(QStringLiteral("\\bINTERNALDATE \"([^\"]+)\""),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sizeItem(QStringLiteral("\\bRFC822\\.SIZE (\\d+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        QHash<qint64, Entry> known;
        constexpr std::size_t kPerCommand = 10;
        for (std::size_t i = 0; i < uids.size(); i += kPerCommand) {
            QByteArrayList set;
            for (std::size_t j = i; j < std::min(uids.size(), i + kPerCommand); ++j)
                set << QByteArray::number(uids[j]);
            Exchange answer;
            if (Outcome o = command(
                    "UID FETCH " + set.join(',') + " (UID INTERNALDATE RFC822.SIZE)", &answer);
                !o.ok())
                return o;
            for (const QByteArray& raw : answer.received.split('\n')) {
                const QString line = QString::fromLatin1(raw.trimmed());
                if (!line.startsWith(QLatin1String("* "))) continue;
                const QRegularExpressionMatch uid = uidItem.match(line);
                if (!uid.hasMatch()) continue;
                Entry e;
                e.date = dateItem.match(line).captured(1).toLatin1();
                // A size of more digits than a number holds was announced
                // all the same: the mail is too large.
                const QByteArray digits = sizeItem.match(line).captured(1).toLatin1();
                if (parseSize(digits, &e.size)) e.sizeDigits = digitsOf(digits);
                known.insert(uid.captured(1).toLongLong(), e);
            }
        }
        std::vector<Entry> entries;
        for (qint64 uid : uids) {
            Entry e = known.value(uid);
            e.order = uid;
            e.id = QByteArray::number(uid);
            entries.push_back(e);
        }
        return readAll(
            connection, entries, [&](const Entry& e) { return base + "/;UID=" + e.id; },
            [&](const Entry& e, Exchange* ex) {
                // The fields that name a mail, at most kMailHeaderLimit
                // bytes of them, whatever the length of its header. PEEK:
                // a mail left on the server, someone else's most likely,
                // stays unread for its owner. libcurl hands the literal of
                // a command of our own on as answer lines.
                const QByteArray request = "UID FETCH " + e.id +
                                           " (BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)]<0." +
                                           QByteArray::number(kMailHeaderLimit) + ">)";
                ex->keepLines = true;
                ex->answerLimit = kMailHeaderLimit + kLiteralRoom;
                const Outcome o = command(request, ex);
                ex->received = literalIn(ex->lines);
                return o;
            },
            true, folder, mails);
    }

    // The lines of an IMAP answer around a literal of ours: the FETCH line
    // before it, the closing parenthesis and the tagged answer after it.
    static constexpr qint64 kLiteralRoom = 4096;

    // The literal of the FETCH answer in `lines` (an IMAP answer as it
    // came), as much of it as came.
    static QByteArray literalIn(const QByteArray& lines) {
        qsizetype at = 0;
        while (at < lines.size()) {
            qsizetype end = lines.indexOf('\n', at);
            end = end < 0 ? lines.size() : end + 1;
            const qint64 size = literalSize(lines.constData() + at, end - at);
            if (size >= 0) return lines.mid(end, qsizetype(std::min<qint64>(size, lines.size())));
            at = end;
        }
        return {};
    }

    Outcome fetchPop3(const QString& folder, std::vector<ReceivedMail>* mails) {
        QUrl url(settings_.receive);
        url.setPath(QString());
        QByteArray base = url.toEncoded();
        while (base.endsWith('/')) base.chop(1);
        auto connection = std::make_unique<Connection>(settings_, false);
        // STAT: "+OK <mails> <bytes in all>", one line, which libcurl reads
        // whole or fails. The list that follows has no such guard: libcurl
        // takes a closed connection for the end of a multi-line answer, so a
        // list cut short would pass for a smaller inbox without the newest
        // mails, the service's reply among them. It is believed only when it
        // holds mails 1 to STAT's count, and their sizes add up to its total.
        Exchange stat;
        if (Outcome o = connection->perform(base + "/", &stat,
                                            [](CURL* curl) {
                                                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST,
                                                                 "STAT");
                                                // A one-line answer: no body follows.
                                                curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
                                            });
            !o.ok())
            return o;
        const QList<QByteArray> total = stat.lastLine.simplified().split(' ');
        qint64 count = 0, bytes = 0;
        if (total.value(0) != "+OK" || !parseSize(total.value(1), &count) ||
            !parseSize(total.value(2), &bytes))
            return failure(
                CURLE_WEIRD_SERVER_REPLY,
                curlText(CURLE_WEIRD_SERVER_REPLY, QUrl(settings_.receive).host()) +
                    QStringLiteral("（サーバーの応答：%1）").arg(QString::fromUtf8(stat.lastLine)));
        // LIST: "<number> <size in bytes>" per mail.
        Exchange list;
        list.answerLimit = kListLimit;
        if (Outcome o = connection->perform(base + "/", &list, {}); !o.ok())
            return list.overrun ? listOverrun() : o;
        // Only lines that ended count: after a cut the last one may stop
        // inside its size.
        QList<QByteArray> lines = list.received.split('\n');
        lines.removeLast();
        std::vector<Entry> entries;
        for (const QByteArray& raw : lines) {
            const QList<QByteArray> fields = raw.trimmed().split(' ');
            bool ok = false;
            const qint64 n = fields.value(0).toLongLong(&ok);
            if (!ok || n <= 0) continue;
            Entry e{n, fields.value(0), {}, -1, {}};
            if (parseSize(fields.value(1), &e.size)) e.sizeDigits = digitsOf(fields.value(1));
            entries.push_back(e);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.order < b.order; });
        // Summed as STAT sums: a size past the largest number keeps the sum
        // there.
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        qint64 listed = 0;
        bool whole = static_cast<qint64>(entries.size()) == count;
        for (std::size_t i = 0; whole && i < entries.size(); ++i) {
            whole = entries[i].order == static_cast<qint64>(i) + 1 && entries[i].size >= 0;
            listed = entries[i].size > largest - listed ? largest : listed + entries[i].size;
        }
        if (!whole || listed != bytes)
            return failure(kErrMailListCut,
                           QStringLiteral("受信メールの一覧の受信が途中で切れました"
                                          "（%1通中%2通）。もう一度実行してください。")
                               .arg(count)
                               .arg(entries.size()));
        return readAll(
            connection, entries, [&](const Entry& e) { return base + "/" + e.id; },
            // TOP n 0: the header and no line of the body.
            [&](const Entry& e, Exchange* ex) {
                const QByteArray top = "TOP " + e.id + " 0";
                return connection->perform(base + "/", ex, [&top](CURL* curl) {
                    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, top.constData());
                });
            },
            false, folder, mails);
    }

    MailSettings settings_;
};

}  // namespace

MailSettings readMailSettings(const QString& settingsFile) {
    // The whole file as the start checks it: a line changed since (a
    // full-width "＝" after StartTls, a heading in other brackets that
    // would give this account to another section) stops the sign-on.
    const app::CheckedSettings ini = app::readSettings(settingsFile);
    const auto value = [&](const char* key) {
        return ini.value(QStringLiteral("Mail"), QLatin1String(key));
    };
    MailSettings s;
    s.problem = ini.problem;
    s.settingsFile = settingsFile;
    s.send = value("Send").trimmed();
    s.receive = value("Receive").trimmed();
    s.user = value("User");
    s.password = value("Password");
    s.from = value("From").trimmed();
    // Only a 0 written out refuses STARTTLS; unset, it is used when offered.
    // Any other value ("1 ; 必須", "yes") is named by the check, never
    // taken for unset: the password and the mails would go in clear to a
    // server that offers none.
    const std::optional<int> startTls =
        ini.number(QStringLiteral("Mail"), QStringLiteral("StartTls"));
    s.startTls = !startTls && s.problem.isEmpty() ? StartTls::WhenOffered
                 : startTls == 0                  ? StartTls::Refused
                                                  : StartTls::Required;
    s.caFile = settingsRelativePath(settingsFile, value("CaFile"));
    s.timeouts = networkTimeouts(ini);
    return s;
}

QString readServiceMailAddress(const QString& settingsFile, QString* problem) {
    const app::CheckedSettings ini = app::readSettings(settingsFile);
    if (!ini.ok()) {
        if (problem) *problem = ini.problem;
        return QString();
    }
    return ini.value(QStringLiteral("Service"), QStringLiteral("MailAddress")).trimmed();
}

void setMailSystemFactory(std::function<std::unique_ptr<MailSystem>(MailUse)> factory) {
    factoryHook() = std::move(factory);
}

std::unique_ptr<MailSystem> makeMailSystem(const MailSettings& settings) {
    initialise();
    return std::make_unique<CurlMailSystem>(settings);
}

SignOn signOn(const QString& settingsFile, MailUse use, const PasswordPrompt& askPassword) {
    SignOn result;
    if (factoryHook()) {
        result.system = factoryHook()(use);
        return result;
    }
    MailSettings settings = readMailSettings(settingsFile);
    if (!settings.problem.isEmpty()) {
        result.outcome = failure(kErrMailSettings, settings.problem);
        return result;
    }
    const bool complete = use == MailUse::Send
                              ? !settings.send.isEmpty() && !settings.from.isEmpty()
                              : !settings.receive.isEmpty() && !settings.user.isEmpty();
    if (!complete) {
        result.outcome = failure(kErrMailSettings, QStringLiteral("メールの設定がありません。"));
        return result;
    }
    if (!settings.user.isEmpty() && settings.password.isEmpty()) {
        const std::optional<QString> typed = askPassword ? askPassword() : std::nullopt;
        if (!typed) {
            result.outcome =
                failure(kErrMailSignOnCancelled,
                        QStringLiteral("メールサーバーへのサインオンが取り消されました。"));
            return result;
        }
        settings.password = *typed;
    }
    result.system = makeMailSystem(settings);
    return result;
}

Outcome fetchInboxStaged(const SignOn& session, const QString& folder,
                         std::unique_ptr<StagingFolder>* staging,
                         std::vector<ReceivedMail>* mails) {
    if (!session.system) return session.outcome;
    removeAbandonedStaging(folder, QLatin1String(kMailStagingPrefix));
    errno = 0;
    *staging = std::make_unique<StagingFolder>(folder, QLatin1String(kMailStagingPrefix));
    if (!(*staging)->isValid()) return stagingFailure(Staged::Folder, folder, errno);
    return session.system->fetchInbox((*staging)->path(), mails);
}

bool hasAttachment(const ReceivedMail& mail) {
    return std::any_of(mail.attachments.begin(), mail.attachments.end(),
                       [](const ReceivedAttachment& a) { return !a.name.isEmpty(); });
}

QStringList inboxRow(const ReceivedMail& mail) {
    const QString attached = !mail.untaken.isEmpty() ? QStringLiteral("－")
                             : hasAttachment(mail)   ? QStringLiteral("有")
                                                     : QStringLiteral("無");
    return {attached, mail.untaken + mail.subject, mail.sender, mail.received};
}

}  // namespace delivery
