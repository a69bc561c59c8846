#include "delivery/Mail.h"

#include <curl/curl.h>

// GLib names a structure member "signals", a word Qt keeps for itself.
#undef signals
#include <gmime/gmime.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <mutex>

#include "delivery/WorkerWait.h"
#include "platform/FileOps.h"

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

// --- libcurl -------------------------------------------------------------

// The server's last refusal, kept for the error text: a refusal is best
// explained in the server's own words.
struct Exchange {
    QByteArray received;
    QByteArray lastReply;
    const QByteArray* upload = nullptr;
    qsizetype uploaded = 0;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    ex->received.append(data, static_cast<qsizetype>(size * count));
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
    if (type != CURLINFO_HEADER_IN) return 0;
    // SMTP "4xx"/"5xx", POP3 "-ERR", IMAP "<tag> NO"/"<tag> BAD".
    static const QRegularExpression refusal(
        QStringLiteral("^([45]\\d\\d[ -]|-ERR|\\S+ (NO|BAD) )"));
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (refusal.match(QString::fromUtf8(line)).hasMatch())
        static_cast<Exchange*>(user)->lastReply = line.left(300);
    return 0;
}

QString curlText(CURLcode code, const QString& server) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return QStringLiteral("メールサーバーの設定（dorvane.ini）が正しくありません。");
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

// One connection to a server, reused for every step of one action.
class Connection {
  public:
    Connection(const MailSettings& settings, bool forSend)
        : settings_(settings), curl_(curl_easy_init()) {
        user_ = settings.user.toUtf8();
        password_ = settings.password.toUtf8();
        ca_ = QFile::encodeName(settings.caFile);
        server_ = QUrl(forSend ? settings.send : settings.receive).host();
    }
    ~Connection() {
        if (curl_) curl_easy_cleanup(curl_);
    }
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
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(t.connectSeconds));
        curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(t.stallSeconds));
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(t.stallSeconds));
        if (settings_.startTls) curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        if (!ca_.isEmpty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_.constData());
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, ex);
        curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, watchReplies);
        curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, ex);
        curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
        if (stepOptions) stepOptions(curl_);
        const CURLcode code = curl_easy_perform(curl_);
        if (code == CURLE_OK) return {};
        QString text = curlText(code, server_);
        if (!ex->lastReply.isEmpty() && code != CURLE_OPERATION_TIMEDOUT)
            text += QStringLiteral("（サーバーの応答：%1）").arg(QString::fromUtf8(ex->lastReply));
        return failure(code, text);
    }

  private:
    const MailSettings& settings_;
    CURL* curl_;
    QByteArray user_, password_, ca_;
    QString server_;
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

QByteArray compose(const MailSettings& settings, const OutgoingMail& mail,
                   const QByteArray& attachment) {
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
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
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

struct PartWalk {
    QString folder;
    QString prefix;
    ReceivedMail* mail;
    bool failed = false;
};

void takeAttachment(GMimeObject*, GMimeObject* object, gpointer user) {
    auto* walk = static_cast<PartWalk*>(user);
    if (walk->failed || !GMIME_IS_PART(object)) return;
    GMimePart* part = GMIME_PART(object);
    const char* name = g_mime_part_get_filename(part);
    if (!name && !g_mime_part_is_attachment(part)) return;
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    Ref<GMimeStream> decoded(g_mime_stream_mem_new());
    if (content) g_mime_data_wrapper_write_to_stream(content, decoded.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded.get()));
    // The file is named by its position, never by the sender's name for it:
    // a name is only shown and tested, it never becomes a path.
    const QString file = QDir(walk->folder)
                             .filePath(QStringLiteral("%1-%2.att")
                                           .arg(walk->prefix)
                                           .arg(walk->mail->attachments.size() + 1));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(bytes->data), static_cast<qint64>(bytes->len)) !=
            static_cast<qint64>(bytes->len) ||
        !out.flush()) {
        walk->failed = true;
        return;
    }
    walk->mail->attachments.push_back(
        ReceivedAttachment{name ? QString::fromUtf8(name) : QString(), file});
}

