// A window closed by its frame while it waits for a transfer or a package
// stays until the function waiting in it has returned, and closes then: the
// program goes on, and every file an update touches is old or new, whole.
// A transfer is stopped by the close (also by Esc or キャンセル) and says
// so, keeping nothing; a package runs to its end while the window says why
// it does not close yet, and so does a mail its server has taken whole
// while the server's answer is awaited. A server that goes quiet at the end
// of a transfer does not hold the close.
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <memory>

#include "TestAppFolder.h"
#include "TestProxy.h"
#include "TestServers.h"
#include "TestSettings.h"
#include "database/Openers.h"
#include "delivery/Mail.h"
#include "delivery/RunPackage.h"
#include "delivery/WorkerWait.h"
#include "delivery/screens/MailWindows.h"
#include "grading/GradingUpdateFixture.h"
#include "grading/screens/Frm_KakuInfoUP.h"
#include "platform/Busy.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/UpdateLines.h"
#include "state/GlobalState.h"
#include "updater/UpdaterFixture.h"
#include "updater/screens/Frm_Provex.h"

using platform::Answer;
namespace screens = platform::screens;

// What a transfer stopped by a close must end well within, however slow
// its server; not a measure of speed.
constexpr int kHangLimitMs = 120000;

namespace {

// What the window manager sends when the window's close box, Alt+F4 or
// the panel's close is used: a close event to the native window.
void closeByFrame(QWidget* w) {
    QCloseEvent e;
    QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
}

// A mailbox that answers only once the test lets it: listing and sending
// wait on the worker, as on a slow line.
class HeldMailbox : public delivery::MailSystem {
  public:
    HeldMailbox(std::atomic<bool>& go, QString file) : go_(go), file_(std::move(file)) {}
    delivery::Outcome send(const delivery::OutgoingMail&) override {
        wait();
        return {};
    }
    delivery::Outcome fetchInbox(const QString& folder,
                                 std::vector<delivery::ReceivedMail>* mails) override {
        wait();
        delivery::ReceivedMail m;
        m.subject = QStringLiteral("「ドルヴァン」チェック済みデータ");
        const QString staged = folder + QStringLiteral("/1-1.att");
        QFile::copy(file_, staged);
        m.attachments.push_back({QStringLiteral("1234.dat"), staged});
        mails->push_back(m);
        return {};
    }

  private:
    void wait() {
        delivery::runOnWorker([this] {
            for (int i = 0; i < 60000 && !go_; ++i) QThread::msleep(10);
        });
    }
    std::atomic<bool>& go_;
    QString file_;
};

}  // namespace

class TestBusyClose : public QObject {
    Q_OBJECT
    TestServers servers_;

  private slots:
    void initTestCase() {
        servers_ = TestServers::load();
        QVERIFY2(servers_.loaded, "the testservers fixture is not running");
        delivery::setPackageKillGraceForTest(300);
        updatetest::markPackages();
        delivery::registerMailWindows(nullptr);
        screens::registerFactory(QStringLiteral("Frm_KakuInfoUP"),
                                 [] { return new grading::Frm_KakuInfoUP; });
    }

