// The Y check window on a company file: it shows the last Y run (also after
// an X2 run has reused the work area), places and shows the controls of the
// item, hides the amount unit for A and Y, leads 解説 to the item's key,
// puts the item back on 閉じる and leaves the company file as it was.

#include <QFontMetrics>

#include "CheckTestSupport.h"
#include "checks/screens/Frm_Y1_Calc_Check.h"
#include "database/ScoreReaders.h"

using testfiles::child;
namespace screens = platform::screens;

using checktest::settle;
using checktest::textOf;

namespace {

const QString kName = QStringLiteral("Frm_Y1_Calc_Check");

// Period 2 of a two-period company: no sales, 流動負債 5,000, retained
// earnings 12,345, ordinary profit 1,001 before and 2,000 now (thousand yen).
// The ratios: x1 5.1, x2 18, x3 6.5, x4 -8.5, x5 -76.5, x6 0, x7 0.015
// (average 1,500.5), x8 0.123; A -3.24 and Y 41. x1, x2, x4 to x6 are the
// fixed values of a zero denominator; x3 divides the floor of 30,000 (no
// total capital) and takes its lower bound.
struct Company {
    TestAppFolder app;
    Company() {
        fixture::buildPeriods(app, 1, 2);
        checks::registerCheckWindows();
        db::Connection c = db::OpenMainDatabase();
        const std::map<int, double> lines{
            {229, 5000000.0}, {289, 12345000.0}, {833, 1001000.0}, {489, 2000000.0}};
        for (const auto& [code, yen] : lines) {
            if (c.run(
                    QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=2 AND 建設科目CD=?;"),
                    {yen, code}) != 1)
                qFatal("statement line %d missing", code);
        }
        GLB.GLB_KiSelect = 1;
        CalcYScore(c, 1);
        // The score screens run X2 as well; it reuses work cells 0 to 11.
        CalcX2Score(c, 1, 0);
    }
    ~Company() {
        screens::unloadAll();
        settle();
    }
};

checks::Frm_Y1_Calc_Check* open(int item) {
    return checktest::openCheck<checks::Frm_Y1_Calc_Check>(
        kName, [item] { GLB.GLB_CheckItem = int16_t(item); });
}

bool shown(QWidget& w, const QString& name) { return child<QWidget>(w, name)->isVisibleTo(&w); }

}  // namespace