// Reads one whole mail; false when it cannot be written out.
bool readMail(const QByteArray& raw, const QString& folder, const QString& prefix,
              ReceivedMail* mail) {
    Ref<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(raw.constData(), static_cast<size_t>(raw.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), parserOptions()));
    if (!message.get()) return true;  // shown as a mail without subject or sender
    if (const char* subject = g_mime_message_get_subject(message.get()))
        mail->subject = QString::fromUtf8(subject);
    if (InternetAddressList* from = g_mime_message_get_from(message.get());
        from && internet_address_list_length(from) > 0) {
        InternetAddress* a = internet_address_list_get_address(from, 0);
        const char* name = internet_address_get_name(a);
        if (name && *name) {
            mail->sender = QString::fromUtf8(name);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            mail->sender =
                QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        }
    }
    if (mail->received.isEmpty()) {
        if (GDateTime* date = g_mime_message_get_date(message.get()))
            mail->received = localStamp(QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date)));
    }
    PartWalk walk{folder, prefix, mail};
    g_mime_message_foreach(message.get(), takeAttachment, &walk);
    return !walk.failed;
}

// --- the mailbox ------------------------------------------------------------

class CurlMailSystem : public MailSystem {
  public:
    explicit CurlMailSystem(MailSettings settings) : settings_(std::move(settings)) {}

    Outcome send(const OutgoingMail& mail) override {
        if (!initialise()) return failure(CURLE_FAILED_INIT, curlText(CURLE_FAILED_INIT, {}));
        QByteArray attachment;
        if (!mail.attachmentPath.isEmpty()) {
            QFile file(mail.attachmentPath);
            if (!file.open(QIODevice::ReadOnly))
                return failure(kErrMailAttachment,
                               QStringLiteral("添付するファイル「%1」を読み込めません。")
                                   .arg(QFileInfo(mail.attachmentPath).fileName()));
            attachment = file.readAll();
        }
        Outcome outcome;
        runOnWorker([&] {
            const QByteArray message = compose(settings_, mail, attachment);
            const QByteArray url = settings_.send.toUtf8();
            const QByteArray from = "<" + settings_.from.toUtf8() + ">";
            const QByteArray to = "<" + mail.recipientAddress.toUtf8() + ">";
            curl_slist* recipients = curl_slist_append(nullptr, to.constData());
            Exchange ex;
            ex.upload = &message;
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
        if (!QDir().mkpath(stagingFolder))
            return failure(kErrMailStaging,
                           QStringLiteral("受信用の一時フォルダを作成できません。"));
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
        qint64 order = 0;  // sequence number: the server's order
        QByteArray id;     // UID (IMAP) or message number (POP3)
        QByteArray date;   // IMAP internal date
    };

    Outcome readAll(Connection& connection, const std::vector<Entry>& entries,
                    const std::function<QByteArray(const Entry&)>& urlOf, bool imap,
                    const QString& folder, std::vector<ReceivedMail>* mails) {
        for (const Entry& e : entries) {
            Exchange ex;
            if (Outcome o = connection.perform(urlOf(e), &ex, {}); !o.ok()) return o;
            ReceivedMail mail;
            if (imap) mail.received = imapDate(e.date);
            const QString prefix = QString::number(mails->size() + 1);
            if (!readMail(ex.received, folder, prefix, &mail))
                return failure(kErrMailStaging,
                               QStringLiteral("受信したメールの添付ファイルを保存できません。"));
            mails->push_back(std::move(mail));
        }
        return {};
    }

    Outcome fetchImap(const QString& folder, std::vector<ReceivedMail>* mails) {
        QByteArray base = settings_.receive.toUtf8();
        while (base.endsWith('/')) base.chop(1);
        if (QUrl(settings_.receive).path().size() <= 1) base += "/INBOX";
        Connection connection(settings_, false);
        const auto command = [&](const QByteArray& request, Exchange* ex) {
            return connection.perform(base, ex, [&request](CURL* curl) {
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.constData());
            });
        };
        // UIDs grow with the position in the mailbox: in UID order is in
        // the server's order.
        Exchange search;
        if (Outcome o = command("UID SEARCH ALL", &search); !o.ok()) return o;
        std::vector<qint64> uids;
        for (const QByteArray& raw : search.received.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (!line.startsWith("* SEARCH")) continue;
            for (const QByteArray& item : line.mid(8).simplified().split(' ')) {
                bool ok = false;
                const qint64 uid = item.toLongLong(&ok);
                if (ok) uids.push_back(uid);
            }
        }
        std::sort(uids.begin(), uids.end());
        // The dates of arrival, a few mails per command: libcurl takes every
        // line of an answer for a header and refuses long answers.
        static const QRegularExpression fetched(
            QStringLiteral("^\\* \\d+ FETCH \\(.*UID (\\d+).*INTERNALDATE \"([^\"]+)\"|"
                           "^\\* \\d+ FETCH \\(.*INTERNALDATE \"([^\"]+)\".*UID (\\d+)"));
        QHash<qint64, QByteArray> dates;
        constexpr std::size_t kPerCommand = 10;
        for (std::size_t i = 0; i < uids.size(); i += kPerCommand) {
            QByteArrayList set;
            for (std::size_t j = i; j < std::min(uids.size(), i + kPerCommand); ++j)
                set << QByteArray::number(uids[j]);
            Exchange answer;
            if (Outcome o = command("UID FETCH " + set.join(',') + " (UID INTERNALDATE)", &answer);
                !o.ok())
                return o;
            for (const QByteArray& raw : answer.received.split('\n')) {
                const QRegularExpressionMatch m = fetched.match(QString::fromLatin1(raw.trimmed()));
                if (!m.hasMatch()) continue;
                const bool uidFirst = !m.captured(1).isEmpty();
                dates.insert(m.captured(uidFirst ? 1 : 4).toLongLong(),
                             m.captured(uidFirst ? 2 : 3).toLatin1());
            }
        }
        std::vector<Entry> entries;
        for (qint64 uid : uids)
            entries.push_back(Entry{uid, QByteArray::number(uid), dates.value(uid)});
        return readAll(
            connection, entries, [&](const Entry& e) { return base + "/;UID=" + e.id; }, true,
            folder, mails);
    }

    Outcome fetchPop3(const QString& folder, std::vector<ReceivedMail>* mails) {
        QUrl url(settings_.receive);
        url.setPath(QString());
        QByteArray base = url.toEncoded();
        while (base.endsWith('/')) base.chop(1);
        Connection connection(settings_, false);
        Exchange list;
        if (Outcome o = connection.perform(base + "/", &list, {}); !o.ok()) return o;
        std::vector<Entry> entries;
        for (const QByteArray& raw : list.received.split('\n')) {
            const QList<QByteArray> fields = raw.trimmed().split(' ');
            bool ok = false;
            const qint64 n = fields.value(0).toLongLong(&ok);
            if (ok && n > 0) entries.push_back(Entry{n, fields.value(0), {}});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.order < b.order; });
        return readAll(
            connection, entries, [&](const Entry& e) { return base + "/" + e.id; }, false, folder,
            mails);
    }