    void closedByTheFrameWhileBusy_data() {
        QTest::addColumn<QString>("window");
        // mail (a mailbox that answers when let), silent (a server that
        // never answers), package, slow (a real transfer at a crawl), late
        // (a real server whose answer to the end of a mail comes 15 s late),
        // quiet end (a real server that never answers QUIT), parts (a real
        // server's mail of many attachments, closed once the first of them
        // is written out).
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("route");  // frame, esc, cancel
        QTest::newRow("receive while listing") << "Frm_DtRec"
                                               << "mail"
                                               << "frame";
        QTest::newRow("send while sending") << "Frm_DtSend"
                                            << "mail"
                                            << "frame";
        QTest::newRow("grading update while downloading") << "Frm_KakuInfoUP"
                                                          << "silent"
                                                          << "frame";
        QTest::newRow("grading update while its package runs") << "Frm_KakuInfoUP"
                                                               << "package"
                                                               << "frame";
        QTest::newRow("updater while downloading") << "Frm_Provex"
                                                   << "silent"
                                                   << "frame";
        QTest::newRow("updater while its package runs") << "Frm_Provex"
                                                        << "package"
                                                        << "frame";
        QTest::newRow("slow receive") << "Frm_DtRec"
                                      << "slow"
                                      << "frame";
        QTest::newRow("slow receive, Esc") << "Frm_DtRec"
                                           << "slow"
                                           << "esc";
        QTest::newRow("receive while a mail's attachments are read, キャンセル") << "Frm_DtRec"
                                                                                 << "parts"
                                                                                 << "cancel";
        QTest::newRow("slow send") << "Frm_DtSend"
                                   << "slow"
                                   << "frame";
        QTest::newRow("grading update's slow download") << "Frm_KakuInfoUP"
                                                        << "slow"
                                                        << "frame";
        QTest::newRow("grading update's slow download, キャンセル") << "Frm_KakuInfoUP"
                                                                    << "slow"
                                                                    << "cancel";
        QTest::newRow("updater's slow download") << "Frm_Provex"
                                                 << "slow"
                                                 << "frame";
        QTest::newRow("send awaiting the answer to its mail") << "Frm_DtSend"
                                                              << "late"
                                                              << "frame";
        QTest::newRow("receive, the server silent at QUIT") << "Frm_DtRec"
                                                            << "quiet end"
                                                            << "frame";
        QTest::newRow("send, the server silent at QUIT, キャンセル") << "Frm_DtSend"
                                                                     << "quiet end"
                                                                     << "cancel";
        QTest::newRow("grading update, the server silent at QUIT") << "Frm_KakuInfoUP"
                                                                   << "quiet end"
                                                                   << "frame";
    }
    void closedByTheFrameWhileBusy() {
        QFETCH(QString, window);
        QFETCH(QString, work);
        QFETCH(QString, route);
        TestAppFolder app(window != QLatin1String("Frm_Provex") &&
                          window != QLatin1String("Frm_KakuInfoUP"));
        const bool updater = window == QLatin1String("Frm_Provex");
        const bool grading = window == QLatin1String("Frm_KakuInfoUP");
        const bool slow = work == QLatin1String("slow");
        const bool package = work == QLatin1String("package");
        const bool late = work == QLatin1String("late");
        const bool quietEnd = work == QLatin1String("quiet end");
        const bool parts = work == QLatin1String("parts");
        const bool receive = window == QLatin1String("Frm_DtRec");
        const bool realMail = slow || late || quietEnd || parts;
        const QString serverFolder =
            updatetest::folderName(QStringLiteral("busy_"), QTest::currentDataTag());
        const QString remote = servers_.freshFolder(serverFolder);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        std::unique_ptr<Proxy> proxy;
        // A server that never answers QUIT, its stall limit far beyond the
        // hang limit.
        if (quietEnd && (grading || updater)) {
            proxy = std::make_unique<Proxy>(
                servers_.ftpPort(),
                QStringList{QStringLiteral("--mute-at"), QStringLiteral("QUIT")});
            QVERIFY(proxy->port() > 0);
        }
        // A slow download crawls, at two bytes a second, well above the
        // stall limit's low speed for longer than the hang limit.
        const int port = work == QLatin1String("silent") ? silent.serverPort()
                         : slow                          ? servers_.ftpCrawlPort()
                         : proxy                         ? proxy->port()
                                                         : 0;
        const int stallSeconds = work == QLatin1String("silent") ? 2 : slow || quietEnd ? 300 : 60;
        std::atomic<bool> go = false;
        QString installed, stamp;  // the files an update replaces
        QByteArray before, stampBefore, after;
        // The mails that reach the server go to a mailbox of their own: no
        // mail to the other is ever sent.
        const QString recipient = (late || quietEnd) && !grading && !updater
                                      ? QStringLiteral("busysent@example.jp")
                                      : QStringLiteral("busyclose@example.jp");
        const int sentBefore = servers_.sentMails(recipient).size();
        if (updater) {
            updatetest::writeFile(remote + QStringLiteral("/rev_prog.ini"), "2025.1\r\n");
            QVERIFY(updaterfixture::makeUpdatePackage(
                remote + QStringLiteral("/dorvane_update.run"), QStringLiteral("gated")));
            updaterfixture::writeSettings(app.path(), servers_, serverFolder, false, port,
                                          updaterfixture::Login::First, 600, stallSeconds);
            updaterfixture::installOld(app.path());
            installed = app.file(QStringLiteral("dorvane"));
            stamp = app.file(QStringLiteral("rev_prog.ini"));
            after = updaterfixture::kNewProgram;
        } else if (grading) {
            updatetest::writeFile(remote + QStringLiteral("/rev_kaku.ini"), "2026.2\r\n");
            QVERIFY(gradingupdate::makeKindPackage(remote + QStringLiteral("/kakuduke.EXE"),
                                                   QStringLiteral("gated")));
            gradingupdate::writeEndpoint(app.path(), servers_, serverFolder, false, port, {},
                                         stallSeconds);
            gradingupdate::installOld(app.path());
            installed = app.file(QStringLiteral("kakuduke.dat"));
            stamp = app.file(QStringLiteral("rev_kaku.ini"));
        } else {
            app.createCompany();
            {
                db::Connection c = db::OpenMainDatabase();
                c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=1234;"));
            }
            GLB.GLB_KanriNo = 1234;
            GLB.GLB_UserID = QStringLiteral("DV000001");
            testsettings::Values settings{{QStringLiteral("Service/MailAddress"), recipient}};
            if (realMail) {
                // The real servers behind a proxy that slows the line: a
                // mail of a megabyte coming at 2 KB a second (above the
                // stall limit's low speed), the data file's mail going out
                // at 384 bytes a second (the stall limit set beyond it).
                // Or, in clear for the proxy to read the line, one that
                // holds the answer to the end of the mail, or never lets
                // the answer to QUIT through.
                // A user name the server takes: letters of ASCII.
                const QString user =
                    updatetest::folderName(QStringLiteral("busy_"), QTest::currentDataTag())
                        .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
                const QStringList options =
                    late       ? QStringList{QStringLiteral("--late"), QStringLiteral("15")}
                    : quietEnd ? QStringList{QStringLiteral("--mute-at"), QStringLiteral("QUIT")}
                    : parts    ? QStringList()
                    : receive  ? QStringList{QStringLiteral("--rate"), QStringLiteral("2048")}
                               : QStringList{QStringLiteral("--rate-up"), QStringLiteral("384")};
                proxy = std::make_unique<Proxy>(servers_.port(receive ? "TESTPOP3_PORT"
                                                              : slow  ? "TESTSMTP_PORT"
                                                                      : "TESTSMTP_PLAIN_PORT"),
                                                options);
                QVERIFY(proxy->port() > 0);
                settings.insert(settings.end(),
                                {{QStringLiteral("Mail/User"), user},
                                 {QStringLiteral("Mail/Password"), servers_.mailPassword()},
                                 {QStringLiteral("Mail/From"), QStringLiteral("user@example.jp")},
                                 {QStringLiteral("Mail/CaFile"), servers_.certificate()},
                                 {QStringLiteral("Mail/StartTls"), slow ? 1 : 0},
                                 {QStringLiteral("Mail/Receive"),
                                  servers_.mailboxUrl(QStringLiteral("pop3"), proxy->port())},
                                 {QStringLiteral("Mail/Send"),
                                  QStringLiteral("smtp://127.0.0.1:%1").arg(proxy->port())},
                                 {QStringLiteral("Network/ConnectTimeout"), 600},
                                 {QStringLiteral("Network/StallTimeout"), 600}});
                // Or 998 attachments of 16 KB, the most a mail may have
                // with its text and the multipart that holds them: 22 MB,
                // read in a moment.
                QByteArray attachment =
                    "--b\r\nContent-Type: application/octet-stream\r\n"
                    "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
                    "Content-Transfer-Encoding: base64\r\n\r\n";
                attachment += (QByteArray(76, 'A') + "\r\n").repeated(16 * 1024 / 57);
                TestServers::deliver(
                    servers_.freshMailbox(user), 1,
                    parts ? "From: jimu@example.jp\r\nTo: user@example.jp\r\nSubject: parts\r\n"
                            "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                            "--b\r\n\r\ntext\r\n" +
                                attachment.repeated(998) + "--b--\r\n"
                          : "From: jimu@example.jp\r\nTo: user@example.jp\r\n"
                            "Subject: big\r\n\r\n" +
                                QByteArray(76, 'x').append("\r\n").repeated(13000),
                    QDateTime::currentDateTime());
            }
            testsettings::write(app.file(QStringLiteral("dorvane.ini")), settings);
            installed = app.file(QStringLiteral("Dorvane.dat"));
        }
        if (!installed.isEmpty()) before = updatetest::readFile(installed);
        if (!stamp.isEmpty()) stampBefore = updatetest::readFile(stamp);
        const QString received = app.file(QStringLiteral("received.bin"));
        QFile::copy(app.file(QStringLiteral("Dorvane.dat")), received);
        if (!realMail) {
            delivery::setMailSystemFactory([&](delivery::MailUse) {
                return std::unique_ptr<delivery::MailSystem>(new HeldMailbox(go, received));
            });
        }

        platform::MessageRecorder rec;
        for (int i = 0; i < 4; ++i) rec.answer(Answer::Yes);
        QPointer<QWidget> w;
        std::unique_ptr<updater::Frm_Provex> provex;
        if (updater) {
            provex = updater::ProvexDEF(app.path());
            QVERIFY(provex);
            w = provex.get();
        }
        const char* start = updater                                ? "Cmd_Renew"
                            : grading                              ? "Cmd_Exe"
                            : window == QLatin1String("Frm_DtRec") ? "Cmd_File"
                                                                   : "Cmd_Sousin";
        const auto button = [&](const char* name) {
            return w ? w->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
        };
        // Closed once the work is under way (its buttons locked; for a slow
        // update, the package's download), and what the window is then.
        bool closed = false, stayed = false, said = false, cancelOn = false, hung = false;
        bool saidWhileWaiting = false;
        bool missed = false;  // the work was over before the close could come
        const auto closeWaitsShown = [&] {
            auto* why = w ? w->findChild<QLabel*>(QStringLiteral("Label_CloseWaits")) : nullptr;
            return why && why->isVisible();
        };
        QTimer hang;
        hang.setSingleShot(true);
        connect(&hang, &QTimer::timeout, this, [&] {
            // Lets a hung transfer end and its window go, so that the test
            // can say so.
            hung = true;
            proxy.reset();
            if (w) closeByFrame(w);
        });
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (closed) {
                saidWhileWaiting = saidWhileWaiting || closeWaitsShown();
                return;
            }
            // The attachments written out before the close could come
            // (the listing over): said, and the window let go.
            const auto attachmentWritten = [&] {
                const QStringList staging =
                    QDir(app.path())
                        .entryList({QLatin1String(delivery::kMailStagingPrefix) + QLatin1Char('*')},
                                   QDir::Dirs | QDir::Hidden);
                return !staging.isEmpty() &&
                       QFileInfo::exists(app.file(staging[0] + QStringLiteral("/1-1.att")));
            };
            if (parts && button(start) && button(start)->isEnabled() && attachmentWritten()) {
                missed = closed = true;
                closeByFrame(w);
                return;
            }
            if (!button(start) || button(start)->isEnabled()) return;
            if (package && updatetest::runningMarkFolder(app.path()).isEmpty()) return;
            if (slow && (updater || grading) &&
                updatetest::stagingLeft(app.path(), QStringLiteral(".")).isEmpty())
                return;
            // A send is closed while its mail goes out, the whole of it in
            // the socket's buffer by then.
            if (slow && window == QLatin1String("Frm_DtSend") && proxy->clientSent().size() < 8192)
                return;
            // Closed once the mail has gone out whole, or the QUIT, or
            // while the attachments of the mail received are written out.
            if (late && !proxy->clientSent().contains("\r\n.\r\n")) return;
            if (parts && !attachmentWritten()) return;
            if (quietEnd && !proxy->clientSent().contains("QUIT\r\n")) return;
            if (route == QLatin1String("esc")) {
                QTest::keyClick(w, Qt::Key_Escape);
            } else if (route == QLatin1String("cancel")) {
                cancelOn = button("Cmd_Cancel")->isEnabled();
                QTest::mouseClick(button("Cmd_Cancel"), Qt::LeftButton);
            } else {
                closeByFrame(w);
            }
            closed = true;
            stayed = w && w->isVisible();
            said = closeWaitsShown();
            go = true;
            if (package)
                updatetest::writeFile(
                    updatetest::runningMarkFolder(app.path()) + QStringLiteral("/go"), {});
            if (realMail) hang.start(kHangLimitMs);
        });
        watch.start(10);
        if (updater) {
            provex->Cmd_Renew_Click();
        } else {
            // As the panel opens it: a modal window, its button clicked
            // from inside its loop.
            QTimer::singleShot(0, this, [&] {
                w = screens::find(window);
                if (button(start)) button(start)->click();
            });
            screens::show(window, 0, 0, screens::Modality::Modal);
        }
        watch.stop();
        hang.stop();
        delivery::setMailSystemFactory(nullptr);
        QVERIFY(closed);
        QVERIFY2(!missed, "the mail's attachments were all written before the close came");
        QVERIFY2(stayed, "the window went while its work ran");
        // A package that cannot stop says why the window stays.
        if (package) QVERIFY2(said, "the close waited without a word");
        if (route == QLatin1String("cancel")) QVERIFY2(cancelOn, "キャンセル was off");
        // Closed once its work has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!w || !w->isVisible(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!screens::isLoaded(window), 60000);
        if (slow || parts || (quietEnd && (grading || updater))) {
            QVERIFY2(!hung, "the close did not stop the transfer");
            // Said in a box, and nothing fetched is kept.
            const QString stopped = window == QLatin1String("Frm_DtRec") ? "受信を中止しました"
                                    : window == QLatin1String("Frm_DtSend") ? "送信を中止しました"
                                                                            : "通信を中止しました";
            QStringList texts;
            for (const auto& b : rec.boxes()) texts << b.text;
            QVERIFY2(texts.join(QLatin1Char('|')).contains(stopped), qPrintable(texts.join('|')));
            QCOMPARE(updatetest::leftovers(app.path(), QStringLiteral(".")), QStringList());
            QCOMPARE(updatetest::readFile(installed), before);
            if (!stamp.isEmpty()) QCOMPARE(updatetest::readFile(stamp), stampBefore);
            for (const TestServers::SentMail& m : servers_.sentMails())
                QVERIFY(!m.recipients.contains(recipient));
            // The proxy, a child of the test, is one of the processes below.
            proxy.reset();
        } else if (late || quietEnd) {
            QVERIFY2(!hung, "the close was held past the end of the transfer");
            // A mail the server has taken whole is awaited, and the window
            // says so.
            if (late) QVERIFY2(saidWhileWaiting, "the close waited without a word");
            QStringList texts;
            for (const auto& b : rec.boxes()) texts << b.text;
            if (receive) {
                // Listed whole, without a box; the list went with the window.
                QCOMPARE(updatetest::titles(rec), QStringList{QStringLiteral("添付ファイル確認")});
            } else {
                // Sent, and said to be: never a failure for a mail the
                // server recorded.
                QVERIFY2(texts.contains(QStringLiteral("データ送信が終了しました。")),
                         qPrintable(texts.join('|')));
                const auto sent = servers_.sentMails(recipient);
                QCOMPARE(sent.size(), sentBefore + 1);
                QCOMPARE(sent.last().recipients, QStringList{recipient});
            }
            QTRY_COMPARE_WITH_TIMEOUT(updatetest::leftovers(app.path(), QStringLiteral(".")),
                                      QStringList(), 60000);
            proxy.reset();
        } else if (grading || updater) {
            const QByteArray now = updatetest::readFile(installed);
            if (work == QLatin1String("silent")) {
                QCOMPARE(now, before);
            } else if (updater) {
                QCOMPARE(now, after);
            } else {
                QCOMPARE(gradingfiles::edition(installed), gradingupdate::kNewEdition);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(updatetest::markedProcesses().isEmpty(), 120000);
    }

    // A transfer that fails on its own just as the window is asked to close,
    // too late for the close to stop it: the failure is said in a box
    // before the window goes, not only on the status line that goes with it.
    // Text dropped from another program while the user is held off goes
    // nowhere, and that program is told so, already while the text hovers:
    // one that deletes what it has moved keeps its text. (The drag began
    // before the transfer held the windows, as a drop would come then.)
    void aDropWhileBusyIsRefused() {
        QLineEdit box;
        box.setText(QStringLiteral("12"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QMimeData data;
        data.setText(QStringLiteral("34"));
        const QPoint at(box.width() - 4, box.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        QVERIFY(enter.isAccepted());
        platform::HoldUserOff held;
        // Qt sends the moves after an enter that was taken as taken.
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        move.setDropAction(enter.dropAction());
        move.accept();
        QApplication::sendEvent(&box, &move);
        QVERIFY(!move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::IgnoreAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &drop);
        QCOMPARE(box.text(), QStringLiteral("12"));
        QVERIFY(!drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::IgnoreAction);
    }

    void failureSaidBeforeAPendingClose_data() {
        QTest::addColumn<bool>("atStamp");
        QTest::newRow("the server's stamp stalls") << true;
        QTest::newRow("the package's download stalls") << false;
    }
    void failureSaidBeforeAPendingClose() {
        QFETCH(bool, atStamp);
        QWidget window;
        auto* panel = new QWidget(&window);
        auto* start = new QPushButton(&window);
        platform::UpdateLines lines(&window, panel, {start});
        window.show();
        const delivery::Outcome stall{
            28, QStringLiteral("ファイル「kakuduke.EXE」の受信が60秒間ほとんど進まなかったため、"
                               "中止しました。")};
        const auto stalledAsTheCloseCame = [&] {
            platform::HoldUserOff held;
            closeByFrame(&window);
            return stall;
        };
        delivery::UpdateFlow flow;
        flow.texts.errorTitle = QStringLiteral("格付情報更新処理エラー");
        flow.lines = &lines;
        flow.checkServerStamp = [&] {
            if (atStamp)
                return delivery::StampCheck{delivery::StampAnswer::ConnectionFailed,
                                            stalledAsTheCloseCame()};
            return delivery::StampCheck{delivery::StampAnswer::Offer, {}};
        };
        flow.installFromServer = [&] {
            return delivery::InstallResult{delivery::InstallStage::TransferFailed,
                                           stalledAsTheCloseCame()};
        };
        flow.end = [&] { window.close(); };
        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        delivery::updateFromWeb(flow);
        // Back from the update, the window still there: the box came first.
        QVERIFY(window.isVisible());
        QVERIFY(!rec.boxes().empty());
        QCOMPARE(rec.boxes().back().text, QStringLiteral("エラー:") + stall.text + "(28)");
        QCOMPARE(rec.boxes().back().title, flow.texts.errorTitle);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    }
};

QTEST_MAIN(TestBusyClose)
#include "test_busy_close.moc"
