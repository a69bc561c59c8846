// The mail windows against the local mail servers: what goes out byte for
// byte, what a failure shows, the inbox listing over every protocol, the
// take-in with its refusals, and the service's user page.
#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <csignal>

#include "TestAppFolder.h"
#include "TestFiles.h"
#include "TestProxy.h"
#include "TestServers.h"
#include "TestSettings.h"
#include "database/Database.h"
#include "database/FileLayer.h"
#include "database/Openers.h"
#include "delivery/Mail.h"
#include "delivery/WorkerWait.h"
#include "delivery/screens/MailWindows.h"
#include "delivery/screens/OneMail.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

using platform::Answer;
using testfiles::bytesOf;
using testfiles::writeBytes;

namespace {

const QString kService = QStringLiteral("service@example.jp");

// What a transfer whose server goes quiet at the end must be over within,
// however busy the machine; not a measure of speed.
constexpr int kHangLimitMs = 60000;

// One setting of the test's dorvane.ini ("Mail/User").
void setSetting(const QString& name, const QVariant& value) {
    testsettings::write(GLB.GLB_AppPath + QStringLiteral("/dorvane.ini"), {{name, value}});
}

// [Mail], [Service] and the time limits in the test's dorvane.ini.
// `send`: "starttls" (StartTls=1), "offered" (the same server, StartTls
// unset), "smtps", "small" (4096 bytes at most), a port number of our own,
// or "" for no settings at all; `receive`: "imap", "imaps", "pop3", "pop3s"
// for the mailbox `user`, StartTls unset.
void writeMailSettings(const TestServers& s, const QString& send, const QString& receive = {},
                       const QString& user = QStringLiteral("user")) {
    setSetting(QStringLiteral("Service/MailAddress"), kService);
    // Time enough for a busy machine; the silent server's row shortens it.
    setSetting(QStringLiteral("Network/ConnectTimeout"), 20);
    setSetting(QStringLiteral("Network/StallTimeout"), 20);
    if (send.isEmpty() && receive.isEmpty()) return;
    setSetting(QStringLiteral("Mail/User"), s.user());
    setSetting(QStringLiteral("Mail/Password"), s.mailPassword());
    setSetting(QStringLiteral("Mail/From"), QStringLiteral("user@example.jp"));
    setSetting(QStringLiteral("Mail/CaFile"), s.certificate());
    if (send == QLatin1String("smtps")) {
        setSetting(QStringLiteral("Mail/Send"),
                   QStringLiteral("smtps://127.0.0.1:%1").arg(s.port("TESTSMTPS_PORT")));
    } else if (!send.isEmpty()) {
        const bool offered = send == QLatin1String("offered");
        const int port = send == QLatin1String("starttls") || offered ? s.port("TESTSMTP_PORT")
                         : send == QLatin1String("small") ? s.port("TESTSMTP_SMALL_PORT")
                                                          : send.toInt();
        setSetting(QStringLiteral("Mail/Send"), QStringLiteral("smtp://127.0.0.1:%1").arg(port));
        if (!offered) setSetting(QStringLiteral("Mail/StartTls"), 1);
    }
    if (!receive.isEmpty()) {
        setSetting(QStringLiteral("Mail/Receive"), s.mailboxUrl(receive));
        setSetting(QStringLiteral("Mail/User"), user);
    }
}

// A proxy with `options` in front of the mailbox server of `protocol`, the
// receive address of the test's dorvane.ini pointed at it.
std::unique_ptr<Proxy> receiveThroughProxy(const TestServers& s, const QString& protocol,
                                           const QStringList& options) {
    const QString key = QStringLiteral("TEST%1_PORT").arg(protocol.toUpper());
    auto proxy = std::make_unique<Proxy>(s.port(key.toLatin1().constData()), options);
    setSetting(QStringLiteral("Mail/Receive"), s.mailboxUrl(protocol, proxy->port()));
    return proxy;
}

// A mail body line of base64 filler of `bytes` bytes, a second attachment.
QByteArray fillerPart(const QByteArray& boundary, int bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i) data[i] = char((quint32(i) * 7919u) % 251u);
    QByteArray part = "--" + boundary +
                      "\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Disposition: attachment; filename=\"filler.bin\"\r\n"
                      "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray b64 = data.toBase64();
    part.reserve(part.size() + b64.size() * 78 / 76 + 8);
    for (qsizetype i = 0; i < b64.size(); i += 76) part += b64.mid(i, 76) + "\r\n";
    return part;
}

// A sent message as a mail program reads it.
struct Parsed {
    QString subject;
    QString to;
    QByteArray body;
    QString attachmentName;
    QByteArray attachment;
    QDateTime date;
};

QByteArray contentOf(GMimePart* part) {
    GMimeStream* out = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), out);
    GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    QByteArray bytes(reinterpret_cast<const char*>(b->data), static_cast<qsizetype>(b->len));
    g_object_unref(out);
    return bytes;
}

Parsed parse(const QByteArray& raw) {
    Parsed p;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* m = g_mime_parser_construct_message(parser, nullptr);
    p.subject = QString::fromUtf8(g_mime_message_get_subject(m));
    if (GDateTime* date = g_mime_message_get_date(m))
        p.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date));
    char* to = internet_address_list_to_string(g_mime_message_get_to(m), nullptr, FALSE);
    p.to = QString::fromUtf8(to);
    g_free(to);
    GMimeObject* top = g_mime_message_get_mime_part(m);
    GMimeObject* text = top;
    if (GMIME_IS_MULTIPART(top)) {
        text = g_mime_multipart_get_part(GMIME_MULTIPART(top), 0);
        GMimePart* att = GMIME_PART(g_mime_multipart_get_part(GMIME_MULTIPART(top), 1));
        p.attachmentName = QString::fromUtf8(g_mime_part_get_filename(att));
        p.attachment = contentOf(att);
    }
    p.body = contentOf(GMIME_PART(text));
    g_object_unref(m);
    g_object_unref(parser);
    g_object_unref(stream);
    return p;
}

QStringList titles(const platform::MessageRecorder& rec) {
    QStringList t;
    for (const auto& b : rec.boxes()) t << b.title;
    return t;
}

void useCompany(TestAppFolder& app, int kanriNo) {
    app.createCompany();
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("DELETE FROM jigyo_mas;"));
    c.run(QStringLiteral("INSERT INTO jigyo_mas (管理No, 事業所名, 処理決算期) VALUES (?, ?, 1);"),
          {kanriNo, QStringLiteral("ドルヴァン建設株式会社")});
    GLB.GLB_KanriNo = kanriNo;
    GLB.GLB_JigyoMei = QStringLiteral("ドルヴァン建設株式会社");
    GLB.GLB_UserID = QStringLiteral("DV000001");
    GLB.GLB_JimusyoMei = QStringLiteral("ドルヴァン会計事務所");
}

QString dorvaneDat() { return GLB.GLB_AppPath + QStringLiteral("/Dorvane.dat"); }

QPushButton* button(QWidget& w, const char* name) {
    return testfiles::child<QPushButton>(w, QString::fromLatin1(name));
}

// Lists the inbox (answering Yes) and chooses row `row`.
void listAndChoose(delivery::Frm_DtRec& w, platform::MessageRecorder& rec, int row) {
    rec.answer(Answer::Yes);
    button(w, "Cmd_File")->click();
    auto* list = testfiles::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    if (row >= 0 && row < list->topLevelItemCount()) w.ListView1_Click(list->topLevelItem(row));
}

}  // namespace

class TestMailWindows : public QObject {
    Q_OBJECT
    TestServers servers_;

  private slots:
    void initTestCase() {
        servers_ = TestServers::load();
        QVERIFY2(servers_.loaded, "the test servers are not running (ctest fixture testservers)");
        g_mime_init();
    }
    void cleanup() { delivery::setMailSystemFactory(nullptr); }

    void sendsTheMailOfEachWindow_data();
    void sendsTheMailOfEachWindow();
    void answeringNoKeepsTheCopyAndSendsNothing();
    void theCopyIsOfTheWorkingFileHeld();
    void aDataFileTooLargeToComeBackIsNotSent_data();
    void aDataFileTooLargeToComeBackIsNotSent();
    void aFailedSendIsReportedOnce_data();
    void aFailedSendIsReportedOnce();
    void listsTheInbox_data();
    void listsTheInbox();
    void listsAFullInbox_data();
    void listsAFullInbox();
    void aFailedListingIsReported_data();
    void aFailedListingIsReported();
    void helpTopics_data();
    void helpTopics();
    void takeInBeepsWithoutAChosenFile();
    void takeInRefusesWrongFiles_data();
    void takeInRefusesWrongFiles();
    void takeInKeepsTheOldFile();
    void takeInTakesTheRowTheKeysReach();
    void escapeWhileListingKeepsTheList();
    void roundTrip();
    void noClientCompanyRefuses();
    void userPageOpensTheService();
};

