// The advice sentences of the twelve former indicators: the verdict by side
// and standard, and what a period without a value reads.
#include <QtTest>
#include <optional>

#include "CompanyFixture.h"
#include "TestAppFolder.h"
#include "analysis/AdviceSheet.h"
#include "analysis/YRatioRows.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

using namespace analysis;

namespace {

const QString kUpper = QStringLiteral("上位にあります。");
const QString kLower = QStringLiteral("下位にあります。");
const QString kNoData = QStringLiteral("御社の数値が登録されていないため、判定できません。");

// Both verdicts are exactly 8 characters long, full stop included, so the last 8 characters are
// the verdict. The no-data text is longer and is checked with endsWith instead.
QString verdictOf(const QString& sentence) { return sentence.right(8); }

}  // namespace

class TestAdviceSheet : public QObject {
    Q_OBJECT
  private slots:
    void verdicts_data() {
        QTest::addColumn<int>("indicator");  // 0..11
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("verdict");
        // Indicators count from 0, so X1 is 0 and X12 is 11. A value equal to the standard is
        // judged upper on either side: 1.87 for X1, where higher is better, and 0.412 for X4,
        // where lower is better. X8's standard is 2.798, so 3.0 is lower and 2.0 is upper.
        QTest::newRow("X1 at the standard") << 0 << 1.87f << kUpper;
        QTest::newRow("X1 zero") << 0 << 0.0f << kLower;
        QTest::newRow("X4 above, lower is better") << 3 << 0.5f << kLower;
        QTest::newRow("X4 at the standard") << 3 << 0.412f << kUpper;
        QTest::newRow("X9 negative") << 8 << -0.1f << kUpper;
        QTest::newRow("X8 more months of debt") << 7 << 3.0f << kLower;
        QTest::newRow("X8 fewer months of debt") << 7 << 2.0f << kUpper;
        QTest::newRow("X12 negative") << 11 << -5.0f << kLower;
    }
    void verdicts() {
        QFETCH(int, indicator);
        QFETCH(float, value);
        QFETCH(QString, verdict);
        const QString s = adviceSentence(indicator, value);
        QCOMPARE(verdictOf(s), verdict);
        // The verdict follows the indicator's description, so the start of the sentence is checked
        // as well as its end.
        QVERIFY(s.startsWith(qText(kAdviceIndicators[size_t(indicator)].description)));
    }

    void noDataSentence() {
        // nullopt stands for a missing value and replaces the verdict, unlike 0, which is judged.
        QCOMPARE(adviceSentence(0, std::nullopt),
                 QStringLiteral("売上高に対して、企業本来の営業活動の成果である営業利益がどれだけあ"
                                "るかを表す指標です。") +
                     kNoData);
        // X8's text has no "御社の場合、" either way.
        QCOMPARE(
            adviceSentence(7, std::nullopt),
            QStringLiteral("有利子負債（借入金・割引手形等）が月商の何倍あるかを表す指標です。") +
                kNoData);
        QCOMPARE(adviceSentence(7, 3.0f),
                 QStringLiteral("有利子負債（借入金・割引手形等）が月商の何倍あるかを表す指標です。"
                                "標準値２．７９８ヶ月に対し、下位にあります。"));
    }

    // Missing rows and empty values are no data; a stored 0 is judged.
    void loadedFromThePeriod() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        db::Connection c = db::OpenMainDatabase();
        // Indicator i is stored under code 21 + i. All twelve rows are cleared first, so only the
        // codes inserted next can hold a value: 21, 24 and 29 do, 28 is NULL, and the rest have no
        // row.
        c.run(QStringLiteral("DELETE FROM XW_Yoso WHERE 決算期=2 AND 要素CD BETWEEN 21 AND 32;"));
        c.run(
            QStringLiteral("INSERT INTO XW_Yoso (決算期, 要素CD, 現状) VALUES (2, 21, 0), "
                           "(2, 24, 0.5), (2, 28, NULL), (2, 29, -0.1);"));
        // Period 1 keeps its own rows, so this one may already exist and has to be replaced. Its 5
        // is above X1's standard of 1.87, while period 2 holds 0, so mixing up the periods would
        // change the verdict.
        c.run(
            QStringLiteral("INSERT OR REPLACE INTO XW_Yoso (決算期, 要素CD, 現状) "
                           "VALUES (1, 21, 5);"));
        const AdviceSheet s = loadAdviceSheet(c, 2);
        QCOMPARE(verdictOf(s.sentences[0]), kLower);
        QCOMPARE(verdictOf(s.sentences[3]), kLower);
        QCOMPARE(verdictOf(s.sentences[8]), kUpper);
        QVERIFY(s.sentences[7].endsWith(kNoData));
        QVERIFY(s.sentences[1].endsWith(kNoData));
        // Index 7 is code 28, the NULL row. It stays without a value and does not turn into 0.
        QVERIFY(!s.values[7].has_value());
        QCOMPARE(*s.values[0], 0.0f);
        // Another period's rows are not this one's.
        QCOMPARE(verdictOf(loadAdviceSheet(c, 1).sentences[0]), kUpper);
    }

    // The advice page keeps its line-break blanks, the sheet prints plain text.
    void adviceTextsOnceWithTheirBreak() {
        // The texts are numbered from 1 and the array from 0, so ② is at index 1.
        const AdviceText& second = kAdviceTexts[1];
        QCOMPARE(
            second.screenCaption(),
            QStringLiteral("②不動産賃貸が定款に事業目的として記載されている場合、収入金額は営業外"
                           "収入よりも兼業事業売上高と　 した方が経常利益は増加します。"));
        QCOMPARE(
            second.plain(),
            QStringLiteral("②不動産賃貸が定款に事業目的として記載されている場合、収入金額は営業外"
                           "収入よりも兼業事業売上高とした方が経常利益は増加します。"));
        QVERIFY(kAdviceTexts[9].screenCaption().contains(QStringLiteral("ﾘｰｽへ      の切り替え")));
    }
};

// Runs with a QCoreApplication only, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestAdviceSheet)
#include "test_advice_sheet.moc"
