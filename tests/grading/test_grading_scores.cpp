// The scoring of the grading methods and the grade it reaches, from values
// alone. The expected scores are worked by hand from the methods' rules:
// P = Int(0.25 X1 + 0.15 X2 + 0.2 Y + 0.25 Z + 0.15 W + 0.501), and X1 by
// the 2008 table: 42,000 thousand yen lies in the band 40,000 to 49,999,
// Int(19 × 42,000 / 10,000) + 539 = 618; 50,000 in the band above,
// Int(16 × 50,000 / 10,000) + 554 = 634. With X1 618, X2 = Y = W = 700 and
// Z 782 the weighted sum is 154.5 + 105 + 140 + 195.5 + 105 = 700, so P is
// 700 (with X1 634 it is 704).

#include <QtTest>
#include <set>

#include "grading/GradingModel.h"

using grading::ScoreInput;
using grading::ScoreResult;
using Kind = grading::ScoreResult::Kind;

namespace {

// "pos=value pos=value" into a per-position array.
template <class T>
void setPositions(std::array<T, grading::kPositions>& a, const QString& pairs) {
    // An empty string changes nothing, since empty parts are skipped, and positions that no pair
    // names keep what they held. Each pair must have its '=' and a position below kPositions.
    // Values are written without separators: toLongLong gives 0 for text it cannot read, such as
    // "1,000".
    for (const QString& pair : pairs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(QLatin1Char('='));
        a[kv[0].toInt()] = static_cast<T>(kv[1].toLongLong());
    }
}

}  // namespace

// Three functions are tested apart: CalcKakudukeScore by worked rows and by a sweep over its
// range, SelectKakudukeGrade by score and bounds, entryValue by text. Grades are counted from 0
// throughout, so 0 stands for the first grade and 4 for the fifth.
class TestGradingScores : public QObject {
    Q_OBJECT
  private slots:
    void methods_data();
    void methods();
    void exactOverTheRange();
    void gradeOfScore_data();
    void gradeOfScore();
    void entryValues_data();
    void entryValues();
};

