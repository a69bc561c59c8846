// The texts of the Y check window, built from a Y run without a window: the
// wording of the ten items, which figure stands in which slot, the x7
// average with its half, the number texts of single values, the formula
// and figures the run divided (x3 on its own or floored capital), and the
// bound in the result line over the unbounded figures with a note that
// says so.

#include <QtTest>

#include "checks/screens/YCheckTexts.h"
#include "engine/YScore.h"

using checks::buildYCheckTexts;
using checks::CheckTexts;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* i : items) out << s(i);
    return out;
}

QStringList padded(QStringList l, int size) {
    while (l.size() < size) l << QString();
    return l;
}

// A run whose ratios sit at their better bounds (A 6.05, Y 1595) and whose
// work cells all differ, so each figure shows where it came from: cell i
// holds (i + 1) × 1,111.
engine::YResult betterRun() {
    engine::YResult r;
    for (std::size_t i = 0; i < 12; ++i) r.calcWork[i] = engine::Amount(i + 1) * 1111;
    const std::array<float, 8> better{-0.3f, 0.9f, 63.6f, 5.1f, 350.0f, 68.5f, 15.0f, 100.0f};
    for (std::size_t i = 0; i < 8; ++i) r.ratios[i].bounded = better[i];
    r.valueA.a = 6.05f;
    r.score.y = 1595;
    return r;
}

// x7: the twenty amounts behind the cash flows hold (i + 1) × 1,001, the
// ordinary profit of the period 99,099, the cash flows 400,000 (before)
// and 500,001 (the period): an odd sum.
engine::YResult cashFlowRun() {
    engine::YResult r = betterRun();
    for (std::size_t i = 0; i < 20; ++i) r.cashFlowItems[i] = engine::Amount(i + 1) * 1001;
    r.calcWork[11] = 99099;
    r.calcWork[12] = 500001;
    r.calcWork[13] = 400000;
    return r;
}

// x3 of a period without a total capital of the period before: gross
// profit 50,000 on the period's own total capital 100,000 gives 50 %, where
// the two-period formula would give 100 % and the bound 63.6.
engine::YResult periodAloneRun() {
    engine::YInputs in;
    in.totalCapital = 100000;
    in.grossProfit = 50000;
    return engine::computeY(in);
}

// x3 of a small company: gross profit over total capitals of the period and
// of the period before (0: none) whose average, or the period's own, is
// 30,000 or less, so that the floor of 30,000 is divided.
engine::YResult flooredRun(engine::Amount capital, engine::Amount previous,
                           engine::Amount grossProfit) {
    engine::YInputs in;
    in.totalCapital = capital;
    in.totalCapitalPrevious = previous;
    in.grossProfit = grossProfit;
    return engine::computeY(in);
}

// Statements that push every ratio to its worse bound (no sales): A -4.72,
// which gives a Y of -207 before its floor at 0.
engine::YInputs worseStatements() {
    engine::YInputs in;
    in.totalCapital = 100000;
    in.totalCapitalPrevious = 100000;
    in.equity = -100000;
    in.ordinaryProfit = -2000000;
    in.ordinaryProfitPrevious = -2000000;
    in.retainedEarnings = -1000000;
    return in;
}

}  // namespace

Q_DECLARE_METATYPE(engine::YResult)
Q_DECLARE_METATYPE(engine::YInputs)

