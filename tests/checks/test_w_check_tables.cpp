// The point tables the W check windows print, held against the engine: each
// row's words and points must be what the engine gives for the inputs the
// words describe, so that the cell a window marks is the one the engine
// used. The amounts and years are read from the texts the user sees.

#include <QRegularExpression>
#include <QtTest>
#include <limits>
#include <optional>

#include "checks/WCheckTables.h"
#include "checks/screens/WSingleCheck2011.h"
#include "engine/WScore.h"

namespace wt = checks::wtables;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// "100億円" or "5,000万円" in thousand yen; empty for an empty text.
std::optional<engine::Amount> amountOf(QString text) {
    if (text.isEmpty()) return std::nullopt;
    text.remove(QLatin1Char(','));
    static const QRegularExpression re(QStringLiteral("^(\\d+)(億|万)円(以上|未満)$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) qFatal("not an amount bound: %s", qPrintable(text));
    const engine::Amount n = m.captured(1).toLongLong();
    return m.captured(2) == s("億") ? n * 100000 : n * 10;
}

// The years a row of the years table covers: "35年以上", "34年", "5年以下".
bool coversYears(const QString& text, int years) {
    static const QRegularExpression re(QStringLiteral("^(\\d+)年(以上|以下)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) qFatal("not a years row: %s", qPrintable(text));
    const int n = m.captured(1).toInt();
    if (m.captured(2) == s("以上")) return years >= n;
    if (m.captured(2) == s("以下")) return years <= n;
    return years == n;
}

// An accountant-value cell: "13.6以上", "10.8以上 13.6未満", "2.8未満", "0"
// or "－" (the row has no such points).
struct ValueCell {
    bool none = false;
    std::optional<float> from;
    std::optional<float> below;
    bool zero = false;
};

ValueCell valueCellOf(const QString& text) {
    ValueCell c;
    if (text == s("－")) {
        c.none = true;
        return c;
    }
    if (text == QLatin1String("0")) {
        c.zero = true;
        return c;
    }
    static const QRegularExpression re(QStringLiteral("^(?:([0-9.]+)以上)?(?: ?([0-9.]+)未満)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || text.isEmpty()) qFatal("not a value cell: %s", qPrintable(text));
    if (!m.captured(1).isEmpty()) c.from = m.captured(1).toFloat();
    if (!m.captured(2).isEmpty()) c.below = m.captured(2).toFloat();
    return c;
}

}  // namespace

class TestWCheckTables : public QObject {
    Q_OBJECT

  private slots:
    // Every number of years from 0 to 200 falls in exactly one row, whose
    // points are the engine's.
    void yearsTable() {
        for (int years = 0; years <= 200; ++years) {
            int rows = 0;
            for (const wt::PointRow& row : wt::kYears) {
                if (!coversYears(s(row.text), years)) continue;
                ++rows;
                QVERIFY2(row.points == engine::CalcW2Score(years),
                         qPrintable(QStringLiteral("%1 years").arg(years)));
            }
            QCOMPARE(rows, 1);
        }
    }

    void codeTables() {
        for (const wt::CodeRow& row : wt::kBousai)
            QCOMPARE(row.points, engine::CalcBousaiPoints(row.code));
        for (const wt::CodeRow& row : wt::kHorei)
            QCOMPARE(row.points, engine::CalcHoreiPoints(row.code));
        for (const wt::CodeRow& row : wt::kKansa)
            QCOMPARE(row.points, engine::CalcW5Score(row.code, 0, 0, 0).kansaPoints);
        // Every code the engine scores has its row.
        QCOMPARE(wt::kBousai.size(), std::size_t(2));
        QCOMPARE(wt::kHorei.size(), std::size_t(3));
        QCOMPARE(wt::kKansa.size(), std::size_t(4));
    }

    // The W6 bands, top first: each row's lowest and highest average score
    // its points (audit code 3), and each upper bound is the lower bound of
    // the row above, so no average falls between two rows.
    void researchTable() {
        for (std::size_t i = 0; i < wt::kKenkyu.size(); ++i) {
            const wt::BandRow& row = wt::kKenkyu[i];
            const auto lower = amountOf(s(row.lower));
            const auto upper = amountOf(s(row.upper));
            const QByteArray where = QByteArray::number(qulonglong(i));
            QCOMPARE(lower.has_value(), i + 1 < wt::kKenkyu.size());
            QCOMPARE(upper.has_value(), i > 0);
            const engine::Amount low = lower.value_or(0);
            QVERIFY2(engine::CalcW6Level(3, low, low).points == row.points, where);
            if (upper) {
                QVERIFY2(engine::CalcW6Level(3, *upper - 1, *upper - 1).points == row.points,
                         where);
                QVERIFY2(upper == amountOf(s(wt::kKenkyu[i - 1].lower)), where);
            }
        }
    }

    // 【別表２】: the amount bands are the engine's grid rows, and every cell
    // states the threshold of its column in that row.
    void accountantGrid() {
        const std::size_t n = engine::kW5AccountantGrid.size();
        QCOMPARE(wt::kW5Grid.size(), n);
        for (std::size_t c = 0; c < engine::kW5GridPoints.size(); ++c)
            QCOMPARE(wt::kW5ColumnPoints[c], engine::kW5GridPoints[c]);
        QCOMPARE(wt::kW5ColumnPoints.back(), 0);

        for (std::size_t r = 0; r < n; ++r) {
            const wt::W5GridTextRow& text = wt::kW5Grid[r];
            const std::size_t g = n - 1 - r;  // the window lists the top row first
            const engine::W5GridRow& grid = engine::kW5AccountantGrid[g];
            const QByteArray where = QByteArray::number(qulonglong(r));

            // The amount band.
            const auto lower = amountOf(s(text.amount.lower));
            const auto upper = amountOf(s(text.amount.upper));
            QCOMPARE(lower.value_or(0), grid.from);
            if (g + 1 < n) {
                QVERIFY2(upper && *upper == engine::kW5AccountantGrid[g + 1].from, where);
                QCOMPARE(engine::CalcW5Score(0, *upper - 1, 0, 0).gridRow, int(g));
            } else {
                QVERIFY2(!upper, where);
            }
            QCOMPARE(engine::CalcW5Score(0, lower.value_or(0), 0, 0).gridRow, int(g));

            // The five point columns: the threshold, or "－"; a cell's upper
            // bound is the threshold of the nearest column to its left.
            std::optional<float> above;
            for (std::size_t c = 0; c < grid.thresholds.size(); ++c) {
                const ValueCell cell = valueCellOf(s(text.cells[c]));
                const QByteArray at = where + '/' + QByteArray::number(qulonglong(c));
                if (cell.none) {
                    QVERIFY2(grid.thresholds[c] == engine::kNoW5Threshold, at);
                    continue;
                }
                QVERIFY2(cell.from && *cell.from == grid.thresholds[c], at);
                QVERIFY2(cell.below == above, at);
                above = grid.thresholds[c];
            }
            // The 0 column: below the lowest threshold, or "0" when only the
            // value 0 is below it (the value steps by 0.4).
            const ValueCell zero = valueCellOf(s(text.cells[5]));
            QVERIFY2(above.has_value(), where);
            if (zero.zero) {
                QCOMPARE(*above, 0.4f);
            } else {
                QVERIFY2(!zero.from && zero.below == above, where);
            }
        }
    }

    // The W7 machines table: every count from 0 to 100 falls in exactly one
    // row ("0台", "8～9台", "14台以上"), whose points are the engine's.
    void machinesTable() {
        static const QRegularExpression re(QStringLiteral("^(\\d+)(?:～(\\d+))?台(以上)?$"));
        for (int machines = 0; machines <= 100; ++machines) {
            int rows = 0;
            for (const wt::PointRow& row : checks::kW7Bands) {
                const QRegularExpressionMatch m = re.match(s(row.text));
                QVERIFY2(m.hasMatch(), row.text);
                const int from = m.captured(1).toInt();
                const int to = m.captured(3).isEmpty()
                                   ? (m.captured(2).isEmpty() ? from : m.captured(2).toInt())
                                   : std::numeric_limits<int>::max();
                if (machines < from || machines > to) continue;
                ++rows;
                QVERIFY2(row.points == engine::CalcW7Score(machines),
                         qPrintable(QStringLiteral("%1 machines").arg(machines)));
            }
            QCOMPARE(rows, 1);
        }
    }

    // The years rows the W2 windows lay out: 35年以上 to 20年 in the left
    // column pair, 19年 to 5年以下 in the right one, each with its points.
    void yearsRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("pair");
        QTest::addColumn<int>("line");
        QTest::newRow("top") << 0 << s("35年以上") << "60" << 0 << 0;
        QTest::newRow("last on the left") << 15 << s("20年") << "30" << 0 << 15;
        QTest::newRow("first on the right") << 16 << s("19年") << "28" << 1 << 0;
        QTest::newRow("bottom") << 30 << s("5年以下") << "0" << 1 << 14;
    }
    void yearsRows() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, points);
        QFETCH(int, pair);
        QFETCH(int, line);
        const std::vector<wt::PairedRow> rows = wt::yearsRows();
        QCOMPARE(rows.size(), wt::kYears.size());
        const wt::PairedRow& r = rows[std::size_t(row)];
        QCOMPARE(r.text, text);
        QCOMPARE(r.points, points);
        QCOMPARE(r.pair, pair);
        QCOMPARE(r.line, line);
    }

    // The mark: the first caption equal to the points, none for points no
    // row has.
    void markedIndex() {
        const QStringList years = wt::pointTexts(wt::kYears);
        QCOMPARE(wt::markedIndex(years, 60), 0);
        QCOMPARE(wt::markedIndex(years, 0), 30);
        QCOMPARE(wt::markedIndex(wt::pointTexts(wt::kHorei), -15), 1);
        QCOMPARE(wt::markedIndex(wt::pointTexts(wt::kHorei), -20), -1);
    }
};

QTEST_MAIN(TestWCheckTables)
#include "test_w_check_tables.moc"
