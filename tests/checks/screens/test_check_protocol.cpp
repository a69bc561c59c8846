// The calculation-check protocol on a small check window built on the common
// base: one window at a time, the closing order with the point table, the
// panel closing everything, the explanation page, a failed load, and that a
// window changes no stored data.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "TestSettings.h"
#include "checks/screens/CheckProtocol.h"
#include "checks/screens/CheckRegistry.h"
#include "checks/screens/CheckWindow.h"
#include "checks/screens/Frm_Calc_Tbl.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

using checks::at;
using checks::In;
using platform::Answer;
using platform::Icon;
using testfiles::child;
namespace screens = platform::screens;

namespace {

// Registered by registerWindows alone. TestCheck serves both this name and kZ1, so the name is the
// one thing that tells the two windows apart in the screen registry.
const QString kCheck = QStringLiteral("Frm_Test_Calc_Check");
// The Z1 window's name: the panel must close it too.
const QString kZ1 = QStringLiteral("Frm_Zイ_Calc_Check");
// The registry name under which the tests find the point table once a check window or
// ShowPointTable has opened it.
const QString kTable = QStringLiteral("Frm_Calc_Tbl");

// X21 explained the way a check window does it: a score run over the working
// file, the band formula from the table texts, the values as the run left them.
class TestCheck : public checks::CheckWindow {
  public:
    // design is static because it runs before the CheckWindow base exists, when no member of this
    // object may be used yet.
    explicit TestCheck(const QString& name) : CheckWindow(design(name)) {}

    // Names the control slots, not their contents. An array name and its count give indexed names,
    // so "Yoso" with 2 gives Yoso_0 and Yoso_1. Some arrays have more slots here than loadView
    // places (three numbers for two places, two notes for one), so that showsTexts can check the
    // spare ones stay hidden.
    static checks::CheckDesign design(const QString& name) {
        checks::CheckDesign d;
        d.name = name;
        d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
        d.elementNameNames = checks::arrayNames(QStringLiteral("lbl_YosoName"), 2);
        d.elementValueNames = checks::arrayNames(QStringLiteral("Yoso"), 2);
        d.formulaNames = checks::arrayNames(QStringLiteral("lbl_San"), 2);
        d.numberNames = checks::arrayNames(QStringLiteral("lbl_Num"), 3);
        d.noteNames = checks::arrayNames(QStringLiteral("lbl_txt"), 2);
        // Ties closing to the point table: while GLB_CalcTblOpen is set, Tojiru_Click and close()
        // are both refused, as tableKeepsWindowOpen checks.
        d.guard = checks::TableGuard::CalcTable;
        return d;
    }

