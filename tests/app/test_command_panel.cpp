/*
 * Clicks the buttons of the command panel in a started main window and checks which windows close
 * and open, what is handed over in the global state GLB, and which messages appear. A test builds
 * a Fixture, which prepares the company database and settings before the forms load, then usually
 * starts a ScreenLog, clicks, and compares the recorded events with GLB and the panel's controls.
 * The log starts after the fixture, so that windows opened during start-up stay out of it. GLB is
 * shared by the whole process, so tests that check whether a field was touched first give it a
 * marker value. The larger tests take their cases from a table filled by the matching _data
 * function.
 */
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/ShellServices.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "checks/screens/CheckProtocol.h"
#include "company/screens/Frm_JGSitei.h"
#include "company/screens/Frm_JgNew.h"
#include "company/screens/Frm_Jgmas.h"
#include "company/screens/Frm_KsSitei.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

using platform::screens::Modality;

namespace {

// Every check window and point table, as the current-state buttons close them.
const QString kChecks = checks::checkWindowNames().join(QLatin1Char(','));

// A company in period 2 with period 1 before it, statement rows, the
// completed-amount totals, a Y score and both W totals: every pre-check
// passes until a row of a test takes one of them away.
struct Fixture {
    // Declared first and so destroyed last: the main window and the recorder are gone before the
    // folder object goes.
    TestAppFolder app;
    // Collects the message boxes raised while a test runs. An empty list after a click is how a
    // test knows that no pre-check refused.
    platform::MessageRecorder boxes;
    std::unique_ptr<app::Frm_Main> main;
    // Not owned here. A test that unloads Frm_Command must not use this pointer afterwards but
    // call instance() again, as periodLabelOnLoad does.
    app::Frm_Command* panel = nullptr;
    // Result of the CalcYScore hook. It is read at the moment of the call, so a test may change it
    // after construction; 0 makes the panel treat Y as not calculated.
    int yScore = 712;

    // legalForm is 1 for a corporation and 2 for an individual; ruleVersion is what
    // GLB_RuleVersion must hold after start-up. The order matters: the database rows and settings
    // are written first, then the screens and the Y hook are registered, and the main window loads
    // last, on top of them.
    Fixture(int legalForm, int ruleVersion, bool office = false) {
        app.createCompany(legalForm, 2);
        // Office mode uses company 42, the same number that writeKidou puts into the start-up file
        // below; the two have to agree. Single-company mode uses number 1.
        addCompanyRecord(office ? 42 : 1, QStringLiteral("テスト建設"), legalForm, 2);
        db::Connection c = db::OpenMainDatabase();
        // createCompany was called for period 2. This row supplies the period before it, without
        // which Cmd_Sim3 refuses.
        c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (1);"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=1000 WHERE 要素CD IN (202, 203);"));
        // Both W totals live in the row of element 200, the current one in 現状 and the improved one
        // in 改善後0. They are separate columns, so spoil can remove either and leave the other.
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=800, 改善後0=810 WHERE 要素CD=200;"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 要素CD=210;"), {ruleVersion});
        if (office) {
            // Written before Frm_Main exists, so that start-up already finds the office mode and
            // the company to open.
            writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
            app::writeKidou(app.path(), 42, QStringLiteral("テスト建設"));
        }
        app::registerAllScreens();
        // The lambda holds a pointer to this fixture while the service table outlives it, which is
        // why the destructor has to take the hook out again.
        app::shellServices().CalcYScore = [this](uint8_t) { return yScore; };
        main = std::make_unique<app::Frm_Main>();
        // A QVERIFY here would merely return from the constructor and let the test go on with a
        // null panel. qFatal stops the run at the real cause.
        if (!main->Form_Load()) qFatal("the fixture company did not start");
        main->show();
        panel = app::Frm_Command::instance();
        // Messages from start-up do not count: tests compare the number of boxes exactly, or
        // expect none.
        boxes.clear();
    }
    // Removes the hook that points into this object, then destroys the main window while the
    // recorder and the folder are still alive.
    ~Fixture() {
        app::shellServices().CalcYScore = nullptr;
        main.reset();
    }

    // Searches the whole tree below the panel, so buttons inside the sub-panels are found too.
    // Members of a button array carry their index in the object name: Cmd_KsT[5] is found as
    // Cmd_KsT_5.
    platform::CommandButton* button(const QString& name) {
        auto* b = panel->findChild<platform::CommandButton*>(name);
        if (!b) qFatal("no button %s", qPrintable(name));
        return b;
    }
};

// Takes away what one pre-check needs.
void spoil(const QString& what) {
    // Takes one keyword per call; a comma-separated list has to be split by the caller. A word
    // that matches nothing changes nothing, which lets refusals pass "noY" through here although
    // that case is made with Fixture::yScore.
    db::Connection c = db::OpenMainDatabase();
    if (what == QLatin1String("noStatements")) c.run(QStringLiteral("DELETE FROM Ks_Zaihyo;"));
    // The row stays and its amount becomes 0, which counts as not entered. A missing row is a
    // different case, see noWYoso.
    if (what == QLatin1String("noKandaka"))
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=0 WHERE 要素CD=203;"));
    // With the whole table gone the completed-amount check passes, since it finds no zero to
    // object to. The refusal then has to come from a later check.
    if (what == QLatin1String("noWYoso")) c.run(QStringLiteral("DELETE FROM W_Yoso;"));
    // NULL stands for a total not yet calculated. The improved total in the same row keeps its
    // 810.
    if (what == QLatin1String("noWTotal"))
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=NULL WHERE 要素CD=200;"));
    // The counterpart of noWTotal: the current total of 800 stays, so a refusal can come from the
    // improved total alone.
    if (what == QLatin1String("noWKaizen"))
        c.run(QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL WHERE 要素CD=200;"));
    // Removes the row that Fixture added, so that period 2 is the first one.
    if (what == QLatin1String("firstPeriod"))
        c.run(QStringLiteral("DELETE FROM Ks_Ki WHERE 決算期=1;"));
}

}  // namespace