void TestMailWindows::sendsTheMailOfEachWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("inquiry");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("body");
    const QString twice = QStringLiteral("\"service@example.jp\" <service@example.jp>");
    const QByteArray office = "ドルヴァン会計事務所";
    QTest::newRow("check request, STARTTLS")
        << "Frm_MlSend"
        << "starttls"
        << "DV000001"
        << ""
        << "データチェック依頼" << twice << QByteArray("依頼者：（DV000001）" + office);
    QTest::newRow("check request, STARTTLS as offered")
        << "Frm_MlSend"
        << "offered"
        << "DV000001"
        << ""
        << "データチェック依頼" << twice << QByteArray("依頼者：（DV000001）" + office);
    QTest::newRow("check request, no user ID, smtps")
        << "Frm_MlSend"
        << "smtps"
        << ""
        << ""
        << "データチェック依頼" << twice << QByteArray("依頼者：（）" + office);
    QTest::newRow("inquiry of two lines")
        << "Frm_ToiSend"
        << "starttls"
        << "DV000001"
        << "a\nb"
        << "「ドルヴァン」メニューよりの問い合わせ" << twice
        << QByteArray("依頼者：（DV000001）" + office + "\r\na\r\nb");
    QTest::newRow("empty inquiry, smtps") << "Frm_ToiSend"
                                          << "smtps"
                                          << "DV000001"
                                          << ""
                                          << "「ドルヴァン」メニューよりの問い合わせ" << twice
                                          << QByteArray("依頼者：（DV000001）" + office + "\r\n");
    QTest::newRow("check data, smtps")
        << "Frm_DtSend"
        << "smtps"
        << "DV000001"
        << ""
        << "「ドルヴァン」チェックデータ送信"
        << "Dorvane Consultant <service@example.jp>"
        << QByteArray("「ドルヴァン」入力データチェック依頼者：（1234）ドルヴァン建設株式会社");
    // Some 100 KB up a line that takes 8 KB a second, StallTimeout=5: the
    // mail lies in the client's buffers far longer than the limit while the
    // line takes it steadily.
    QTest::newRow("long inquiry up a slow line")
        << "Frm_ToiSend"
        << "slow upstream"
        << "DV000001" << QString(75000, QLatin1Char('a'))
        << "「ドルヴァン」メニューよりの問い合わせ" << twice
        << QByteArray("依頼者：（DV000001）" + office + "\r\n" + QByteArray(75000, 'a'));
    // The server's answer to the end of the mail comes 9 s late, with
    // StallTimeout=3, as from a server that scans a mail first: the mail is
    // sent, and said to be.
    QTest::newRow("check request answered late")
        << "Frm_MlSend"
        << "late answer"
        << "DV000001"
        << ""
        << "データチェック依頼" << twice << QByteArray("依頼者：（DV000001）" + office);
    // A server that never answers QUIT: the window is free all the same.
    QTest::newRow("inquiry, the server silent at QUIT")
        << "Frm_ToiSend"
        << "quiet end"
        << "DV000001"
        << "a"
        << "「ドルヴァン」メニューよりの問い合わせ" << twice
        << QByteArray("依頼者：（DV000001）" + office + "\r\na");
}

void TestMailWindows::sendsTheMailOfEachWindow() {
    QFETCH(QString, window);
    QFETCH(QString, server);
    QFETCH(QString, userId);
    QFETCH(QString, inquiry);
    QFETCH(QString, subject);
    QFETCH(QString, to);
    QFETCH(QByteArray, body);
    TestAppFolder app;
    useCompany(app, 1234);
    GLB.GLB_UserID = userId;
    std::unique_ptr<Proxy> proxy;
    const QStringList options =
        server == QLatin1String("slow upstream") ? QStringList{QStringLiteral("--rate-up"), "8192"}
        : server == QLatin1String("late answer") ? QStringList{QStringLiteral("--late"), "9"}
        : server == QLatin1String("quiet end")   ? QStringList{QStringLiteral("--mute-at"), "QUIT"}
                                                 : QStringList();
    if (!options.isEmpty()) {
        // In clear, for the proxy to see the end of the mail and the QUIT.
        const bool clear = server != QLatin1String("slow upstream");
        proxy = std::make_unique<Proxy>(
            servers_.port(clear ? "TESTSMTP_PLAIN_PORT" : "TESTSMTP_PORT"), options);
        QVERIFY(proxy->port() > 0);
        writeMailSettings(servers_, QString::number(proxy->port()));
        setSetting(QStringLiteral("Network/StallTimeout"),
                   server == QLatin1String("slow upstream") ? 5
                   : server == QLatin1String("late answer") ? 3
                                                            : 20);
        if (clear) setSetting(QStringLiteral("Mail/StartTls"), 0);
    } else {
        writeMailSettings(servers_, server);
    }
    const int before = servers_.sentMails(kService).size();

    platform::MessageRecorder rec;
    rec.answer(Answer::Yes);
    delivery::MailSendWindow w(*delivery::mailSendRow(window));
    w.show();
    if (auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("Toi_Box")))
        box->setPlainText(inquiry);
    const bool endsLate =
        server == QLatin1String("quiet end") || server == QLatin1String("late answer");
    const HangStopper hang(proxy, endsLate ? kHangLimitMs : 0);
    button(w, "Cmd_Sousin")->click();
    QVERIFY2(!hang.hung(), "the send held the window past its end");

    const auto sent = servers_.sentMails(kService);
    QCOMPARE(sent.size(), before + 1);
    QCOMPARE(sent.last().recipients, QStringList{kService});
    const Parsed p = parse(sent.last().raw);
    QCOMPARE(p.subject, subject);
    // Japanese header text as UTF-8 encoded words; body and file in base64.
    QVERIFY(sent.last().raw.toLower().contains("subject: =?utf-8?b?"));
    QVERIFY(sent.last().raw.toLower().contains("content-transfer-encoding: base64\r\n"));
    QCOMPARE(p.to, to);
    QCOMPARE(p.body, body);
    if (window == QLatin1String("Frm_DtSend")) {
        QCOMPARE(p.attachmentName, QStringLiteral("1234.dat"));
        QCOMPARE(p.attachment, bytesOf(app.file(QStringLiteral("1234.dat"))));
        QCOMPARE(p.attachment, bytesOf(dorvaneDat()));
    } else {
        QVERIFY(p.attachmentName.isEmpty());
    }
    QCOMPARE(rec.boxes().size(), size_t(2));
    QVERIFY(rec.boxes()[0].text.endsWith(QStringLiteral("よろしいですか？")));
    QCOMPARE(rec.boxes()[0].defaultButton, 2);
    QVERIFY(rec.boxes()[1].text.endsWith(QStringLiteral("送信が終了しました。")));
    QVERIFY(!w.isVisible());
}