  protected:
    // Calculates first and fills the view afterwards, because the texts are read from the globals
    // the calculation leaves behind. The places in the layout and the entries in the texts match
    // by index within each control array.
    checks::CheckView loadView() override {
        // Has to come before the texts below: they read GLB_X21Base, GLB_X21Score and GLB_X21Band
        // as this run leaves them.
        CalcX2Score(1, 0);
        // Set before the formulas are built, so that the build and the later GLB_TblFormulaText
        // lookup concern the X21 table. showsTexts expects this type to remain set after loading.
        GLB.GLB_CalcTblType = checks::kTblX21;
        checks::BuildCalcTblFormulas();

        checks::CheckView v;
        v.layout.width = 8715;
        v.layout.height = 5640;
        // The arguments of at are left, top, width and height, in the units that platform::tw
        // converts to pixels.
        v.layout.tbl = at(1065, 30, 915, 375);
        v.layout.kaisetu = at(2085, 30, 915, 375);
        v.layout.subtitles = {at(1200, 500, 6000, 300)};
        v.layout.heading = at(405, 1300, 7545, 270);
        // Two name and value pairs in a single column: names at left 405, values at left 2790, the
        // first pair at top 1680. The count must agree with the two element names and values given
        // below.
        v.layout.elements =
            checks::gridPairs({.nameLefts = {405}, .valueLefts = {2790}, .firstTop = 1680}, 2);
        v.layout.unit = at(6870, 1400);
        v.layout.area = at(300, 2325, 8025, 2850);
        // In::Area makes the place relative to the area, so the frame sits 45 right and 75 down
        // inside Picture1. In the same way In::Frame places the lines below inside Frame1, and
        // moving the frame moves them along.
        v.layout.frame = at(In::Area, 45, 75, 7845, 2700);
        v.layout.formulaLines = {at(In::Frame, 645, 570, 6945, 375),
                                 at(In::Frame, 345, 1300, 6030, 300)};
        // Two places for the three lbl_Num slots. The third still gets a text below, which shows
        // that it is the missing place, not a missing text, that keeps a label hidden.
        v.layout.numbers = {at(In::Frame, 1860, 855, 1440, 255),
                            at(In::Frame, 270, 1600, 1440, 255)};
        v.layout.notes = {at(In::Frame, 1320, 1185, 5000, 255)};
        // The page key in the 解説 address. Rule 1 asks for X1 and rule 4 for the later key 11X1, as
        // the rows of kaisetu_data expect.
        v.layout.kaisetuKey = QStringLiteral("X1");
        v.layout.kaisetuKeyLater = QStringLiteral("11X1");
        v.layout.tableType = checks::kTblX21;

        checks::CheckTexts& t = v.texts;
        t.subtitles = {QStringLiteral("（Ｘ２_１）自己資本額点数　計算詳細チェック")};
        t.elementNames = {QStringLiteral("自己資本額（当期）"), QStringLiteral("採用年平均")};
        // With no statements entered the base is 0 and the box shows "0"; the second value is a
        // fixed text.
        t.elementValues = {FormatComma(qlonglong(GLB.GLB_X21Base)), QStringLiteral("1")};
        // Becomes the caption of Frame1 rather than the text of a label.
        t.resultLine =
            QStringLiteral("自己資本額点数（Ｘ２_１）： ") + QString::number(GLB.GLB_X21Score);
        // The band chosen by the score run picks the formula text. Equity 0 gives the lowest band,
        // whose line is the 223× formula checked in showsTexts.
        t.formulaLines = {GLB.GLB_TblFormulaText.value(GLB.GLB_X21Band),
                          QStringLiteral("自己資本額 ＝ 自己資本額（当期）")};
        t.numbers = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("unplaced")};
        t.notes = {QStringLiteral("自己資本額点数：自己資本額を基に【別表】の式で算出します。")};
        return v;
    }
};

// Both check names build the same class, so a test can play two different windows against each
// other. The lambdas capture nothing because the names are constants at namespace scope.
void registerWindows() {
    screens::registerFactory(kCheck, [] { return new TestCheck(kCheck); });
    screens::registerFactory(kZ1, [] { return new TestCheck(kZ1); });
    screens::registerFactory(kTable, [] { return new checks::Frm_Calc_Tbl; });
}

// Windows go with deleteLater; let them go before the next step looks.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// TestCheck has no Q_OBJECT, so qobject_cast cannot be used and the cast is unchecked. Pass only
// kCheck or kZ1; the point table is another class and has to be fetched through screens::find.
TestCheck* openWindow(const QString& name = kCheck) {
    return static_cast<TestCheck*>(screens::find(name));
}

// A company folder with the test windows registered. Declare it first in a test: locals are
// destroyed in reverse order, so the recorders and MDI areas declared later go before it does.
struct Company {
    TestAppFolder app;
    Company() {
        fixture::buildPeriods(app, 1, 2);
        registerWindows();
    }
    // This body runs before the member app is destroyed, so the windows are gone while their
    // company folder still exists. settle is needed because unloading only schedules the deletion.
    ~Company() {
        screens::unloadAll();
        settle();
    }
};

}  // namespace

