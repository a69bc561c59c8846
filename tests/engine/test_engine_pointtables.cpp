// The numeric point tables of the engine against the band texts that the
// point-table window prints: every bound, every a / d / b and every fixed top
// value must agree row for row, so that the row the window marks is the
// formula the engine used.

#include <QRegularExpression>
#include <QString>
#include <QtTest>
#include <span>

#include "engine/BandTexts.h"
#include "engine/PointTables.h"

namespace {

// Pairs one engine table with the printed rows it must equal. Both spans only view arrays that
// live elsewhere, and row r of one belongs to row r of the other.
struct TableCase {
    const char* name;
    std::span<const engine::PointBand> table;
    std::span<const bandtexts::Row> texts;
    bool laterRules;  // read the formula column of the 2011 rules and later
    const char* inputName;
};

// X1 and Z2 appear twice because both rule sets share the same printed bounds: the text table
// stays the same and laterRules picks the other formula column.
const TableCase kCases[] = {
    {"X1 rule 1", engine::kX1Rule2008, bandtexts::kX1, false, "年間平均完成工事高"},
    {"X1 rules 2-4", engine::kX1Rule2011, bandtexts::kX1, true, "年間平均完成工事高"},
    {"Z2 rule 1", engine::kZ2Rule2008, bandtexts::kZ2, false, "年間平均元請完成工事高"},
    {"Z2 rules 2-4", engine::kZ2Rule2011, bandtexts::kZ2, true, "年間平均元請完成工事高"},
    {"X21", engine::kX21, bandtexts::kX21, false, "自己資本額"},
    {"X22", engine::kX22, bandtexts::kX22, false, "平均利益額"},
    {"Z1", engine::kZ1, bandtexts::kZ1, false, "技術職員数値"},
};

// "2億5,000万円" → 250,000 (thousand yen); a plain number stays as it is.
qint64 parseBound(const QString& text) {
    // Works in thousand yen. For 2億5,000万円 the 億 part gives 2 × 100,000 and the rest 5,000 × 10,
    // together 250,000.
    QString t = text;
    t.remove(QLatin1Char(','));
    // Texts without 円 are plain counts, such as 15,500 for the technician figure, and must not be
    // scaled.
    if (!t.endsWith(QStringLiteral("円"))) return t.toLongLong();
    t.chop(1);
    qint64 value = 0;
    const qsizetype oku = t.indexOf(QStringLiteral("億"));
    if (oku >= 0) {
        value += t.left(oku).toLongLong() * 100000;
        // Keeps only what follows 億. For 1,000億円 nothing is left, so the 万 step is skipped and the
        // value stays 100,000,000.
        t = t.mid(oku + 1);
    }
    if (t.endsWith(QStringLiteral("万"))) {
        t.chop(1);
        value += t.toLongLong() * 10;
    }
    return value;
}

// Result of parseFormula. ok stays false when a text fits neither form; with fixed set, only b
// carries the value, a is 0 and d is 1.
struct Formula {
    bool ok = false;
    bool fixed = false;
    qint64 a = 0, d = 0, b = 0;
    QString input;
};

// "　112×（年間平均完成工事高）÷20,000,000＋1,708" or a fixed "2,268".
Formula parseFormula(const QString& text) {
    QString t = text;
    // Blanks, including the full-width one, and thousands separators go first, so that the number
    // conversion and the pattern below see bare digits.
    t.remove(QChar(0x3000));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char(','));
    Formula f;
    bool ok = false;
    // A fixed top value is a text that converts as a whole; the signs and brackets of a real
    // formula make the conversion fail and lead on to the pattern.
    const qint64 fixed = t.toLongLong(&ok);
    if (ok) {
        f = {true, true, 0, 1, fixed, {}};
        return f;
    }
    // Anchored at both ends, so extra text around the formula is a mismatch and not silently
    // dropped. The signs and brackets are the full-width ones of the printed text.
    static const QRegularExpression re(QStringLiteral("^(\\d+)×（(.+)）÷(\\d+)＋(\\d+)$"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return f;
    f.ok = true;
    f.a = m.captured(1).toLongLong();
    f.input = m.captured(2);
    f.d = m.captured(3).toLongLong();
    f.b = m.captured(4).toLongLong();
    return f;
}

}  // namespace

// Tests the two parsers on known texts first, then uses them to compare each table in kCases with
// its printed rows.
class TestEnginePointTables : public QObject {
    Q_OBJECT

