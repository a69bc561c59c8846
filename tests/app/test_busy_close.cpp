// A window closed by its frame while it waits for a transfer or a package
// stays until that work has ended and the function waiting in it has
// returned, and closes then: the program goes on, and every file an update
// touches is old or new, whole.
#include <QCloseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <memory>

#include "TestAppFolder.h"
#include "TestServers.h"
#include "TestSettings.h"
#include "database/Openers.h"
#include "delivery/Mail.h"
#include "delivery/RunPackage.h"
#include "delivery/WorkerWait.h"
#include "delivery/screens/MailWindows.h"
#include "grading/GradingUpdateFixture.h"
#include "grading/screens/Frm_KakuInfoUP.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "updater/UpdaterFixture.h"
#include "updater/screens/Frm_Provex.h"

using platform::Answer;
namespace screens = platform::screens;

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
        QTest::addColumn<QString>("work");  // mail, silent (a server that never answers), package
        QTest::newRow("receive while listing") << "Frm_DtRec"
                                               << "mail";
        QTest::newRow("send while sending") << "Frm_DtSend"
                                            << "mail";
        QTest::newRow("grading update while downloading") << "Frm_KakuInfoUP"
                                                          << "silent";
        QTest::newRow("grading update while its package runs") << "Frm_KakuInfoUP"
                                                               << "package";
        QTest::newRow("updater while downloading") << "Frm_Provex"
                                                   << "silent";
        QTest::newRow("updater while its package runs") << "Frm_Provex"
                                                        << "package";
    }
    void closedByTheFrameWhileBusy() {
        QFETCH(QString, window);
        QFETCH(QString, work);
        TestAppFolder app(window != QLatin1String("Frm_Provex") &&
                          window != QLatin1String("Frm_KakuInfoUP"));
        const bool updater = window == QLatin1String("Frm_Provex");
        const bool grading = window == QLatin1String("Frm_KakuInfoUP");
        const QString serverFolder =
            updatetest::folderName(QStringLiteral("busy_"), QTest::currentDataTag());
        const QString remote = servers_.freshFolder(serverFolder);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const int port = work == QLatin1String("silent") ? silent.serverPort() : 0;
        std::atomic<bool> go = false;
        QString installed;  // the file an update replaces
        QByteArray before, after;
        if (updater) {
            updatetest::writeFile(remote + QStringLiteral("/rev_prog.ini"), "2025.1\r\n");
            QVERIFY(updaterfixture::makeUpdatePackage(
                remote + QStringLiteral("/dorvane_update.run"), QStringLiteral("gated")));
            updaterfixture::writeSettings(app.path(), servers_, serverFolder, false, port,
                                          updaterfixture::Login::First, 600, port ? 2 : 60);
            updaterfixture::installOld(app.path());
            installed = app.file(QStringLiteral("dorvane"));
            after = updaterfixture::kNewProgram;
        } else if (grading) {
            updatetest::writeFile(remote + QStringLiteral("/rev_kaku.ini"), "2026.2\r\n");
            QVERIFY(gradingupdate::makeKindPackage(remote + QStringLiteral("/kakuduke.EXE"),
                                                   QStringLiteral("gated")));
            gradingupdate::writeEndpoint(app.path(), servers_, serverFolder, false, port, {},
                                         port ? 2 : 60);
            gradingupdate::installOld(app.path());
            installed = app.file(QStringLiteral("kakuduke.dat"));
        } else {
            app.createCompany();
            {
                db::Connection c = db::OpenMainDatabase();
                c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=1234;"));
            }
            GLB.GLB_KanriNo = 1234;
            GLB.GLB_UserID = QStringLiteral("DV000001");
            testsettings::write(
                app.file(QStringLiteral("dorvane.ini")),
                {{QStringLiteral("Service/MailAddress"), QStringLiteral("service@127.0.0.1")}});
        }
        if (!installed.isEmpty()) before = updatetest::readFile(installed);
        const QString received = app.file(QStringLiteral("received.bin"));
        QFile::copy(app.file(QStringLiteral("Dorvane.dat")), received);
        delivery::setMailSystemFactory([&](delivery::MailUse) {
            return std::unique_ptr<delivery::MailSystem>(new HeldMailbox(go, received));
        });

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
        const auto startButton = [&] {
            return w ? w->findChild<QPushButton*>(QString::fromLatin1(start)) : nullptr;
        };
        // Closed by its frame once the work is under way (its buttons
        // locked), and what the window is then.
        bool closed = false, stayed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (closed || !startButton() || startButton()->isEnabled()) return;
            const bool package = work == QLatin1String("package");
            if (package && updatetest::runningMarkFolder(app.path()).isEmpty()) return;
            closeByFrame(w);
            closed = true;
            stayed = w && w->isVisible();
            go = true;
            if (package)
                updatetest::writeFile(
                    updatetest::runningMarkFolder(app.path()) + QStringLiteral("/go"), {});
        });
        watch.start(10);
        if (updater) {
            provex->Cmd_Renew_Click();
        } else {
            // As the panel opens it: a modal window, its button clicked
            // from inside its loop.
            QTimer::singleShot(0, this, [&] {
                w = screens::find(window);
                if (startButton()) startButton()->click();
            });
            screens::show(window, 0, 0, screens::Modality::Modal);
        }
        watch.stop();
        delivery::setMailSystemFactory(nullptr);
        QVERIFY(closed);
        QVERIFY2(stayed, "the window went while its work ran");
        // Closed once its work has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!w || !w->isVisible(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!screens::isLoaded(window), 60000);
        if (!installed.isEmpty()) {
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
};

QTEST_MAIN(TestBusyClose)
#include "test_busy_close.moc"
