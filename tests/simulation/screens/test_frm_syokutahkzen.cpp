// The previous-period comparisons of X2 and the W items: the period before
// beside the current one, both from 現状, the 2008 comparison recomputing
// the current points, the 2011 one showing them as stored; the headings,
// the report each prints, and a file left as it was but for the seeding of
// an empty working case.

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "analysis/WItemTestSupport.h"
#include "platform/Screens.h"
#include "simulation/screens/Frm_Syokutakaiz.h"

namespace {

// Period 1 holds stored points of its own; period 2's stored W1 and W are
// stale against its flags, so a recomputed column differs from a stored one.
const QString kItems = QStringLiteral(
    "UPDATE W_Yoso SET 現状=42 WHERE 決算期=1 AND 要素CD=100;"
    "UPDATE W_Yoso SET 現状=321 WHERE 決算期=1 AND 要素CD=200;"
    "UPDATE W_Yoso SET 現状=0 WHERE 決算期=2 AND 要素CD IN (101, 102);"
    "UPDATE W_Yoso SET 現状=1 WHERE 決算期=2 AND 要素CD IN (103, 104, 105);"
    "UPDATE W_Yoso SET 現状=99 WHERE 決算期=2 AND 要素CD=100;"
    "UPDATE W_Yoso SET 現状=555 WHERE 決算期=2 AND 要素CD=200;");

// A working case that holds values on both sides: opening seeds nothing.
const QString kSeeded = QStringLiteral(
    "UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2;"
    "UPDATE W_Yoso SET 改善後0=0 WHERE 決算期=2;");

using witemtest::working;

struct Started : witemtest::Started {
    Started(int ruleVersion, const QString& sql) : witemtest::Started(ruleVersion, sql) {}

    // As the previous-period sub-panel opens the twin of the rule version.
    analysis::WItemScreen* open(const QString& name) {
        return showAs<analysis::WItemScreen>(
            name, 4, QStringLiteral("前期比較－従事職員数・その他（Ｘ２、Ｗ）"));
    }
};

QString text(analysis::WItemScreen* s, const char* name) {
    QLineEdit* box = s->cell(QString::fromLatin1(name));
    if (!box) qFatal("no cell %s", name);
    return box->text();
}

QString caption(analysis::WItemScreen* s, const char* name) {
    auto* l = s->findChild<QLabel*>(QString::fromLatin1(name));
    if (!l) qFatal("no label %s", name);
    return l->text();
}

void twins() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("w1Cell");
    QTest::addColumn<QString>("w1");
    QTest::addColumn<QString>("fixedCell");
    QTest::addColumn<QString>("fixedTwo");
    QTest::addColumn<bool>("menuButtons");
    QTest::addColumn<bool>("seeds");
    QTest::newRow("2008") << "Frm_SyokutaHKzen" << 1 << "Rpt_KaizenHKzen"
                          << "RF_Ten"
                          << "-15"
                          << "Rf1_5"
                          << "2" << false << true;
    QTest::newRow("2011") << "Frm_SyokutaHKzen_2011" << 2 << "Rpt_KaizenzenHK_2011"
                          << "RF_Ten"
                          << "99"
                          << "Rf1_5"
                          << "" << true << true;
    QTest::newRow("2012") << "Frm_SyokutaHKzen_2012" << 3 << "Rpt_KaizenzenHK_2012"
                          << "RF_Ten"
                          << "99"
                          << "hkg_t_6"
                          << "" << true << false;
}

}  // namespace

class TestFrmSyokutaHKzen : public QObject {
    Q_OBJECT

  private slots:
    void showsBothPeriods_data() { twins(); }