// The values of a row are streamed in the order of the columns and must have exactly the column's
// type, which is why the summed amounts are written 0LL or 42000LL: a plain int would stop the
// test program when the row is built.
void TestGradingScores::methods_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<QList<int>>("works");  // entries 1.., -1 for Null
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("z");
    QTest::addColumn<QString>("fuyo");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QList<qlonglong>>("stored");  // 下水道額, とび土木分, 市内外識別, 空調工事分
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("score");
    // Counted from 0: with the bounds 900, 800 and 700 a score of 749 is grade 2, and one below
    // 700 falls through to 4.
    QTest::addColumn<int>("grade");
    // Two meanings share this column: methods() compares it with r.position for a Shown result and
    // with r.pr for a Recomputed one.
    QTest::addColumn<int>("position");  // the shown entry's position, or Pr for Recomputed
    QTest::addColumn<qlonglong>("summed");
    QTest::addColumn<int>("x1r");
    QTest::addColumn<QString>("message");

    const QList<qlonglong> none{0, 0, 0, 0};
    const int shown = int(Kind::Shown);
    const int recomputed = int(Kind::Recomputed);
    const int refused = int(Kind::Refused);
    const int nothing = int(Kind::None);
    // Bounds of every row: 900, 800, 700, Null, Null.
    QTest::newRow("1: P of t1 812 reaches the second grade")
        << 1 << "土木一式" << 1 << QList<int>{0} << "0=812"
        << ""
        << "0=610"
        << ""
        << "" << none << shown << 812 << 1 << 0 << 0LL << 0 << "";
    // 付与点数 is added before the grade is chosen: 750 alone would be grade 2, while 800 meets the
    // second bound exactly and gives 1.
    QTest::newRow("2: 50 + 750 reaches exactly 800")
        << 2 << "土木一式" << 1 << QList<int>{0} << "0=750"
        << ""
        << ""
        << "50"
        << "" << none << shown << 800 << 1 << 0 << 0LL << 0 << "";
    // The factor is 1.03, so the product is 824, and the added 0.5 is cut off again by taking the
    // whole number.
    QTest::newRow("103: (10 x 0.3 / 100 + 1) x 800 + 0.5 = 824.5")
        << 103 << "土木一式" << 1 << QList<int>{0} << "0=800"
        << ""
        << ""
        << "10"
        << "" << none << shown << 824 << 1 << 0 << 0LL << 0 << "";
    // Binary doubles put these halves a hair off the whole number.
    QTest::newRow("103: (5 x 0.3 / 100 + 1) x 700 + 0.5 = 711 exactly")
        << 103 << "土木一式" << 1 << QList<int>{0} << "0=700"
        << ""
        << ""
        << "5"
        << "" << none << shown << 711 << 2 << 0 << 0LL << 0 << "";
    // 45,200 / 800 is 56 with 400 left over, exactly half of 800, and a half goes up. The grade
    // comes from the 57, not from P, so it is the lowest.
    QTest::newRow("102: 452 of 800 is 56.5, which goes up to 57")
        << 102 << "土木一式" << 1 << QList<int>{0} << "0=452"
        << ""
        << ""
        << "0"
        << "800" << none << shown << 57 << 4 << 0 << 0LL << 0 << "";
    // The highest score is given with its separator, so this row also proves that such text is
    // read as 1000.
    QTest::newRow("102: 800 of 1,000 is 80, plus 5")
        << 102 << "土木一式" << 1 << QList<int>{0} << "0=800"
        << ""
        << ""
        << "5"
        << "1,000" << none << shown << 85 << 4 << 0 << 0LL << 0 << "";
    QTest::newRow("102: a P equal to the highest score gives 100")
        << 102 << "土木一式" << 1 << QList<int>{0} << "0=800"
        << ""
        << ""
        << "0"
        << "800" << none << shown << 100 << 4 << 0 << 0LL << 0 << "";
    // A refusal is checked by its kind and its message alone, so the zeros for score, grade and
    // position are only fill. An empty highest score gets the same message as "0".
    QTest::newRow("102: highest score \"0\"") << 102 << "土木一式" << 1 << QList<int>{0} << "0=800"
                                              << ""
                                              << ""
                                              << "5"
                                              << "0" << none << refused << 0 << 0 << 0 << 0LL << 0
                                              << "最高点数が入力されていません。入力してください。";
    QTest::newRow("102: highest score empty") << 102 << "土木一式" << 1 << QList<int>{0} << "0=800"
                                              << ""
                                              << ""
                                              << "5"
                                              << "" << none << refused << 0 << 0 << 0 << 0LL << 0
                                              << "最高点数が入力されていません。入力してください。";
    QTest::newRow("102: P above the highest score")
        << 102 << "土木一式" << 1 << QList<int>{0} << "0=800"
        << ""
        << ""
        << "5"
        << "700" << none << refused << 0 << 0 << 0 << 0LL << 0
        << "最高点数が異常です。当社のＰ点が最高点数より高いです。";
    // P is 3 here to stay below the highest score of 4. With a larger P the row could meet the
    // refusal for a P above the highest score instead.
    QTest::newRow("102: highest score 4 below 付与点数 5")
        << 102 << "土木一式" << 1 << QList<int>{0} << "0=3"
        << ""
        << ""
        << "5"
        << "4" << none << refused << 0 << 0 << 0 << 0LL << 0
        << "最高点数、または付与点数が異常です。";
    // 44,000 is left after 下水道額, and 2,000 of とび go off it: the 3,000 at position 5 less the
    // stored 1,000. That leaves 42,000, so X1 is 618 and Pr 700. The 1 in third place marks 市内,
    // which adds 7 percent of Pr, here 49.
    QTest::newRow("101 class 1 市内: 54,000 - 10,000 - (3,000 - 1,000), Pr 700 + 49")
        << 101 << "土木一式" << 1 << QList<int>{0} << ""
        << "0=54000 5=3000"
        << "0=782"
        << ""
        << "" << QList<qlonglong>{10000, 1000, 1, 0} << recomputed << 749 << 2 << 700 << 42000LL
        << 618 << "";
    // Only the third stored value differs from the row before, so the 49 points between 749 and
    // 700 come from 市内 alone.
    QTest::newRow("101 class 1 市外: Pr 700")
        << 101 << "土木一式" << 1 << QList<int>{0} << ""
        << "0=54000 5=3000"
        << "0=782"
        << ""
        << "" << QList<qlonglong>{10000, 1000, 0, 0} << recomputed << 700 << 2 << 700 << 42000LL
        << 618 << "";
    // The 99,999 at position 0 must leave no trace: the summed amount is the stored 42,000.
    QTest::newRow("101 class 2: 下水道額 alone")
        << 101 << "下水道" << 2 << QList<int>{0} << ""
        << "0=99999"
        << "0=782"
        << ""
        << "" << QList<qlonglong>{42000, 0, 0, 0} << recomputed << 700 << 2 << 700 << 42000LL << 618
        << "";
    // 43,000 - 1,000 = 42,000, the same amount as in the rows above, so Pr is 700 again. The
    // entry's own position is 5, so amount and Z are both given there.
    QTest::newRow("101 class 5: less とび土木分")
        << 101 << "とび・土工" << 5 << QList<int>{5} << ""
        << "5=43000"
        << "5=782"
        << ""
        << "" << QList<qlonglong>{0, 1000, 0, 0} << recomputed << 700 << 2 << 700 << 42000LL << 618
        << "";
    // The Null entry between the two others is passed over and does not end the sum: 40,000 +
    // 2,000 = 42,000. Z is the larger of 500 and 782, and Pr 700 plus 付与点数 100 meets the bound of
    // 800.
    QTest::newRow("3: amounts summed over the entries, Z the highest")
        << 3 << "土木" << 1 << QList<int>{0, -1, 5} << ""
        << "0=40000 5=2000"
        << "0=500 5=782"
        << "100"
        << "" << none << recomputed << 800 << 1 << 700 << 42000LL << 618 << "";
    QTest::newRow("411 給排水: 50,000 less 8,000 gives X1 of 42,000")
        << 411 << "給排水衛生" << 1 << QList<int>{10} << ""
        << "10=50000"
        << "10=782"
        << "0"
        << "" << QList<qlonglong>{0, 0, 0, 8000} << recomputed << 700 << 2 << 700 << 42000LL << 618
        << "";
    // The 8,000 is supplied as before but the class is another, so the full 50,000 counts. X1 is
    // then 634, and 158.5 + 105 + 140 + 195.5 + 105 = 704.
    QTest::newRow("411 other class: nothing deducted")
        << 411 << "電気" << 1 << QList<int>{9} << ""
        << "9=50000"
        << "9=782"
        << "0"
        << "" << QList<qlonglong>{0, 0, 0, 8000} << recomputed << 704 << 2 << 704 << 50000LL << 634
        << "";
    QTest::newRow("401 空調: P of 10 is 0, so that of 22")
        << 401 << "空調設備" << 1 << QList<int>{10, 22} << "10=0 22=760"
        << ""
        << ""
        << ""
        << "" << none << shown << 760 << 2 << 22 << 0LL << 0 << "";
    QTest::newRow("402 空調: the larger of 10 and 22")
        << 402 << "空調設備" << 1 << QList<int>{10, 22} << "10=0 22=760"
        << ""
        << ""
        << ""
        << "" << none << shown << 760 << 2 << 22 << 0LL << 0 << "";
    // Same input as for 401 and 402, but the score stays at the 0 of position 10, which is the
    // lowest grade. The position expected is still 22.
    QTest::newRow("403 空調: that of 10")
        << 403 << "空調設備" << 1 << QList<int>{10, 22} << "10=0 22=760"
        << ""
        << ""
        << ""
        << "" << none << shown << 0 << 4 << 22 << 0LL << 0 << "";
    QTest::newRow("401: every P 0, score 0 and the first entry shown")
        << 401 << "土木" << 1 << QList<int>{0, 5} << ""
        << ""
        << ""
        << ""
        << "" << none << shown << 0 << 4 << 0 << 0LL << 0 << "";
    // 720 + 30 = 750. Position 15 comes later in the list, but its P is 0, so the position
    // expected is 5.
    QTest::newRow("501: the highest P plus 付与点数, the last entry with a P")
        << 501 << "土木" << 1 << QList<int>{0, 5, 15} << "0=650 5=720 15=0"
        << ""
        << ""
        << "30"
        << "" << none << shown << 750 << 2 << 5 << 0LL << 0 << "";
    // 680 + 20 = 700, which meets the third bound exactly. Were the highest P taken, the 900 at
    // position 0 would give 920 and the first grade.
    QTest::newRow("502 道路舗装: ほ装 even below another entry")
        << 502 << "道路舗装" << 1 << QList<int>{0, 15} << "0=900 15=680"
        << ""
        << ""
        << "20"
        << "" << none << shown << 700 << 2 << 15 << 0LL << 0 << "";
    QTest::newRow("a score equal to grade 1's bound is grade 1")
        << 1 << "土木一式" << 1 << QList<int>{0} << "0=900"
        << ""
        << ""
        << ""
        << "" << none << shown << 900 << 0 << 0 << 0LL << 0 << "";
    QTest::newRow("t1 is the first entry that is not Null")
        << 1 << "建築" << 1 << QList<int>{-1, -1, 3} << "3=720"
        << ""
        << ""
        << ""
        << "" << none << shown << 720 << 2 << 3 << 0LL << 0 << "";
    // The P of 812 would reach the second grade under method 1, so the empty result is due to the
    // method number alone.
    QTest::newRow("a method not scored gives no result")
        << 4 << "土木一式" << 1 << QList<int>{0} << "0=812"
        << ""
        << ""
        << ""
        << "" << none << nothing << 0 << 0 << 0 << 0LL << 0 << "";
    QTest::newRow("a class without entries gives no result")
        << 1 << "土木一式" << 1 << QList<int>{} << "0=812"
        << ""
        << ""
        << ""
        << "" << none << nothing << 0 << 0 << 0 << 0LL << 0 << "";
}