  private slots:
    void parsersReadTheWindowTexts() {
        QCOMPARE(parseBound(QStringLiteral("1,000億円")), 100000000);
        QCOMPARE(parseBound(QStringLiteral("2億5,000万円")), 250000);
        QCOMPARE(parseBound(QStringLiteral("1,000万円")), 10000);
        QCOMPARE(parseBound(QStringLiteral("15,500")), 15500);
        const Formula f = parseFormula(QStringLiteral("　62×（技術職員数値）÷ 3,570 ＋ 2,065"));
        QVERIFY(f.ok && !f.fixed);
        QCOMPARE(f.a, 62);
        QCOMPARE(f.d, 3570);
        QCOMPARE(f.b, 2065);
        QCOMPARE(f.input, QStringLiteral("技術職員数値"));
    }

    void tableMatchesBandTexts_data() {
        QTest::addColumn<int>("caseIndex");
        // The data is just an index into kCases, so a new table needs only an entry there to be
        // tested.
        for (int i = 0; i < int(std::size(kCases)); ++i) QTest::newRow(kCases[i].name) << i;
    }

    void tableMatchesBandTexts() {
        QFETCH(int, caseIndex);
        const TableCase& c = kCases[caseIndex];
        // Must come before the loop, which indexes both spans with the same r.
        QCOMPARE(c.table.size(), c.texts.size());
        // Index of the last row, not a count, hence r <= n in the loop.
        const std::size_t n = c.texts.size() - 1;

        for (std::size_t r = 0; r <= n; ++r) {
            const engine::PointBand& band = c.table[r];
            const bandtexts::Row& row = c.texts[r];
            const QString where = QStringLiteral("row %1").arg(r);

            // Lower bound: the row's own text; the last row starts at 0.
            if (r == n) {
                // The lowest band has no printed lower bound, and a null pointer stands for that.
                QVERIFY2(row.lower == nullptr, qPrintable(where));
                QVERIFY2(band.from == 0, qPrintable(where));
            } else {
                QVERIFY2(row.lower != nullptr, qPrintable(where));
                QVERIFY2(band.from == parseBound(QString::fromUtf8(row.lower)),
                         qPrintable(where + QStringLiteral(" lower bound")));
            }
            // Upper bound: just below the lower bound of the row above; row 0
            // has none.
            if (r == 0) {
                QVERIFY2(band.to == engine::kOpenEnd, qPrintable(where));
            } else {
                // Rows run from the highest band down without gaps: if the row above starts at
                // 250,000, this one must end at 249,999. That row is never the last one, and its
                // lower text was found non-null in the previous round, since a failed check leaves
                // the function.
                const qint64 above = parseBound(QString::fromUtf8(c.texts[r - 1].lower));
                QVERIFY2(band.to == above - 1, qPrintable(where + QStringLiteral(" upper bound")));
            }

            const char* text = c.laterRules ? row.formula2011 : row.formula2008;
            QVERIFY2(text != nullptr, qPrintable(where));
            const Formula f = parseFormula(QString::fromUtf8(text));
            QVERIFY2(f.ok,
                     qPrintable(where + QStringLiteral(" formula: ") + QString::fromUtf8(text)));
            // Only row 0 may be a fixed value; every row below it has to be a formula, in the text
            // and, by the next check, in the engine table too.
            QVERIFY2(f.fixed == (r == 0), qPrintable(where + QStringLiteral(" fixed top band")));
            QVERIFY2(band.isFixed() == f.fixed, qPrintable(where));
            if (f.fixed) {
                QVERIFY2(band.b == f.b, qPrintable(where + QStringLiteral(" top value")));
            } else {
                // The quantity named in the brackets must fit the table, which catches a formula
                // taken from another table even if its numbers agree.
                QVERIFY2(f.input == QString::fromUtf8(c.inputName), qPrintable(where));
                QVERIFY2(band.a == f.a && band.d == f.d && band.b == f.b,
                         qPrintable(where + QStringLiteral(" a/d/b: ") + QString::fromUtf8(text)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestEnginePointTables)
#include "test_engine_pointtables.moc"