    // The before column is period 1 as stored; the current W1 is recomputed
    // from the flags on the 2008 twin and stored on the 2011 one.
    void showsBothPeriods() {
        QFETCH(QString, name);
        QFETCH(int, rule);
        QFETCH(QString, w1Cell);
        QFETCH(QString, w1);
        QFETCH(QString, fixedCell);
        QFETCH(QString, fixedTwo);
        QFETCH(bool, menuButtons);
        Started s(rule, kItems + kSeeded);
        analysis::WItemScreen* w = s.open(name);
        const QByteArray w1Name = w1Cell.toLatin1();
        const QByteArray w1Before = "Mae_" + w1Name;
        QCOMPARE(text(w, w1Before.constData()), QStringLiteral("42"));
        QCOMPARE(text(w, "Mae_W"), QStringLiteral("321"));
        QCOMPARE(text(w, "Rf1_0"), QStringLiteral("0"));
        QCOMPARE(text(w, w1Name.constData()), w1);
        QCOMPARE(text(w, fixedCell.toLatin1().constData()), fixedTwo);
        QCOMPARE(caption(w, "Lbl_X2_Mae"), QStringLiteral("前期"));
        QCOMPARE(caption(w, "Lbl_X2_Go"), QStringLiteral("当期"));
        QCOMPARE(caption(w, "Lbl_W_Mae"), QStringLiteral("評点(W)前期"));
        QCOMPARE(caption(w, "Lbl_W_Go"), QStringLiteral("評点(W)当期"));
        QCOMPARE(caption(w, "Lbl_SubTitle"), GLB.GLB_GamenTitle);
        QVERIFY(!w->cell(QStringLiteral("Rf1_0"))->isEnabled());
        QCOMPARE(w->Cmd_Mnu != nullptr, menuButtons);
        QCOMPARE(w->Cmd_help != nullptr, menuButtons);
        QCOMPARE(w->Cmd_QandA != nullptr, menuButtons);
        QCOMPARE(GLB.GLB_KiSelect, 1);
    }