// Qt Test runs a slot once for each row of its _data partner and builds a new Fixture each time,
// so database changes do not leak from row to row. A failed QCOMPARE returns from the slot at
// once; the destructors of Fixture and ScreenLog still run and clean up.
class TestCommandPanel : public QObject {
    Q_OBJECT
  private slots:
    // The table of what a click must do. dispatch sets GLB to 99, 前 and 9 before the click, so a
    // row that holds one of these values states that the button leaves that field alone. Where
    // "shows" is empty, top, left and modal are not compared.
    void dispatch_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<int>("ruleVersion");
        QTest::addColumn<QString>("unloads");  // in order; "#checks" = the check window set
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("qno");          // 99: left as it was
        QTest::addColumn<QString>("title");    // "前": left as it was
        QTest::addColumn<int>("genjoKaizen");  // 9: left as it was
        QTest::addColumn<bool>("editing");
        // The rows give the two account codes, such as "100-129". The last row number is not in
        // the table; dispatch counts it from the database.
        QTest::addColumn<QString>("range");  // "from-to/lastRow", or "" when not set

        // Takes plain UTF-8 literals and turns them into QString, the type the text columns were
        // declared with. The values must be streamed in the order of the addColumn calls, or Qt
        // Test stops on a type mismatch or fills the wrong column.
        auto row = [](const char* name, const char* button, int legal, int rule,
                      const char* unloads, const char* shows, int top, int left, bool modal,
                      int qno, const char* title, int mode, bool editing, const char* range) {
            QTest::newRow(name) << QString::fromUtf8(button) << legal << rule
                                << QString::fromUtf8(unloads) << QString::fromUtf8(shows) << top
                                << left << modal << qno << QString::fromUtf8(title) << mode
                                << editing << QString::fromUtf8(range);
        };
        // Balance sheet.
        row("KsT0", "Cmd_KsT_0", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 41, "貸借対照表－流動資産", 9, true, "100-129");
        row("KsT1", "Cmd_KsT_1", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 42, "貸借対照表－有形固定資産、減価償却累計額", 9, true, "130-149");
        row("KsT2 corporation", "Cmd_KsT_2", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0,
            3150, false, 43, "貸借対照表－無形固定資産、投資等、繰延資産", 9, true, "150-199");
        // An individual gets the KJ variant of the sheet, and the title loses 繰延資産. The account
        // range 150-199 is the same as for the corporation.
        row("KsT2 individual", "Cmd_KsT_2", 2, 4, "Frm_KsZaihyoKJ,Frm_PrKSZaiSti", "Frm_KsZaihyoKJ",
            0, 3150, false, 43, "貸借対照表－無形固定資産、投資等", 9, true, "150-199");
        row("KsT3", "Cmd_KsT_3", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 44, "貸借対照表－流動負債、固定負債", 9, true, "200-249");
        row("KsT4 corporation", "Cmd_KsT_4", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0,
            3150, false, 45, "貸借対照表－資本金、法定準備金、剰余金", 9, true, "250-399");
        row("KsT4 individual", "Cmd_KsT_4", 2, 4, "Frm_KsZaihyoKJ,Frm_PrKSZaiSti", "Frm_KsZaihyoKJ",
            0, 3150, false, 45, "貸借対照表－期首資本金、事業主勘定", 9, true, "250-399");
        // The print button closes the sheet but not the print window, which is its own target. It
        // sets the editing flag without touching the screen number, the title or the account
        // range.
        row("KsT5 print", "Cmd_KsT_5", 1, 4, "Frm_KsZaihyo", "Frm_PrKSZaiSti", 2000, 3200, false,
            99, "前", 9, true, "");
        // The close button takes down both windows that this sub-panel can open, and leaves the
        // editing flag off.
        row("KsT6 close", "Cmd_KsT_6", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "", 0, 0, false, 99,
            "前", 9, false, "");
        // Profit and loss: the sheet marks itself as edited as it loads.
        row("KsS0", "Cmd_KsS_0", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 46, "損益計算書－売上高", 9, true, "400-419");
        row("KsS1", "Cmd_KsS_1", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 47, "損益計算書－販売費・一般管理費", 9, true, "420-469");
        row("KsS2", "Cmd_KsS_2", 2, 4, "Frm_KsZaihyoKJ,Frm_PrKSZaiSti", "Frm_KsZaihyoKJ", 0, 3150,
            false, 48, "損益計算書－営業外損益", 9, true, "470-489");
        row("KsS3", "Cmd_KsS_3", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 49, "損益計算書－特別損益、損益処分", 9, true, "490-529");
        row("KsS4", "Cmd_KsS_4", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 50, "損益計算書－完成工事原価報告書", 9, true, "530-579");
        // The range does not follow on from the previous button: 530-579 is followed by 700-729.
        row("KsS5", "Cmd_KsS_5", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "Frm_KsZaihyo", 0, 3150,
            false, 51, "損益計算書－兼業事業売上原価報告書", 9, true, "700-729");
        // Opens the same print window as Cmd_KsT_5, but here the editing flag must stay off.
        row("KsS6 print", "Cmd_KsS_6", 1, 4, "Frm_KsZaihyo", "Frm_PrKSZaiSti", 2000, 3200, false,
            99, "前", 9, false, "");
        row("KsS7 close", "Cmd_KsS_7", 1, 4, "Frm_KsZaihyo,Frm_PrKSZaiSti", "", 0, 0, false, 99,
            "前", 9, false, "");
        // 現状分析.
        row("GB0", "Cmd_GB_0", 1, 4,
            "Frm_Syokuta_2012,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Ychart,#checks", "Frm_Keiei",
            300, 3250, false, 53, "現状分析－経営状況（Ｙ）", 1, true, "");
        // The rule version selects the variant of this screen: 1 gives Frm_Syokuta, 2 gives
        // Frm_Syokuta_2011 and 3 gives Frm_Syokuta_2012. Rows with version 4 expect the _2012
        // variant as well.
        row("GB1 rule 1", "Cmd_GB_1", 1, 1,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Ychart,#checks", "Frm_Syokuta", 0, 3150,
            false, 54, "現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）", 1, true, "");
        row("GB1 rule 2", "Cmd_GB_1", 1, 2,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Ychart,#checks", "Frm_Syokuta_2011", 0,
            3150, false, 54, "現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）", 1, true, "");
        row("GB1 rule 3", "Cmd_GB_1", 1, 3,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Ychart,#checks", "Frm_Syokuta_2012", 0,
            3150, false, 54, "現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）", 1, true, "");
        // Frm_Kanko is in its own unload list: the button closes a copy that may be open and loads
        // it afresh. Cmd_GB_1 and Cmd_GB_3 leave their own target out of the list.
        row("GB2", "Cmd_GB_2", 1, 4,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Syokuta_2012,Frm_Gekihen,Frm_Ychart,#checks",
            "Frm_Kanko", 0, 3150, false, 55, "現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）", 1,
            true, "");
        row("GB3", "Cmd_GB_3", 1, 4,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Syokuta_2012,Frm_Ychart,#checks", "Frm_Gekihen", 0,
            3150, false, 56, "現状分析－激変緩和措置比較", 1, true, "");
        row("GB4", "Cmd_GB_4", 1, 4,
            "Frm_Keiei,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Syokuta_2012,#checks", "Frm_Ychart",
            300, 3150, false, 57, "現状分析－点数アップコンサル", 1, true, "");
        // Closing still sets the mode to 1, although no window opens and the editing flag stays
        // off.
        row("GB5 close", "Cmd_GB_5", 1, 2,
            "Frm_Keiei,Frm_Syokuta_2011,Frm_Kanko,Frm_Kanko2,Frm_Gekihen,Frm_Ychart,#checks", "", 0,
            0, false, 99, "前", 1, false, "");
        // 改善シミュレーション.
        row("UpS0 corporation", "Cmd_UpS_0", 1, 4,
            "Frm_KeieiKz,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_2012,Frm_"
            "KzCopy",
            "Frm_KsZaiUP", 0, 3150, false, 99, "前", 2, true, "");
        // Covers two choices at once: the legal form selects Frm_KsZaiUPKJ as the window to show,
        // and rule version 1 selects Frm_Syokutakaiz in the unload list.
        row("UpS0 individual", "Cmd_UpS_0", 2, 1,
            "Frm_KeieiKz,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz,Frm_KzCopy",
            "Frm_KsZaiUPKJ", 0, 3150, false, 99, "前", 2, true, "");
        // Adjacent literals join without a separator, so "Frm_" followed by "KzCopy" is the single
        // name Frm_KzCopy. A comma has to be written inside a literal wherever a name ends.
        row("UpS1", "Cmd_UpS_1", 1, 4,
            "Frm_KsZaiUP,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_2012,Frm_"
            "KzCopy",
            "Frm_KeieiKz", 0, 3150, false, 72, "改善シミュレーション－経営状況（Ｙ）", 2, true, "");
        // The target Frm_Syokutakaiz_2011 is also in the unload list, so it is loaded afresh and
        // not just brought forward.
        row("UpS2", "Cmd_UpS_2", 1, 2,
            "Frm_KeieiKz,Frm_KsZaiUP,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_"
            "2011,"
            "Frm_KzCopy",
            "Frm_Syokutakaiz_2011", 0, 3150, false, 73,
            "改善シミュレーション－自己資本額・平均利益額・その他（Ｘ２、Ｗ）", 2, true, "");
        row("UpS3", "Cmd_UpS_3", 1, 4,
            "Frm_KsZaiUP,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_2012,Frm_"
            "KzCopy",
            "Frm_KankoKaiz", 0, 3150, false, 74,
            "改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）", 2, true, "");
        // The copy window has neither a screen number nor a title of its own, so both markers must
        // survive. The mode is still set to 2.
        row("UpS4", "Cmd_UpS_4", 1, 4,
            "Frm_KeieiKz,Frm_KsZaiUP,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_"
            "2012",
            "Frm_KzCopy", 2200, 3550, false, 99, "前", 2, true, "");
        // The legal form matters on closing too: the KJ variant is the one to unload. The list
        // also includes the print window Frm_PrKSZaiSti.
        row("UpS5 close", "Cmd_UpS_5", 2, 4,
            "Frm_KsZaiUPKJ,Frm_KeieiKz,Frm_KankoKaiz,Frm_KankoKaiz2,Frm_KankoKaiz3,Frm_Syokutakaiz_"
            "2012,"
            "Frm_KzCopy,Frm_PrKSZaiSti",
            "", 0, 0, false, 99, "前", 2, false, "");
        // 前期比較: no screen number.
        row("ZkH0", "Cmd_ZkH_0", 1, 4, "Frm_SyokutaHKzen_2012,Frm_KankoKaizzen", "Frm_KeieiKz", 0,
            3150, false, 99, "前期比較－経営状況（Ｙ）", 4, true, "");
        // Mode 4 marks the comparison with the previous period. It matters because Frm_KeieiKz
        // serves both this group and the improvement group: Cmd_UpS_1 opens it with mode 2,
        // Cmd_ZkH_0 with mode 4.
        row("ZkH1", "Cmd_ZkH_1", 1, 2, "Frm_KeieiKz,Frm_KankoKaizzen", "Frm_SyokutaHKzen_2011", 0,
            3150, false, 99, "前期比較－従事職員数・その他（Ｘ２、Ｗ）", 4, true, "");
        row("ZkH2", "Cmd_ZkH_2", 1, 4, "Frm_KeieiKz", "Frm_KankoKaizzen", 0, 3150, false, 99,
            "前期比較－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）", 4, true, "");
        row("ZkH3 close", "Cmd_ZkH_3", 1, 1, "Frm_KeieiKz,Frm_SyokutaHKzen,Frm_KankoKaizzen", "", 0,
            0, false, 99, "前", 4, false, "");
        // データ送受信: modal.
        row("Sojyu0", "Cmd_Sojyu_0", 1, 4, "Frm_DtSend,Frm_DtRec", "Frm_MlSend", 1000, 3150, true,
            99, "前", 9, false, "");
        // The three transfer windows exclude one another: a button unloads the other two and then
        // opens its own.
        row("Sojyu1", "Cmd_Sojyu_1", 1, 4, "Frm_MlSend,Frm_DtRec", "Frm_DtSend", 1000, 3150, true,
            99, "前", 9, false, "");
        row("Sojyu2", "Cmd_Sojyu_2", 1, 4, "Frm_MlSend,Frm_DtSend", "Frm_DtRec", 1000, 3150, true,
            99, "前", 9, false, "");
        row("Sojyu3 close", "Cmd_Sojyu_3", 1, 4, "Frm_MlSend,Frm_DtSend,Frm_DtRec", "", 0, 0, false,
            99, "前", 9, false, "");
        // Main buttons that open their window directly.
        row("KsZ3", "Cmd_KsZ3", 1, 4, "", "Frm_KsHendo", 3000, 2000, true, 99, "前", 9, false, "");
        row("KsZ4 corporation", "Cmd_KsZ4", 1, 4, "", "Frm_KsZenki", 3000, 2000, true, 40, "前", 9,
            false, "");
        // Screen number 40 holds for both variants of this window; the title is not set by either.
        row("KsZ4 individual", "Cmd_KsZ4", 2, 4, "", "Frm_KsZenkiKJ", 3000, 2000, true, 40, "前", 9,
            false, "");
        // dispatch checks one thing more for this button: GLB_HatuCd has to be back at 0.
        row("Sim4", "Cmd_Sim4", 1, 4, "", "Frm_Kakuduke", 800, 3150, true, 99, "前", 9, false, "");
        row("Hojyo1", "Cmd_Hojyo1", 1, 4, "", "Frm_KsSitei", 3000, 2000, true, 99, "前", 9, false,
            "");
        row("Hojyo3", "Cmd_Hojyo3", 1, 4, "", "Frm_DtHosyu", 1000, 3150, true, 99, "前", 9, false,
            "");
        // Single-company mode opens Frm_Jgmas as a modal window. In office mode the same button
        // opens Frm_JgNew at the same position, modeless.
        row("Hojyo4", "Cmd_Hojyo4", 1, 4, "", "Frm_Jgmas", 2000, 2000, true, 99, "前", 9, false,
            "");
    }

    // Runs one row of the table. The order is fixed: the fixture starts the company, the markers
    // overwrite what start-up left in GLB, the log begins, and then comes the click.
    void dispatch() {
        QFETCH(QString, button);
        QFETCH(int, legalForm);
        QFETCH(int, ruleVersion);
        QFETCH(QString, unloads);
        QFETCH(QString, shows);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(bool, modal);
        QFETCH(int, qno);
        QFETCH(QString, title);
        QFETCH(int, genjoKaizen);
        QFETCH(bool, editing);
        QFETCH(QString, range);

        Fixture f(legalForm, ruleVersion);
        // Shows that start-up carried the version from element 210 into GLB. Without this a row
        // could pass or fail on the wrong screen variant.
        QCOMPARE(int(GLB.GLB_RuleVersion), ruleVersion);
        // Markers that the table's expected values are built around. Changing one here means
        // changing the rows that say "left as it was".
        GLB.GLB_QNo = 99;
        GLB.GLB_GamenTitle = QStringLiteral("前");
        GLB.GLB_GenjoKaizen = 9;
        // Any value but 0 would do: it makes the reset by Cmd_Sim4 visible.
        GLB.GLB_HatuCd = 31;
        GLB.GLB_KamokuFrom = 0;
        GLB.GLB_Editing = app::kFalse;
        // The three flags start as open and the check kind as filled, so that a button which
        // closes the check windows has something to clear and one that must not touch them can be
        // caught.
        GLB.GLB_CalcCheckOpen = app::kTrue;
        GLB.GLB_CalcTblOpen = app::kTrue;
        GLB.GLB_W5TableOpen = app::kTrue;
        GLB.GLB_CheckKind = QStringLiteral("P");
        ScreenLog log;
        // Hand-over values as the target window finds them when it loads.
        struct Seen {
            // No row expects -1, so a target window that never loads fails the comparison further
            // down.
            int qno = -1;
            QString title;
        } seen;
        // Other windows may load during the click as well, so the event is filtered by the
        // target's name. Reading at load time keeps later changes to GLB from hiding what was
        // handed over.
        log.onEvent = [&seen, &shows](const ScreenLog::Event& e) {
            if (e.kind != ScreenLog::Event::Load || e.name != shows) return;
            seen.qno = GLB.GLB_QNo;
            seen.title = GLB.GLB_GamenTitle;
        };
        platform::CommandButton* b = f.button(button);
        b->click();

        // The description can be evaluated even when the check holds, so it must not index an
        // empty list; hence the second test of empty().
        QVERIFY2(f.boxes.boxes().empty(),
                 qPrintable(f.boxes.boxes().empty() ? QString() : f.boxes.boxes()[0].text));
        QString expectedUnloads = unloads;
        // The row's "#checks" becomes the comma-joined names from kChecks. Comparing one joined
        // string checks the order as well, and a missing or additional unload fails.
        expectedUnloads.replace(QStringLiteral("#checks"), kChecks);
        QCOMPARE(log.unloadsBeforeShow().join(QLatin1Char(',')), expectedUnloads);
        const auto show = log.firstShow();
        if (shows.isEmpty()) {
            QVERIFY(!show);
        } else {
            QVERIFY(show);
            QCOMPARE(show->name, shows);
            QCOMPARE(show->top, top);
            QCOMPARE(show->left, left);
            QCOMPARE(show->modality == Modality::Modal, modal);
        }
        // Without a target window there is no load event and seen keeps its initial values, so GLB
        // itself is read after the click.
        if (shows.isEmpty()) {
            QCOMPARE(int(GLB.GLB_QNo), qno);
            QCOMPARE(GLB.GLB_GamenTitle, title);
        } else {
            QCOMPARE(seen.qno, qno);
            QCOMPARE(seen.title, title);
        }
        QCOMPARE(int(GLB.GLB_GenjoKaizen), genjoKaizen);
        QCOMPARE(GLB.GLB_Editing == app::kTrue, editing);
        if (!range.isEmpty()) {
            QCOMPARE(QStringLiteral("%1-%2").arg(GLB.GLB_KamokuFrom).arg(GLB.GLB_KamokuTo), range);
            QCOMPARE(GLB.GLB_TableName, QStringLiteral("Ks_Zaihyo"));
            // The sheet's visible rows, counted from the working file.
            db::Connection c = db::OpenMainDatabase();
            // Uses the range that the button has just put into GLB, for the fixture's period 2,
            // and skips rows marked as hidden.
            const int visible =
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ks_Zaihyo WHERE 決算期=2 "
                                        "AND 建設科目CD BETWEEN ? AND ? AND 非表示識別=0;"),
                         {GLB.GLB_KamokuFrom, GLB.GLB_KamokuTo})
                    .toInt();
            // A range without rows would make the next comparison expect "-1" and prove little, so
            // the table's ranges must have visible rows.
            QVERIFY(visible > 0);
            // The last row is a zero-based index kept as text: 12 visible rows give "11".
            QCOMPARE(GLB.GLB_KamokuLastRow, QString::number(visible - 1));
        }
        if (button == QLatin1String("Cmd_Sim4")) QCOMPARE(GLB.GLB_HatuCd, 0);
        // The 現状分析 buttons close the check windows and say so.
        const bool checksClosed = button.startsWith(QLatin1String("Cmd_GB_"));
        // Checked in both directions: the rows for Cmd_GB_0 to Cmd_GB_5, the close button
        // included, must clear these fields, and every other row must leave them as preset.
        QCOMPARE(GLB.GLB_CalcCheckOpen == app::kFalse, checksClosed);
        QCOMPARE(GLB.GLB_CalcTblOpen == app::kFalse, checksClosed);
        QCOMPARE(GLB.GLB_W5TableOpen == app::kFalse, checksClosed);
        QCOMPARE(GLB.GLB_CheckKind.isEmpty(), checksClosed);
        // The button of an open work screen shows that it is in use.
        if (!shows.isEmpty() && !modal) QCOMPARE(b->faceColor(), app::Frm_Command::kInUse);
    }

    void officeModeCompanyButtonOpensTheRegistrationModeless() {
        // The third argument starts office mode, where this button leads to another window than in
        // the dispatch table.
        Fixture f(1, 4, true);
        ScreenLog log;
        f.panel->Cmd_Hojyo4->click();
        const auto show = log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_JgNew"));
        QCOMPARE(show->top, 2000);
        QCOMPARE(show->left, 2000);
        QVERIFY(show->modality == Modality::Modeless);
        QCOMPARE(f.panel->Cmd_Hojyo4->faceColor(), app::Frm_Command::kInUse);
    }

    // Closing a statement sub-panel brings the improvement balances in line
    // with what the sheets hold.
    void statementSubPanelCloseRecomputesTheImprovementBalances() {
        // Uses the close button of the balance sheet sub-panel, Cmd_KsT[6], and reads the balances
        // back from the database.
        Fixture f(1, 4);
        {
            // The block ends the life of this connection before the click; the results are read
            // later through a new one.
            db::Connection c = db::OpenMainDatabase();
            c.run(
                QStringLiteral("UPDATE Ks_Zaihyo SET 金額=1000, 借方=500 WHERE 決算期=2 AND "
                               "建設科目CD=100;"));
        }
        f.panel->Cmd_KsZ1->click();
        f.panel->Cmd_KsT[6]->click();
        db::Connection c = db::OpenMainDatabase();
        const auto after = [&c](int code) {
            return c
                .scalar(QStringLiteral("SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=2 AND "
                                       "建設科目CD=?;"),
                        {code})
                .toDouble();
        };
        // 1000 in 金額 plus 500 in 借方 gives 1500.
        QCOMPARE(after(100), 1500.0);
        // The test never writes row 129, yet it must reach 1500 too: the close has to carry the
        // amount of row 100 on into the rows that depend on it.
        QCOMPARE(after(129), 1500.0);
    }

    // Data maintenance copies whole files: not while the company
    // information window could still write into them.
    void dataMaintenanceRefusedWhileCompanyInformationIsOpen() {
        Fixture f(1, 4, true);
        // In office mode this window is modeless, so the click returns with it still open. That is
        // the state the refusal needs.
        f.panel->Cmd_Hojyo4->click();
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_JgNew")));
        // Started after the first click, so that the opening of Frm_JgNew is not taken for the
        // window of the second.
        ScreenLog log;
        f.panel->Cmd_Hojyo3->click();
        QVERIFY(!log.firstShow());
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].text,
                 QStringLiteral("編集中の画面を閉じてから実行して下さい。"));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("データ保守エラー"));
        // Frm_JgNew is still open here and is unloaded before the fixture takes the main window
        // down.
        platform::screens::unloadAll();
    }

    // The company information window and the client list tell the panel
    // what became of the company.
    void officeWindowsTellThePanel() {
        // Emits the windows' signals directly instead of operating them, so what is tested is the
        // panel's reaction and not the windows themselves.
        Fixture f(1, 4, true);
        auto* list = platform::screens::get<Frm_JGSitei>(QStringLiteral("Frm_JGSitei"));
        emit list->companyDeselected();
        QCOMPARE(f.panel->Syamei->text(), QStringLiteral("事業所が指定されていません！"));
        QCOMPARE(f.panel->KsKi_Dsp->text(), QString());
        for (auto* b :
             {f.panel->Cmd_KsZ1, f.panel->Cmd_Sim3, f.panel->Cmd_Hojyo2, f.panel->Cmd_Hojyo4}) {
            QVERIFY(!b->isEnabled());
        }
        // Data maintenance does not depend on a chosen company and stays available.
        QVERIFY(f.panel->Cmd_Hojyo3->isEnabled());
        // companySaved carries no data: the panel takes name, period and legal form from GLB.
        // These must be set before the signal; period 3 becomes 第3期 and form 2 means an
        // individual.
        GLB.GLB_JigyoMei = QStringLiteral("ＡＢＣ建設");
        GLB.GLB_Kessanki = 3;
        GLB.GLB_HoKoKbn = 2;
        auto* info = platform::screens::get<Frm_JgNew>(QStringLiteral("Frm_JgNew"));
        emit info->companySaved();
        QCOMPARE(f.panel->Syamei->text(), QStringLiteral("ＡＢＣ建設"));
        QCOMPARE(f.panel->KsKi_Dsp->text(), QStringLiteral("第3期"));
        QVERIFY(f.panel->Cmd_KsZ1->isEnabled());
        QVERIFY(!f.panel->Cmd_KsZ3->isEnabled());  // an individual
        QVERIFY(!f.panel->Cmd_Sim3->isEnabled());  // until the next company refresh
        platform::screens::unloadAll();
    }

    void companyWindowsTellThePanel() {
        Fixture f(1, 4);
        ScreenLog log;
        // The handler runs while the modal window is up, that is, inside the click, and so can
        // emit from the live window. A failing QVERIFY in it leaves just the lambda; the label
        // comparison after the click then fails too.
        log.onModal = [](QWidget* w) {
            auto* sitei = qobject_cast<Frm_KsSitei*>(w);
            QVERIFY(sitei);
            emit sitei->periodChanged(5);
        };
        f.panel->Cmd_Hojyo1->click();
        QCOMPARE(f.panel->KsKi_Dsp->text(), QStringLiteral("第5期"));
        // Replaces the first handler, which would fail its cast on the window that the next button
        // opens.
        log.onModal = [](QWidget* w) {
            auto* jgmas = qobject_cast<Frm_Jgmas*>(w);
            QVERIFY(jgmas);
            emit jgmas->companyNameChanged(QStringLiteral("新社名"));
        };
        f.panel->Cmd_Hojyo4->click();
        QCOMPARE(f.panel->Syamei->text(), QStringLiteral("新社名"));
    }

    void sheetRangeWithoutVisibleRows() {
        Fixture f(1, 4);
        {
            db::Connection c = db::OpenMainDatabase();
            // Hides the whole range behind Cmd_KsT[0], so the count of visible rows is 0.
            c.run(QStringLiteral(
                "UPDATE Ks_Zaihyo SET 非表示識別=1 WHERE 建設科目CD BETWEEN 100 AND 129;"));
        }
        ScreenLog log;
        f.panel->Cmd_KsT[0]->click();
        // 0 visible rows minus 1 gives "-1", the value for an empty sheet. It is no error: the
        // window opens all the same.
        QCOMPARE(GLB.GLB_KamokuLastRow, QStringLiteral("-1"));
        QVERIFY(log.firstShow());
    }

    void refusals_data() {
        // One or more keywords, separated by commas; refusals applies them one after the other.
        QTest::addColumn<QString>("spoiled");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // The mode is set even when the button refuses: 1 for the analysis buttons, 2 for the
        // improvement buttons. Cmd_Sim3 does not set it, so the marker 9 stays.
        QTest::addColumn<int>("genjoKaizen");
        const QString dataError = QStringLiteral("データ処理不完全エラー");
        QTest::newRow("GB0 statements")
            << "noStatements"
            << "Cmd_GB_0"
            << "建設財務データが不完全です。最低でも総資本、固定資産、売上高は必要です。"
            << "財務データエラー" << 1;
        QTest::newRow("UpS1 statements")
            << "noStatements"
            << "Cmd_UpS_1"
            << "建設財務データが不完全です。最低でも総資本、固定資産、売上高は必要です。"
            << "財務データエラー" << 2;
        QTest::newRow("GB3 amounts")
            << "noKandaka"
            << "Cmd_GB_3"
            << "完成工事高が未入力です。\n［完工高・技術者］で入力してください。"
            << "入力データ不完全エラー" << 1;
        QTest::newRow("GB3 Y") << "noY"
                               << "Cmd_GB_3"
                               << "Ｙ点の計算が未処理です。\n［経営状況(Y)］を先に開いてください。"
                               << dataError << 1;
        // The W total is missing here as well, yet the message is about Y. This fixes the order of
        // the checks for Cmd_GB_3: amounts, then Y, then the W total.
        QTest::newRow("GB3 no W_Yoso: amounts pass, Y refuses")
            << "noWYoso,noY"
            << "Cmd_GB_3"
            << "Ｙ点の計算が未処理です。\n［経営状況(Y)］を先に開いてください。" << dataError << 1;
        QTest::newRow("GB3 W total")
            << "noWTotal"
            << "Cmd_GB_3"
            << "Ｘ２，Ｗ点の計算が未処理です。\n［職員数・その他］を先に開いてください。"
            << dataError << 1;
        // The same missing Y as for Cmd_GB_3, but this button's message has no second line that
        // names the screen to open first.
        QTest::newRow("GB4 Y") << "noY"
                               << "Cmd_GB_4"
                               << "Ｙ点の計算が未処理です。" << dataError << 1;
        QTest::newRow("UpS2 W total")
            << "noWTotal"
            << "Cmd_UpS_2"
            << "現状（改善前）のＸ２，Ｗ点の計算が未処理です。" << dataError << 2;
        QTest::newRow("UpS3 W total")
            << "noWTotal"
            << "Cmd_UpS_3"
            << "現状（改善前）のＸ２，Ｗ点の計算が未処理です。" << dataError << 2;
        // The current total is present, so the check that stops the UpS3 row before this one
        // passes and the next one refuses.
        QTest::newRow("UpS3 improvement W total")
            << "noWKaizen"
            << "Cmd_UpS_3"
            << "改善後のＸ２，Ｗ点の計算が未処理です。" << dataError << 2;
        QTest::newRow("Sim3 first period") << "firstPeriod"
                                           << "Cmd_Sim3"
                                           << "前期のデータがありません。"
                                           << "前期データ無しエラー" << 9;
    }

    // Starts from a fixture that passes the pre-checks, takes away what the row names, and expects
    // a click that does nothing but show one message and, for some buttons, set the mode.
    void refusals() {
        QFETCH(QString, spoiled);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, genjoKaizen);
        Fixture f(1, 4);
        for (const QString& s : spoiled.split(QLatin1Char(','))) {
            // Works after construction because the hook reads yScore at each call. The word then
            // goes on to spoil, which ignores it.
            if (s == QLatin1String("noY")) f.yScore = 0;
            spoil(s);
        }
        GLB.GLB_QNo = 99;
        GLB.GLB_GenjoKaizen = 9;
        GLB.GLB_Editing = app::kFalse;
        ScreenLog log;
        f.button(button)->click();
        // Exactly one box: the first failing check ends the click, even when two things are
        // missing as in the "noWYoso,noY" row.
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& box = f.boxes.boxes()[0];
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, title);
        QCOMPARE(box.icon, platform::Icon::Information);
        QVERIFY(box.beeped);
        // Not just no window shown but no event at all: the check comes before the unloading, so a
        // refusal leaves the user's open windows in place.
        QVERIFY(log.events.empty());
        QCOMPARE(int(GLB.GLB_QNo), 99);
        QCOMPARE(int(GLB.GLB_GenjoKaizen), genjoKaizen);
        QCOMPARE(GLB.GLB_Editing, app::kFalse);
        // Matters for the Cmd_Sim3 row, whose button would otherwise open this sub-panel.
        QVERIFY(f.panel->Mnu_Zenki->isHidden());
    }

    void previousPeriodOpensItsSubPanel() {
        // The accepting counterpart of the "Sim3 first period" row: with period 1 in the database
        // no message comes and the sub-panel opens.
        Fixture f(1, 4);
        f.panel->Cmd_Sim3->click();
        QVERIFY(f.boxes.boxes().empty());
        QVERIFY(!f.panel->Mnu_Zenki->isHidden());
        QVERIFY(!f.panel->MLine3[2]->isHidden());
    }

    void subPanelOpensAndClosesWithEscape() {
        // An individual is used so that the end of the test can show that closing does not enable
        // Cmd_KsZ3 by mistake.
        Fixture f(2, 4);
        f.panel->Cmd_Sim1->click();
        QVERIFY(!f.panel->Mnu_GBun->isHidden());
        QVERIFY(!f.panel->MLine3[0]->isHidden());
        // Focus goes to the first button of the opened sub-panel, which is also where the Escape
        // key is sent below.
        QCOMPARE(f.panel->focusWidget(), f.panel->Cmd_GB[0]);
        QStringList enabled;
        // Direct children are the main buttons; those in the sub-panels have a frame as their
        // parent and stay out of the list.
        for (auto* b : f.panel->findChildren<platform::CommandButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (b->isEnabled()) enabled << b->objectName();
        }
        // findChildren returns the order of creation, so the names are sorted to compare without
        // depending on it.
        enabled.sort();
        // The inner parentheses are needed: the preprocessor would split the braced list at its
        // commas into further macro arguments.
        QCOMPARE(enabled, (QStringList{QStringLiteral("Cmd_Hojyo2"), QStringLiteral("Cmd_Sim1"),
                                       QStringLiteral("Cmd_Sim4")}));
        QTest::keyClick(f.panel->Cmd_GB[0], Qt::Key_Escape);
        QVERIFY(f.panel->Mnu_GBun->isHidden());
        QVERIFY(f.panel->Cmd_KsZ1->isEnabled());
        // An individual has no change statement, after the close too.
        QVERIFY(!f.panel->Cmd_KsZ3->isEnabled());
    }

    void buttonInUseIsRestoredWhenNoScreenIsLeft() {
        Fixture f(1, 4);
        f.panel->Cmd_GB[2]->click();
        QCOMPARE(f.panel->Cmd_GB[2]->faceColor(), app::Frm_Command::kInUse);
        // Calls the handler directly, so the test does not depend on the window system activating
        // anything.
        f.panel->Form_Activate();  // the screen is still open
        QCOMPARE(f.panel->Cmd_GB[2]->faceColor(), app::Frm_Command::kInUse);
        // Frm_Kanko is the one work screen open. Unloading it does not by itself have to restore
        // the colour; the next Form_Activate does.
        platform::screens::unload(QStringLiteral("Frm_Kanko"));
        f.panel->Form_Activate();
        QCOMPARE(f.panel->Cmd_GB[2]->faceColor(), app::Frm_Command::kFace);
        // A main button that opens its window directly stays coloured.
        ScreenLog log;
        f.panel->Cmd_Hojyo1->click();
        f.panel->Form_Activate();
        QCOMPARE(f.panel->Cmd_Hojyo1->faceColor(), app::Frm_Command::kInUse);
    }

    // Only one sub-panel button shows its window in use: the next one used
    // and the close button both give the previous one its colour back.
    void buttonInUseColourMovesOn_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // False for the close buttons, which open nothing and so keep the normal colour.
        QTest::addColumn<bool>("secondInUse");
        QTest::newRow("next sheet") << "Cmd_KsT_0"
                                    << "Cmd_KsT_3" << true;
        QTest::newRow("print after a sheet") << "Cmd_KsT_0"
                                             << "Cmd_KsT_5" << true;
        QTest::newRow("next profit and loss sheet") << "Cmd_KsS_1"
                                                    << "Cmd_KsS_4" << true;
        QTest::newRow("next analysis screen") << "Cmd_GB_0"
                                              << "Cmd_GB_2" << true;
        QTest::newRow("next improvement screen") << "Cmd_UpS_1"
                                                 << "Cmd_UpS_3" << true;
        QTest::newRow("next comparison screen") << "Cmd_ZkH_0"
                                                << "Cmd_ZkH_2" << true;
        QTest::newRow("close balance sheet") << "Cmd_KsT_0"
                                             << "Cmd_KsT_6" << false;
        QTest::newRow("close profit and loss") << "Cmd_KsS_0"
                                               << "Cmd_KsS_7" << false;
        QTest::newRow("close analysis") << "Cmd_GB_2"
                                        << "Cmd_GB_5" << false;
        QTest::newRow("close improvement") << "Cmd_UpS_1"
                                           << "Cmd_UpS_5" << false;
        QTest::newRow("close comparison") << "Cmd_ZkH_0"
                                          << "Cmd_ZkH_3" << false;
    }
    void buttonInUseColourMovesOn() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondInUse);
        // The test needs no ScreenLog, since it compares colours alone.
        Fixture f(1, 4);
        f.button(first)->click();
        QCOMPARE(f.button(first)->faceColor(), app::Frm_Command::kInUse);
        f.button(second)->click();
        // A refused second click could leave the colours as they were, so a message must be ruled
        // out before they mean anything.
        QVERIFY(f.boxes.boxes().empty());
        QCOMPARE(f.button(first)->faceColor(), app::Frm_Command::kFace);
        QCOMPARE(f.button(second)->faceColor(),
                 secondInUse ? app::Frm_Command::kInUse : app::Frm_Command::kFace);
    }

    // The panel becoming the active window of the main window, as the user
    // brings it forward, ends the editing that a work screen marked.
    void activationClearsTheEditingFlag() {
        Fixture f(1, 4);
        f.panel->Cmd_GB[2]->click();
        QCOMPARE(GLB.GLB_Editing, app::kTrue);
        QMdiArea* area = platform::screens::host();
        QVERIFY(area);
        // A modeless window sits inside a QMdiSubWindow as its parent widget. The MDI area
        // activates these frames, not the forms, so both frames are fetched.
        auto* screen = qobject_cast<QMdiSubWindow*>(
            platform::screens::find(QStringLiteral("Frm_Kanko"))->parentWidget());
        auto* panel = qobject_cast<QMdiSubWindow*>(f.panel->parentWidget());
        QVERIFY(screen && panel);
        // A precondition: if the panel were already the active one, activating it would change
        // nothing and the flag would not be cleared.
        QCOMPARE(area->activeSubWindow(), screen);
        area->setActiveSubWindow(panel);
        QCOMPARE(GLB.GLB_Editing, app::kFalse);
        // The screen is still open, so its button stays in use.
        QCOMPARE(f.panel->Cmd_GB[2]->faceColor(), app::Frm_Command::kInUse);
    }

    // The shared refresh enables the company buttons, Cmd_Sim3 and
    // Cmd_Hojyo2 among them, and leaves the others as they are.
    void refreshEnablesTheCompanyButtons() {
        Fixture f(1, 4);
        const auto buttons =
            f.panel->findChildren<platform::CommandButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Everything is switched off first, so a button that is enabled afterwards was enabled by
        // the refresh.
        for (auto* b : buttons) b->setEnabled(false);
        app::RefreshCompanyState();
        QStringList enabled;
        for (auto* b : buttons) {
            if (b->isEnabled()) enabled << b->objectName();
        }
        enabled.sort();
        // The list holds for a corporation, hence Cmd_KsZ3. Main buttons such as Cmd_Hojyo3 and
        // Cmd_Sim4 are not in it: the refresh leaves them off.
        QCOMPARE(enabled.join(QLatin1Char(',')),
                 QStringLiteral("Cmd_Hojyo1,Cmd_Hojyo2,Cmd_Hojyo4,Cmd_KsZ1,Cmd_KsZ2,Cmd_KsZ3,"
                                "Cmd_KsZ4,Cmd_Sim1,Cmd_Sim2,Cmd_Sim3"));
    }

    // The period label as the panel loads in single-company mode.
    void periodLabelOnLoad_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("label");
        // Period 0 means that none is set: the label keeps blanks where the number would stand.
        QTest::newRow("no period") << 0 << "第   期";
        QTest::newRow("period 12") << 12 << "第12期";
    }
    void periodLabelOnLoad() {
        QFETCH(int, period);
        QFETCH(QString, label);
        Fixture f(1, 4);
        // The label under test is the one written on load, so the panel from the fixture has to go
        // first. instance() then builds a new one that finds the period set in between.
        platform::screens::unload(QStringLiteral("Frm_Command"));
        GLB.GLB_Kessanki = static_cast<int16_t>(period);
        QCOMPARE(app::Frm_Command::instance()->KsKi_Dsp->text(), label);
    }

    // Windows the panel opens at a size of its own: the outer size in twips
    // as platform::screens sets it (the MDI frame of a modeless window).
    void windowSizes_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("print selection, balance sheet") << "Cmd_KsT_5"
                                                        << "Frm_PrKSZaiSti" << 4000 << 6375;
        QTest::newRow("print selection, profit and loss") << "Cmd_KsS_6"
                                                          << "Frm_PrKSZaiSti" << 4000 << 6375;
        QTest::newRow("fiscal periods") << "Cmd_Hojyo1"
                                        << "Frm_KsSitei" << 5475 << 5715;
    }
    void windowSizes() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(int, width);
        QFETCH(int, height);
        Fixture f(1, 4);
        ScreenLog log;
        QSize modalSize;
        // Measured while the modal window is up; after the click it may no longer exist.
        log.onModal = [&modalSize](QWidget* w) { modalSize = w->frameGeometry().size(); };
        f.button(button)->click();
        const auto show = log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, window);
        QCOMPARE(show->width, width);
        QCOMPARE(show->height, height);
        // The log holds twips, the widgets are measured in pixels, so the expected size is
        // converted with tw before comparing.
        const QSize outer(platform::tw(width), platform::tw(height));
        if (show->modality == Modality::Modal) {
            QCOMPARE(modalSize, outer);
        } else {
            QWidget* w = platform::screens::find(window);
            QVERIFY(w);
            // For a modeless window the size belongs to the MDI frame, not to the form inside it.
            auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            QVERIFY(frame);
            QCOMPARE(frame->size(), outer);
        }
    }

    void legalFormCaptions_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<QString>("caption2");
        QTest::addColumn<QString>("caption4");
        // Expected state of Cmd_KsZ3 and Cmd_KsS[3], which are enabled for a corporation but not
        // for an individual.
        QTest::addColumn<bool>("corporationButtons");
        QTest::newRow("corporation") << 1 << "無形固定資産  ～繰延資産"
                                     << "資本金、剰余金" << true;
        QTest::newRow("individual") << 2 << " 無形固定資産  投資等"
                                    << "  期首資本金  事業主勘定" << false;
    }
    void legalFormCaptions() {
        QFETCH(int, legalForm);
        QFETCH(QString, caption2);
        QFETCH(QString, caption4);
        QFETCH(bool, corporationButtons);
        // Start as the other form, then switch through the refresh.
        Fixture f(3 - legalForm, 4);
        {
            // The fixture began with the opposite form, 3 - 1 = 2 or 3 - 2 = 1, so this update is
            // a real switch. It is written to the database, where the refresh has to pick it up.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 法人個人識別=?;"), {legalForm});
        }
        app::RefreshCompanyState();
        QCOMPARE(f.panel->Cmd_KsT[2]->text(), caption2);
        QCOMPARE(f.panel->Cmd_KsT[4]->text(), caption4);
        QCOMPARE(f.panel->Cmd_KsZ3->isEnabled(), corporationButtons);
        QCOMPARE(f.panel->Cmd_KsS[3]->isEnabled(), corporationButtons);
        // Finds the button by object name and as a plain QPushButton: array member 2 and the name
        // Cmd_KsT_2 must be the same control, since the other tests reach it by name.
        QCOMPARE(f.panel->findChild<QPushButton*>(QStringLiteral("Cmd_KsT_2"))->text(), caption2);
    }

    void panelLayout() {
        Fixture f(1, 4);
        app::Frm_Command* p = f.panel;
        // Expected positions and sizes are given in twips and go through tw, the conversion the
        // rest of the tests use too, so they do not rest on a fixed pixel density.
        QCOMPARE(p->size(), QSize(platform::tw(3075), platform::tw(10410)));
        QCOMPARE(p->Cmd_KsZ4->text(), QStringLiteral("　前期･前々期　データ"));
        QCOMPARE(p->Cmd_End->text(), QStringLiteral("終　　了"));
        QCOMPARE(p->Cmd_KsZ4->geometry(), QRect(platform::tw(30), platform::tw(3030),
                                                platform::tw(1335), platform::tw(495)));
        QCOMPARE(p->Mnu_GBun->geometry(), QRect(platform::tw(1515), platform::tw(3225),
                                                platform::tw(1620), platform::tw(3420)));
        QCOMPARE(p->Cmd_GB[5]->x(), platform::tw(195));
        QCOMPARE(p->Cmd_UpS[4]->text(), QStringLiteral("  改善後複写 保存･呼出"));
        // Period and name are those the fixture created, so this also shows that the panel fills
        // its labels on load.
        QCOMPARE(p->KsKi_Dsp->text(), QStringLiteral("第2期"));
        QCOMPARE(p->Syamei->text(), QStringLiteral("テスト建設"));
        // Hidden in this fixture, which starts in single-company mode.
        QVERIFY(p->JimusyoMei->isHidden());
        QCOMPARE(p->TiikiMei->y(), platform::tw(9510));
        // No prefecture in the settings: no edition label at all.
        QCOMPARE(p->TiikiMei->text(), QString());
        QCOMPARE(p->palette().color(QPalette::Window), QColor(0xBC, 0xDF, 0xF3));
    }
};

// Creates the application object and runs the slots. The .moc include after it is required because
// a Q_OBJECT class is defined in a .cpp file; without it the meta-object code is missing when
// linking.
QTEST_MAIN(TestCommandPanel)
#include "test_command_panel.moc"
