/*
 * Tests the radar chart screen on two levels: its geometry through plain function calls, and the
 * screen itself inside a started program. A Started object builds the company, applies the test's
 * SQL and starts the program. The chart is then opened through the command panel or by name, and
 * read back through its model, its controls and the log of screen events. GLB carries the mode,
 * screen number and title into the chart, so it has to be filled before the chart is shown. Tests
 * that open the screen make their own Started, and so begin from a newly built company.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "CompanyFixture.h"
#include "analysis/screens/Frm_Ychart.h"
#include "app/Frm_Command.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Screens.h"
#include "reports/RadarChart.h"
#include "reports/Rpt_Ychart.h"
#include "reports/Rpt_YchartHK.h"
#include "reports/YReportCompany.h"
#include "state/GlobalState.h"

using analysis::Frm_Ychart;
using platform::screens::Event;
using platform::screens::Modality;

namespace {

const QString kChart = QStringLiteral("Frm_Ychart");

// The two-period company of the Y reports, started, with the chart and its
// two reports registered as the program registers them.
struct Started : StartedProgram {
    explicit Started(const QString& sql = QString()) {
        // The company has to exist before the SQL can change its rows, and the SQL has to run
        // before start so that the program opens on the changed data.
        yreports::buildCompany(app);
        if (!sql.isEmpty()) db::OpenMainDatabase().exec(sql);
        start([] {
            using platform::screens::registerFactory;
            // Screens are shown and found by name, so each name registered here must match the
            // string that show, find and isLoaded are given.
            registerFactory(QStringLiteral("Frm_Ychart"), [] { return new analysis::Frm_Ychart; });
            registerFactory(QStringLiteral("Rpt_Ychart"), [] { return new reports::Rpt_Ychart; });
            registerFactory(QStringLiteral("Rpt_YchartHK"),
                            [] { return new reports::Rpt_YchartHK; });
        });
    }

    // As Frm_KeieiKz's グラフ表示 (modes 2 to 4) opens the chart.
    Frm_Ychart* open(int mode) {
        // The three globals are set before show because the chart takes its captions, series and
        // title from them while it opens. 75 is also the starting value against which later tests
        // judge what closing does to GLB_QNo.
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        GLB.GLB_QNo = 75;
        GLB.GLB_GamenTitle = QStringLiteral("改善シミュレーション－Ｙ点試算");
        platform::screens::show(kChart, 800, 2000, Modality::Modeless);
        return qobject_cast<Frm_Ychart*>(platform::screens::find(kChart));
    }

    int loads(const QString& name) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of loads since the program
        // started. Showing a screen that is already loaded is expected to add nothing.
        for (const Event& e : log.events) n += e.kind == Event::Load && e.name == name;
        return n;
    }
};

using yreports::click;

QString text(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(QLatin1String(name));
    // A missing label yields a marker text instead of a null dereference, so the comparison fails
    // and prints the marker.
    return l ? l->text() : QStringLiteral("<none>");
}

bool hidden(QWidget* w, const char* name) {
    auto* c = w->findChild<QWidget*>(QLatin1String(name));
    // isHidden reads the control's own hidden state, whereas isVisible would also depend on its
    // parents being shown. A missing control gives false, so a check that expects a hidden control
    // fails on a wrong name.
    return c && c->isHidden();
}

}  // namespace

class TestFrmYchart : public QObject {
    Q_OBJECT

  private slots:
    // The centre is (5100, 4800). Upright axes are 3495 long: 4800 - 3495 = 1305 for x1 and 4800 +
    // 3495 = 8295 for x5. Diagonal axes move 2414 in both directions: x2 is 5100 + 2414 = 7514 and
    // 4800 - 2414 = 2386. Axis numbers count from 0, so x5 is axis 4.
    void vertices_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QPoint>("vertex");
        QTest::newRow("x1") << 0 << QPoint(5100, 1305);
        QTest::newRow("x2") << 1 << QPoint(7514, 2386);
        QTest::newRow("x5") << 4 << QPoint(5100, 8295);
        QTest::newRow("x8") << 7 << QPoint(2686, 2386);
    }
    void vertices() {
        QFETCH(int, axis);
        QFETCH(QPoint, vertex);
        reports::RadarValues one;
        one.fill(1);
        QCOMPARE(reports::screenRadarVertices(one)[size_t(axis)], vertex);
        // Empty braces make every value 0, which puts the vertex on the centre whatever its axis.
        QCOMPARE(reports::screenRadarVertices({})[size_t(axis)], QPoint(5100, 4800));
    }

    void chartValuesAreCut_data() {
        QTest::addColumn<float>("chart");
        QTest::addColumn<float>("value");
        // The score is divided by 100 and cut to three decimals, not rounded: 55.55 gives 0.5555
        // and then 0.555, where rounding would give 0.556. Likewise 99.99 stays below the full
        // axis at 0.999.
        QTest::newRow("55.55") << 55.55f << 0.555f;
        QTest::newRow("99.99") << 99.99f << 0.999f;
        QTest::newRow("100") << 100.0f << 1.0f;
        QTest::newRow("0") << 0.0f << 0.0f;
    }
    void chartValuesAreCut() {
        QFETCH(float, chart);
        QFETCH(float, value);
        // QCOMPARE on floats allows a small relative error, but that tolerance shrinks to nothing
        // at 0, so the "0" row needs an exact 0.
        QCOMPARE(reports::screenRadarValue(chart), value);
    }

    void edgesAreNamedAndRoundedHalfToEven() {
        analysis::YRadarModel m;
        m.DrawYRadar();
        // The number before the underscore is the axis where the edge starts, so GLine8_9 starts
        // at x8 of the second series. No values have been set, hence the centre.
        const analysis::RadarEdge* last = m.edge(QStringLiteral("GLine8_9"));
        QVERIFY(last);
        QCOMPARE(last->from, QPoint(5100, 4800));
        // 0.5 of 2414 is 1207 exactly; 0.3 of 3495 is 1048.5, to the even 1048.
        QCOMPARE(reports::screenRadarVertices({0.3f, 0.5f})[0], QPoint(5100, 4800 - 1048));
        QCOMPARE(reports::screenRadarVertices({0.3f, 0.5f})[1], QPoint(5100 + 1207, 4800 - 1207));
    }

    void currentStateFromThePanel() {
        Started s(QStringLiteral(
            "INSERT OR REPLACE INTO QandA (決算期, QNo, 質問) VALUES (2, 57, '質問');"));
        // Goes through the panel's own button instead of open, so GLB is filled by the panel. It
        // sets question number 57, the number of the QandA row inserted above.
        app::Frm_Command::instance()->Cmd_GB_Click(4);
        auto* w = qobject_cast<Frm_Ychart*>(platform::screens::find(kChart));
        QVERIFY(w);
        // Mode 1 has a single series, so both legend captions are hidden along with the second
        // polygon.
        QCOMPARE(w->series2Shown(), false);
        QVERIFY(hidden(w, "Ex_Mes") && hidden(w, "GEx_Mes"));
        QCOMPARE(text(w, "Lbl_SubTitle"), QStringLiteral("現状分析－点数アップコンサル"));
        QVERIFY(!w->Cmd_QandA->isHidden());
        QVERIFY(w->Cmd_QandA->property("picture").toString().endsWith(QStringLiteral("Cmt_Y.bmp")));
        // x5 of the current period is at its bound: the end of the lower axis.
        QCOMPARE(w->model().series1()[4], 1.0f);
        QCOMPARE(w->model().edge(QStringLiteral("Line4_5"))->to, QPoint(5100, 8295));
        QCOMPARE(int(GLB.GLB_KiSelect), 1);

        auto* gb4 = app::Frm_Command::instance()->findChild<platform::CommandButton*>(
            QStringLiteral("Cmd_GB_4"));
        QCOMPARE(gb4->faceColor(), app::Frm_Command::kInUse);
        click(w, "Cmd_Advice");
        QVERIFY(s.log.shown(QStringLiteral("Frm_Advice"), Modality::Modeless));
        // back() is the latest event, so the place of the advice window has to be read before
        // another click adds to the log.
        QCOMPARE(s.log.events.back().top, 1000);
        QCOMPARE(s.log.events.back().left, 3441);
        // Closing by the button also unloads the advice window and gives the panel button its idle
        // colour again. An unload from outside does neither, as
        // unloadedOtherwiseLeavesTheRestAlone checks.
        click(w, "Tojiru");
        QCOMPARE(gb4->faceColor(), 0xE0E0E0u);
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Advice")));
        QVERIFY(!platform::screens::isLoaded(kChart));
    }

    void seriesByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption1");
        QTest::addColumn<QString>("caption2");
        QTest::addColumn<float>("x5of1");
        QTest::addColumn<float>("x5of2");
        QTest::addColumn<bool>("qanda");
        // x5: current 100, after improvement 76.55, previous period 57.02.
        QTest::newRow("2") << 2 << QStringLiteral("：改善前") << QStringLiteral("：改善後") << 1.0f
                           << 0.765f << true;
        // Mode 4 puts the older period first: 57.02 is cut to 0.570 for series 1, and the current
        // 100 gives 1.0 for series 2. In mode 2 the current state is series 1 instead.
        QTest::newRow("4") << 4 << QStringLiteral("：前期") << QStringLiteral("：当期") << 0.570f
                           << 1.0f << false;
    }
    void seriesByMode() {
        QFETCH(int, mode);
        QFETCH(QString, caption1);
        QFETCH(QString, caption2);
        QFETCH(float, x5of1);
        QFETCH(float, x5of2);
        QFETCH(bool, qanda);
        Started s;
        Frm_Ychart* w = s.open(mode);
        QVERIFY(w);
        QCOMPARE(text(w, "Ex_Mes"), caption1);
        QCOMPARE(text(w, "GEx_Mes"), caption2);
        QVERIFY(w->series2Shown());
        QCOMPARE(w->Cmd_QandA->isHidden(), !qanda);
        QCOMPARE(w->model().series1()[4], x5of1);
        QCOMPARE(w->model().series2()[4], x5of2);
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        // The title stays the comparison screen's.
        QCOMPARE(text(w, "Lbl_SubTitle"), QStringLiteral("改善シミュレーション－Ｙ点試算"));
        click(w, "Tojiru");
        // open left 75 in GLB_QNo. Closing in mode 2 changes it to 72, while mode 4 keeps it.
        QCOMPARE(int(GLB.GLB_QNo), mode == 2 ? 72 : 75);
    }

    void otherCompanyFromXwYoso() {
        // Codes 33 to 40 hold the eight axes in order, so 33 is index 0 and 37 is index 4. The old
        // rows are deleted first so that the inserts meet no existing ones and the other six axes
        // have no row.
        Started s(QStringLiteral(
            "DELETE FROM XW_Yoso WHERE 決算期=2 AND 要素CD BETWEEN 33 AND 40;"
            "INSERT INTO XW_Yoso (決算期, 要素CD, 現状, 入力値) VALUES (2, 33, 55.55, 100);"
            "INSERT INTO XW_Yoso (決算期, 要素CD, 現状, 入力値) VALUES (2, 37, NULL, 99.99);"));
        Frm_Ychart* w = s.open(3);
        QCOMPARE(text(w, "Ex_Mes"), QStringLiteral("：自社"));
        QCOMPARE(text(w, "GEx_Mes"), QStringLiteral("：他社"));
        QVERIFY(w->Cmd_QandA->isHidden());
        // In mode 3, 現状 feeds series 1 and 入力値 feeds series 2, both cut as usual: 55.55 becomes
        // 0.555 and 100 becomes 1.0.
        QCOMPARE(w->model().series1()[0], 0.555f);
        QCOMPARE(w->model().series2()[0], 1.0f);
        QCOMPARE(w->model().series1()[4], 0.0f);  // Null reads 0
        QCOMPARE(w->model().series2()[4], 0.999f);
        QCOMPARE(w->model().edge(QStringLiteral("GLine1_2"))->from, QPoint(5100, 1305));
    }

    void otherCompanyWithoutRowsSitsOnTheCentre() {
        Started s(QStringLiteral("DELETE FROM XW_Yoso WHERE 決算期=2;"));
        Frm_Ychart* w = s.open(3);
        // Iterating over pointers to the two edge lists checks both polygons without copying them.
        for (const auto* edges : {&w->model().lines(), &w->model().glines()}) {
            for (const analysis::RadarEdge& e : *edges) {
                QCOMPARE(e.from, QPoint(5100, 4800));
                QCOMPARE(e.to, QPoint(5100, 4800));
            }
        }
    }

    void printOpensTheReportOfTheModeOnce_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("report");
        QTest::newRow("1") << 1 << QStringLiteral("Rpt_Ychart");
        QTest::newRow("4") << 4 << QStringLiteral("Rpt_YchartHK");
    }
    void printOpensTheReportOfTheModeOnce() {
        QFETCH(int, mode);
        QFETCH(QString, report);
        Started s;
        Frm_Ychart* w = s.open(mode);
        click(w, "Prt");
        // The second press finds the report already loaded, so the load count below stays at 1.
        click(w, "Prt");
        QVERIFY(s.log.shown(report, Modality::Modeless));
        QCOMPARE(s.loads(report), 1);
        auto* r = qobject_cast<print::ReportFrame*>(platform::screens::find(report));
        QVERIFY(r);
        QVERIFY(!r->previewOps().empty());
        // 閉じる ends the preview; the next press loads it afresh.
        click(r, "Tojiru");
        QVERIFY(!platform::screens::isLoaded(report));
        click(w, "Prt");
        // The count runs from the start of the program, so 2 means one load before the preview was
        // closed and one after.
        QCOMPARE(s.loads(report), 2);
    }

    // Unloaded by another screen (the panel opening another work screen, the
    // comparison screen closing), the chart leaves the advice window, the
    // screen number and the panel button as they are.
    void unloadedOtherwiseLeavesTheRestAlone_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("qNo");
        QTest::newRow("1 from the panel") << 1 << 57;
        QTest::newRow("2 from the comparison") << 2 << 75;
    }
    void unloadedOtherwiseLeavesTheRestAlone() {
        QFETCH(int, mode);
        QFETCH(int, qNo);
        Started s;
        // Each mode is opened in its usual way, because the expected number comes from there: the
        // panel sets 57 and open sets 75.
        if (mode == 1) {
            app::Frm_Command::instance()->Cmd_GB_Click(4);
        } else {
            s.open(mode);
        }
        auto* w = qobject_cast<Frm_Ychart*>(platform::screens::find(kChart));
        QVERIFY(w);
        auto* gb4 = app::Frm_Command::instance()->findChild<platform::CommandButton*>(
            QStringLiteral("Cmd_GB_4"));
        // The colour is taken while the chart is open, so the last check compares with that state
        // and not with a fixed value.
        const unsigned face = gb4->faceColor();
        click(w, "Cmd_Advice");
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Advice")));
        // Unloads by name without pressing Tojiru, so the steps tied to that button must not run.
        platform::screens::unload(kChart);
        QVERIFY(!platform::screens::isLoaded(kChart));
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Advice")));
        QCOMPARE(int(GLB.GLB_QNo), qNo);
        QCOMPARE(gb4->faceColor(), face);
    }
};

// The test class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestFrmYchart)
#include "test_frm_ychart.moc"
