// The three previous-period comparisons of the work-type rows in a started
// program: the averages by each period's basis, what the left block shows,
// position 33 in the prime totals, one P per row, nothing ever written, and
// the comparison table printed under the comparison's own mode.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CompanyFixture.h"
#include "analysis/screens/Frm_Kanko.h"
#include "analysis/screens/KankoTestSupport.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/Screens.h"
#include "reports/Rpt_KankoHK.h"
#include "simulation/screens/Frm_KankoKaiz.h"
#include "state/GlobalState.h"

using simulation::KaizView;
using simulation::KankoKaizScreen;

namespace {

// Periods 1 and 2 under `ruleVersion`, the file holding `sql`.
struct Started : kankotest::Started {
    explicit Started(const QString& sql = QString(), int ruleVersion = 4)
        : kankotest::Started(ruleVersion, sql) {}

    // As the panel's previous-period sub-panel opens the entry, or a sibling
    // switches to a view (no Q&A picture of its own).
    KankoKaizScreen* open(KaizView view) {
        return openAs<KankoKaizScreen>(
            KankoKaizScreen::nameOf(view), 4, std::nullopt,
            QStringLiteral("前期比較－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"));
    }
};

QString text(KankoKaizScreen* k, const char* column, int line) {
    return k->cells(QString::fromLatin1(column))[std::size_t(line)]->text();
}

QString basisSql(int period, const QString& value) {
    return QStringLiteral("UPDATE W_Yoso SET 現状=%1 WHERE 決算期=%2 AND 要素CD=201;")
        .arg(value)
        .arg(period);
}

// Every text of a view's grid, totals and year boxes, to compare two loads.
QStringList allTexts(KankoKaizScreen* k) {
    QStringList out;
    for (QLineEdit* box : k->findChildren<QLineEdit*>()) {
        out << box->objectName() + QLatin1Char('=') + box->text();
    }
    out.sort();
    return out;
}

}  // namespace

class TestFrmKankoKaizzen : public QObject {
    Q_OBJECT

  private slots:
    // 100/200/301: the two-year average 251, p 150, the three-year average
    // Int((300 + 301) / 3 + 0.5) = 200. Only 基準 300: 150 over two years,
    // 100 over three. The same amounts as prime-contract amounts give the
    // same on the prime view.
    void averagesByTheCurrentBasis_data() {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("shownBasis");
        QTest::addColumn<QString>("prevPart");
        QTest::addColumn<QString>("average");
        const QString all = QStringLiteral("%1前々期=100, %1前期=200, %1基準=301");
        const QString kijun = QStringLiteral("%1基準=300");
        QTest::newRow("three amounts, basis 2") << all << "2"
                                                << "2"
                                                << "200"
                                                << "251";
        QTest::newRow("three amounts, basis 3") << all << "3"
                                                << "3"
                                                << "150"
                                                << "200";
        QTest::newRow("three amounts, basis Null") << all << "NULL"
                                                   << "2"
                                                   << "200"
                                                   << "251";
        QTest::newRow("three amounts, basis 0") << all << "0"
                                                << "2"
                                                << "200"
                                                << "251";
        QTest::newRow("基準 only, basis 2") << kijun << "2"
                                            << "2"
                                            << "0"
                                            << "150";
        QTest::newRow("基準 only, basis 3") << kijun << "3"
                                            << "3"
                                            << "0"
                                            << "100";
    }

    void averagesByTheCurrentBasis() {
        QFETCH(QString, amounts);
        QFETCH(QString, basis);
        QFETCH(QString, shownBasis);
        QFETCH(QString, prevPart);
        QFETCH(QString, average);
        const QString set = amounts.arg(QStringLiteral("完工高")) + QStringLiteral(", ") +
                            amounts.arg(QStringLiteral("元請完工高"));
        Started s(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=2 AND 工種CD=4;").arg(set) +
                  basisSql(2, basis) + basisSql(1, QStringLiteral("3")));
        for (KaizView v : {KaizView::CompletedPrev, KaizView::PrimePrev}) {
            KankoKaizScreen* k = s.open(v);
            QCOMPARE(text(k, "Zheikin", 4), prevPart);
            QCOMPARE(text(k, "Nheikin", 4), average);
            QVERIFY(!text(k, "X1", 4).isEmpty());
            QVERIFY(!text(k, "Z", 4).isEmpty());
            QVERIFY(!text(k, "P", 4).isEmpty());
            QCOMPARE(k->Nheikin_Kei->text(), average);
            // Each year box follows its own period.
            QCOMPARE(k->Kanko_Avg->text(), shownBasis);
            QCOMPARE(k->Mae_Kanko_Avg->text(), QStringLiteral("3"));
            QVERIFY(k->Kanko_Avg->isReadOnly());
            platform::screens::unload(k->objectName());
        }
    }

