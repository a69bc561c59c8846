/*
 * Checks how platform::screens makes, finds, shows and unloads windows by name. CountingScreen
 * stands in for a real window and adds to g_saves when it is asked to save, so a test can tell an
 * unload from a mere disappearance. Tests register a factory, reach the window through get or
 * show, then end it by unload or by closing it and look at isLoaded. The host area is a local of
 * the test, so setHost(nullptr) has to come before that area goes out of scope.
 */
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "ShellTestSupport.h"
#include "app/ShellScreens.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "reports/ComparisonReport.h"
#include "state/GlobalState.h"
#include "statements/screens/Rpt_KsZai.h"

namespace screens = platform::screens;

namespace {

// Shared by the CountingScreen instances and set back to 0 in init, so a test can expect an exact
// count.
int g_saves = 0;

class CountingScreen : public platform::WorkScreen {
  public:
    // The size is in twips, 15 to the pixel: 3000 by 1500 comes out as 200 by 100 pixels.
    CountingScreen() : platform::WorkScreen(QStringLiteral("Frm_Count")) {
        setClientSizeTwips(3000, 1500);
    }
    bool saveStep() override {
        ++g_saves;
        return true;
    }
};

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before each test function and each data row, so no save counted by one is
    // seen by the next.
    void init() {
        app::resetState();
        g_saves = 0;
        screens::registerFactory(QStringLiteral("Frm_Count"), [] { return new CountingScreen; });
    }

    void oneInstancePerNameUntilUnloaded() {
        QMdiArea area;
        screens::setHost(&area);
        ScreenLog log;
        QWidget* first = screens::get(QStringLiteral("Frm_Count"));
        QCOMPARE(screens::get(QStringLiteral("Frm_Count")), first);
        // Two calls of get leave one event in the log: the second found the window the first had
        // loaded.
        QCOMPARE(log.events.size(), size_t(1));
        // A QPointer turns null when its widget is destroyed; the plain pointer first would be
        // left dangling.
        QPointer<QWidget> old(first);
        screens::unload(QStringLiteral("Frm_Count"));
        QCOMPARE(g_saves, 1);
        QVERIFY(!screens::isLoaded(QStringLiteral("Frm_Count")));
        // No event loop runs here, so a deletion put off with deleteLater waits until its event is
        // delivered by hand. Without this line the check of old could fail although the unload
        // worked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        // Unloading what is not loaded saves nothing; the next reference loads afresh.
        screens::unload(QStringLiteral("Frm_Count"));
        QCOMPARE(g_saves, 1);
        QVERIFY(screens::get(QStringLiteral("Frm_Count")));
        screens::unloadAll();
        screens::setHost(nullptr);
    }

    void modelessScreensStandInTheMdiAreaInTwips() {
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        screens::setHost(&area);
        ScreenLog log;
        // Top comes before left, both in twips: 300 / 15 = 20 is y and 3150 / 15 = 210 is x, hence
        // QPoint(210, 20) below.
        screens::show(QStringLiteral("Frm_Count"), 300, 3150, screens::Modality::Modeless);
        // The area wraps the screen in a QMdiSubWindow, so the position belongs to the parent and
        // the size to the screen itself.
        auto* sub = qobject_cast<QMdiSubWindow*>(
            screens::find(QStringLiteral("Frm_Count"))->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->pos(), QPoint(210, 20));
        QCOMPARE(screens::find(QStringLiteral("Frm_Count"))->size(), QSize(200, 100));
        // Shown again: moved and brought forward, not loaded again.
        screens::show(QStringLiteral("Frm_Count"), 0, 0, screens::Modality::Modeless);
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(area.subWindowList().size(), 1);
        // The close box unloads, and the screen saves.
        sub->close();
        QCOMPARE(g_saves, 1);
        QVERIFY(!screens::isLoaded(QStringLiteral("Frm_Count")));
        screens::setHost(nullptr);
    }

    void placeholderShowsNameAndTitle() {
        GLB.GLB_GamenTitle = QStringLiteral("現状分析－経営状況（Ｙ）");
        screens::registerPlaceholder(QStringLiteral("Frm_NotYet"), QString());
        screens::registerPlaceholder(QStringLiteral("Frm_Titled"), QStringLiteral("変動計算書"));
        QWidget* a = screens::get(QStringLiteral("Frm_NotYet"));
        QWidget* b = screens::get(QStringLiteral("Frm_Titled"));
        // Registered with an empty title, the placeholder takes the current GLB_GamenTitle; a
        // title given at registration wins over it, as Frm_Titled shows.
        QCOMPARE(a->windowTitle(), GLB.GLB_GamenTitle);
        QCOMPARE(a->findChild<QLabel*>(QStringLiteral("Lbl_Name"))->text(),
                 QStringLiteral("Frm_NotYet"));
        QCOMPARE(b->windowTitle(), QStringLiteral("変動計算書"));
        QCOMPARE(a->objectName(), QStringLiteral("Frm_NotYet"));
        // A real factory replaces the placeholder for the next load.
        screens::registerFactory(QStringLiteral("Frm_NotYet"),
                                 [] { return new QLabel(QStringLiteral("real")); });
        // Registering again leaves the window already loaded alone, so get still returns the
        // placeholder until it is unloaded.
        QCOMPARE(screens::get(QStringLiteral("Frm_NotYet")), a);
        screens::unload(QStringLiteral("Frm_NotYet"));
        QCOMPARE(qobject_cast<QLabel*>(screens::get(QStringLiteral("Frm_NotYet")))->text(),
                 QStringLiteral("real"));
        screens::unloadAll();
    }

