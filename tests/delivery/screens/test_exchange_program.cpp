// The data exchange in the running program: the command panel and the menu
// open the real mail windows, and a received data file is what the program
// reads afterwards, with nothing of an open screen written over it.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "TestFiles.h"
#include "app/Frm_Command.h"
#include "app/ShellTestSupport.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "delivery/Mail.h"
#include "delivery/screens/MailWindows.h"
#include "delivery/screens/OneMail.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/Controls.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

using platform::Answer;
using testfiles::bytesOf;

namespace {

// A work screen that writes the company name when it is unloaded.
class SavingScreen : public platform::WorkScreen {
  public:
    SavingScreen() : platform::WorkScreen(QStringLiteral("Frm_Saving")) {}
    // Opens its own connection at the moment of the save, so the name lands in whichever file is
    // the main database just then. The tests below use this to tell whether the save ran before or
    // after a file was copied or replaced.
    bool saveStep() override {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 事業所名='画面の保存';"));
        return true;
    }
};

// Number 1234 is both the company's record number and the CustomerNo setting, and the tests expect
// data files named after it, "1234.dat". A change here has to be carried into those names.
struct Program : StartedProgram {
    // `beforeStart` sees the application folder before the program starts.
    explicit Program(const std::function<void(const QString&)>& beforeStart = {}) {
        app.createCompany(1, 1);
        addCompanyRecord(1234, QStringLiteral("ドルヴァン建設"), 1, 1);
        writeSettings(app.path(), {{QStringLiteral("Install/CustomerNo"), 1234},
                                   {QStringLiteral("Service/MailAddress"),
                                    QStringLiteral("service@example.jp")}});
        // Runs once the company file and settings exist but before start(), so whatever it leaves
        // in the folder is there when the program's start-up looks at it.
        if (beforeStart) beforeStart(app.path());
        start([] {
            platform::screens::registerFactory(QStringLiteral("Frm_Saving"),
                                               [] { return new SavingScreen; });
        });
    }
};

}  // namespace