    // A current row all Null shows nothing derived, its left block what the
    // period before stored; row 32 shows position 32 on the left as well.
    void anEmptyCurrentRowAndTheStoredLeft() {
        Started s(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前平均=50, 完工高平均=60, 総合評点P=701, 評点Z=650, "
            "評点X1=720 WHERE 決算期=1 AND 工種CD IN (10, 32);"));
        KankoKaizScreen* k = s.open(KaizView::CompletedPrev);
        for (int line : {10, 32}) {
            QCOMPARE(text(k, "Mae_P", line), QStringLiteral("701"));
            QCOMPARE(text(k, "Mae_Z", line), QStringLiteral("650"));
            QCOMPARE(text(k, "Mae_X1", line), QStringLiteral("720"));
            QCOMPARE(text(k, "Mae_Zheikin", line), QStringLiteral("50"));
            QCOMPARE(text(k, "Mae_Nheikin", line), QStringLiteral("60"));
            for (const char* column :
                 {"Zzki", "Zki", "Kijun", "Zheikin", "Nheikin", "X1", "Z", "P"}) {
                QVERIFY2(text(k, column, line).isEmpty(), column);
            }
        }
        QCOMPARE(k->Mae_Zheikin_waku->text(), QStringLiteral("100"));
        QCOMPARE(k->Mae_Nheikin_waku->text(), QStringLiteral("120"));
        QVERIFY(!k->Cmd_Kekka);
        QCOMPARE(k->Label62->text(), QStringLiteral("X1(完工高)"));
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("Lbl_Mae"))->text(),
                 QStringLiteral("前期シミュレーション"));
        QCOMPARE(k->findChild<QLabel*>(QStringLiteral("Lbl_Go"))->text(),
                 QStringLiteral("当期シミュレーション"));
    }

    // Position 33's prime amounts count on both sides of the prime view,
    // though no line shows them.
    void thePrimeTotalsCountPosition33() {
        Started s(QStringLiteral(
            "UPDATE Kandaka_Gj SET 元請完工高前平均=7, 元請完工高平均=9 WHERE 決算期=1 AND "
            "工種CD IN (0, 33);"
            "UPDATE Kandaka_Gj SET 元請完工高基準=1000 WHERE 決算期=2 AND 工種CD=33;"
            "UPDATE Kandaka_Gj SET 元請完工高基準=10 WHERE 決算期=2 AND 工種CD=0;"));
        KankoKaizScreen* k = s.open(KaizView::PrimePrev);
        QCOMPARE(k->Kijun_Kei->text(), QStringLiteral("1,010"));
        QCOMPARE(k->Nheikin_Kei->text(), QStringLiteral("505"));  // 5 + 500
        QCOMPARE(k->Mae_Zheikin_waku->text(), QStringLiteral("14"));
        QCOMPARE(k->Mae_Nheikin_waku->text(), QStringLiteral("18"));
    }

    // Every view computes X1, Z and P from the row's inputs: a stale stored
    // score of the current period shows nowhere, and each row has one P.
    void oneCurrentPPerRow() {
        Started s(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前期=3000, 完工高基準=5000, 技術者1=2, "
            "元請完工高基準=1200, 評点X1=1, 評点Z1=1, 評点Z2=1, 評点Z=1, 総合評点P=1 WHERE "
            "決算期=2 AND 工種CD=0;"
            "UPDATE Kandaka_Gj SET 技術者6=1 WHERE 決算期=2 AND 工種CD IN (5, 32);"));
        KankoKaizScreen* k = s.open(KaizView::CompletedPrev);
        const QString x1 = text(k, "X1", 0);
        const QString z = text(k, "Z", 0);
        const QString p = text(k, "P", 0);
        QVERIFY(x1 != QLatin1String("1") && z != QLatin1String("1") && p != QLatin1String("1"));
        k->edit_z1->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz2zen")));
        QVERIFY(k);
        QCOMPARE(text(k, "Z", 0), z);
        QCOMPARE(text(k, "P", 0), p);
        // 管理補佐 alone, and "その他", show Z and P.
        for (int line : {5, 32}) {
            QCOMPARE(text(k, "Z22", line), QStringLiteral("1"));
            QVERIFY(!text(k, "Z", line).isEmpty());
            QVERIFY(!text(k, "P", line).isEmpty());
        }
        k->edit_z2->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz3zen")));
        QVERIFY(k);
        QCOMPARE(text(k, "X1", 0), x1);
        QCOMPARE(text(k, "Z", 0), z);
        QCOMPARE(text(k, "P", 0), p);
    }

    // The right block, read by period, is the current-state grid's own: the
    // same X1, Z and P (Y, X2 and W of the current statements) under the
    // 2008 and the later rules.
    void theCurrentStateGridsScores_data() {
        QTest::addColumn<int>("rule");
        QTest::newRow("2008") << 1;
        QTest::newRow("2011") << 2;
        QTest::newRow("2015") << 4;
    }

    void theCurrentStateGridsScores() {
        QFETCH(int, rule);
        Started s(QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=30000, 完工高基準=50000, "
                                 "技術者1=2, 元請完工高基準=1200 WHERE 決算期=2 AND 工種CD=0;"
                                 "UPDATE Kandaka_Gj SET 完工高基準=900000 WHERE 決算期=2 AND "
                                 "工種CD=33;"
                                 "UPDATE W_Yoso SET 現状=1 WHERE 決算期=2 AND 要素CD=141;"),
                  rule);
        KankoKaizScreen* k = s.open(KaizView::CompletedPrev);
        const QStringList shown{text(k, "X1", 0), text(k, "Z", 0), text(k, "P", 0)};
        platform::screens::unload(k->objectName());
        GLB.GLB_GenjoKaizen = 1;
        platform::screens::show(QStringLiteral("Frm_Kanko"), 0, 3150,
                                platform::screens::Modality::Modeless);
        auto* grid = qobject_cast<analysis::Frm_Kanko*>(
            platform::screens::find(QStringLiteral("Frm_Kanko")));
        QVERIFY(grid);
        QCOMPARE(shown, (QStringList{grid->X1[0]->text(), grid->Z[0]->text(), grid->P[0]->text()}));
    }

    // The improvement columns, a saved copy and an improved statement change
    // nothing on any view.
    void otherCasesChangeNothing() {
        const QString rows = QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前期=300, 完工高基準=500, 技術者2=3, 元請完工高前期=40 "
            "WHERE 決算期=2 AND 工種CD IN (0, 9);");
        Started s(rows);
        QList<QStringList> before;
        for (KaizView v : {KaizView::CompletedPrev, KaizView::StaffPrev, KaizView::PrimePrev}) {
            before << allTexts(s.open(v));
            platform::screens::unload(KankoKaizScreen::nameOf(v));
        }
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral(
                "UPDATE Kandaka_Gj SET 改0完工高基準=9000, 改0技術者1=9, 改0元請完工高基準=800, "
                "改1完工高基準=7000, 改0総合評点P=5;"
                "UPDATE W_Yoso SET 改善後0=3, 改善後1=3 WHERE 要素CD=201;"
                "UPDATE W_Yoso SET 改善後0=99 WHERE 要素CD=200;"
                "UPDATE Ks_Zaihyo SET 改善後残高=123456, 改善後残高1=654321;"));
        }
        int i = 0;
        for (KaizView v : {KaizView::CompletedPrev, KaizView::StaffPrev, KaizView::PrimePrev}) {
            QCOMPARE(allTexts(s.open(v)), before[i++]);
            platform::screens::unload(KankoKaizScreen::nameOf(v));
        }
    }

    // Opening, switching, printing and closing write nothing; a sub-panel
    // that has since set mode 2 still gets the comparison table from the
    // staff view.
    void writesNothingAndPrintsTheComparison() {
        Started s(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高前期=300, 完工高基準=500, 技術者2=3 WHERE 決算期=2 AND "
            "工種CD=0;"));
        const QString file = fixture::dumpMain();
        KankoKaizScreen* k = s.open(KaizView::CompletedPrev);
        k->edit_z1->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz2zen")));
        QVERIFY(k);
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_KankoKaizzen")));
        GLB.GLB_GenjoKaizen = 2;
        int mode = 0;
        s.log.onModal = [&](QWidget* w) {
            if (auto* r = qobject_cast<reports::Rpt_KankoHK*>(w)) mode = r->mode();
        };
        k->Cmd_Hikaku->click();
        QVERIFY(s.log.shown(QStringLiteral("Rpt_KankoHK"), platform::screens::Modality::Modal));
        QCOMPARE(mode, 4);
        k->edit_z2->click();
        k = qobject_cast<KankoKaizScreen*>(
            platform::screens::find(QStringLiteral("Frm_KankoKaiz3zen")));
        QVERIFY(k);
        k->Cmd_Hikaku->click();
        k->Form_Activate();
        k->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_KankoKaiz3zen")));
        QVERIFY(s.boxes.boxes().empty());
        QCOMPARE(fixture::dumpMain(), file);
    }

    // A comparison left loaded beneath a screen of another question number
    // still opens the Q&A of its own opening, and shows its picture.
    void theQandAOfTheOpening() {
        Started s(
            QStringLiteral("DELETE FROM QandA WHERE QNo IN (61, 73);"
                           "INSERT INTO QandA (決算期, QNo, タイトル, 質問) VALUES (2, 61, "
                           "'前期比較', '前期は？'), "
                           "(2, 73, 'Ｗ改善', NULL);"));
        GLB.GLB_QNo = 61;
        KankoKaizScreen* k = s.open(KaizView::StaffPrev);
        GLB.GLB_QNo = 73;
        QString title;
        int asked = 0;
        s.log.onModal = [&](QWidget* w) {
            title = w->findChild<QLabel*>(QStringLiteral("Title"))->text();
            asked = GLB.GLB_QNo;
            w->findChild<QPushButton*>(QStringLiteral("Tojiru"))->click();
        };
        k->Cmd_QandA->click();
        QCOMPARE(title, QStringLiteral("前期比較"));
        QCOMPARE(asked, 61);
        QCOMPARE(int(GLB.GLB_QNo), 73);
        // The prime view reads everything again when it comes to the front:
        // its picture stays that of its own question, which has one.
        GLB.GLB_QNo = 61;
        k = s.open(KaizView::PrimePrev);
        GLB.GLB_QNo = 73;
        k->Form_Activate();
        QVERIFY(k->Cmd_QandA->property("picture").toString().endsWith(QStringLiteral("Cmt_Y.bmp")));
        asked = 0;
        k->Cmd_QandA->click();
        QCOMPARE(asked, 61);
        QCOMPARE(int(GLB.GLB_QNo), 73);
    }

    // The completed view reads the file again when it comes to the front;
    // the staff view keeps what it loaded.
    void activationReloads() {
        Started s(QStringLiteral(
            "UPDATE Kandaka_Gj SET 完工高基準=500, 技術者2=3 WHERE 決算期=2 AND 工種CD=0;"));
        KankoKaizScreen* completed = s.open(KaizView::CompletedPrev);
        KankoKaizScreen* staff = s.open(KaizView::StaffPrev);
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral(
                "UPDATE Kandaka_Gj SET 完工高基準=800, 技術者2=4 WHERE 決算期=2 AND 工種CD=0;"));
        }
        completed->Form_Activate();
        staff->Form_Activate();
        QCOMPARE(text(completed, "Kijun", 0), QStringLiteral("800"));
        QCOMPARE(text(staff, "Z2", 0), QStringLiteral("3"));
    }

    // A read that fails on activation is shown once, not again at every
    // activation its own message box brings.
    void aFailedReloadIsShownOnce() {
        Started s;
        KankoKaizScreen* k = s.open(KaizView::PrimePrev);
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("ALTER TABLE Kandaka_Gj RENAME TO Kandaka_Gone;"));
        }
        k->Form_Activate();
        k->Form_Activate();
        QCOMPARE(s.boxes.boxes().size(), size_t(1));
        QVERIFY(text(k, "Zzki", 0).isEmpty());
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("ALTER TABLE Kandaka_Gone RENAME TO Kandaka_Gj;"));
        }
    }
};

QTEST_MAIN(TestFrmKankoKaizzen)
#include "test_frm_kankokaizzen.moc"