class TestFrmY1CalcCheck : public QObject {
    Q_OBJECT
  private slots:
    void showsTheLastYRun_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("x2 at its bound") << 1 << "Frame1"
                                         << "負債回転期間（Ｘ２）：18";
        // Work cell 1 holds an X2 figure by now; the window shows the Y run.
        QTest::newRow("x2 流動負債 pair") << 1 << "Yoso_1"
                                          << "5,000";
        QTest::newRow("x2 流動負債 figure") << 1 << "lbl_Num_0"
                                            << "5,000";
        QTest::newRow("x2 sales figure") << 1 << "lbl_Num_2"
                                         << "0";
        QTest::newRow("x2 formula") << 1 << "lbl_San_0"
                                    << "（流動負債　＋　固定負債） ／ （売上高　／　12）";
        QTest::newRow("x2 note of the missing sales")
            << 1 << "lbl_txt_0"
            << "※売上高が 0 のため、計算式によらず 18 とする";
        // The period has no total capital of the period before and none of
        // its own: x3 was measured on the floor, and the window says so.
        QTest::newRow("x3 formula on the floor") << 2 << "lbl_San_0"
                                                 << "売上総利益　／　総資本（下限額）×　100";
        QTest::newRow("x3 floor figure") << 2 << "lbl_Num_1"
                                         << "30,000";
        QTest::newRow("x3 floor pair") << 2 << "Yoso_3"
                                       << "30,000";
        QTest::newRow("x3 note of the floor")
            << 2 << "lbl_txt_0"
            << "※総資本（前期）が 0 で、総資本（当期）が 30,000 以下のため、30,000 で計算";
        QTest::newRow("x3 note of the bound") << 2 << "lbl_txt_1"
                                              << "※計算値 0 が下限 6.5 を下回るため 6.5 とする";
        QTest::newRow("x7 result") << 6 << "Frame1"
                                   << "営業キャッシュフロー（Ｘ７）：0.015";
        QTest::newRow("x7 average under line 4") << 6 << "lbl_Num_8"
                                                 << "1,500.5";
        QTest::newRow("x7 average under line 3") << 6 << "lbl_Num_9"
                                                 << "1,500.5";
        QTest::newRow("x7 ordinary profit of the period") << 6 << "lbl_Num_27"
                                                          << "2,000";
        QTest::newRow("x7 ordinary profit pair") << 6 << "Yoso_1"
                                                 << "2,000";
        QTest::newRow("x8 result") << 7 << "Frame1"
                                   << "利益剰余金（Ｘ８）：0.123";
        QTest::newRow("x8 figure") << 7 << "lbl_Num_0"
                                   << "12,345";
        QTest::newRow("A result") << 8 << "Frame1"
                                  << "経営状況点数（Ａ）：-3.24";
        QTest::newRow("A x5 pair") << 8 << "Yoso_4"
                                   << "-76.5";
        QTest::newRow("A x8 figure") << 8 << "lbl_Num_7"
                                     << "0.123";
        QTest::newRow("Y result") << 9 << "Frame1"
                                  << "経営状況評点（Ｙ）：41";
        QTest::newRow("Y figure") << 9 << "lbl_Num_0"
                                  << "-3.24";
        QTest::newRow("subtitle") << 9 << "Lbl_SubTitle"
                                  << "（Ｙ）経営状況評点　計算詳細チェック";
        QTest::newRow("precision") << 9 << "Label3"
                                   << "（小数点未満の端数は四捨五入）";
    }
    void showsTheLastYRun() {
        QFETCH(int, item);
        QFETCH(QString, control);
        QFETCH(QString, text);
        Company co;
        QVERIFY(GLB.GLB_CalcWork[1] != 5000);  // the X2 run's figure
        checks::Frm_Y1_Calc_Check* w = open(item);
        QVERIFY(w);
        QCOMPARE(textOf(*w, control), text);
    }

    // What each item shows: its pairs (blank ones included), its number
    // controls, the unit note (not for A and Y), the blocks of x7, its size.
    void layoutOfTheItem_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("filledPairs");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("numbers");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<int>("notes");
        QTest::addColumn<QSize>("size");
        const QSize single(9285, 4455);
        QTest::newRow("x1") << 0 << 4 << 3 << 0 << 3 << true << 1 << single;
        // Two notes: the window is a line taller.
        QTest::newRow("x3 on the floor and its bound")
            << 2 << 4 << 4 << 0 << 2 << true << 2 << QSize(9285, 4755);
        QTest::newRow("x4") << 3 << 4 << 2 << 0 << 2 << true << 1 << single;
        QTest::newRow("x7") << 6 << 21 << 21 << 8 << 32 << true << 0 << QSize(12000, 9885);
        QTest::newRow("x8") << 7 << 4 << 1 << 0 << 1 << true << 0 << single;
        QTest::newRow("A") << 8 << 8 << 8 << 0 << 8 << false << 0 << QSize(12000, 6240);
        QTest::newRow("Y") << 9 << 4 << 1 << 0 << 1 << false << 0 << single;
    }
    void layoutOfTheItem() {
        QFETCH(int, item);
        QFETCH(int, pairs);
        QFETCH(int, filledPairs);
        QFETCH(int, firstNumber);
        QFETCH(int, numbers);
        QFETCH(bool, unit);
        QFETCH(int, notes);
        QFETCH(QSize, size);
        Company co;
        checks::Frm_Y1_Calc_Check* w = open(item);
        QVERIFY(w);
        for (int k = 0; k < 21; ++k) {
            const QString name = QStringLiteral("Label11_%1").arg(k);
            const QString value = QStringLiteral("Yoso_%1").arg(k);
            QCOMPARE(shown(*w, name), k < pairs);
            QCOMPARE(shown(*w, value), k < pairs);
            QCOMPARE(textOf(*w, name).isEmpty(), k >= filledPairs);
            QCOMPARE(textOf(*w, value).isEmpty(), k >= filledPairs);
        }
        for (int k = 0; k < 40; ++k) {
            const QString name = QStringLiteral("lbl_Num_%1").arg(k);
            const bool used = k >= firstNumber && k < firstNumber + numbers;
            QCOMPARE(shown(*w, name), used);
            QCOMPARE(textOf(*w, name).isEmpty(), !used);
        }
        QCOMPARE(shown(*w, QStringLiteral("Label61")), unit);
        QCOMPARE(shown(*w, QStringLiteral("Frame2")), item == 6);
        QCOMPARE(shown(*w, QStringLiteral("Frame3")), item == 6);
        QCOMPARE(shown(*w, QStringLiteral("lbl_San_0")), item != 6);
        QCOMPARE(shown(*w, QStringLiteral("lbl_txt_0")), notes > 0);
        QCOMPARE(shown(*w, QStringLiteral("lbl_txt_1")), notes > 1);
        QCOMPARE(w->size(), QSize(platform::tw(size.width()), platform::tw(size.height())));
        QVERIFY(!w->Cmd_Tbl->isVisibleTo(w));
    }

    // Each figure stands centred under its term, as the formula line is
    // drawn: the middle of the figure falls within the term's characters,
    // measured in the line's font.
    void figuresUnderTheirTerms_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("textLine");
        QTest::addColumn<QString>("term");
        QTest::newRow("x1 支払利息") << 0 << "lbl_Num_0"
                                     << "lbl_San_0" << 0 << "支払利息";
        QTest::newRow("x1 受取利息配当金") << 0 << "lbl_Num_1"
                                           << "lbl_San_0" << 0 << "受取利息配当金";
        QTest::newRow("x1 売上高") << 0 << "lbl_Num_2"
                                   << "lbl_San_0" << 0 << "売上高";
        QTest::newRow("x3 総資本（下限額）, on the floor")
            << 2 << "lbl_Num_1"
            << "lbl_San_0" << 0 << "総資本（下限額）";
        QTest::newRow("x4 経常（事業主）利益") << 3 << "lbl_Num_0"
                                               << "lbl_San_0" << 0 << "経常（事業主）利益";
        QTest::newRow("x8 利益剰余金") << 7 << "lbl_Num_0"
                                       << "lbl_San_0" << 0 << "利益剰余金";
        QTest::newRow("Y 経営状況点数") << 9 << "lbl_Num_0"
                                        << "lbl_San_0" << 0 << "経営状況点数";
        QTest::newRow("A second line") << 8 << "lbl_Num_4"
                                       << "lbl_San_0" << 1 << "自己資本対固定資産比率";
        QTest::newRow("A third line") << 8 << "lbl_Num_7"
                                      << "lbl_San_0" << 2 << "利益剰余金";
        QTest::newRow("x7 line 4") << 6 << "lbl_Num_8"
                                   << "lbl_San_4" << 0 << "二期平均額";
        QTest::newRow("x7 line 3") << 6 << "lbl_Num_11"
                                   << "lbl_San_3" << 0 << "算出額（当期）";
        QTest::newRow("x7 previous block") << 6 << "lbl_Num_16"
                                           << "lbl_San_1" << 0 << "貸倒引当金（前々期）";
        QTest::newRow("x7 current block") << 6 << "lbl_Num_38"
                                          << "lbl_San_2" << 2 << "受入金（前期）";
    }
    void figuresUnderTheirTerms() {
        QFETCH(int, item);
        QFETCH(QString, number);
        QFETCH(QString, formula);
        QFETCH(int, textLine);
        QFETCH(QString, term);
        Company co;
        checks::Frm_Y1_Calc_Check* w = open(item);
        QVERIFY(w);
        QLabel* figure = child<QLabel>(*w, number);
        QLabel* line = child<QLabel>(*w, formula);
        QVERIFY(figure->isVisibleTo(w));
        const QString text =
            line->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(textLine);
        const qsizetype pos = text.indexOf(term);
        QVERIFY2(pos >= 0, qPrintable(text));
        const QFontMetrics fm(line->font());
        const int termLeft =
            line->mapTo(w, QPoint(0, 0)).x() + fm.horizontalAdvance(text.left(pos));
        const int termRight = termLeft + fm.horizontalAdvance(term);
        const int middle = figure->mapTo(w, figure->rect().center()).x();
        QVERIFY2(middle >= termLeft && middle <= termRight,
                 qPrintable(QStringLiteral("%1 at %2, term %3..%4")
                                .arg(number)
                                .arg(middle)
                                .arg(termLeft)
                                .arg(termRight)));
        QCOMPARE(figure->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void kaisetuKey_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("query");
        QTest::newRow("x1") << 0 << "?Y-X1";
        QTest::newRow("A") << 8 << "?Y-A";
        QTest::newRow("Y") << 9 << "?Y";
    }
    void kaisetuKey() {
        QFETCH(int, item);
        QFETCH(QString, query);
        Company co;
        checks::Frm_Y1_Calc_Check* w = open(item);
        QVERIFY(w);
        const QStringList opened = checktest::clickKaisetu(w->Cmd_Kaisetu);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].endsWith(QStringLiteral("/kaisei08/dorv_kaisetu.php") + query),
                 qPrintable(opened[0]));
    }

    // 閉じる puts the item back to 0; pressing another button afterwards
    // shows the new item.
    void closingResetsTheItem() {
        Company co;
        checks::Frm_Y1_Calc_Check* w = open(5);
        QVERIFY(w);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kTrue);
        QTest::mouseClick(w->Tojiru, Qt::LeftButton);
        settle();
        QVERIFY(!screens::isLoaded(kName));
        QCOMPARE(GLB.GLB_CheckItem, int16_t(0));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);

        w = open(7);
        QVERIFY(w);
        QCOMPARE(textOf(*w, QStringLiteral("Lbl_SubTitle")),
                 QStringLiteral("（Ｘ８）利益剰余金　計算詳細チェック"));
    }

    // Only 0 to 9 are items of this window: another value is refused as a
    // load error and leaves nothing open.
    void unknownItemOpensNothing() {
        Company co;
        platform::MessageRecorder boxes;
        QVERIFY(!open(10));
        QVERIFY(!screens::isLoaded(kName));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Critical);
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
    }

    void leavesTheCompanyFileAsItWas() {
        Company co;
        const QString before = fixture::dumpMain();
        for (int item = 0; item < 10; ++item) {
            checks::Frm_Y1_Calc_Check* w = open(item);
            QVERIFY(w);
            QVERIFY(w->Tojiru_Click());
            settle();
        }
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_MAIN(TestFrmY1CalcCheck)
#include "test_frm_y1_calc_check.moc"
