#include "delivery/FtpDownload.h"

#include <curl/curl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "delivery/CurlSockets.h"
#include "delivery/WorkerWait.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"

namespace delivery {

namespace {

struct Sink {
    QFile* file = nullptr;
    CURL* curl = nullptr;  // the transfer, which knows the size announced
    qint64 written = 0;
    bool failed = false;
    bool unsized = false;  // the server announced no size
    bool stopped = false;  // ended because the user asked for a close

    // The caller's bound, when it set one, and whether the file is larger.
    qint64 largest = -1;
    bool tooLarge = false;
};

// Whether `bytes` more would take the file past the caller's bound, or
// the server announced it larger: nothing of such a file is written.
bool pastBound(Sink* sink, qint64 bytes) {
    if (sink->largest < 0) return false;
    curl_off_t announced = -1;
    curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    sink->tooLarge = announced > sink->largest || sink->written + bytes > sink->largest;
    return sink->tooLarge;
}

size_t writeChunk(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    if (pastBound(sink, bytes)) return 0;
    // Only a file of the size the server announced is kept (its answer to
    // SIZE, or the size its answer to RETR names, both known before the
    // first byte). One without an announced size could never be kept, and a
    // server may send it for ever: nothing of it is written, and the
    // transfer stops at once. libcurl reads no further than an announced
    // size: a server that sends on is cut off and the transfer fails.
    curl_off_t announced = -1;
    curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced < 0) {
        sink->unsized = true;
        return 0;
    }
    db::fileStep();
    if (sink->file->write(data, bytes) != bytes) {
        sink->failed = true;
        return 0;
    }
    sink->written += bytes;
    return static_cast<size_t>(bytes);
}

// Called by libcurl as the transfer goes, and about once a second while it
// waits for the server: a close asked meanwhile ends it there.
int watchClose(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    if (!platform::closeAsked()) return 0;
    static_cast<Sink*>(user)->stopped = true;
    return 1;
}

// A failure before any byte came: the connection or the sign-on. These are
// tried once more; a missing file or a broken transfer is not.
bool isConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return true;
        default:
            return false;
    }
}

// `connected`: the server had answered (the sign-on or the transfer was
// under way) when the failure came.
QString failureText(CURLcode code, const FtpEndpoint& endpoint, const QString& remoteName,
                    const NetworkTimeouts& timeouts, bool connected) {
    const QString host = endpoint.host;
    switch (code) {
        case CURLE_URL_MALFORMAT:
            // The updater's server is set in provex.ini, the grading
            // data's in dorvane.ini: the box names the one to mend.
            return endpoint.settingsFile.isEmpty()
                       ? QStringLiteral("サーバーの設定が正しくありません。")
                       : QStringLiteral("サーバーの設定（%1 の [%2]）が正しくありません。")
                             .arg(QFileInfo(endpoint.settingsFile).fileName(), endpoint.group);
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("サーバー「%1」が見つかりません。").arg(host);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("サーバー「%1」に接続できません。").arg(host);
        case CURLE_LOGIN_DENIED:
            return QStringLiteral(
                "サーバーにログインできません。ユーザー名またはパスワードが違います。");
        case CURLE_OPERATION_TIMEDOUT:
            if (connected) {
                return QStringLiteral(
                           "ファイル「%1」の受信が%2秒間ほとんど進まなかったため、中止しました。")
                    .arg(remoteName)
                    .arg(timeouts.stallSeconds);
            }
            return QStringLiteral("サーバー「%1」から応答がないため、時間切れになりました。")
                .arg(host);
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return QStringLiteral("サーバーにファイル「%1」がありません。").arg(remoteName);
        case CURLE_REMOTE_ACCESS_DENIED:
            return QStringLiteral("サーバーのフォルダ「%1」を開けません。").arg(endpoint.folder);
        case CURLE_PARTIAL_FILE:
            return QStringLiteral(
                       "ファイル「%1」を最後まで受信できませんでした（受信が途中で"
                       "終わりました）。")
                .arg(remoteName);
        case CURLE_FILESIZE_EXCEEDED:
            return QStringLiteral(
                       "ファイル「%1」がサーバーの知らせた大きさを超えて届いたため、"
                       "受信を中止しました。")
                .arg(remoteName);
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral("サーバーが暗号化通信（TLS）に対応していません。");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral(
                "サーバーの証明書を確認できないため、暗号化通信（TLS）を確立できません。"
                "証明書を確認してください。");
        default:
            return QStringLiteral("通信中にエラーが発生しました。（%1）")
                .arg(QString::fromUtf8(curl_easy_strerror(code)));
    }
}

struct Attempt {
    CURLcode code = CURLE_OK;
    curl_off_t announced = -1;
    bool connected = false;  // the transfer's commands had been answered
};

Attempt transfer(const FtpEndpoint& endpoint, const QString& password, const QString& remote,
                 const NetworkTimeouts& timeouts, Sink* sink) {
    Attempt result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        return result;
    }
    // The folder is absolute on the server: a leading "%2F" makes the path
    // start at the root instead of the account's home folder.
    QByteArray path = QUrl::toPercentEncoding(remote, "/");
    if (path.startsWith('/')) path = "%2F" + path.mid(1);
    QUrl hostPart;
    hostPart.setHost(endpoint.host);
    const QByteArray urlBytes = "ftp://" + hostPart.toEncoded(QUrl::RemoveScheme).mid(2) + ':' +
                                QByteArray::number(endpoint.port) + '/' + path;
    const QByteArray user = endpoint.user.toUtf8();
    const QByteArray pass = password.toUtf8();
    const QByteArray ca = endpoint.caFile.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, curlSeconds(timeouts.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, curlSeconds(timeouts.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeChunk);
    // A file announced larger than the caller's bound is not even asked for.
    if (sink->largest >= 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink->largest));
    sink->curl = curl;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchClose);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, sink);
    CurlSockets sockets;
    sockets.follow(curl);
    if (endpoint.tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        if (!endpoint.caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    }
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &result.announced);
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    result.connected = pretransfer > 0;
    // The sign-off waits for its answer a few seconds at most, not for the
    // stall limit, and not at all once a close is asked.
    endConnection(curl, sockets);
    return result;
}

}  // namespace