void TestMailWindows::answeringNoKeepsTheCopyAndSendsNothing() {
    TestAppFolder app;
    useCompany(app, 1234);
    writeMailSettings(servers_, QStringLiteral("starttls"));
    const int before = servers_.sentMails(kService).size();
    platform::MessageRecorder rec;
    rec.answer(Answer::No);
    delivery::MailSendWindow w(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
    w.show();
    button(w, "Cmd_Sousin")->click();
    QCOMPARE(bytesOf(app.file(QStringLiteral("1234.dat"))), bytesOf(dorvaneDat()));
    QCOMPARE(servers_.sentMails(kService).size(), before);
    QCOMPARE(titles(rec), QStringList{QStringLiteral("データ送信開始確認")});
    QVERIFY(w.isVisible());
}

// The copy that goes out is of the working file the run holds, whatever
// another put under its name since.
void TestMailWindows::theCopyIsOfTheWorkingFileHeld() {
    TestAppFolder app;
    useCompany(app, 1234);
    writeMailSettings(servers_, QStringLiteral("starttls"));
    const QString aside = app.file(QStringLiteral("aside.dat"));
    db::layer::hold(dorvaneDat(),
                    ::open(QFile::encodeName(dorvaneDat()).constData(), O_RDONLY | O_CLOEXEC));
    const auto letGo = qScopeGuard([] { db::layer::hold(dorvaneDat(), -1); });
    QVERIFY(QFile::rename(dorvaneDat(), aside));
    writeBytes(dorvaneDat(), QByteArray("hers"));
    platform::MessageRecorder rec;
    rec.answer(Answer::No);
    delivery::MailSendWindow w(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
    w.show();
    button(w, "Cmd_Sousin")->click();
    QCOMPARE(bytesOf(app.file(QStringLiteral("1234.dat"))), bytesOf(aside));
    QCOMPARE(bytesOf(dorvaneDat()), QByteArray("hers"));
}

// The service sends the data file back as the attachment of a mail, which
// a data receive takes up to 32 MB (33,554,432 bytes): 64 KB for the rest
// of the mail, and base64 lines of 76 characters and a line end for every
// 57 bytes, leave (33,554,432 - 65,536) / 78 = 429,344 lines, 24,472,608
// bytes.
void TestMailWindows::aDataFileTooLargeToComeBackIsNotSent_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("the largest file that comes back")
        << qint64(24472608) << QStringList{QStringLiteral("データ送信開始確認")};
    QTest::newRow("a byte more") << qint64(24472609)
                                 << QStringList{QStringLiteral("データ送信エラー")};
}

void TestMailWindows::aDataFileTooLargeToComeBackIsNotSent() {
    QFETCH(qint64, bytes);
    QFETCH(QStringList, boxes);
    TestAppFolder app;
    useCompany(app, 1234);
    writeMailSettings(servers_, QStringLiteral("starttls"));
    {
        QFile data(dorvaneDat());
        QVERIFY(data.resize(bytes));
    }
    const int before = servers_.sentMails(kService).size();
    platform::MessageRecorder rec;
    rec.answer(Answer::No);
    delivery::MailSendWindow w(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
    w.show();
    button(w, "Cmd_Sousin")->click();
    QCOMPARE(titles(rec), boxes);
    // Said before it goes, in the words of the file's size and the most
    // that comes back; the send copy is made all the same.
    if (boxes.front() == QLatin1String("データ送信エラー")) {
        QCOMPARE(rec.beeps(), 1);
        QCOMPARE(rec.boxes()[0].text,
                 QStringLiteral("データファイル（24,472,609バイト）が大きすぎるため送信できません。"
                                "チェック済みデータとして返信されるメールが、データ受信で受け取れる"
                                "大きさ（32MB）を超えます。送信できるデータファイルは24,472,608"
                                "バイトまでです。"));
    }
    QCOMPARE(QFileInfo(app.file(QStringLiteral("1234.dat"))).size(), bytes);
    QCOMPARE(servers_.sentMails(kService).size(), before);
    QVERIFY(w.isVisible());
}

void TestMailWindows::aFailedSendIsReportedOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("says");
    QTest::newRow("recipient refused") << "Frm_MlSend"
                                       << "starttls"
                                       << "refused@example.jp"
                                       << "メール送信エラー"
                                       << "Recipient address rejected";
    QTest::newRow("over the size limit") << "Frm_DtSend"
                                         << "small" << kService << "データ送信エラー"
                                         << "552";
    QTest::newRow("nobody listening") << "Frm_ToiSend"
                                      << "closed" << kService << "メール送信エラー"
                                      << "接続できません";
    QTest::newRow("a server that never answers") << "Frm_MlSend"
                                                 << "silent" << kService << "メール送信エラー"
                                                 << "時間切れ";
    // The data file up a line that takes 600 bytes a second, StallTimeout=5:
    // a stall, reported as soon as it is seen, and the rest of the mail
    // never reaches the server.
    QTest::newRow("a line slower than the stall limit")
        << "Frm_DtSend"
        << "crawling upstream" << kService << "データ送信エラー"
        << "時間切れ";
    QTest::newRow("no mail settings") << "Frm_DtSend"
                                      << "" << kService << "データ送信エラー"
                                      << "メールの設定がありません。";
    // A note after StartTls=1, to a server that offers no STARTTLS: the
    // value is named, and nothing reaches the server, the password least.
    QTest::newRow("StartTls with a note, a server without STARTTLS")
        << "Frm_DtSend"
        << "note after StartTls" << kService << "データ送信エラー"
        << "[Mail] StartTls の値「1 ; 必須」は使えません";
    // StartTls=1 retyped with the input method on while the window is
    // open: the line is named with its mending, and nothing reaches the
    // server, the password least.
    QTest::newRow("StartTls＝1 written after the start, a server without STARTTLS")
        << "Frm_DtSend"
        << "full-width = after StartTls" << kService << "データ送信エラー"
        << "行目：StartTls＝1\n\n「=」が全角の「＝」で書かれています。\n・半角の「=」にして"
           "下さい（StartTls=1）。";
    // The line breaks as the server answers the end of the mail, which the
    // server took: not unsent, and said to be possibly delivered.
    QTest::newRow("the answer to the mail lost on the way")
        << "Frm_MlSend"
        << "lost answer" << kService << "メール送信エラー"
        << "届いている可能性があります。もう一度送信する前に、このメール（件名「データチェック依頼"
           "」、"
           "宛先 service@example.jp、送信日時 ";
    // The answer to EHLO goes on without end: the send is what stopped.
    QTest::newRow("a greeting without end")
        << "Frm_DtSend"
        << "endless greeting" << kService << "データ送信エラー"
        << "メールの送信を中止しました。メールは送信されていません。(3207)";
}

void TestMailWindows::aFailedSendIsReportedOnce() {
    QFETCH(QString, window);
    QFETCH(QString, server);
    QFETCH(QString, recipient);
    QFETCH(QString, title);
    QFETCH(QString, says);
    TestAppFolder app;
    useCompany(app, 1234);
    QTcpServer silent;  // accepts connections and never says a word
    std::unique_ptr<Proxy> proxy;
    QString send = server;
    if (server == QLatin1String("silent")) {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        send = QString::number(silent.serverPort());
    } else if (server == QLatin1String("closed")) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        send = QString::number(probe.serverPort());
    } else if (server == QLatin1String("crawling upstream")) {
        proxy = std::make_unique<Proxy>(servers_.port("TESTSMTP_PORT"),
                                        QStringList{QStringLiteral("--rate-up"), "600"});
        QVERIFY(proxy->port() > 0);
        send = QString::number(proxy->port());
    } else if (server == QLatin1String("lost answer") ||
               server == QLatin1String("endless greeting") ||
               server == QLatin1String("note after StartTls") ||
               server == QLatin1String("full-width = after StartTls")) {
        proxy = std::make_unique<Proxy>(
            servers_.port("TESTSMTP_PLAIN_PORT"),
            server == QLatin1String("lost answer") ? QStringList{QStringLiteral("--lose-answer")}
            : server == QLatin1String("endless greeting")
                ? QStringList{QStringLiteral("--flood-from"), QStringLiteral("EHLO"),
                              QStringLiteral("--flood-bytes"), QString::number(16 << 20)}
                : QStringList{});
        QVERIFY(proxy->port() > 0);
        send = QString::number(proxy->port());
    }
    writeMailSettings(servers_, send);
    // In clear, for the proxy to see the end of the mail and the greeting.
    if (server == QLatin1String("lost answer") || server == QLatin1String("endless greeting"))
        setSetting(QStringLiteral("Mail/StartTls"), 0);
    if (server == QLatin1String("note after StartTls"))
        setSetting(QStringLiteral("Mail/StartTls"), QByteArray("1 ; 必須"));
    setSetting(QStringLiteral("Service/MailAddress"), recipient);
    if (server == QLatin1String("silent")) setSetting(QStringLiteral("Network/StallTimeout"), 2);
    if (server == QLatin1String("crawling upstream"))
        setSetting(QStringLiteral("Network/StallTimeout"), 5);
    const int before = servers_.sentMails(recipient).size();

    platform::MessageRecorder rec;
    rec.answer(Answer::Yes);
    delivery::MailSendWindow w(*delivery::mailSendRow(window));
    w.show();
    // While the mail step waits, its buttons are off but キャンセル, which
    // stops it: looked at as long as it waits, however slowly the machine
    // gets round to it.
    bool offWhileWaiting = false;
    QTimer look;
    connect(&look, &QTimer::timeout, &w, [&] {
        offWhileWaiting = offWhileWaiting || (!button(w, "Cmd_Sousin")->isEnabled() &&
                                              !button(w, "Cmd_help")->isEnabled() &&
                                              button(w, "Cmd_Cancel")->isEnabled());
    });
    look.start(50);
    if (server == QLatin1String("full-width = after StartTls")) {
        const QString ini = GLB.GLB_AppPath + QStringLiteral("/dorvane.ini");
        writeBytes(ini, bytesOf(ini).replace("StartTls=1", "StartTls＝1"));
    }
    button(w, "Cmd_Sousin")->click();
    if (server == QLatin1String("silent")) QVERIFY(offWhileWaiting);
    // The server that answered took the mail; no other one did.
    QCOMPARE(servers_.sentMails(recipient).size(),
             before + (server == QLatin1String("lost answer") ? 1 : 0));
    QCOMPARE(rec.boxes().size(), size_t(2));
    const auto& error = rec.boxes()[1];
    QCOMPARE(error.title, title);
    QVERIFY2(error.text.startsWith(QStringLiteral("エラー:")), qPrintable(error.text));
    QVERIFY2(error.text.contains(says), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QLatin1Char(')')), qPrintable(error.text));
    QVERIFY(!error.beeped);
    QVERIFY(w.isVisible());
    QVERIFY(button(w, "Cmd_Sousin")->isEnabled());
    if (server == QLatin1String("note after StartTls") ||
        server == QLatin1String("full-width = after StartTls")) {
        const QByteArray line = proxy->clientSent();
        QVERIFY2(!line.contains("AUTH") && !line.contains("MAIL FROM"), line.constData());
    }
    if (server == QLatin1String("lost answer")) {
        // Named as the service sees it: by its subject, recipient and date.
        const Parsed p = parse(servers_.sentMails(recipient).last().raw);
        const QString named =
            QStringLiteral(
                "このメール（件名「%1」、宛先 %2、送信日時 %3）が届いているかどうかを"
                "サービスにご確認ください。(3209)")
                .arg(p.subject, recipient, p.date.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        QVERIFY2(error.text.endsWith(named), qPrintable(error.text));
    }
}