    MailSettings settings_;
};

}  // namespace

MailSettings readMailSettings(const QString& settingsFile) {
    const QSettings ini(settingsFile, QSettings::IniFormat);
    const auto value = [&](const char* key) {
        return ini.value(QStringLiteral("Mail/") + QLatin1String(key)).toString();
    };
    MailSettings s;
    s.send = value("Send").trimmed();
    s.receive = value("Receive").trimmed();
    s.user = value("User");
    s.password =
        readVerbatimSetting(settingsFile, QStringLiteral("Mail"), QStringLiteral("Password"));
    s.from = value("From").trimmed();
    s.startTls = value("StartTls").trimmed() == QLatin1String("1");
    s.caFile = settingsRelativePath(settingsFile, value("CaFile"));
    s.timeouts = readNetworkTimeouts(settingsFile);
    return s;
}

QString readServiceMailAddress(const QString& settingsFile) {
    const QSettings ini(settingsFile, QSettings::IniFormat);
    return ini.value(QStringLiteral("Service/MailAddress")).toString().trimmed();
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

Outcome fetchInboxStaged(const SignOn& session, std::unique_ptr<QTemporaryDir>* staging,
                         std::vector<ReceivedMail>* mails) {
    if (!session.system) return session.outcome;
    *staging = std::make_unique<QTemporaryDir>();
    if (!(*staging)->isValid())
        return failure(kErrMailStaging, QStringLiteral("受信用の一時フォルダを作成できません。"));
    return session.system->fetchInbox((*staging)->path(), mails);
}

bool hasAttachment(const ReceivedMail& mail) {
    return std::any_of(mail.attachments.begin(), mail.attachments.end(),
                       [](const ReceivedAttachment& a) { return !a.name.isEmpty(); });
}

}  // namespace delivery