// Turns one row into a ScoreInput, runs the calculation and compares only the fields that the
// row's kind fills. A failed QCOMPARE leaves the function, so a wrong kind is reported before any
// number is looked at.
void TestGradingScores::methods() {
    QFETCH(int, method);
    QFETCH(QString, className);
    QFETCH(int, classCode);
    QFETCH(QList<int>, works);
    QFETCH(QString, p);
    QFETCH(QString, amount);
    QFETCH(QString, z);
    QFETCH(QString, fuyo);
    QFETCH(QString, max);
    QFETCH(QList<qlonglong>, stored);
    QFETCH(int, kind);
    QFETCH(int, score);
    QFETCH(int, grade);
    QFETCH(int, position);
    QFETCH(qlonglong, summed);
    QFETCH(int, x1r);
    QFETCH(QString, message);

    ScoreInput in;
    in.method = method;
    in.table.className = className;
    in.table.classCode = classCode;
    for (qsizetype i = 0; i < works.size(); ++i) {
        // A -1 is not stored, which leaves that entry Null. The index i is the entry's place in
        // the list, while the value is the position that the scores are read from.
        if (works[i] >= 0) in.table.works[size_t(i)] = works[i];
    }
    in.table.lower = {900, 800, 700, std::nullopt, std::nullopt};
    in.table.gradeCount = 3;
    setPositions(in.scores.p, p);
    setPositions(in.scores.amount, amount);
    setPositions(in.scores.z, z);
    // These three are the same for every row and give 105 + 140 + 105 = 350 of the weighted sum.
    // The rest comes from X1 and Z: a quarter of 618 + 782 is 350 too, hence the 700 in most
    // Recomputed rows.
    in.scores.x2 = 700;
    in.scores.y = 700;
    in.scores.w = 700;
    // An empty column becomes 0 here, so "" and "0" are the same input. The highest score below is
    // passed on as text, because its reading and its refusals are part of what is tested.
    in.fuyo = fuyo.toInt();
    in.maxText = max;
    in.stored.gesuido = stored[0];
    in.stored.tobiDoboku = stored[1];
    in.stored.area = int(stored[2]);
    in.kuchou = stored[3];

    const ScoreResult r = grading::CalcKakudukeScore(in);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.message, message);
    if (r.kind == Kind::None || r.kind == Kind::Refused) return;
    QCOMPARE(r.score, score);
    QCOMPARE(r.grade, grade);
    if (r.kind == Kind::Recomputed) {
        QCOMPARE(r.pr, position);
        QCOMPARE(r.amount, summed);
        QCOMPARE(r.x1r, x1r);
        // Not a column: every Recomputed row has 782 as its highest Z. A new row with another
        // highest Z would fail here.
        QCOMPARE(r.zmax, 782);
    } else {
        QCOMPARE(r.position, position);
    }
}