void TestMailWindows::listsTheInbox_data() {
    // `through`: "" straight to the server; "line": through a proxy that
    // records what the client sends (the plain ports offer STARTTLS);
    // "cut": through a proxy that cuts every connection 150 KB in, inside
    // mail 3, the login in clear (StartTls=0); "slow": mail 3 carries 15 MB
    // more and comes at 1 MB/s, with StallTimeout=8: its answer takes more
    // than twice that limit, while each step before it has the limit to
    // answer in on a busy machine; "flood": the answer to mail 3 goes on
    // with 16 MB of lines past its status line (a POP3 body past the size
    // LIST gave, or an IMAP answer past its literal), the login in clear;
    // "big literal": the literal of mail 3 is announced as 50 GB and filled
    // with lines, past the size the server gave the mail; "quiet end": the
    // server never answers the sign-off (QUIT, LOGOUT), the login in clear;
    // "lf sizes": straight to the server, which announces each mail's size
    // with every line end counted as one byte; "lf flood": mail 3 (some 700
    // bytes announced) goes on with bare line feeds, an IMAP literal
    // announced as 50 GB; "no sizes": the answer that gives the sizes of
    // the mails leaves out RFC822.SIZE, and the literal of mail 3,
    // announced as 50 GB, is filled with lines. The floods come at 64 MB,
    // past every bound, the login in clear. "lower sizes": mail 3 carries
    // 300 KB more and its size is given in lower case, as 1,024 bytes.
    // "huge": straight to the server, mail 3 is someone else's of three
    // times the largest mail read, in one header line, and mail 1 brings our
    // data file; "20 digits": the size of mail 3 is announced in 20 digits,
    // the login in clear. "short": mail 3 is announced as 31 MB (IMAP: by a
    // proxy, the login in clear); "small": mail 3 carries 300 KB more and is
    // announced as 1,024 bytes; "parts": mail 3 has 100,000 parts more, of
    // one byte each, marked as attachments (4 MB).
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("through");
    // The listing's failure box after its number, "" for none.
    QTest::addColumn<QString>("box");
    // What the list says of mail 3 before its subject when it is left on
    // the server (its start, where the bytes that came vary), "" for a mail
    // read.
    QTest::addColumn<QString>("left");
    QTest::newRow("IMAP, STARTTLS as offered") << "imap"
                                               << "line"
                                               << ""
                                               << "";
    QTest::newRow("IMAPS") << "imaps"
                           << ""
                           << ""
                           << "";
    QTest::newRow("POP3, STARTTLS as offered") << "pop3"
                                               << "line"
                                               << ""
                                               << "";
    QTest::newRow("POP3S") << "pop3s"
                           << ""
                           << ""
                           << "";
    const QString cut = QStringLiteral("【受信が途中で切れたため受信していません（");
    QTest::newRow("IMAP cut inside mail 3") << "imap"
                                            << "cut"
                                            << "" << cut;
    QTest::newRow("POP3 cut inside mail 3") << "pop3"
                                            << "cut"
                                            << "" << cut;
    QTest::newRow("IMAP, 15 MB at 1 MB/s") << "imap"
                                           << "slow"
                                           << ""
                                           << "";
    // Past the size the server announced, or, without one, past the
    // program's own limit: read no further.
    const QString pastSize = QStringLiteral("【メールサーバーが知らせた大きさ（");
    const QString past50GB =
        QStringLiteral("【大きすぎるため受信していません（53,687,091,200バイト）】");
    QTest::newRow("POP3 mail 3 past its size") << "pop3"
                                               << "flood"
                                               << "" << pastSize;
    // The rest of mail 3 comes as answer lines past its literal: the mail
    // is not whole, and the listing goes on on a new connection.
    QTest::newRow("IMAP mail 3 past its literal")
        << "imap"
        << "flood"
        << "" << QStringLiteral("【メールに続くメールサーバーの応答が受け付けられる大きさ（64KB）");
    QTest::newRow("IMAP mail 3 past its announced size") << "imap"
                                                         << "big literal"
                                                         << "" << past50GB;
    QTest::newRow("POP3 silent at QUIT") << "pop3"
                                         << "quiet end"
                                         << ""
                                         << "";
    QTest::newRow("IMAP silent at LOGOUT") << "imap"
                                           << "quiet end"
                                           << ""
                                           << "";
    QTest::newRow("POP3 sizes counting a line end once") << "pop3"
                                                         << "lf sizes"
                                                         << ""
                                                         << "";
    QTest::newRow("POP3 mail 3 of bare line feeds") << "pop3"
                                                    << "lf flood"
                                                    << "" << pastSize;
    QTest::newRow("IMAP mail 3 of bare line feeds") << "imap"
                                                    << "lf flood"
                                                    << "" << past50GB;
    QTest::newRow("IMAP mail 3 without a size") << "imap"
                                                << "no sizes"
                                                << "" << past50GB;
    const QString past1024 = QStringLiteral(
        "【メールサーバーが知らせた大きさ（1,024バイト）を超えて届いたため受信していません】");
    QTest::newRow("IMAP mail 3 with its size in lower case") << "imap"
                                                             << "lower sizes"
                                                             << "" << past1024;
    QTest::newRow("IMAP mail 3 far over the limit") << "imap"
                                                    << "huge"
                                                    << ""
                                                    << "";
    QTest::newRow("POP3 mail 3 far over the limit") << "pop3"
                                                    << "huge"
                                                    << ""
                                                    << "";
    QTest::newRow("IMAP mail 3 of a 20-digit size") << "imap"
                                                    << "20 digits"
                                                    << ""
                                                    << "";
    // Announced as 31 MB, sent as the mail it is: a server that announces
    // more than it sends cannot be told from a cut line.
    const QString short31MB =
        QStringLiteral("【受信が途中で切れたため受信していません（32,505,856バイト中");
    QTest::newRow("IMAP mail 3 announced large, sent short") << "imap"
                                                             << "short"
                                                             << "" << short31MB;
    QTest::newRow("POP3 mail 3 announced large, sent short") << "pop3"
                                                             << "short"
                                                             << "" << short31MB;
    QTest::newRow("POP3 mail 3 announced small, sent large") << "pop3"
                                                             << "small"
                                                             << "" << past1024;
    const QString manyParts =
        QStringLiteral("【添付ファイルなどの部分が多すぎるため受信していません（1,000個超）】");
    QTest::newRow("IMAP mail 3 of many parts") << "imap"
                                               << "parts"
                                               << "" << manyParts;
    QTest::newRow("POP3 mail 3 of many parts") << "pop3"
                                               << "parts"
                                               << "" << manyParts;
}