class TestExchangeProgram : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this after each test function. The factories set below capture locals of their
    // test by reference, so none may stay registered once that test has returned.
    void cleanup() { delivery::setMailSystemFactory(nullptr); }

    // Each row gives the object name of the opener, that of the window it must bring up, and a
    // control to be found inside it. The prefix of the opener matters: "Mnu" is looked up as a
    // menu action, everything else as a button of the command panel.
    void openersShowTheMailWindows_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("check request") << "Cmd_Sojyu_0"
                                       << "Frm_MlSend"
                                       << "Cmd_Sousin";
        QTest::newRow("data send") << "Cmd_Sojyu_1"
                                   << "Frm_DtSend"
                                   << "Cmd_Sousin";
        QTest::newRow("data receive") << "Cmd_Sojyu_2"
                                      << "Frm_DtRec"
                                      << "Cmd_Jyusin";
        QTest::newRow("inquiry") << "Mnu_Toi"
                                 << "Frm_ToiSend"
                                 << "Toi_Box";
        QTest::newRow("user page") << "Mnu_HPAccess"
                                   << "Frm_HpOpen"
                                   << "Cmd_help";
    }
    void openersShowTheMailWindows() {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, control);
        Program p;
        QString shown;
        bool hasControl = false;
        // Has to be set before the opener is triggered. If no modal window comes up, `shown` stays
        // empty and the comparison at the end fails.
        p.log.onModal = [&](QWidget* w) {
            shown = w->objectName();
            hasControl = w->findChild<QWidget*>(control) != nullptr;
        };
        if (opener.startsWith(QLatin1String("Mnu"))) {
            p.main->findChild<QAction*>(opener)->trigger();
        } else {
            app::Frm_Command* panel = app::Frm_Command::instance();
            // Opens the sub-panel the exchange buttons belong to, before one of them is clicked.
            panel->Cmd_Hojyo2->click();
            panel->findChild<platform::CommandButton*>(opener)->click();
        }
        QCOMPARE(shown, window);
        QVERIFY(hasControl);
    }

    // The copy that goes out holds what the open screens hold.
    void theSendCopyHoldsWhatTheScreensHold() {
        Program p;
        // Lives outside the mail system because the factory builds a new Recorder on each call;
        // all of them append to this one list, which can still be read after they are gone.
        std::vector<QString> attached;
        class Recorder : public delivery::MailSystem {
          public:
            explicit Recorder(std::vector<QString>* sent) : sent_(sent) {}
            delivery::Outcome send(const delivery::OutgoingMail& m) override {
                sent_->push_back(m.attachmentPath);
                return {};
            }
            delivery::Outcome fetchInbox(const QString&,
                                         std::vector<delivery::ReceivedMail>*) override {
                return {};
            }

          private:
            std::vector<QString>* sent_;
        };
        delivery::setMailSystemFactory(
            [&](delivery::MailUse) { return std::make_unique<Recorder>(&attached); });
        // Modeless, so the test goes on while the screen stays open with its name unsaved. The
        // file still says ドルヴァン建設 here; only a save made before the copy can put 画面の保存 into it.
        platform::screens::show(QStringLiteral("Frm_Saving"), 0, 0,
                                platform::screens::Modality::Modeless);
        p.log.onModal = [&](QWidget* w) {
            // The answer is queued first, because click() runs the whole send, confirmation box
            // included, before it returns.
            p.boxes.answer(Answer::Yes);
            w->findChild<QPushButton*>(QStringLiteral("Cmd_Sousin"))->click();
        };
        app::Frm_Command* panel = app::Frm_Command::instance();
        panel->Cmd_Hojyo2->click();
        panel->Cmd_Sojyu[1]->click();
        QCOMPARE(p.boxes.boxes().back().title, QStringLiteral("データ送信完了"));
        const QString copy = p.app.file(QStringLiteral("1234.dat"));
        // Comparing the whole list also proves that exactly one mail went out. Only the path was
        // recorded, so the content is read from the copy left in the application folder.
        QCOMPARE(attached, std::vector<QString>{copy});
        db::Connection c = db::Connection::open(copy);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 事業所名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("画面の保存"));
    }

    void theProgramReadsTheReceivedFile() {
        Program p;
        const QString live = p.app.file(QStringLiteral("Dorvane.dat"));
        const QString received = p.app.file(QStringLiteral("checked.dat"));
        QVERIFY(QFile::copy(live, received));
        {
            // The inner scope closes the connection before the bytes are read below, so they are
            // those of the finished file. Period 2 and the new name set it apart from the live
            // file.
            db::Connection c = db::Connection::open(received);
            c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=2, 事業所名='受信した会社';"));
        }
        const QByteArray receivedBytes = bytesOf(received);
        delivery::setMailSystemFactory([&](delivery::MailUse) {
            // The file lies on disk as checked.dat, but the attachment name is what carries the
            // company number.
            return std::make_unique<OneMail>(QStringLiteral("1234.dat"), received);
        });
        platform::screens::show(QStringLiteral("Frm_Saving"), 0, 0,
                                platform::screens::Modality::Modeless);
        // Without this, the later check that the screen is gone would also pass if it had never
        // been opened.
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Saving")));

        p.log.onModal = [&](QWidget* w) {
            auto* rec = qobject_cast<delivery::Frm_DtRec*>(w);
            // A failure here leaves only the lambda, not the test function; the checks after the
            // click still run.
            QVERIFY(rec);
            // Two confirmations are answered, one for listing the inbox and one for the take-in,
            // each queued just before the click that asks for it. A row must be chosen in between,
            // as the take-in works on the chosen mail's file.
            p.boxes.answer(Answer::Yes);
            rec->findChild<QPushButton*>(QStringLiteral("Cmd_File"))->click();
            auto* list = rec->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            rec->ListView1_Click(list->topLevelItem(0));
            p.boxes.answer(Answer::Yes);
            rec->findChild<QPushButton*>(QStringLiteral("Cmd_Jyusin"))->click();
        };
        app::Frm_Command* panel = app::Frm_Command::instance();
        panel->Cmd_Hojyo2->click();
        panel->Cmd_Sojyu[2]->click();

        QCOMPARE(p.boxes.boxes().back().title, QStringLiteral("データ取込完了"));
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Saving")));
        // The screen saved into the file that was replaced, not over the new one.
        QCOMPARE(bytesOf(live), receivedBytes);
        {
            // The replaced file is kept under this name. Finding the screen's text in it proves
            // that the save came first and the replacement second.
            db::Connection kept =
                db::Connection::open(p.app.file(QString::fromUtf8(delivery::kBeforeReceiveName)));
            QCOMPARE(kept.scalar(QStringLiteral("SELECT 事業所名 FROM jigyo_mas;")).toString(),
                     QStringLiteral("画面の保存"));
        }
        // The 2 was written into the received file above, so the running program must have read
        // its state again from that file.
        QCOMPARE(int(GLB.GLB_Kessanki), 2);
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第2期"));
        // Its sub-panel is still open: the other openers stay off.
        QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("Mnu_Sojyu"))->isHidden());
        for (QWidget* b : {panel->Cmd_KsZ1, panel->Cmd_KsZ2, panel->Cmd_Sim1, panel->Cmd_Sim2,
                           panel->Cmd_Sim3, panel->Cmd_Hojyo1, panel->Cmd_Hojyo4})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(panel->Cmd_Hojyo2->isEnabled());
    }

    // A listing killed halfway leaves its staging folder with the received
    // files in it; the next start removes it.
    void theStartRemovesAKilledListing() {
        QString left;
        Program p([&](const QString& folder) {
            // Passed out by reference, since the hook runs inside the constructor of Program,
            // before the checks below.
            left = folder + QLatin1Char('/') + QLatin1String(delivery::kMailStagingPrefix) +
                   QStringLiteral("Ab12Cd");
            QDir().mkpath(left);
            testfiles::writeBytes(left + QStringLiteral("/1-1.att"), "DATA");
        });
        // Had the hook not run, the path would be empty and the next check would pass without
        // proving anything.
        QVERIFY(!left.isEmpty());
        QVERIFY(!QFileInfo::exists(left));
    }
};

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    TestExchangeProgram t;
    // The result of qExec becomes the exit code: zero when all tests pass, otherwise not zero.
    return QTest::qExec(&t, argc, argv);
}

#include "test_exchange_program.moc"