// Every 付与点数 0 to 100 and P 400 to 1599 (and every 最高点数 from P to
// 1599), against the formulas worked in whole thousandths and hundredths:
// (1000 + 3 付与点数) P thousandths rounded half up; 100 P ÷ 最高点数 with
// its remainder; 7 Pr hundredths rounded half up.
void TestGradingScores::exactOverTheRange() {
    // One input serves all three sweeps, so a value set for one method stays for the next unless
    // it is set again.
    ScoreInput in;
    in.table.works[0] = 0;
    in.table.lower = {900, 800, 700, std::nullopt, std::nullopt};
    int wrong = 0;
    // Counts a mismatch instead of failing at once, so a single QCOMPARE at the end judges the
    // whole sweep. The values a and b only name the case in the warning.
    auto expect = [&wrong](const ScoreResult& r, qint64 want, const char* what, qint64 a,
                           qint64 b) {
        if (r.kind != Kind::Shown && r.kind != Kind::Recomputed) {
            qWarning("%s %lld %lld: no score", what, a, b);
            ++wrong;
        } else if (r.score != want) {
            // The count goes on after five mismatches but the messages stop, which keeps a broken
            // formula from flooding the log.
            if (wrong < 5) qWarning("%s %lld %lld: %d, not %lld", what, a, b, r.score, want);
            ++wrong;
        }
    };

    in.method = 103;
    for (int fuyo = 0; fuyo <= 100; ++fuyo) {
        in.fuyo = fuyo;
        for (int p = 400; p <= 1599; ++p) {
            in.scores.p[0] = p;
            // Whole numbers only, so no rounding error can enter the expected value: 付与点数 5 and P
            // 700 give 1015 x 700 + 500 = 711,000, and so 711.
            expect(grading::CalcKakudukeScore(in), ((1000LL + 3 * fuyo) * p + 500) / 1000,
                   "103", fuyo, p);
        }
    }

    in.method = 102;
    // The sweep above left 付与点数 at 100, which method 102 would add to every score.
    in.fuyo = 0;
    for (int maxTen = 400; maxTen <= 1599; ++maxTen) {
        in.maxText = QString::number(maxTen);
        // P stops at the highest score, because a larger one is refused and has no score to
        // compare.
        for (int p = 400; p <= maxTen; ++p) {
            in.scores.p[0] = p;
            const qint64 q = 100LL * p / maxTen;
            const qint64 rest = 100LL * p % maxTen;
            // Doubling the remainder tests for a half without a fraction: 452 of 800 leaves 400,
            // and 2 x 400 reaches 800, so 56 becomes 57.
            expect(grading::CalcKakudukeScore(in), q + (2 * rest >= maxTen ? 1 : 0), "102", p,
                   maxTen);
        }
    }

    // 101 at 市内: Pr walks 400 to 1599 as Y does (a fifth of a point each).
    in.method = 101;
    in.table.classCode = 3;
    // The value for 市内, which makes the score Pr plus 7 percent and brings the rounding into play.
    in.stored.area = 1;
    in.scores.amount[0] = 42000;  // X1 618
    in.scores.z[0] = 782;
    in.scores.x2 = 700;
    in.scores.w = 700;
    std::set<int> seen;
    // The other parts add up to 560, so Pr is about 560 + Y / 5. Y from -2000 to 6000 therefore
    // runs from 160 to 1760, past both ends of the range wanted.
    for (int y = -2000; y <= 6000 && wrong < 5; ++y) {
        in.scores.y = y;
        const ScoreResult r = grading::CalcKakudukeScore(in);
        // Values outside the range are skipped before they are compared. A Pr that never turns up
        // would go unnoticed here, and the size of the set below catches that.
        if (r.pr < 400 || r.pr > 1599) continue;
        seen.insert(r.pr);
        // Adding 50 before the division rounds a half up: Pr 450 gives 3150 + 50 = 3200
        // hundredths, so 32 points and a score of 482.
        expect(r, r.pr + (7LL * r.pr + 50) / 100, "101", r.pr, y);
    }
    // 1599 - 400 + 1 = 1200 values of Pr. This also fails when the loop stopped early at five
    // mismatches.
    QCOMPARE(seen.size(), std::size_t(1200));
    QCOMPARE(wrong, 0);
}