namespace {

// A line of /proc/self/status in kB ("VmHWM").
qint64 statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

void TestMailWindows::listsTheInbox() {
    QFETCH(QString, protocol);
    QFETCH(QString, through);
    QFETCH(QString, box);
    QFETCH(QString, left);
    TestAppFolder app;
    useCompany(app, 1234);
    const QString user =
        QStringLiteral("list_") + protocol + QString(through).remove(QLatin1Char(' '));
    writeMailSettings(servers_, {}, protocol, user);
    const bool small = through == QLatin1String("small");
    const int filler =
        through == QLatin1String("slow") ? 15 * 1024 * 1024
        : through == QLatin1String("cut") || small || through == QLatin1String("lower sizes")
            ? 300000
            : 0;
    const bool lfSizes = through == QLatin1String("lf sizes");
    const bool huge = through == QLatin1String("huge");
    const bool parts = through == QLatin1String("parts");
    // Straight to the server, which announces mail 3 as 31 MB.
    const bool shortPop3 = through == QLatin1String("short") && protocol == QLatin1String("pop3");
    // Mail 3 is left on the server, named by its sender, subject and date.
    const bool untaken = huge || through == QLatin1String("20 digits") || !left.isEmpty();
    // Mail 3 floods in past its bounds: the staging folder never holds more
    // than the bound of mail 3 and the few kilobytes of the others.
    const bool flood =
        QStringList{"flood", "big literal", "lf flood", "no sizes"}.contains(through);
    const bool earlierFlood =
        through == QLatin1String("flood") || through == QLatin1String("big literal");
    const qint64 stagedBound =
        (through == QLatin1String("no sizes") ? delivery::kMailSizeLimit : 0) + 65536;
    std::unique_ptr<Proxy> proxy;
    if (!through.isEmpty() && !lfSizes && !huge && !shortPop3 && !small && !parts) {
        QStringList options;
        // Mails 1 and 2 and the answers before them are a few kilobytes.
        if (through == QLatin1String("cut")) options << QStringLiteral("--cut-after") << "150000";
        if (through == QLatin1String("slow"))
            options << QStringLiteral("--rate") << QString::number(1024 * 1024);
        if (flood)
            options << QStringLiteral("--flood-from")
                    << (protocol == QLatin1String("pop3") ? "RETR 3" : "UID FETCH 3 BODY")
                    << QStringLiteral("--flood-bytes")
                    << QString::number(earlierFlood ? 16 * 1024 * 1024
                                                    : 2 * delivery::kMailSizeLimit);
        // Over IMAP every flood but "flood" fills the literal of mail 3.
        if (flood && through != QLatin1String("flood") && protocol == QLatin1String("imap"))
            options << QStringLiteral("--flood-literal");
        if (through == QLatin1String("lf flood")) options << QStringLiteral("--flood-lf");
        if (through == QLatin1String("no sizes"))
            options << QStringLiteral("--answer-sub") << " RFC822\\.SIZE \\d+"
                    << "";
        if (through == QLatin1String("lower sizes"))
            options << QStringLiteral("--answer-sub") << "(\\* 3 FETCH \\(.*)RFC822\\.SIZE \\d+"
                    << "\\g<1>rfc822.size 1024";
        if (through == QLatin1String("short"))
            options << QStringLiteral("--answer-sub") << "(\\* 3 FETCH \\(.*RFC822\\.SIZE )\\d+"
                    << "\\g<1>32505856";
        if (through == QLatin1String("20 digits"))
            options << QStringLiteral("--answer-sub") << "(\\* 3 FETCH \\(.*RFC822\\.SIZE )\\d+"
                    << "\\g<1>99999999999999999999";
        if (through == QLatin1String("quiet end"))
            options << QStringLiteral("--mute-at")
                    << (protocol == QLatin1String("pop3") ? "QUIT" : "LOGOUT");
        proxy = receiveThroughProxy(servers_, protocol, options);
        QVERIFY(proxy->port() > 0);
        if (through != QLatin1String("line") && through != QLatin1String("slow"))
            setSetting(QStringLiteral("Mail/StartTls"), 0);
        if (through == QLatin1String("slow")) setSetting(QStringLiteral("Network/StallTimeout"), 8);
    }
    const QString maildir = servers_.freshMailbox(user);
    // 2026-04-01 09:30 in Tokyo, the time the tests run in.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1775003400);
    const QByteArray date = "Date: Wed, 01 Apr 2026 09:30:00 +0900\r\n";
    // Our data file, of period 2 where the working file is of period 1.
    QByteArray ours = "REFUQQ==\r\n";
    if (huge) {
        const QString file = app.file(QStringLiteral("ours.dat"));
        QVERIFY(QFile::copy(dorvaneDat(), file));
        db::Connection c = db::Connection::open(file);
        c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=2;"));
        ours.clear();
        const QByteArray b64 = bytesOf(file).toBase64();
        for (qsizetype i = 0; i < b64.size(); i += 76) ours += b64.mid(i, 76) + "\r\n";
    }
    // Mail `n`, received `n` minutes after the first, announced as its
    // server counts it, with every line end counted once, or as `size`.
    const auto deliver = [&](int n, const QByteArray& raw, qint64 size = -1) {
        TestServers::deliver(maildir, n, raw, at.addSecs(60 * (n - 1)),
                             lfSizes ? TestServers::lineEndsCountedOnce(raw) : size);
    };
    deliver(1,
            "From: =?UTF-8?B?44OJ44Or44O044Kh44Oz5LqL5YuZ5bGA?= <jimu@example.jp>\r\n"
            "To: user@example.jp\r\n" +
                date +
                "Subject: "
                "=?UTF-8?B?44CM44OJ44Or44O044Kh44Oz44CN44OB44Kn44OD44Kv5riI44G/44OH44O844K/?=\r\n"
                "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nbody\r\n"
                "--b1\r\nContent-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"1234.dat\"\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n" +
                ours + "--b1--\r\n");
    deliver(2, "From: info@example.jp\r\nTo: user@example.jp\r\n" + date +
                   "Subject: =?UTF-8?B?44GK55+l44KJ44Gb?=\r\n\r\nno attachment\r\n");
    QByteArray third = "From: \"Yamada\" <yamada@example.jp>\r\nTo: user@example.jp\r\n" + date +
                       "Subject: =?ISO-2022-JP?B?GyRCN2g7Oz1xTmAkTkF3SVUbKEI=?=\r\n";
    if (huge) {
        third += "X-Long: ";
        third += QByteArray(3 * delivery::kMailSizeLimit, 'x') + "\r\n";
    }
    third +=
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b2\"\r\n\r\n"
        "--b2\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nsee\r\n"
        "--b2\r\nContent-Type: application/pdf\r\n"
        "Content-Disposition: attachment; "
        "filename*=ISO-2022-JP''%1B%24B7h%3B%3B%3Dq%1B%28B.pdf\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n\r\nPDF=3D1\r\n" +
        (filler > 0 ? fillerPart("b2", filler) : QByteArray()) +
        (parts ? QByteArray("--b2\r\nContent-Disposition: attachment\r\n\r\nx\r\n").repeated(100000)
               : QByteArray()) +
        "--b2--\r\n";
    deliver(3, third, shortPop3 ? 32505856 : small ? 1024 : -1);
    const QString thirdSize = QLocale(QLocale::English).toString(third.size());
    third = QByteArray();
    // A forwarded mail whose attachment lies inside the mail it forwards,
    // under a subject whose encoded word does not decode.
    deliver(4, "From: info@example.jp\r\nTo: user@example.jp\r\n" + date +
                   "Subject: =?UTF-8?B?!!!notbase64?=\r\n"
                   "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b3\"\r\n\r\n"
                   "--b3\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nforwarded\r\n"
                   "--b3\r\nContent-Type: message/rfc822\r\n\r\n"
                   "From: jimu@example.jp\r\nSubject: inner\r\nMIME-Version: 1.0\r\n"
                   "Content-Type: multipart/mixed; boundary=\"i1\"\r\n\r\n"
                   "--i1\r\nContent-Type: text/plain\r\n\r\ninner body\r\n"
                   "--i1\r\nContent-Type: application/octet-stream\r\n"
                   "Content-Disposition: attachment; filename=\"1234.dat\"\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\nSU5ORVI=\r\n--i1--\r\n"
                   "\r\n--b3--\r\n");

    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    auto* list = testfiles::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    auto* files = testfiles::child<QListWidget>(w, QStringLiteral("File_Path"));
    auto* label = testfiles::child<QLabel>(w, QStringLiteral("Label1"));
    QVERIFY(files->isHidden() && label->isHidden());
    const HangStopper hang(proxy,
                           through == QLatin1String("quiet end") || flood ? kHangLimitMs : 0);
    const qint64 before = testfiles::folderSize(app.path());
    testfiles::LargestSize staged(app.path());
    // The peak memory of the process from here (kB).
    {
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        if (peak.open(QIODevice::WriteOnly)) peak.write("5");
    }
    const qint64 peakBefore = statusKb("VmHWM");
    listAndChoose(w, rec, -1);
    QVERIFY2(!hang.hung(), "the listing held the window past its end");
    // Of the huge mail's inbox, mail 1 brings our data file: staged as it
    // came and decoded.
    if (flood || huge || parts)
        QVERIFY2(staged.largest() - before <= stagedBound + 2 * ours.size(),
                 qPrintable(QString::number(staged.largest() - before)));
    // Mail 3 is held neither whole nor in part in memory, nor are its
    // parts: the listing takes what a listing of small mails takes.
    if (huge || parts)
        QVERIFY2(statusKb("VmHWM") - peakBefore < 64 * 1024,
                 qPrintable(QString::number(statusKb("VmHWM") - peakBefore)));
    const QStringList dates = {QStringLiteral("2026/04/01 09:30")};
    const QStringList expected[] = {
        {"有", "「ドルヴァン」チェック済みデータ", "ドルヴァン事務局", "2026/04/01 09:30"},
        {"無", "お知らせ", "info@example.jp", "2026/04/01 09:31"},
        {"有", "決算書類の送付", "Yamada", "2026/04/01 09:32"},
        {"有", "=?UTF-8?B?!!!notbase64?=", "info@example.jp", "2026/04/01 09:33"},
    };
    const int rows = box.isEmpty() ? 4 : 2;
    QCOMPARE(list->topLevelItemCount(), rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) row << list->topLevelItem(r)->text(c);
        QStringList want = expected[r];
        // POP3 knows no date of arrival: the mail's own date stands there.
        if (protocol.startsWith(QLatin1String("pop3"))) want[3] = dates[0];
        if (untaken && r == 2) {
            want[0] = QStringLiteral("－");
            QString why = left;
            if (left.isEmpty())
                why = QStringLiteral("【大きすぎるため受信していません（%1バイト）】")
                          .arg(huge ? thirdSize : QStringLiteral("99,999,999,999,999,999,999"));
            if (through == QLatin1String("short")) why += thirdSize + QStringLiteral("バイト）】");
            // Where the line broke, the bytes that came of it, and the size
            // announced for a flood's first line differ: the start says it.
            if (!why.endsWith(QStringLiteral("】"))) {
                QVERIFY2(row[1].startsWith(why) && row[1].endsWith(QStringLiteral("】") + want[1]),
                         qPrintable(row[1]));
                row[1] = why;
            } else {
                why += want[1];
            }
            want[1] = why;
        }
        QCOMPARE(row, want);
    }
    if (through == QLatin1String("line")) {
        // The login crossed the line encrypted: STARTTLS first, and neither
        // the password nor a login command in clear.
        const QByteArray sent = proxy->clientSent();
        QVERIFY2(sent.contains(protocol == QLatin1String("imap") ? "STARTTLS" : "STLS"),
                 sent.left(400).constData());
        const QByteArray password = servers_.mailPassword().toUtf8();
        QVERIFY(!sent.contains(password));
        QVERIFY(!sent.contains(QByteArray(user.toUtf8() + '\0' + password).toBase64()));
        QVERIFY(!sent.contains("AUTHENTICATE") && !sent.contains("LOGIN") &&
                !sent.contains("AUTH ") && !sent.contains("PASS "));
    }
    // What the staging folder holds of mail 3: the mail and its
    // attachments.
    const auto keptOfMail3 = [&] {
        const QDir folder(app.path());
        const QStringList staging =
            folder.entryList({QLatin1String(delivery::kMailStagingPrefix) + QLatin1Char('*')},
                             QDir::Dirs | QDir::Hidden);
        return staging.size() != 1
                   ? staging
                   : QDir(folder.filePath(staging[0]))
                         .entryList({QStringLiteral("3.*"), QStringLiteral("3-*")}, QDir::Files);
    };
    if (!box.isEmpty()) {
        // The mail is not listed, the two before it are; one numbered box.
        QCOMPARE(titles(rec),
                 (QStringList{QStringLiteral("添付ファイル確認"), QStringLiteral("ドルヴァン")}));
        const QString text = rec.boxes()[1].text;
        QVERIFY2(text.front().isDigit() && text.contains(box), qPrintable(text));
        // Nothing of mail 3 is kept: neither the mail nor an attachment.
        QCOMPARE(keptOfMail3(), QStringList());
        return;
    }
    QCOMPARE(titles(rec), QStringList{QStringLiteral("添付ファイル確認")});
    if (untaken) {
        QCOMPARE(keptOfMail3(), QStringList());
        // A mail named without being fetched stays unread for the mail
        // program of whoever it is for.
        if (protocol == QLatin1String("imap") && (huge || through == QLatin1String("20 digits"))) {
            const QStringList third =
                QDir(maildir + QStringLiteral("/cur")).entryList({QStringLiteral("*.M3.seed*")});
            QCOMPARE(third.size(), 1);
            QVERIFY2(!third[0].section(QStringLiteral(":2,"), 1).contains(QLatin1Char('S')),
                     qPrintable(third[0]));
        }
        // Mail 3 offers nothing to take in; mail 4 was read after it.
        w.ListView1_Click(list->topLevelItem(2));
        QVERIFY(files->isHidden() && files->count() == 0);
        w.ListView1_Click(list->topLevelItem(3));
        QCOMPARE(bytesOf(files->item(0)->data(Qt::UserRole).toString()), QByteArray("INNER"));
        if (!huge) return;
        // Our own data is taken in.
        w.ListView1_Click(list->topLevelItem(0));
        rec.clear();
        rec.answer(Answer::Yes);
        button(w, "Cmd_Jyusin")->click();
        QCOMPARE(titles(rec), (QStringList{QStringLiteral("データ取込開始確認"),
                                           QStringLiteral("データ取込完了")}));
        QCOMPARE(bytesOf(dorvaneDat()), bytesOf(app.file(QStringLiteral("ours.dat"))));
        QDir(maildir).removeRecursively();
        return;
    }