Outcome settingsOutcome(const FtpEndpoint& endpoint, const NetworkTimeouts& timeouts) {
    const QString problem = endpoint.problem.isEmpty() ? timeouts.problem : endpoint.problem;
    if (problem.isEmpty()) return {};
    return {kErrSettingValue, problem};
}

Outcome FtpGetRemoteFile(const FtpEndpoint& endpoint, const QString& remoteName,
                         const QString& localPath, const NetworkTimeouts& timeouts,
                         qint64 largest) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Outcome outcome;
    if (!initialised) {
        outcome.code = CURLE_FAILED_INIT;
        outcome.text = failureText(CURLE_FAILED_INIT, endpoint, remoteName, timeouts, false);
        return outcome;
    }
    if (const Outcome settings = settingsOutcome(endpoint, timeouts); !settings.ok())
        return settings;
    if (endpoint.host.isEmpty()) {
        outcome.code = CURLE_URL_MALFORMAT;
        outcome.text = failureText(CURLE_URL_MALFORMAT, endpoint, remoteName, timeouts, false);
        return outcome;
    }

    const QString temporary = db::temporaryPathBeside(localPath);
    QFile file(temporary);
    db::fileStep();
    if (!db::openTemporaryFile(file, localPath)) {
        outcome.code = CURLE_WRITE_ERROR;
        outcome.text =
            QStringLiteral("ファイル「%1」を書き込めません。").arg(QFileInfo(localPath).fileName());
        return outcome;
    }

    Sink sink;
    sink.file = &file;
    sink.largest = largest;
    Attempt attempt;
    const QString remote = endpoint.folder + remoteName;
    runOnWorker([&] {
        attempt = transfer(endpoint, endpoint.password, remote, timeouts, &sink);
        if (isConnectionFailure(attempt.code) && sink.written == 0 && !platform::closeAsked()) {
            const QString second =
                endpoint.secondPassword.isEmpty() ? endpoint.password : endpoint.secondPassword;
            attempt = transfer(endpoint, second, remote, timeouts, &sink);
        }
        if (attempt.code == CURLE_OK && !file.flush()) sink.failed = true;
        if (attempt.code == CURLE_OK && ::fsync(file.handle()) != 0) sink.failed = true;
    });
    file.close();

    if (sink.stopped || (attempt.code == CURLE_OK && platform::closeAsked())) {
        db::removeFile(temporary);
        outcome.code = kErrTransferStopped;
        outcome.text =
            QStringLiteral("ファイル「%1」のダウンロードを中止しました。").arg(remoteName);
        return outcome;
    }
    if (sink.tooLarge || (largest >= 0 && attempt.code == CURLE_FILESIZE_EXCEEDED)) {
        db::removeFile(temporary);
        outcome.code = kErrFileTooLarge;
        const QLocale digits(QLocale::Japanese, QLocale::Japan);
        const QString bound = digits.toString(largest);
        if (attempt.announced > largest) {
            outcome.text = QStringLiteral(
                               "サーバーのファイル「%1」の大きさ（%2バイト）が、受け取れる"
                               "大きさ（%3バイト）を超えているため、受信しませんでした。")
                               .arg(remoteName, digits.toString(qint64(attempt.announced)), bound);
        } else {
            outcome.text = QStringLiteral(
                               "サーバーのファイル「%1」が受け取れる大きさ（%2バイト）を"
                               "超えて届いたため、受信を中止しました。受信した分は残していません。")
                               .arg(remoteName, bound);
        }
        return outcome;
    }

    CURLcode code = attempt.code;
    if (sink.failed) code = CURLE_WRITE_ERROR;
    // A transfer that ended early without the server saying so is as bad
    // as one that failed: only the announced size counts as complete. A
    // file without one (stopped at its first byte, or empty) cannot be
    // told complete at all.
    const bool unsized = sink.unsized || (code == CURLE_OK && attempt.announced < 0);
    if (unsized || (code == CURLE_OK && sink.written != attempt.announced))
        code = CURLE_PARTIAL_FILE;

    if (code != CURLE_OK) {
        db::removeFile(temporary);
        outcome.code = unsized ? kErrTransferUnsized : code;
        if (code == CURLE_WRITE_ERROR)
            outcome.text = QStringLiteral("ファイル「%1」を書き込めません。")
                               .arg(QFileInfo(localPath).fileName());
        else if (unsized)
            outcome.text = QStringLiteral(
                               "サーバーがファイル「%1」の大きさを知らせないため、"
                               "最後まで受信できたかどうか確かめられません。"
                               "受信を中止しました。")
                               .arg(remoteName);
        else
            outcome.text = failureText(code, endpoint, remoteName, timeouts,
                                       attempt.connected || sink.written > 0);
        return outcome;
    }
    db::FileError error;
    if (!db::renameOver(temporary, localPath, db::Access::Kept, &error)) {
        db::removeFile(temporary);
        outcome.code = CURLE_WRITE_ERROR;
        outcome.text = error.text;
        return outcome;
    }
    return outcome;
}

}  // namespace delivery