// Each slot that opens a window builds its own Company, but GLB, the screen registry and the hooks
// are process-wide. A slot that installs a hook or a host therefore takes it out again before the
// locals it refers to disappear.
class TestCheckProtocol : public QObject {
    Q_OBJECT
  private slots:
    // One check window at a time: the second opener is refused and changes
    // nothing; after 閉じる the same opener opens its item.
    void oneWindowAtATime() {
        Company co;
        platform::MessageRecorder boxes;
        std::vector<screens::Event> shows;
        // Keeps only Show events, so the count below is the number of windows actually shown.
        screens::setEventHook([&shows](const screens::Event& e) {
            if (e.kind == screens::Event::Show) shows.push_back(e);
        });
        // Counts the hand-overs: 1 after the first opening, still 1 after the refused one, 2 once
        // the second window may open.
        int prepared = 0;
        auto prepare = [&prepared] {
            ++prepared;
            GLB.GLB_CheckKind = QStringLiteral("X");
        };

        QVERIFY(checks::OpenCheckWindow(kCheck, prepare));
        QCOMPARE(prepared, 1);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);
        QCOMPARE(shows.size(), std::size_t(1));
        QCOMPARE(shows[0].top, 0);
        QCOMPARE(shows[0].left, 3150);
        QCOMPARE(shows[0].modality, screens::Modality::Modeless);