    w.ListView1_Click(list->topLevelItem(3));
    QCOMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("1234.dat"));
    QCOMPARE(bytesOf(files->item(0)->data(Qt::UserRole).toString()), QByteArray("INNER"));
    if (filler > 0) {
        w.ListView1_Click(list->topLevelItem(2));
        QCOMPARE(files->count(), 2);
        QCOMPARE(QFileInfo(files->item(1)->data(Qt::UserRole).toString()).size(), qint64(filler));
    }
    w.ListView1_Click(list->topLevelItem(2));
    QVERIFY(!files->isHidden() && !label->isHidden());
    QCOMPARE(files->count(), filler > 0 ? 2 : 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("決算書.pdf"));
    QCOMPARE(bytesOf(files->item(0)->data(Qt::UserRole).toString()), QByteArray("PDF=1"));
    QVERIFY(files->item(0)->isSelected());
    w.ListView1_Click(list->topLevelItem(0));
    QCOMPARE(files->item(0)->text(), QStringLiteral("1234.dat"));
    QCOMPARE(bytesOf(files->item(0)->data(Qt::UserRole).toString()), QByteArray("DATA"));

    // The mails stay on the server.
    rec.clear();
    listAndChoose(w, rec, 1);
    QCOMPARE(list->topLevelItemCount(), 4);
    QVERIFY(files->isHidden() && label->isHidden());
    // The mail without attachment chosen: 取込実行 only beeps.
    rec.clear();
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(rec.beeps(), 1);
    QVERIFY(rec.boxes().empty());
}

// More mails than one answer of the server may carry lines for. `proxy`:
// through a proxy with these options, the login in clear (StartTls=0). A
// cut 100 bytes into the list: the mails then read would pass for the
// whole inbox. 64 MB of lines after the first line of the list, or in that
// line: a list that never ends.
void TestMailWindows::listsAFullInbox_data() {
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QStringList>("proxy");
    // The listing's failure box, "" for none.
    QTest::addColumn<QString>("box");
    QTest::newRow("IMAP") << "imap" << QStringList() << "";
    QTest::newRow("POP3") << "pop3" << QStringList() << "";
    const auto cut = [](const char* from) {
        return QStringList{"--cut-after", "100", "--cut-from", from};
    };
    QTest::newRow("IMAP cut inside the search")
        << "imap" << cut("UID SEARCH") << "56\nメールサーバーとの通信が途中で切れた";
    QTest::newRow("POP3 cut inside the list") << "pop3" << cut("LIST")
                                              << QString::number(delivery::kErrMailListCut) +
                                                     "\n受信メールの一覧の受信が途中で切れました";
    const auto flood = [](const char* from) {
        return QStringList{"--flood-from", from, "--flood-bytes", QString::number(64 << 20)};
    };
    const QString endless = QString::number(delivery::kErrMailOverrun) +
                            "\n受信メールの一覧を正しく受信できませんでした。";
    QTest::newRow("IMAP search without end") << "imap" << flood("UID SEARCH") << endless;
    QTest::newRow("IMAP search line without end")
        << "imap" << flood("UID SEARCH") + QStringList{"--flood-one-line"} << endless;
    QTest::newRow("POP3 list without end") << "pop3" << flood("LIST") << endless;
}

void TestMailWindows::listsAFullInbox() {
    QFETCH(QString, protocol);
    QFETCH(QStringList, proxy);
    QFETCH(QString, box);
    TestAppFolder app;
    const QString user = QStringLiteral("full_") +
                         QString::fromLatin1(QTest::currentDataTag()).remove(' ').toLower();
    writeMailSettings(servers_, {}, protocol, user);
    std::unique_ptr<Proxy> through;
    if (!proxy.isEmpty()) {
        through = receiveThroughProxy(servers_, protocol, proxy);
        QVERIFY(through->port() > 0);
        setSetting(QStringLiteral("Mail/StartTls"), 0);
    }
    const QString maildir = servers_.freshMailbox(user);
    const QDateTime at = QDateTime::currentDateTime();
    for (int n = 1; n <= 60; ++n)
        TestServers::deliver(
            maildir, n,
            "From: a@example.jp\r\nSubject: mail " + QByteArray::number(n) + "\r\n\r\nbody\r\n",
            at.addSecs(n));
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    listAndChoose(w, rec, -1);
    auto* list = testfiles::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    if (!box.isEmpty()) {
        // A shortened list never passes for the inbox: a numbered box, and
        // no mail shown as if the ones after it did not exist.
        QCOMPARE(titles(rec),
                 (QStringList{QStringLiteral("添付ファイル確認"), QStringLiteral("ドルヴァン")}));
        QVERIFY2(rec.boxes()[1].text.startsWith(box), qPrintable(rec.boxes()[1].text));
        QCOMPARE(list->topLevelItemCount(), 0);
        return;
    }
    QCOMPARE(titles(rec), QStringList{QStringLiteral("添付ファイル確認")});
    QCOMPARE(list->topLevelItemCount(), 60);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("mail 1"));
    QCOMPARE(list->topLevelItem(59)->text(1), QStringLiteral("mail 60"));
}

void TestMailWindows::aFailedListingIsReported_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("text");
    QTest::newRow("no settings") << "none"
                                 << QString::number(delivery::kErrMailSettings) +
                                        "\nメールの設定がありません。";
    QTest::newRow("password box cancelled")
        << "ask"
        << QString::number(delivery::kErrMailSignOnCancelled) +
               "\nメールサーバーへのサインオンが取り消されました。";
    QTest::newRow("wrong password") << "wrong"
                                    << "67\nメールサーバーにログインできません。";
    // The disk fills up under a mail of 2 MB: the box names the cause and
    // the folder.
    QTest::newRow("disk full") << "full"
                               << QString::number(delivery::kErrMailStaging) +
                                      "\nディスクがいっぱいのため、受信したメールを一時フォルダ「" +
                                      QDir::tempPath();
}

void TestMailWindows::aFailedListingIsReported() {
    QFETCH(QString, setting);
    QFETCH(QString, text);
    TestAppFolder app;
    writeMailSettings(servers_, {},
                      setting == QLatin1String("none") ? QString() : QStringLiteral("imaps"));
    if (setting == QLatin1String("ask")) setSetting(QStringLiteral("Mail/Password"), QString());
    if (setting == QLatin1String("wrong"))
        setSetting(QStringLiteral("Mail/Password"), QStringLiteral("x"));
    // No file of this process grows past 1 MB: a write past it fails as on
    // a full disk (EFBIG), and the signal that comes with it is ignored.
    struct FileLimit {
        rlimit before{};
        void (*signalBefore)(int) = SIG_DFL;
        bool set = false;
        ~FileLimit() {
            if (!set) return;
            setrlimit(RLIMIT_FSIZE, &before);
            signal(SIGXFSZ, signalBefore);
        }
    } limit;
    if (setting == QLatin1String("full")) {
        const QString user = QStringLiteral("disk_full");
        setSetting(QStringLiteral("Mail/User"), user);
        TestServers::deliver(servers_.freshMailbox(user), 1,
                             "From: a@example.jp\r\nSubject: big\r\n\r\n" +
                                 (QByteArray(76, 'A') + "\r\n").repeated(2 * 1024 * 1024 / 78),
                             QDateTime::currentDateTime());
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit.before) == 0);
        limit.signalBefore = signal(SIGXFSZ, SIG_IGN);
        limit.set = true;
        const rlimit small{1024 * 1024, limit.before.rlim_max};
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    bool asked = false;
    if (setting == QLatin1String("ask")) {
        // The password box comes when the listing gets to it.
        auto* look = new QTimer(&w);
        connect(look, &QTimer::timeout, &w, [&, look] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            look->stop();
            asked = box->findChild<QLineEdit*>() &&
                    box->findChild<QLineEdit*>()->echoMode() == QLineEdit::Password;
            box->reject();
        });
        look->start(50);
    }
    listAndChoose(w, rec, -1);
    QCOMPARE(titles(rec),
             (QStringList{QStringLiteral("添付ファイル確認"), QStringLiteral("ドルヴァン")}));
    QVERIFY2(rec.boxes()[1].text.startsWith(text), qPrintable(rec.boxes()[1].text));
    QCOMPARE(asked, setting == QLatin1String("ask"));
    QVERIFY(w.isVisible());
    QVERIFY(button(w, "Cmd_File")->isEnabled());
}

void TestMailWindows::helpTopics_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("helpButton");
    QTest::newRow("check request") << "Frm_MlSend" << 721 << 721;
    QTest::newRow("data send") << "Frm_DtSend" << 722 << 722;
    QTest::newRow("data receive") << "Frm_DtRec" << 722 << 713;
    QTest::newRow("inquiry") << "Frm_ToiSend" << 144 << 144;
}