    // Minimised first, the window still holds the program in its loop,
    // loaded and modal, until it is restored and closed.
    void aModalWindowBlocksUntilItIsClosed_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("closed") << false;
        QTest::newRow("minimised, restored, closed") << true;
    }
    void aModalWindowBlocksUntilItIsClosed() {
        QFETCH(bool, minimised);
        QMdiArea area;
        area.show();
        screens::setHost(&area);
        bool blocked = false;
        bool returned = false;
        bool blockedMinimised = false;
        // The modal show below does not return until the window is closed, so the work on the open
        // window is queued first and runs inside its loop.
        QTimer::singleShot(0, [&] {
            blocked = screens::isLoaded(QStringLiteral("Frm_Count"));
            QPointer<QWidget> w = screens::find(QStringLiteral("Frm_Count"));
            QVERIFY(w && w->isModal());
            if (!minimised) {
                w->close();
                return;
            }
            w->showMinimized();
            // The next turn of the loop the show waits in, if it still does.
            QTimer::singleShot(0, &area, [&, w] {
                // Here returned is still false only if the show below has not come back, which
                // tells a waiting loop from one that minimising ended. The pointer w is captured
                // by value because the outer callback has finished by now.
                blockedMinimised = !returned && w && w->isModal() && w->isVisible();
                if (!w) return;
                w->showNormal();
                w->close();
            });
        });
        screens::show(QStringLiteral("Frm_Count"), 1300, 3300, screens::Modality::Modal);
        returned = true;
        QVERIFY(blocked);
        // Only the minimised row runs the second callback; in the other the flag stays false.
        if (minimised) QVERIFY(blockedMinimised);
        QVERIFY(!screens::isLoaded(QStringLiteral("Frm_Count")));
        QCOMPARE(g_saves, 1);
        screens::setHost(nullptr);
    }

    // The statements print preview is reached by its name like every window.
    void statementsReportIsRegistered() {
        app::registerAllScreens();
        QVERIFY(screens::hasRealFactory(QStringLiteral("Rpt_KsZai")));
        QVERIFY(screens::get<statements::Rpt_KsZai>(QStringLiteral("Rpt_KsZai")));
        screens::unloadAll();
    }

    // The comparison reports the copy window and the W screens open by
    // name, each the comparison report with its own sheet: the improvement
    // comparisons and the previous-period ones.
    void comparisonReportsAreRegistered_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("2008") << QStringLiteral("Rpt_KaizenHK");
        QTest::newRow("2011") << QStringLiteral("Rpt_KaizenHK_2011");
        QTest::newRow("2012") << QStringLiteral("Rpt_KaizenHK_2012");
        QTest::newRow("previous 2008") << QStringLiteral("Rpt_KaizenHKzen");
        QTest::newRow("previous 2011") << QStringLiteral("Rpt_KaizenzenHK_2011");
        QTest::newRow("previous 2012") << QStringLiteral("Rpt_KaizenzenHK_2012");
    }
    void comparisonReportsAreRegistered() {
        QFETCH(QString, name);
        app::registerAllScreens();
        QVERIFY(screens::hasRealFactory(name));
        auto* r = screens::get<reports::ComparisonReport>(name);
        QVERIFY(r);
        // One class answers to all six names, so the object name shows under which of them this
        // one was made.
        QCOMPARE(r->objectName(), name);
        screens::unloadAll();
    }

    // A bare QWidget is no WorkScreen, and nothing here calls unload: closing it must be enough
    // for the registry to let it go.
    void otherWidgetsUnloadWhenClosed() {
        screens::registerFactory(QStringLiteral("Frm_Plain"), [] { return new QWidget; });
        QWidget* w = screens::get(QStringLiteral("Frm_Plain"));
        w->show();
        w->close();
        // Lets pending events run, so an unload put off to the event loop is done before the
        // check.
        QTest::qWait(0);
        QVERIFY(!screens::isLoaded(QStringLiteral("Frm_Plain")));
    }
};

QTEST_MAIN(TestScreens)
#include "test_screens.moc"