class TestYCheckTexts : public QObject {
    Q_OBJECT
  private slots:
    void kaisetuKeys_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("x1") << 0 << "Y-X1";
        QTest::newRow("x7") << 6 << "Y-X7";
        QTest::newRow("x8") << 7 << "Y-X8";
        QTest::newRow("A") << 8 << "Y-A";
        QTest::newRow("Y") << 9 << "Y";
        QTest::newRow("no item") << 10 << "";
    }
    void kaisetuKeys() {
        QFETCH(int, item);
        QFETCH(QString, key);
        QCOMPARE(checks::yKaisetuKey(item), key);
    }

    void halfSums_data() {
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<qlonglong>("b");
        QTest::addColumn<QString>("text");
        QTest::newRow("even") << 2LL << 4LL << "3";
        QTest::newRow("odd") << 1000001LL << 1000000LL << "1,000,000.5";
        QTest::newRow("negative odd") << -3LL << 0LL << "-1.5";
        QTest::newRow("minus a half") << -1LL << 0LL << "-0.5";
        QTest::newRow("past 32 bits") << 5000000001LL << 0LL << "2,500,000,000.5";
    }
    void halfSums() {
        QFETCH(qlonglong, a);
        QFETCH(qlonglong, b);
        QFETCH(QString, text);
        QCOMPARE(checks::halfSumText(a, b), text);
    }

    // The wording of every item and its result line.
    void items_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("note");
        const QString five = s("（小数点以下5位未満の端数は四捨五入）");
        const QString three = s("（小数点以下3位未満の端数は四捨五入）");
        QTest::newRow("x1") << 0 << s("（Ｘ１）純支払利息比率　計算詳細チェック")
                            << s("純支払利息比率（Ｘ１）：-0.3") << five;
        QTest::newRow("x2") << 1 << s("（Ｘ２）負債回転期間　計算詳細チェック")
                            << s("負債回転期間（Ｘ２）：0.9") << three;
        QTest::newRow("x3") << 2 << s("（Ｘ３）総資本売上総利益率　計算詳細チェック")
                            << s("総資本売上総利益率（Ｘ３）：63.6") << five;
        QTest::newRow("x4") << 3 << s("（Ｘ４）売上高経常利益率　計算詳細チェック")
                            << s("売上高経常利益率（Ｘ４）：5.1") << five;
        QTest::newRow("x5") << 4 << s("（Ｘ５）自己資本対固定資産比率　計算詳細チェック")
                            << s("自己資本対固定資産比率（Ｘ５）：350") << five;
        QTest::newRow("x6") << 5 << s("（Ｘ６）自己資本比率　計算詳細チェック")
                            << s("自己資本比率（Ｘ６）：68.5") << five;
        QTest::newRow("x7") << 6 << s("（Ｘ７）営業キャッシュフロー　計算詳細チェック")
                            << s("営業キャッシュフロー（Ｘ７）：15") << three;
        QTest::newRow("x8") << 7 << s("（Ｘ８）利益剰余金　計算詳細チェック")
                            << s("利益剰余金（Ｘ８）：100") << three;
        QTest::newRow("A") << 8 << s("（Ａ）経営状況点数　計算詳細チェック")
                           << s("経営状況点数（Ａ）：6.05")
                           << s("（小数点以下2位未満の端数は四捨五入）");
        QTest::newRow("Y") << 9 << s("（Ｙ）経営状況評点　計算詳細チェック")
                           << s("経営状況評点（Ｙ）：1595") << s("（小数点未満の端数は四捨五入）");
    }
    void items() {
        QFETCH(int, item);
        QFETCH(QString, subtitle);
        QFETCH(QString, result);
        QFETCH(QString, note);
        const CheckTexts t = buildYCheckTexts(betterRun(), item);
        QCOMPARE(t.subtitles, QStringList{subtitle});
        QCOMPARE(t.resultLine, result);
        QCOMPARE(t.precisionNote, note);
        // Every list has its slots, filled or blank.
        QCOMPARE(t.elementNames.size(), 21);
        QCOMPARE(t.elementValues.size(), 21);
        QCOMPARE(t.formulaLines.size(), 5);
        QCOMPARE(t.numbers.size(), 32);
    }

    // The one-line items: the pairs, the formula and the figures in the order
    // of the terms, which is not the order of the pairs; the formula is the
    // one the run used, with a note where it is not the usual one, and the
    // figures give the result.
    void singleLineItems_data() {
        QTest::addColumn<engine::YResult>("run");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("result");
        const QStringList x3Names = list({"総資本（前期）", "総資本（当期）", "売上総利益"});
        const QStringList flooredNames = x3Names + list({"総資本（下限額）"});
        const QString onTheFloor = s("売上総利益　／　総資本（下限額）×　100");
        const QString firstPeriodFloored =
            s("※総資本（前期）が 0 で、総資本（当期）が 30,000 以下のため、30,000 で計算");
        QTest::newRow("x1") << betterRun() << 0 << list({"売上高", "支払利息", "受取利息配当金"})
                            << list({"8,888", "12,221", "11,110"})
                            << s("（支払利息　－　受取利息配当金）／　売上高　×　100")
                            << list({"12,221", "11,110", "8,888"}) << QStringList()
                            << s("純支払利息比率（Ｘ１）：-0.3");
        QTest::newRow("x3")
            << betterRun() << 2 << x3Names << list({"7,777", "6,666", "9,999"})
            << s("売上総利益　／（（総資本（前期）　＋　総資本（当期））／2）×　100")
            << list({"9,999", "7,777", "6,666"}) << QStringList()
            << s("総資本売上総利益率（Ｘ３）：63.6");
        QTest::newRow("x3 without a total capital of the period before")
            << periodAloneRun() << 2 << x3Names << list({"0", "100,000", "50,000"})
            << s("売上総利益　／　総資本（当期）×　100") << list({"50,000", "100,000"})
            << list({"※総資本（前期）が 0 のため、2期平均をとらず総資本（当期）で計算"})
            << s("総資本売上総利益率（Ｘ３）：50");
        // A small company's first period: 6,000 over the floor gives 20, where
        // its own capital would give 30.
        QTest::newRow("x3 on the floor: a first period of 20,000")
            << flooredRun(20000, 0, 6000) << 2 << flooredNames
            << list({"0", "20,000", "6,000", "30,000"}) << onTheFloor << list({"6,000", "30,000"})
            << QStringList{firstPeriodFloored} << s("総資本売上総利益率（Ｘ３）：20");
        QTest::newRow("x3 on the floor: two periods averaging 25,000")
            << flooredRun(20000, 30000, 6000) << 2 << flooredNames
            << list({"30,000", "20,000", "6,000", "30,000"}) << onTheFloor
            << list({"6,000", "30,000"})
            << list({"※総資本の2期平均が 30,000 以下のため、30,000 で計算"})
            << s("総資本売上総利益率（Ｘ３）：20");
        QTest::newRow("x3 on the floor and past its upper bound")
            << flooredRun(20000, 0, 30000) << 2 << flooredNames
            << list({"0", "20,000", "30,000", "30,000"}) << onTheFloor << list({"30,000", "30,000"})
            << QStringList{firstPeriodFloored,
                           s("※計算値 100 が上限 63.6 を超えるため 63.6 とする")}
            << s("総資本売上総利益率（Ｘ３）：63.6");
        QTest::newRow("x4") << betterRun() << 3 << list({"経常（事業主）利益", "売上高"})
                            << list({"13,332", "8,888"})
                            << s("経常（事業主）利益　／　売上高　×　100")
                            << list({"13,332", "8,888"}) << QStringList()
                            << s("売上高経常利益率（Ｘ４）：5.1");
        QTest::newRow("x8") << betterRun() << 7 << list({"利益剰余金"}) << list({"4,444"})
                            << s("利益剰余金　／　100,000") << list({"4,444"}) << QStringList()
                            << s("利益剰余金（Ｘ８）：100");
        QTest::newRow("Y") << betterRun() << 9 << list({"経営状況点数"}) << list({"6.05"})
                           << s("167.3　×　経営状況点数　+　583") << list({"6.05"}) << QStringList()
                           << s("経営状況評点（Ｙ）：1595");
    }
    void singleLineItems() {
        QFETCH(engine::YResult, run);
        QFETCH(int, item);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        QFETCH(QString, formula);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, notes);
        QFETCH(QString, result);
        const CheckTexts t = buildYCheckTexts(run, item);
        QCOMPARE(t.elementNames, padded(names, 21));
        QCOMPARE(t.elementValues, padded(values, 21));
        QCOMPARE(t.formulaLines, padded({formula}, 5));
        QCOMPARE(t.numbers, padded(numbers, 32));
        QCOMPARE(t.notes, notes);
        QCOMPARE(t.resultLine, result);
    }

    // Where the result is not what the figures give, a note says which rule
    // the run applied: the fixed value of a zero denominator, a bound the
    // value passed (with the value itself), Y's floor at 0. The figures stay
    // the amounts that went in.
    void resultsTheFiguresDoNotGive_data() {
        QTest::addColumn<engine::YInputs>("inputs");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("numbers");  // none given: not compared
        QTest::addColumn<QStringList>("notes");
        engine::YInputs noSales;
        noSales.currentLiabilities = 5000;
        noSales.fixedLiabilities = 1000;
        noSales.interestPaid = 300;
        noSales.ordinaryProfit = -700;
        QTest::newRow("x1 without sales")
            << noSales << 0 << s("純支払利息比率（Ｘ１）：5.1") << list({"300", "0", "0"})
            << list({"※売上高が 0 のため、計算式によらず 5.1 とする"});
        QTest::newRow("x2 without sales")
            << noSales << 1 << s("負債回転期間（Ｘ２）：18") << list({"5,000", "1,000", "0"})
            << list({"※売上高が 0 のため、計算式によらず 18 とする"});
        QTest::newRow("x4 without sales")
            << noSales << 3 << s("売上高経常利益率（Ｘ４）：-8.5") << list({"-700", "0"})
            << list({"※売上高が 0 のため、計算式によらず -8.5 とする"});
        QTest::newRow("x5 without fixed assets")
            << noSales << 4 << s("自己資本対固定資産比率（Ｘ５）：-76.5") << list({"0", "0"})
            << list({"※固定資産が 0 のため、計算式によらず -76.5 とする"});
        QTest::newRow("x6 without total capital")
            << noSales << 5 << s("自己資本比率（Ｘ６）：0") << list({"0", "0"})
            << list({"※総資本（当期）が 0 のため、計算式によらず 0 とする"});
        engine::YInputs highInterest;
        highInterest.sales = 1000;
        highInterest.interestPaid = 100;
        QTest::newRow("x1 past its upper bound")
            << highInterest << 0 << s("純支払利息比率（Ｘ１）：5.1") << list({"100", "0", "1,000"})
            << list({"※計算値 10 が上限 5.1 を超えるため 5.1 とする"});
        QTest::newRow("x7 past its lower bound")
            << worseStatements() << 6 << s("営業キャッシュフロー（Ｘ７）：-10") << QStringList()
            << list({"※計算値 -20 が下限 -10 を下回るため -10 とする"});
        QTest::newRow("x8 past its lower bound")
            << worseStatements() << 7 << s("利益剰余金（Ｘ８）：-3") << list({"-1,000,000"})
            << list({"※計算値 -10 が下限 -3 を下回るため -3 とする"});
        QTest::newRow("Y below 0")
            << worseStatements() << 9 << s("経営状況評点（Ｙ）：0") << list({"-4.72"})
            << list({"※計算値 -207 が 0 を下回るため 0 とする"});
    }
    void resultsTheFiguresDoNotGive() {
        QFETCH(engine::YInputs, inputs);
        QFETCH(int, item);
        QFETCH(QString, result);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, notes);
        const CheckTexts t = buildYCheckTexts(engine::computeY(inputs), item);
        QCOMPARE(t.resultLine, result);
        if (!numbers.isEmpty()) QCOMPARE(t.numbers, padded(numbers, 32));
        QCOMPARE(t.notes, notes);
    }

    // x7: all 21 pairs and 32 figures, each block term by term, the
    // average with its half.
    void cashFlow() {
        const CheckTexts t = buildYCheckTexts(cashFlowRun(), 6);
        QCOMPARE(t.elementNames,
                 list({"経常利益（前期）",       "経常利益（当期）",   "減価償却実施額（前期）",
                       "減価償却実施額（当期）", "法人税等（前期）",   "法人税等（当期）",
                       "貸倒引当金（前々期）",   "貸倒引当金（前期）", "貸倒引当金（当期）",
                       "売掛債権（前々期）",     "売掛債権（前期）",   "売掛債権（当期）",
                       "仕入債務（前々期）",     "仕入債務（前期）",   "仕入債務（当期）",
                       "棚卸資産（前々期）",     "棚卸資産（前期）",   "棚卸資産（当期）",
                       "受入金（前々期）",       "受入金（前期）",     "受入金（当期）"}));
        QCOMPARE(t.elementValues,
                 list({"1,001",  "99,099", "2,002",  "3,003",  "4,004",  "5,005",  "6,006",
                       "7,007",  "8,008",  "9,009",  "10,010", "11,011", "12,012", "13,013",
                       "14,014", "15,015", "16,016", "17,017", "18,018", "19,019", "20,020"}));
        QCOMPARE(t.numbers,
                 list({// the average twice, then the two 算出額
                       "450,000.5", "450,000.5", "400,000", "500,001",
                       // the period before: 算出額 and its terms, three lines
                       "400,000", "1,001", "2,002", "4,004", "6,006",  //
                       "7,007", "9,009", "10,010", "12,012",           //
                       "13,013", "15,015", "16,016", "18,018", "19,019",
                       // the period
                       "500,001", "99,099", "3,003", "5,005", "7,007",  //
                       "8,008", "10,010", "11,011", "13,013",           //
                       "14,014", "16,016", "17,017", "19,019", "20,020"}));

        QCOMPARE(t.formulaLines[0], QString());
        const QStringList previous = t.formulaLines[1].split(QStringLiteral("\n\n\n"));
        QCOMPARE(previous.size(), 3);
        QCOMPARE(previous[0], s("算出額（前期）= 経常利益（前期）＋ 減価償却実施額（前期）－ "
                                "法人税等（前期）－（貸倒引当金（前々期）"));
        QCOMPARE(t.formulaLines[2].split(QStringLiteral("\n\n\n")).value(2),
                 s("　　－ 仕入債務（当期））＋（棚卸資産（前期）－ 棚卸資産（当期））－"
                   "（受入金（前期）－ 受入金（当期））"));
        QCOMPARE(t.formulaLines[3], s("二期平均額 = （算出額（前期） + 算出額（当期））／ 2"));
        QCOMPARE(t.formulaLines[4], s("二期平均額　／　100,000"));
    }

    // A: the eight ratios as the run kept them, as pairs and as figures.
    void valueA() {
        const CheckTexts t = buildYCheckTexts(betterRun(), 8);
        const QStringList ratios = list({"-0.3", "0.9", "63.6", "5.1", "350", "68.5", "15", "100"});
        QCOMPARE(t.elementNames,
                 padded(list({"純支払利息比率", "負債回転期間", "総資本売上総利益率",
                              "売上高経常利益率", "自己資本対固定資産比率", "自己資本比率",
                              "営業キャッシュフロー", "利益剰余金"}),
                        21));
        QCOMPARE(t.elementValues, padded(ratios, 21));
        QCOMPARE(t.numbers, padded(ratios, 32));
        QCOMPARE(t.formulaLines[0].split(QStringLiteral("\n\n\n")),
                 list({"-0.4650 × 純支払利息比率 - 0.0508 × 負債回転期間 + 0.0264 × "
                       "総資本売上総利益率",
                       "　　+ 0.0277 × 売上高経常利益率 + 0.0011 × 自己資本対固定資産比率 + "
                       "0.0089 × 自己資本比率",
                       "　　+ 0.0818 × 営業キャッシュフロー + 0.0172 × 利益剰余金 + 0.1906"}));
    }
};

QTEST_APPLESS_MAIN(TestYCheckTexts)
#include "test_y_check_texts.moc"