void TestMailWindows::helpTopics() {
    QFETCH(QString, window);
    QFETCH(int, topic);
    QFETCH(int, helpButton);
    TestAppFolder app;
    std::unique_ptr<QDialog> w;
    if (window == QLatin1String("Frm_DtRec")) {
        w = std::make_unique<delivery::Frm_DtRec>();
    } else {
        w = std::make_unique<delivery::MailSendWindow>(*delivery::mailSendRow(window));
    }
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), QStringLiteral(" "));
    QCOMPARE(w->property("helpTopic").toInt(), topic);
    QCOMPARE(button(*w, "Cmd_help")->property("helpTopic").toInt(), helpButton);
}

void TestMailWindows::takeInBeepsWithoutAChosenFile() {
    TestAppFolder app;
    useCompany(app, 1234);
    const QByteArray before = bytesOf(dorvaneDat());
    const QString other = app.file(QStringLiteral("sent.dat"));
    QVERIFY(QFile::copy(dorvaneDat(), other));
    delivery::setMailSystemFactory([&](delivery::MailUse) {
        return std::make_unique<OneMail>(QStringLiteral("1234.dat"), other);
    });
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    // Before any listing.
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(rec.beeps(), 1);
    QVERIFY(rec.boxes().empty());
    // After a second listing: the file of the first one is gone with it.
    listAndChoose(w, rec, 0);
    auto* files = testfiles::child<QListWidget>(w, QStringLiteral("File_Path"));
    QCOMPARE(files->count(), 1);
    const QString staged = files->item(0)->data(Qt::UserRole).toString();
    QVERIFY(QFileInfo::exists(staged));
    listAndChoose(w, rec, -1);
    QCOMPARE(files->count(), 0);
    QVERIFY(files->isHidden());
    QVERIFY(!QFileInfo::exists(staged));
    rec.clear();
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(rec.beeps(), 1);
    QVERIFY(rec.boxes().empty());
    QCOMPARE(bytesOf(dorvaneDat()), before);
}

void TestMailWindows::takeInRefusesWrongFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString check = QStringLiteral("データファイル確認エラー");
    const QString notOurs = QStringLiteral("「ドルヴァン」のデータファイルではありません。");
    QTest::newRow("name without the number") << "123.dat"
                                             << "company" << check << notOurs;
    QTest::newRow("zero bytes") << "1234.dat"
                                << "empty" << check << notOurs;
    QTest::newRow("text") << "1234.dat"
                          << "text" << check << notOurs;
    QTest::newRow("unkeyed database") << "1234.dat"
                                      << "unkeyed" << check << notOurs;
    QTest::newRow("another key") << "1234.dat"
                                 << "otherkey" << check << notOurs;
    QTest::newRow("half a file") << "1234.dat"
                                 << "half" << check
                                 << "受信したデータファイルは破損しています。取り込めません。";
    QTest::newRow("client list") << "1234.dat"
                                 << "list" << check << notOurs;
    QTest::newRow("before 2008") << "1234.dat"
                                 << "pre2008" << check
                                 << "データが2008年より古いため、取り込めません。";
    QTest::newRow("another company")
        << "12345.dat"
        << "other" << check
        << "受信したデータファイルは処理中の事業所のデータではありません。（管理No 12345）";
    QTest::newRow("Hokkaido data in an installation of another region")
        << "1234.dat"
        << "hokkaido" << check
        << "受信したデータファイルの第1期のデータは、北海道（地域コード 01）の財務諸表の様式で"
           "作成されています。設定ファイル「dorvane.ini」の RegionCode は 13（北海道以外）の"
           "ため、この様式では財務諸表を正しく集計できません。\n\n"
           "取り込めません。処理中のデータは変更していません。\n\n"
           "この様式のデータは、RegionCode を 01000（北海道）にして起動した「ドルヴァン」で"
           "正しく集計できます。";
}

