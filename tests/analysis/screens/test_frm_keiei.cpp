// The current-state Y screen: what it shows of its one run, the check
// buttons and 閉じる while a check window is open, the arrays it clears, and
// that it writes nothing.
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "YScreenTestSupport.h"
#include "platform/WorkScreen.h"

using analysis::Frm_Keiei;

namespace {

const QString kScreen = QStringLiteral("Frm_Keiei");
const QString kTitle = QStringLiteral("現状分析－経営状況（Ｙ）");

Frm_Keiei* openKeiei(ytest::Started& p) {
    return p.open<Frm_Keiei>(kScreen, 1, 53, kTitle, 300, 3250);
}

QString ratios(Frm_Keiei* w) {
    QStringList texts;
    for (QLineEdit* box : w->kekka) texts << box->text();
    return texts.join(QLatin1Char(' '));
}

void statements(db::Connection& c, const bounds::Lines& lines) {
    bounds::setLines(c, 2, QStringLiteral("金額"), lines);
}

}  // namespace

class TestFrmKeiei : public QObject {
    Q_OBJECT
  private slots:
    void boundExamples_data() {
        QTest::addColumn<bool>("better");
        QTest::addColumn<QString>("ratios");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("barTwips");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("y");
        QTest::newRow("better bounds")
            << true << "-0.300 0.900 63.600 5.100 350.000 68.500 15.000 100.000"
            << "100.0" << 2880 << "6.05"
            << "1,595";
        QTest::newRow("worse bounds, Y 0 is an empty cell")
            << false << "5.100 18.000 6.500 -8.500 -76.500 -68.600 -10.000 -3.000"
            << "0.0" << 0 << "-4.72"
            << "";
    }
    void boundExamples() {
        QFETCH(bool, better);
        QFETCH(QString, ratios);
        QFETCH(QString, rate);
        QFETCH(int, barTwips);
        QFETCH(QString, a);
        QFETCH(QString, y);
        // The worse example is an individual's: its x8 comes from 319.
        ytest::Started p(
            [&](db::Connection& c) {
                statements(c, better ? bounds::kBetterStatements : bounds::kWorseStatements);
            },
            better ? 1 : 2);
        Frm_Keiei* w = openKeiei(p);
        QVERIFY(w);
        QCOMPARE(::ratios(w), ratios);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(w->TRitu[size_t(k)]->text(), rate);
            QCOMPARE(w->Bou[size_t(k)]->width(), platform::tw(barTwips));
            QCOMPARE(w->Bou[size_t(k)]->x(), platform::tw(6630));
        }
        QCOMPARE(w->YTen->text(), a);
        QCOMPARE(w->Y->text(), y);
        QCOMPARE(w->Lbl_SubTitle->text(), kTitle);
        QCOMPARE(w->Yoso[0]->text(), QStringLiteral("10,000"));
        QVERIFY(p.boxes.boxes().empty());
    }

    // While a check window is open the check buttons and 閉じる only refuse;
    // the panel's unload is never refused. The arrays of the run go back to
    // zero with the screen, Y stays.
    void checkWindowOpen() {
        ytest::Started p([](db::Connection& c) { statements(c, bounds::kBetterStatements); });
        Frm_Keiei* w = openKeiei(p);
        GLB.GLB_CalcCheckOpen = app::kTrue;
        GLB.GLB_CheckItem = 0;
        w->Cmd_X[3]->click();
        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        QCOMPARE(p.boxes.boxes()[0].title, QStringLiteral("オープンエラー"));
        QVERIFY(p.boxes.boxes()[0].beeped);
        QCOMPARE(
            p.boxes.boxes()[0].text,
            QStringLiteral("開いている計算チェックの画面を閉じてから別画面を開いてください。"));
        QCOMPARE(int(GLB.GLB_CheckItem), 0);
        QVERIFY(!p.log.shown(QStringLiteral("Frm_Y1_Calc_Check"),
                             platform::screens::Modality::Modeless));

        w->Tojiru->click();
        QCOMPARE(p.boxes.boxes().back().title, QStringLiteral("クローズエラー"));
        QVERIFY(p.boxes.boxes().back().beeped);
        QVERIFY(platform::screens::isLoaded(kScreen));

        platform::screens::unload(kScreen);
        QVERIFY(!platform::screens::isLoaded(kScreen));
        for (int i = 0; i < 14; ++i) QCOMPARE(GLB.GLB_CalcWork[size_t(i)], 0);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(GLB.GLB_YRatio[size_t(k)], 0.0f);
            QCOMPARE(GLB.GLB_YChartValue[size_t(k)], 0.0f);
        }
        QCOMPARE(int(GLB.GLB_YScore), 1595);
        QCOMPARE(GLB.GLB_YValueA, 6.05f);
    }

    void checkButtonNamesItem() {
        ytest::Started p;
        Frm_Keiei* w = openKeiei(p);
        GLB.GLB_CalcCheckOpen = app::kFalse;
        w->Cmd_X[9]->click();
        QCOMPARE(int(GLB.GLB_CheckItem), 9);
        QVERIFY(p.log.shown(QStringLiteral("Frm_Y1_Calc_Check"),
                            platform::screens::Modality::Modeless));
        QVERIFY(p.boxes.boxes().empty());
    }

    // Opening, printing and closing leave the company file as it was.
    void writesNothing() {
        ytest::Started p([](db::Connection& c) { statements(c, bounds::kBetterStatements); });
        const QString before = ytest::dump();
        Frm_Keiei* w = openKeiei(p);
        w->Prt->click();
        QVERIFY(p.log.shown(QStringLiteral("Rpt_Keiei"), platform::screens::Modality::Modal));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kScreen));
        QCOMPARE(ytest::dump(), before);
    }

    // A data file that cannot be read: the failure is shown and the screen
    // goes, with no figures left on it.
    void loadFailure() {
        ytest::Started p;
        db::OpenMainDatabase().exec(
            QStringLiteral("ALTER TABLE Ks_Zaihyo RENAME TO Ks_Zaihyo_old;"));
        QVERIFY(!openKeiei(p));
        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        QVERIFY(p.boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }
};

QTEST_MAIN(TestFrmKeiei)
#include "test_frm_keiei.moc"