    // A period before without the 2011 items shows none of them, even a
    // stray machine count; the current period's show.
    void previousWithout2011Items_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("before");
        QTest::newRow("with 211") << ""
                                  << "3";
        QTest::newRow("without 211") << "DELETE FROM W_Yoso WHERE 決算期=1 AND 要素CD=211;"
                                     << "";
    }

    void previousWithout2011Items() {
        QFETCH(QString, sql);
        QFETCH(QString, before);
        Started s(2, kSeeded +
                         QStringLiteral("UPDATE W_Yoso SET 現状=3 WHERE 決算期=1 AND 要素CD=212;"
                                        "UPDATE W_Yoso SET 現状=4 WHERE 決算期=2 AND 要素CD=212;") +
                         sql);
        analysis::WItemScreen* w = s.open(QStringLiteral("Frm_SyokutaHKzen_2011"));
        QCOMPARE(text(w, "Mae_Kikai"), before);
        QCOMPARE(text(w, "Kikai"), QStringLiteral("4"));
    }

    void writesNothing_data() { twins(); }

    // Opening, printing and closing leave the file as it was; the print
    // opens the twin's own report, modal.
    void writesNothing() {
        QFETCH(QString, name);
        QFETCH(int, rule);
        QFETCH(QString, report);
        Started s(rule, kItems + kSeeded +
                            QStringLiteral("UPDATE W_Yoso SET 現状=NULL WHERE 決算期=2 AND "
                                           "要素CD=1;"));
        const QString file = fixture::dumpMain();
        analysis::WItemScreen* w = s.open(name);
        QCOMPARE(text(w, "JikoS_0"), QStringLiteral("1"));
        auto* prt = w->findChild<QPushButton*>(QStringLiteral("Prt"));
        QVERIFY(prt);
        prt->click();
        QVERIFY(s.log.shown(report, platform::screens::Modality::Modal));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(name));
        QVERIFY(s.boxes.boxes().empty());
        QCOMPARE(fixture::dumpMain(), file);
    }

    void seedsAnEmptyWorkingCase_data() { twins(); }

    // The 2008 and 2011 twins seed an empty working case; the 2012 one
    // leaves it empty.
    void seedsAnEmptyWorkingCase() {
        QFETCH(QString, name);
        QFETCH(int, rule);
        QFETCH(bool, seeds);
        Started s(rule, kItems + QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=NULL;"
                                                "UPDATE W_Yoso SET 改善後0=NULL;"));
        s.open(name);
        if (seeds)
            QCOMPARE(working(103).toInt(), 1);
        else
            QVERIFY(working(103).isNull());
    }

    // The 2012 comparison words its rows as the comparison does, not as the
    // current-state screen it takes its cells from.
    void captions2012_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("健康保険") << "Lbl_Rf1_1"
                                  << " 健康保険加入";
        QTest::newRow("厚生年金") << "Lbl_Rf1_2"
                                  << " 厚生年金保険加入";
        QTest::newRow("W1") << "Lbl_RF_Ten"
                            << "点  数";
        QTest::newRow("継続 当期") << "Lbl_jyakunenK"
                                   << "継続的な育成・確保";
        QTest::newRow("新規 前期") << "Lbl_Mae_jyakunenS"
                                   << "新規育成・確保";
        QTest::newRow("W10") << "Lbl_Sec_8"
                             << "知識・技術又は技能の向上に関する取組の状況（W10）";
        QTest::newRow("W8 points") << "Lbl_Iso_Ten"
                                   << "点　数";
        QTest::newRow("equity") << "Lbl_JikoS"
                                << " 自己資本額 (財務より)";
    }

    void captions2012() {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        Started s(4, kSeeded);
        analysis::WItemScreen* w = s.open(QStringLiteral("Frm_SyokutaHKzen_2012"));
        QCOMPARE(::caption(w, label.toLatin1().constData()), caption);
    }

    // In a main window lower than the screen the workspace scrolls down to
    // the screen's last row.
    void scrollsToItsEnd() {
        Started s(4, kSeeded);
        s.main->resize(900, 480);
        analysis::WItemScreen* w = s.open(QStringLiteral("Frm_SyokutaHKzen_2012"));
        auto* area = s.main->findChild<QMdiArea*>();
        QVERIFY(area);
        QCoreApplication::processEvents();
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QLineEdit* last = w->cell(QStringLiteral("W"));
        const QRect shown(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(area->viewport()->rect().contains(shown));
    }

    // The young-staff rows of each period follow that period's own rules;
    // the W10 rows the current rules, "0" on the current side below 2015;
    // a period before of the 2011 rules shows its flags in their rows.
    void rulesPerPeriod_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("previousRule");
        QTest::addColumn<QStringList>("expected");
        // Mae_jyakunenK_ten, jyakunenK_ten, Mae_jyakunen_ten, jyakunen_ten,
        // MaeW10_ten, W10_ten, Mae_Rf1_1, Mae_Rf1_2, Mae_Rf1_3, Mae_Rf1_5
        QTest::newRow("both 2015")
            << 4 << 4 << QStringList{"7", "8", "12", "14", "3", "4", "1", "0", "1", "1"};
        QTest::newRow("previous 2012")
            << 4 << 3 << QStringList{"", "8", "", "14", "3", "4", "1", "0", "1", "1"};
        QTest::newRow("current 2012")
            << 3 << 4 << QStringList{"7", "", "12", "", "", "0", "1", "0", "1", "1"};
        QTest::newRow("previous 2011")
            << 4 << 2 << QStringList{"", "8", "", "14", "3", "4", "1", "1", "0", "0"};
    }

    void rulesPerPeriod() {
        QFETCH(int, rule);
        QFETCH(int, previousRule);
        QFETCH(QStringList, expected);
        Started s(rule, QStringLiteral("UPDATE W_Yoso SET 現状=%1 WHERE 決算期=1 AND 要素CD=210;"
                                       "UPDATE W_Yoso SET 現状=1 WHERE 要素CD IN (102, 104, 106);"
                                       "UPDATE W_Yoso SET 現状=0 WHERE 要素CD IN (103, 105);"
                                       "UPDATE W_Yoso SET 現状=7 WHERE 決算期=1 AND 要素CD=224;"
                                       "UPDATE W_Yoso SET 現状=5 WHERE 決算期=1 AND 要素CD=227;"
                                       "UPDATE W_Yoso SET 現状=8 WHERE 決算期=2 AND 要素CD=224;"
                                       "UPDATE W_Yoso SET 現状=6 WHERE 決算期=2 AND 要素CD=227;"
                                       "UPDATE W_Yoso SET 現状=3 WHERE 決算期=1 AND 要素CD=233;"
                                       "UPDATE W_Yoso SET 現状=4 WHERE 決算期=2 AND 要素CD=233;")
                            .arg(previousRule));
        analysis::WItemScreen* w = s.open(QStringLiteral("Frm_SyokutaHKzen_2012"));
        const char* cells[] = {
            "Mae_jyakunenK_ten", "jyakunenK_ten", "Mae_jyakunen_ten", "jyakunen_ten", "MaeW10_ten",
            "W10_ten",           "Mae_Rf1_1",     "Mae_Rf1_2",        "Mae_Rf1_3",    "Mae_Rf1_5"};
        QStringList shown;
        for (const char* c : cells) shown << text(w, c);
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TestFrmSyokutaHKzen)
#include "test_frm_syokutahkzen.moc"