void TestMailWindows::takeInRefusesWrongFiles() {
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestAppFolder app;
    useCompany(app, 1234);
    const QString file = app.file(QStringLiteral("received.bin"));
    if (make == QLatin1String("company") || make == QLatin1String("half") ||
        make == QLatin1String("pre2008") || make == QLatin1String("other") ||
        make == QLatin1String("hokkaido")) {
        QVERIFY(QFile::copy(dorvaneDat(), file));
        db::Connection c = db::Connection::open(file);
        if (make == QLatin1String("pre2008"))
            c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=11;"));
        if (make == QLatin1String("other"))
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=12345;"));
        if (make == QLatin1String("hokkaido"))
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=6 WHERE 建設科目CD=99;"));
    }
    if (make == QLatin1String("half")) {
        QFile f(file);
        QVERIFY(f.resize(f.size() / 2));
    } else if (make == QLatin1String("empty")) {
        writeBytes(file, {});
    } else if (make == QLatin1String("text")) {
        writeBytes(file, QByteArray("1234,ドルヴァン建設\r\n").repeated(100));
    } else if (make == QLatin1String("unkeyed")) {
        db::Connection c = db::Connection::openUnkeyed(file, db::Connection::Mode::Create);
        c.exec(
            QStringLiteral("CREATE TABLE jigyo_mas (管理No INTEGER); INSERT INTO jigyo_mas "
                           "VALUES (1234);"));
    } else if (make == QLatin1String("otherkey")) {
        db::setPassword(QStringLiteral("another"));
        {
            db::Connection c = db::Connection::open(file, db::Connection::Mode::Create);
            c.exec(QStringLiteral("CREATE TABLE jigyo_mas (管理No INTEGER);"));
        }
        db::setPassword(QString::fromLatin1(db::kDbPassword));
    } else if (make == QLatin1String("list")) {
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kJgmasFile)), file));
    }
    const QByteArray before = bytesOf(dorvaneDat());
    delivery::setMailSystemFactory(
        [&](delivery::MailUse) { return std::make_unique<OneMail>(name, file); });
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    bool received = false;
    connect(&w, &delivery::Frm_DtRec::dataReceived, this, [&] { received = true; });
    listAndChoose(w, rec, 0);
    rec.clear();
    rec.answer(Answer::Yes);
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(titles(rec), (QStringList{QStringLiteral("データ取込開始確認"), title}));
    QCOMPARE(rec.boxes()[1].text, text);
    QCOMPARE(bytesOf(dorvaneDat()), before);
    QVERIFY(!QFileInfo::exists(app.file(QString::fromUtf8(delivery::kBeforeReceiveName))));
    QVERIFY(!received);
    QVERIFY(w.isVisible());
    // Nothing of ours is left beside the data file.
    QCOMPARE(QDir(app.path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestMailWindows::takeInKeepsTheOldFile() {
    TestAppFolder app;
    useCompany(app, 1234);
    const QByteArray old = bytesOf(dorvaneDat());
    const QString file = app.file(QStringLiteral("received.bin"));
    QVERIFY(QFile::copy(dorvaneDat(), file));
    {
        db::Connection c = db::Connection::open(file);
        c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=2;"));
    }
    delivery::setMailSystemFactory([&](delivery::MailUse) {
        return std::make_unique<OneMail>(QStringLiteral("001234.dat"), file);
    });
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    bool received = false;
    connect(&w, &delivery::Frm_DtRec::dataReceived, this, [&] { received = true; });
    listAndChoose(w, rec, 0);
    rec.clear();
    rec.answer(Answer::Yes);
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(titles(rec),
             (QStringList{QStringLiteral("データ取込開始確認"), QStringLiteral("データ取込完了")}));
    QCOMPARE(rec.boxes()[1].text, QStringLiteral("データ取込が終了しました。"));
    QVERIFY(received);
    QCOMPARE(bytesOf(dorvaneDat()), bytesOf(file));
    QCOMPARE(bytesOf(app.file(QString::fromUtf8(delivery::kBeforeReceiveName))), old);
    QVERIFY(!w.isVisible());
}

void TestMailWindows::takeInTakesTheRowTheKeysReach() {
    TestAppFolder app;
    useCompany(app, 1234);
    // Row 1 and row 3 both carry a "1234.dat"; row 3's is of period 2.
    const QString first = app.file(QStringLiteral("first.bin"));
    const QString third = app.file(QStringLiteral("third.bin"));
    QVERIFY(QFile::copy(dorvaneDat(), first));
    QVERIFY(QFile::copy(dorvaneDat(), third));
    {
        db::Connection c = db::Connection::open(third);
        c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=2;"));
    }
    delivery::setMailSystemFactory([&](delivery::MailUse) {
        return std::make_unique<OneMail>(OneMail::Mails{{QStringLiteral("1234.dat"), first},
                                                        {QString(), QString()},
                                                        {QStringLiteral("1234.dat"), third}});
    });
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    rec.answer(Answer::Yes);
    button(w, "Cmd_File")->click();
    auto* list = testfiles::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    auto* files = testfiles::child<QListWidget>(w, QStringLiteral("File_Path"));
    QCOMPARE(list->topLevelItemCount(), 3);
    // The staged files lie in the application folder, not in the system's.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(files->count(), 1);
    QVERIFY(files->item(0)
                ->data(Qt::UserRole)
                .toString()
                .startsWith(app.path() + QLatin1Char('/') +
                            QLatin1String(delivery::kMailStagingPrefix)));
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(list->topLevelItem(1)->isSelected());
    QVERIFY(files->isHidden());
    QCOMPARE(files->count(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(list->topLevelItem(2)->isSelected());
    QVERIFY(!files->isHidden());
    QCOMPARE(files->count(), 1);
    rec.clear();
    rec.answer(Answer::Yes);
    button(w, "Cmd_Jyusin")->click();
    QCOMPARE(rec.boxes().back().title, QStringLiteral("データ取込完了"));
    QCOMPARE(bytesOf(dorvaneDat()), bytesOf(third));
}

void TestMailWindows::escapeWhileListingKeepsTheList() {
    TestAppFolder app;
    useCompany(app, 1234);
    const QString file = app.file(QStringLiteral("received.bin"));
    QVERIFY(QFile::copy(dorvaneDat(), file));
    // A mailbox that answers only once Esc has been pressed in the window,
    // as a slow server would: the key comes while the listing waits.
    class Slow : public OneMail {
      public:
        Slow(const QString& file, std::function<void()> press)
            : OneMail(QStringLiteral("1234.dat"), file), press_(std::move(press)) {}
        delivery::Outcome fetchInbox(const QString& folder,
                                     std::vector<delivery::ReceivedMail>* mails) override {
            std::atomic<bool> pressed = false;
            QTimer::singleShot(0, [&] {
                press_();
                pressed = true;
            });
            delivery::runOnWorker([&] {
                for (int i = 0; i < 12000 && !pressed; ++i) QThread::msleep(10);
            });
            return OneMail::fetchInbox(folder, mails);
        }

      private:
        std::function<void()> press_;
    };
    platform::MessageRecorder rec;
    delivery::Frm_DtRec w;
    w.show();
    bool pressedWhileBusy = false;
    delivery::setMailSystemFactory([&](delivery::MailUse) {
        return std::make_unique<Slow>(file, [&] {
            pressedWhileBusy = !button(w, "Cmd_File")->isEnabled();
            QTest::keyClick(&w, Qt::Key_Escape);
        });
    });
    rec.answer(Answer::Yes);
    button(w, "Cmd_File")->click();
    QCoreApplication::processEvents();
    QVERIFY(pressedWhileBusy);
    // The list the user waited for is shown, and nothing says otherwise.
    QVERIFY(w.isVisible());
    QCOMPARE(testfiles::child<QTreeWidget>(w, QStringLiteral("ListView1"))->topLevelItemCount(), 1);
    QCOMPARE(titles(rec), QStringList{QStringLiteral("添付ファイル確認")});
    QVERIFY(button(w, "Cmd_File")->isEnabled());
}

void TestMailWindows::roundTrip() {
    TestAppFolder app;
    useCompany(app, 1234);
    const QString user = QStringLiteral("roundtrip");
    servers_.freshMailbox(user);
    servers_.freshMailbox(QStringLiteral("service"));
    writeMailSettings(servers_, QStringLiteral("starttls"), QStringLiteral("imaps"), user);
    setSetting(QStringLiteral("Mail/User"), user);
    int code = 0;
    {
        db::Connection c = db::OpenMainDatabase();
        code = c.scalar(QStringLiteral("SELECT MIN(建設科目CD) FROM Ks_Zaihyo WHERE 決算期=1;"))
                   .toInt();
    }
    QVERIFY(code > 0);

    platform::MessageRecorder rec;
    {
        rec.answer(Answer::Yes);
        delivery::MailSendWindow send(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
        send.show();
        button(send, "Cmd_Sousin")->click();
        QVERIFY(!send.isVisible());
    }
    // The service checks the file, changes one amount and mails it back.
    const Parsed sent = parse(servers_.sentMails(kService).last().raw);
    QTemporaryDir service;
    const QString reviewed = service.filePath(QStringLiteral("1234.dat"));
    writeBytes(reviewed, sent.attachment);
    {
        db::Connection c = db::Connection::open(reviewed);
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=987654 WHERE 決算期=1 AND 建設科目CD=?;"),
              {code});
    }
    delivery::MailSettings s;
    s.send = QStringLiteral("smtps://127.0.0.1:%1").arg(servers_.port("TESTSMTPS_PORT"));
    s.user = servers_.user();
    s.password = servers_.mailPassword();
    s.from = kService;
    s.caFile = servers_.certificate();
    delivery::OutgoingMail reply;
    reply.recipientName = QStringLiteral("ドルヴァン建設株式会社");
    reply.recipientAddress = user + QStringLiteral("@example.jp");
    reply.subject = QStringLiteral("「ドルヴァン」チェック済みデータ");
    reply.body = QStringLiteral("チェックが終わりました。");
    reply.attachmentPath = reviewed;
    QVERIFY(delivery::makeMailSystem(s)->send(reply).ok());
    QVERIFY(
        servers_.sentMails(reply.recipientAddress).last().raw.toLower().contains("to: =?utf-8?b?"));

    delivery::Frm_DtRec receive;
    receive.show();
    rec.clear();
    listAndChoose(receive, rec, 0);
    QVERIFY2(rec.boxes().size() == 1, qPrintable(rec.boxes().back().text));
    QCOMPARE(
        testfiles::child<QTreeWidget>(receive, QStringLiteral("ListView1"))->topLevelItemCount(),
        1);
    QCOMPARE(testfiles::child<QTreeWidget>(receive, QStringLiteral("ListView1"))
                 ->topLevelItem(0)
                 ->text(2),
             QStringLiteral("service@example.jp"));
    rec.answer(Answer::Yes);
    button(receive, "Cmd_Jyusin")->click();
    QCOMPARE(rec.boxes().back().title, QStringLiteral("データ取込完了"));
    db::Connection c = db::OpenMainDatabase();
    QCOMPARE(c.scalar(QStringLiteral("SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=?;"),
                      {code})
                 .toLongLong(),
             987654);
}

void TestMailWindows::noClientCompanyRefuses() {
    TestAppFolder app;
    useCompany(app, 1234);
    GLB.GLB_Kanrisya = 11;
    GLB.GLB_KanriNo = 0;
    GLB.GLB_JigyoMei.clear();
    writeMailSettings(servers_, QStringLiteral("starttls"));
    const auto before = testfiles::snapshot(app.path());
    const int sentBefore = servers_.sentMails(kService).size();
    const QString file = app.file(QStringLiteral("received.bin"));
    delivery::setMailSystemFactory([&](delivery::MailUse) {
        return std::make_unique<OneMail>(QStringLiteral("0.dat"), file);
    });
    QVERIFY(QFile::copy(dorvaneDat(), file));
    const auto withFile = testfiles::snapshot(app.path());
    Q_UNUSED(before);

    platform::MessageRecorder rec;
    const QString text =
        QStringLiteral("事業所が指定されていません。事業所を指定してから実行して下さい。");
    delivery::MailSendWindow send(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
    send.show();
    button(send, "Cmd_Sousin")->click();
    QCOMPARE(titles(rec), QStringList{QStringLiteral("データ送信エラー")});
    QCOMPARE(rec.boxes()[0].text, text);
    QVERIFY(send.isVisible());

    {
        delivery::Frm_DtRec receive;
        receive.show();
        rec.clear();
        listAndChoose(receive, rec, 0);
        QVERIFY2(rec.boxes().size() == 1, qPrintable(rec.boxes().back().text));
        QCOMPARE(testfiles::child<QTreeWidget>(receive, QStringLiteral("ListView1"))
                     ->topLevelItemCount(),
                 1);
        rec.clear();
        button(receive, "Cmd_Jyusin")->click();
        QCOMPARE(titles(rec), QStringList{QStringLiteral("データ受信エラー")});
        QCOMPARE(rec.boxes()[0].text, text);
    }
    // The staged attachments went with the window.
    QCOMPARE(testfiles::snapshot(app.path()), withFile);
    QCOMPARE(servers_.sentMails(kService).size(), sentBefore);
}

void TestMailWindows::userPageOpensTheService() {
    TestAppFolder app;
    setSetting(QStringLiteral("Service/WebHost"), QStringLiteral("https://service.example.jp"));
    QVERIFY(QDir(app.path()).mkpath(QStringLiteral("manual")));
    QFile page(app.path() + QStringLiteral("/manual/chap1_10.htm"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    QStringList opened;
    platform::setOpenHook([&](const QString& target) { opened << target; });
    platform::MessageRecorder rec;
    std::unique_ptr<QDialog> w(delivery::makeFrm_HpOpen());
    w->show();
    button(*w, "Cmd_Sousin")->click();
    button(*w, "Cmd_Sousin")->click();
    button(*w, "Cmd_help")->click();
    platform::setOpenHook(nullptr);
    QCOMPARE(opened,
             (QStringList{QStringLiteral("https://service.example.jp/UserPage/user_page.php"),
                          QStringLiteral("https://service.example.jp/UserPage/user_page.php"),
                          app.path() + QStringLiteral("/manual/chap1_10.htm")}));
    QVERIFY(rec.boxes().empty());
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("Frm_HpOpen"));
    QCOMPARE(w->property("helpTopic").toInt(), 145);
    QCOMPARE(testfiles::child<QLabel>(*w, QStringLiteral("Label13"))->text(),
             QStringLiteral("パスワードは、ご利用申し込みの確認メールに記載されています。"));

    // The heading retyped with the input method on while the window is
    // open: the page of the host written is not taken for the default one.
    const QString ini = GLB.GLB_AppPath + QStringLiteral("/dorvane.ini");
    writeBytes(ini, bytesOf(ini).replace("[Service]", "（Service）"));
    platform::setOpenHook([&](const QString& target) { opened << target; });
    button(*w, "Cmd_Sousin")->click();
    platform::setOpenHook(nullptr);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(titles(rec), QStringList{QStringLiteral("設定エラー")});
    QVERIFY2(rec.boxes()[0].text.contains(QStringLiteral("1行目：（Service）\n")),
             qPrintable(rec.boxes()[0].text));
}

int main(int argc, char** argv) {
    // The dates of the list are shown in the local time of the office.
    qputenv("TZ", "Asia/Tokyo");
    QApplication a(argc, argv);
    TestMailWindows t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_mail_windows.moc"