void TestGradingScores::gradeOfScore_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<QList<int>>("bounds");  // grades 1 to 5, -1 for Null
    QTest::addColumn<int>("grade");
    QTest::newRow("below every bound: grade 5") << 100 << QList<int>{900, 800, 700, 600, 0} << 4;
    QTest::newRow("grade 5's bound is never tested") << 0 << QList<int>{900, 800, 700, 600, 0} << 4;
    // 950 would pass any bound used here, but the Null for grade 1 is skipped and the search goes
    // on to 800, grade 2.
    QTest::newRow("a Null bound is never reached") << 950 << QList<int>{-1, 800, 700, -1, -1} << 1;
    QTest::newRow("equality reaches grade 4") << 600 << QList<int>{900, 800, 700, 600, 0} << 3;
    // -5 fails even the bound of 0, and the two Null bounds behind it cannot be reached, so the
    // last grade is left.
    QTest::newRow("a negative score against a bound 0")
        << -5 << QList<int>{900, 800, 0, -1, -1} << 4;
}

void TestGradingScores::gradeOfScore() {
    QFETCH(int, score);
    QFETCH(QList<int>, bounds);
    QFETCH(int, grade);
    std::array<std::optional<qint64>, grading::kGrades> lower;
    for (int i = 0; i < grading::kGrades; ++i) {
        // Only a negative number stands for Null. A bound of 0 is a real bound and must be stored,
        // or the row with the negative score would test nothing.
        if (bounds[i] >= 0) lower[size_t(i)] = bounds[i];
    }
    QCOMPARE(grading::SelectKakudukeGrade(score, lower), grade);
}

void TestGradingScores::entryValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qlonglong>("value");
    // An empty text is a value, 0, and not a failure. Only text with a misplaced or lone minus
    // gives no value in these rows.
    QTest::newRow("empty") << "" << true << 0LL;
    QTest::newRow("separators") << "1,200" << true << 1200LL;
    QTest::newRow("negative") << "-1,000" << true << -1000LL;
    QTest::newRow("a lone minus") << "-" << false << 0LL;
    QTest::newRow("a minus between digits") << "1-2" << false << 0LL;
}

void TestGradingScores::entryValues() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(qlonglong, value);
    const std::optional<qint64> v = grading::entryValue(text);
    QCOMPARE(v.has_value(), reads);
    // The value is read only where the row expects one. The comparison above has by then proved
    // that it is there.
    if (reads) QCOMPARE(*v, value);
}

// No widget is made in this test, so it runs without a display.
QTEST_GUILESS_MAIN(TestGradingScores)
#include "test_grading_scores.moc"