        // Differs from the "X" that prepare writes, so a hand-over run during the refused opening
        // would show up in the kind as well as in the counter.
        GLB.GLB_CheckKind = QStringLiteral("P");
        QVERIFY(!checks::OpenCheckWindow(kZ1, prepare));
        QCOMPARE(prepared, 1);
        QCOMPARE(GLB.GLB_CheckKind, QStringLiteral("P"));
        QVERIFY(!screens::isLoaded(kZ1));
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        const platform::MessageRecord& box = boxes.boxes()[0];
        QCOMPARE(box.text, QStringLiteral(
                               "開いている計算チェックの画面を閉じてから別画面を開いてください。"));
        QCOMPARE(box.title, QStringLiteral("オープンエラー"));
        QCOMPARE(box.icon, Icon::Information);
        QVERIFY(box.beeped);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);

        // Returns true when the window may close; with the point table open it returns false.
        QVERIFY(openWindow()->Tojiru_Click());
        settle();
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QVERIFY(checks::OpenCheckWindow(kZ1, prepare));
        QCOMPARE(prepared, 2);
        QVERIFY(screens::isLoaded(kZ1));
        // The hook refers to the local shows, which is destroyed before co unloads the remaining
        // window.
        screens::setEventHook({});
    }

    // The refusal points at the window to close: after the box, the check
    // window already open is the active one, whatever was active before;
    // so for a second opening ("オープンエラー") and for the score screen's
    // closing ("クローズエラー").
    void refusalBringsTheOpenWindowForward_data() {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("title");
        QTest::newRow("another check window") << false << QStringLiteral("オープンエラー");
        QTest::newRow("the score screen's 閉じる") << true << QStringLiteral("クローズエラー");
    }
    // Runs the same refusal by two routes and expects one box, differing in title, and the same
    // window in front.
    void refusalBringsTheOpenWindowForward() {
        QFETCH(bool, closing);
        QFETCH(QString, title);
        Company co;
        QMdiArea area;
        area.resize(1200, 900);
        area.show();
        screens::setHost(&area);
        platform::MessageRecorder boxes;
        QVERIFY(checks::OpenCheckWindow(kCheck));
        QWidget* open = openWindow();
        // Takes the activation away from the check window. Without this step the final check would
        // pass even if the refusal activated nothing.
        QMdiSubWindow* other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        QCOMPARE(area.activeSubWindow(), other);

        // The two routes report a refusal with opposite values: refuseCloseWhileCheckOpen returns
        // true when it refuses, OpenCheckWindow returns false.
        if (closing) {
            QVERIFY(platform::refuseCloseWhileCheckOpen());
        } else {
            QVERIFY(!checks::OpenCheckWindow(kZ1));
        }
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].title, title);
        QVERIFY(!screens::isLoaded(kZ1));
        QVERIFY(area.activeSubWindow());
        // The MDI area activates the frame, so the check window is compared with the widget inside
        // it.
        QCOMPARE(area.activeSubWindow()->widget(), open);

        // Has to happen here and not be left to co: the area is destroyed first and would take its
        // subwindows with it while they are still registered as screens.
        screens::unloadAll();
        settle();
        screens::setHost(nullptr);
    }

    // What loading shows: the texts in their controls, the places of the
    // layout.
    void showsTexts() {
        // No MDI host is set, so the window opens on its own and its size can be compared directly
        // with the layout.
        Company co;
        QVERIFY(checks::OpenCheckWindow(kCheck));
        TestCheck& w = *openWindow();
        QCOMPARE(child<QLabel>(w, QStringLiteral("Lbl_SubTitle"))->text(),
                 QStringLiteral("（Ｘ２_１）自己資本額点数　計算詳細チェック"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_YosoName_1"))->text(),
                 QStringLiteral("採用年平均"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("Yoso_0"))->text(), QStringLiteral("0"));
        QVERIFY(child<QLineEdit>(w, QStringLiteral("Yoso_0"))->isReadOnly());
        // No statements: equity 0 falls into the lowest X21 band.
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_San_0"))->text(),
                 QStringLiteral("　223×（自己資本額）÷10,000＋361"));
        QCOMPARE(child<QGroupBox>(w, QStringLiteral("Frame1"))->title(),
                 QStringLiteral("自己資本額点数（Ｘ２_１）： %1").arg(GLB.GLB_X21Score));
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_Num_0"))->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_Num_1"))->text(), QStringLiteral("0"));
        // A slot without a place is not shown.
        QVERIFY(!child<QLabel>(w, QStringLiteral("lbl_Num_2"))->isVisibleTo(&w));
        QVERIFY(!child<QLabel>(w, QStringLiteral("lbl_txt_1"))->isVisibleTo(&w));
        // loadView gives one note for two slots, so the second label must end up empty as well as
        // hidden.
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_txt_1"))->text(), QString());
        // Checks the nesting that In::Frame and In::Area ask for: line in Frame1, Frame1 in
        // Picture1.
        QCOMPARE(child<QLabel>(w, QStringLiteral("lbl_San_1"))->parentWidget(), w.Frame1);
        QCOMPARE(w.Frame1->parentWidget(), w.Picture1);
        QCOMPARE(w.Picture1->geometry(), QRect(platform::tw(300), platform::tw(2325),
                                               platform::tw(8025), platform::tw(2850)));
        QVERIFY(w.Cmd_Tbl->isVisibleTo(&w));
        QCOMPARE(w.size(), QSize(platform::tw(8715), platform::tw(5640)));
        QCOMPARE(int(GLB.GLB_CalcTblType), checks::kTblX21);
    }

    // In the MDI area the window has a fixed single border with the caption
    // " " and no system menu, close, minimise or maximise button.
    void fixedBorderInMdiArea() {
        Company co;
        QMdiArea area;
        area.resize(1200, 900);
        screens::setHost(&area);
        QVERIFY(checks::OpenCheckWindow(kCheck));
        // A widget placed in an MDI area has its QMdiSubWindow as parent, and the border and
        // buttons belong to that frame.
        auto* sub = qobject_cast<QMdiSubWindow*>(openWindow()->parentWidget());
        QVERIFY(sub);
        const Qt::WindowFlags f = sub->windowFlags();
        QVERIFY(f & Qt::CustomizeWindowHint);
        QVERIFY(!(f & Qt::WindowCloseButtonHint));
        QVERIFY(!(f & Qt::WindowSystemMenuHint));
        QVERIFY(!(f & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!sub->systemMenu());
        // Equal minimum and maximum sizes are what keep the user from resizing the frame.
        QCOMPARE(sub->minimumSize(), sub->maximumSize());
        QCOMPARE(sub->windowTitle(), QStringLiteral(" "));
        QCOMPARE(sub->pos(), QPoint(platform::tw(3150), platform::tw(0)));
        // Closing the frame is 閉じる.
        sub->close();
        settle();
        QVERIFY(!screens::isLoaded(kCheck));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        // The area is a local, so the registry must let go of it before the next test opens a
        // window.
        screens::setHost(nullptr);
    }

    // The check window stays while its table is open, by 閉じる and by a
    // close request alike; once the table is closed it goes.
    void tableKeepsWindowOpen() {
        Company co;
        platform::MessageRecorder boxes;
        QVERIFY(checks::OpenCheckWindow(kCheck));
        TestCheck* w = openWindow();
        // Goes through the real button, so its connection is tested along with the opening of the
        // table.
        QTest::mouseClick(w->Cmd_Tbl, Qt::LeftButton);
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kTrue);
        auto* table = qobject_cast<checks::Frm_Calc_Tbl*>(screens::find(kTable));
        QVERIFY(table);
        // Equity 0 marks row 46 of the X21 table, the row whose label must carry the highlight
        // colour.
        QCOMPARE(table->usedRow(), 46);
        QVERIFY(table->lbl_HyouTen[46]->palette().color(QPalette::Window) ==
                platform::vbColor(checks::kTblUsedColor));

        // Two separate ways out, each refused with a box of its own, hence the two boxes counted
        // below. QWidget::close returns false when the close event is ignored.
        QVERIFY(!w->Tojiru_Click());
        QVERIFY(!w->close());
        // Runs any pending deletion, so that a window wrongly scheduled to go would be missing in
        // the next check.
        settle();
        QVERIFY(screens::isLoaded(kCheck));
        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        for (const platform::MessageRecord& box : boxes.boxes()) {
            QCOMPARE(box.text,
                     QStringLiteral("開いている別表の画面を閉じてから画面を閉じてください。"));
            QCOMPARE(box.title, QStringLiteral("クローズエラー"));
            QCOMPARE(box.icon, Icon::Information);
            QVERIFY(box.beeped);
        }
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);

        // Closing the table clears GLB_CalcTblOpen, which is what lets the same Tojiru_Click
        // succeed below.
        QTest::mouseClick(table->Tojiru, Qt::LeftButton);
        settle();
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kFalse);
        QVERIFY(w->Tojiru_Click());
        settle();
        QVERIFY(!screens::isLoaded(kCheck));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
    }

    // Each entry of the window table builds the window of its own name: the
    // name the panel closes is the window that name opens.
    void tableEntryBuildsItsWindow_data() {
        // The row carries the index, since a plain int needs no metatype declaration as the entry
        // struct might; the window name serves as the row's tag.
        QTest::addColumn<int>("entry");
        const std::vector<checks::CheckWindowEntry>& table = checks::checkWindowTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            QTest::newRow(table[i].name.toUtf8().constData()) << int(i);
    }
    void tableEntryBuildsItsWindow() {
        QFETCH(int, entry);
        const checks::CheckWindowEntry& e = checks::checkWindowTable()[std::size_t(entry)];
        // The factory is called directly, without the screen registry, so the test owns the
        // window. It is built but not opened, and no company is needed.
        const std::unique_ptr<QWidget> w(e.factory());
        auto* screen = qobject_cast<platform::WorkScreen*>(w.get());
        QVERIFY(screen);
        QCOMPARE(screen->screenName(), e.name);
    }

    // The panel's current-state buttons close every check window and table,
    // the Z1 window included, and reset the flags; a new window then opens.
    void panelClosesEverything() {
        Company co;
        platform::MessageRecorder boxes;
        // Opened under the Z1 name with a non-empty kind, so that the reset of GLB_CheckKind below
        // has something to clear.
        QVERIFY(checks::OpenCheckWindow(kZ1, [] { GLB.GLB_CheckKind = QStringLiteral("Z1"); }));
        checks::ShowPointTable();
        // Set by hand because no window here opens that table; the closing must reset this flag
        // too.
        GLB.GLB_W5TableOpen = app::kTrue;
        // True means the close is refused, and a box is recorded each time. After
        // CloseAllCheckWindows the same call must return false.
        QVERIFY(checks::RefuseCloseWhileCheckOpen());
        QCOMPARE(boxes.boxes().back().text,
                 QStringLiteral("開いている計算チェックの画面を閉じてから画面を閉じてください。"));
        QCOMPARE(boxes.boxes().back().title, QStringLiteral("クローズエラー"));

        checks::CloseAllCheckWindows();
        settle();
        QVERIFY(!screens::isLoaded(kZ1));
        QVERIFY(!screens::isLoaded(kTable));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kFalse);
        QCOMPARE(GLB.GLB_W5TableOpen, app::kFalse);
        QCOMPARE(GLB.GLB_CheckKind, QString());
        // The list of real check windows has to contain this name, which is why kZ1 is not an
        // invented name like kCheck.
        QVERIFY(checks::checkWindowNames().contains(kZ1));
        QVERIFY(!checks::RefuseCloseWhileCheckOpen());

        // Drops the earlier refusal, so the empty check below speaks for the new opening alone.
        boxes.clear();
        QVERIFY(checks::OpenCheckWindow(kCheck));
        QVERIFY(boxes.boxes().empty());
    }

    // However a check window goes, no check window is open afterwards; a
    // window destroyed late does not clear the flag of a newer one.
    void flagFollowsTheWindow() {
        Company co;
        QVERIFY(checks::OpenCheckWindow(kCheck));
        // The flag must fall at the unload itself. There is deliberately no settle before the next
        // opening, so the old window object is still waiting for deletion when the new one sets
        // the flag.
        screens::unload(kCheck);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QVERIFY(checks::OpenCheckWindow(kZ1));
        settle();  // the first window is destroyed only now
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);
    }

    // Each row gives the answer to the question, the result of the probe and what must follow. The
    // enums travel as int and are converted back in kaisetu. Cancel expects 0 probes, so the
    // network is not touched before the user agrees.
    void kaisetu_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("reach");
        QTest::addColumn<QString>("host");  // the [Network] setting; empty: none
        QTest::addColumn<int>("probes");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("failure");
        const QString noNet = QStringLiteral(
            "ネット接続ができません。ご使用のPCがインターネットに接続可能か確認してください。");
        QTest::newRow("cancel") << 2 << int(Answer::Cancel) << int(platform::Reach::Reachable) << ""
                                << 0 << ""
                                << "";
        QTest::newRow("unreachable")
            << 2 << int(Answer::Ok) << int(platform::Reach::Failed) << "" << 1 << "" << noNet;
        QTest::newRow("timed out")
            << 2 << int(Answer::Ok) << int(platform::Reach::TimedOut) << "" << 1 << "" << noNet;
        QTest::newRow("rule 1, default host")
            << 1 << int(Answer::Ok) << int(platform::Reach::Reachable) << "" << 1
            << QStringLiteral("%1/kaisei08/dorv_kaisetu.php?X1")
                   .arg(QLatin1String(app::kDefaultKaisetuHost))
            << "";
        // The host setting ends in a slash and the expected address still has a single one before
        // kaisei08, so joining must not double it.
        QTest::newRow("rule 4, set host")
            << 4 << int(Answer::Ok) << int(platform::Reach::Reachable)
            << "https://kaisetu.example.jp/" << 1
            << "https://kaisetu.example.jp/kaisei08/dorv_kaisetu.php?11X1"
            << "";
    }

    void kaisetu() {
        QFETCH(int, rule);
        QFETCH(int, answer);
        QFETCH(int, reach);
        QFETCH(QString, host);
        QFETCH(int, probes);
        QFETCH(QString, opened);
        QFETCH(QString, failure);

        Company co;
        if (!host.isEmpty()) {
            // Written into the company folder before the window opens, so the setting is in place
            // whenever the host is read.
            testsettings::write(co.app.file(QLatin1String(app::kSettingsFileName)),
                                {{QStringLiteral("Network/KaisetuHost"), host}});
        }
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        QVERIFY(checks::OpenCheckWindow(kCheck));
        int probed = 0;
        QStringList targets;
        // The hooks stand in for network and browser. They capture locals by reference and are
        // therefore removed right after the click.
        platform::setProbeHook([&](const QString&, quint16) {
            ++probed;
            return platform::Reach(reach);
        });
        platform::setOpenHook([&targets](const QString& t) { targets << t; });
        platform::MessageRecorder boxes;
        // The answer must be queued before the click, because the question appears and is answered
        // inside mouseClick.
        boxes.answer(Answer(answer));
        QTest::mouseClick(openWindow()->Cmd_Kaisetu, Qt::LeftButton);
        platform::setProbeHook(nullptr);
        platform::setOpenHook(nullptr);

        QVERIFY(!boxes.boxes().empty());
        const platform::MessageRecord& ask = boxes.boxes()[0];
        QCOMPARE(ask.text,
                 QStringLiteral(
                     "解説ページへアクセスします。解説を参照しない場合はキャンセルしてください。"));
        QCOMPARE(ask.buttons, platform::Buttons::OkCancel);
        QCOMPARE(ask.icon, Icon::Exclamation);
        QCOMPARE(ask.title, QStringLiteral("確認メッセージ"));
        QCOMPARE(probed, probes);
        // An empty opened means that no address was opened, not that an empty one was, so it is
        // compared with an empty list.
        QCOMPARE(targets, opened.isEmpty() ? QStringList() : QStringList{opened});
        // Without a failure text the question is the only box; otherwise exactly one critical box
        // follows it.
        if (failure.isEmpty()) {
            QCOMPARE(boxes.boxes().size(), std::size_t(1));
        } else {
            QCOMPARE(boxes.boxes().size(), std::size_t(2));
            QCOMPARE(boxes.boxes()[1].text, failure);
            QCOMPARE(boxes.boxes()[1].icon, Icon::Critical);
            QCOMPARE(boxes.boxes()[1].title, QStringLiteral("確認メッセージ"));
        }
    }

    // A load that fails shows the error and leaves nothing open.
    void failedLoadLeavesNothing() {
        Company co;
        // Removed after Company has built the file, so the fixture succeeds and the load is the
        // step that fails.
        QVERIFY(QFile::remove(db::appFile(QLatin1String(db::kMainFile))));
        platform::MessageRecorder boxes;
        bool shown = false;
        screens::setEventHook([&shown](const screens::Event& e) {
            if (e.kind == screens::Event::Show) shown = true;
        });
        QVERIFY(!checks::OpenCheckWindow(kCheck));
        // Taken out as soon as the opening has returned, since the hook refers to the local shown.
        screens::setEventHook({});
        settle();
        QVERIFY(!shown);
        QVERIFY(!screens::isLoaded(kCheck));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        // The recorded text is passed as the failure message, so a wrong error can be read in the
        // test log.
        QVERIFY2(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")),
                 qPrintable(boxes.boxes()[0].text));
        QVERIFY(boxes.boxes()[0].text.contains(QLatin1String(db::kMainFile)));
        QCOMPARE(boxes.boxes()[0].icon, Icon::Critical);
        // Nothing stuck: the next opener is not refused for a window that
        // never opened.
        QVERIFY(!checks::RefuseCloseWhileCheckOpen());
    }

    // Opening a window and its table and closing them changes no stored row.
    void changesNoData() {
        Company co;
        {
            // The block closes the connection before the file is dumped and the window opened.
            db::Connection c = db::OpenMainDatabase();
            // Gives each row of period 2 an amount derived from its code, for example 12000 for
            // code 12, so changed or swapped amounts would show in the dump.
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=建設科目CD*1000 WHERE 決算期=2;"));
        }
        // Taken after the update, so the test's own change is part of the reference.
        const QString before = fixture::dumpMain();
        QVERIFY(checks::OpenCheckWindow(kCheck));
        openWindow()->Cmd_Tbl_Click();
        // The table goes first; with it open, the Tojiru_Click on the next line would return
        // false.
        static_cast<checks::Frm_Calc_Tbl*>(screens::find(kTable))->Tojiru_Click();
        QVERIFY(openWindow()->Tojiru_Click());
        // Lets the windows be destroyed before the second dump, so a write made during destruction
        // would be caught too.
        settle();
        QCOMPARE(fixture::dumpMain(), before);
    }
};

// Supplies main with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCheckProtocol)
#include "test_check_protocol.moc"
