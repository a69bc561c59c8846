// The statement sheets' model: the subtotal layouts as the entry screens run
// them, the summary values they feed, and the layouts walked over the lines
// that the templates give a new period.
#include <QRegularExpression>
#include <QTest>
#include <map>

#include "TestAppFolder.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "statements/SheetModel.h"

using namespace statements;
using namespace statements::corp;

namespace {

// Rows "row=text" separated by blanks; "row-" marks a subtracted row.
SheetLines grid(const QString& cells) {
    // Amounts and subtract flags sit in separate fields, so a row may appear twice: "5=100 ... 5-"
    // leaves row 5 with the text 100 and the subtract flag set, in either order. Rows not named
    // keep an empty text.
    SheetLines lines{};
    for (const QString& cell : cells.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (cell.endsWith(QLatin1Char('-'))) {
            // Only the last character decides, so "5-" flags row 5, while a negative figure such
            // as "5=-20" still goes on to the amount branch below.
            lines[size_t(cell.chopped(1).toInt())].subtract = true;
            continue;
        }
        const QStringList parts = cell.split(QLatin1Char('='));
        // Each remaining piece needs its "=", since parts[1] is read unchecked. The text is stored
        // as typed, so "10,000" keeps its comma and the model has to read it that way.
        lines[size_t(parts[0].toInt())].text[kAmount] = parts[1].toStdString();
    }
    return lines;
}

QString shown(const SheetLines& lines, int row) {
    // Returns the cell's text and not a number, so comparisons with it also check the commas and
    // tell "0" from an empty cell.
    return QString::fromStdString(lines[size_t(row)].text[kAmount]);
}

SheetModel corporationSheet(int firstCode, bool regional, int dataVersion) {
    SheetModel m(corporationDesign());
    // The three arguments together choose the layout that subtotals() runs. Lines and summary
    // values are left to the caller, which must fill them before subtotals().
    m.setSheet(firstCode, regional, dataVersion);
    return m;
}

const SheetDesign& designOf(int legalForm) {
    // Any legal form other than 1 gets the individual's design.
    return legalForm == 1 ? corporationDesign() : individualDesign();
}

// One line of a template period, by its position on its sheet.
struct Line {
    int code;
    // 科目分類識別, the tag by which layoutWalk adds up a class of lines.
    QString cls;
    // 集計識別 is not 0; a line without it takes up a row but adds nothing to a sum.
    bool counted;
    // 内部処理正負 is exactly 1; the line's amount is then taken off.
    bool subtract;
    // 非表示識別 is not 0; such a line gets no row at all, so the lines after it move up by one.
    bool hidden;
};

}  // namespace

// Most tests fill a model's cells and summary values in memory, run subtotals() or totals(), and
// read back texts and figures. Only layoutWalk creates a company and opens its database, to hold
// the layouts' row numbers against real lines.
class TestSheetLayouts : public QObject {
    Q_OBJECT

  private slots:
    // The cells' texts are FormatComma's: a subtotal shows what a stored
    // amount shows.
    void numberTexts_data() {
        QTest::addColumn<double>("value");
        // 999 and 1000 stand on either side of the first comma; the others cover zero, negatives,
        // fractions and amounts too large for a 32-bit integer.
        for (double v : {0.0, 7.0, 999.0, 1000.0, 1234567.0, -1234567.0, 1234.5, -0.25,
                         12345678901.0, 99999999999999.0}) {
            // %g keeps six significant digits, so 1234567 is named 1.23457e+06; the names still
            // differ from each other.
            QTest::addRow("%g", v) << v;
        }
    }
    void numberTexts() {
        QFETCH(double, value);
        const std::string text = commaText(value);
        QCOMPARE(QString::fromStdString(text), FormatComma(value));
        // Both texts, with and without commas, must read back to the very same double. The
        // comparison is between optionals, so a text that could not be read does not pass for 0.
        QCOMPARE(amountOf(text), std::optional<double>(value));
        QCOMPARE(amountOf(plainText(value)), std::optional<double>(value));
    }
    void cellsWithoutANumber() {
        for (const char* text : {"", "-", "12-3", "1.2.3", "abc"}) {
            // amountOf answers with an empty optional here, which keeps "no number" apart from an
            // entered 0.
            QVERIFY2(!amountOf(text), text);
            // Leaving such a cell empties it instead of keeping the unreadable text.
            QCOMPARE(leftCellText(text), std::string());
        }
        QCOMPARE(leftCellText("-1234567"), std::string("-1,234,567"));
        // The cell is rewritten from its number, so leading zeros go.
        QCOMPARE(leftCellText("007"), std::string("7"));
    }

    // Thirteen rows of 100, one of them subtracted: twelve added, one taken
    // off.
    void currentAssetsWithADeduction() {
        SheetModel m = corporationSheet(100, false, 5);
        m.lines =
            grid(QStringLiteral("0=100 1=100 2=100 3=100 4=100 5=100 6=100 7=100 8=100 "
                                "9=100 10=100 11=100 12=100 5-"));
        m.subtotals();
        // 12 × 100 − 100 = 1,100. The same run of subtotals() also feeds the summary value Rds,
        // checked next.
        QCOMPARE(shown(m.lines, 13), QStringLiteral("1,100"));
        QCOMPARE(m.value(Rds), 1100.0);
        // A row left out of sums adds nothing, whatever it holds.
        m.lines[3].excluded = true;
        // Changing a flag does not touch the total already written; the subtotals have to run
        // again. Row 3 then drops out: 1,100 − 100 = 1,000.
        m.subtotals();
        QCOMPARE(shown(m.lines, 13), QStringLiteral("1,000"));
    }

    void standardSales() {
        SheetModel m = corporationSheet(400, false, 5);
        m.lines = grid(QStringLiteral("0=10,000 1=2,000 3=7,000 4=1,500"));
        m.subtotals();
        // Sales 10,000 + 2,000 = 12,000 and cost 7,000 + 1,500 = 8,500. Rows 6 and 7 are the
        // margins of each kind, 10,000 − 7,000 = 3,000 and 2,000 − 1,500 = 500, and row 8 is their
        // sum, 3,500.
        QCOMPARE(shown(m.lines, 2), QStringLiteral("12,000"));
        QCOMPARE(shown(m.lines, 5), QStringLiteral("8,500"));
        QCOMPARE(shown(m.lines, 6), QStringLiteral("3,000"));
        QCOMPARE(shown(m.lines, 7), QStringLiteral("500"));
        QCOMPARE(shown(m.lines, 8), QStringLiteral("3,500"));
        QCOMPARE(m.value(Cost), 7000.0);
        QCOMPARE(m.value(SideSales), 2000.0);
    }

    void regionalCostReportBreakdown() {
        SheetModel m = corporationSheet(530, true, 6);
        // Row 4 is a written row, so the 999 typed there must be replaced. The breakdown in row 10
        // goes to its total in row 25, from there to row 4, and then into row 5: 1,000 + 5,000 =
        // 6,000. The steps must run in that order, though row 25 stands below the rows it feeds.
        m.lines = grid(QStringLiteral("0=1000 10=5000 4=999"));
        m.subtotals();
        QCOMPARE(shown(m.lines, 25), QStringLiteral("5,000"));
        QCOMPARE(shown(m.lines, 4), QStringLiteral("5,000"));
        QCOMPARE(shown(m.lines, 5), QStringLiteral("6,000"));
        QCOMPARE(m.value(Cost), 6000.0);
    }

    // The liabilities sheet by region and data version: where 流動負債計 and
    // 負債合計 stand.
    void liabilityLayouts_data() {
        QTest::addColumn<bool>("regional");
        QTest::addColumn<int>("dataVersion");
        QTest::addColumn<int>("currentTotalRow");
        QTest::addColumn<int>("totalRow");
        QTest::newRow("standard 5") << false << 5 << 15 << 26;
        QTest::newRow("standard 3") << false << 3 << 14 << 24;
        // Version 6 without the regional flag gives the same rows as version 3, not those of
        // version 5.
        QTest::newRow("standard, regional version 6") << false << 6 << 14 << 24;
        QTest::newRow("regional 6") << true << 6 << 18 << 29;
        QTest::newRow("regional 4") << true << 4 << 17 << 27;
    }
    void liabilityLayouts() {
        QFETCH(bool, regional);
        QFETCH(int, dataVersion);
        QFETCH(int, currentTotalRow);
        QFETCH(int, totalRow);
        SheetModel m = corporationSheet(200, regional, dataVersion);
        // Every row above the first total holds 10, so a total that leaves out a row or stands
        // elsewhere gives another figure. With 15 rows the total is 150; the largest, 18 rows, is
        // 180, so QString::number needs no comma to match.
        for (int row = 0; row < currentTotalRow; ++row) m.lines[size_t(row)].text[kAmount] = "10";
        // The first row after the current total belongs to the next group, so it must count in the
        // grand total only: 150 + 1,000 = 1,150 for "standard 5".
        m.lines[size_t(currentTotalRow + 1)].text[kAmount] = "1000";
        m.subtotals();
        QCOMPARE(shown(m.lines, currentTotalRow), QString::number(currentTotalRow * 10));
        QCOMPARE(m.value(FSiKei), currentTotalRow * 10 + 1000.0);
        QCOMPARE(shown(m.lines, totalRow), QString::fromStdString(commaText(m.value(FSiKei))));
    }

    // Nothing entered: every row a layout writes shows "0", never an empty
    // cell.
    void emptySheetsShowZero() {
        for (const Layout& layout : sheetLayouts()) {
            SheetLines lines{};
            // The two designs have their own lists of summary values, so the vector is sized from
            // the design of the layout's legal form before the steps write into it by index.
            Values values(designOf(layout.legalForm).summary.size(), 0.0);
            runSubtotals(layout.steps, lines, values, kAmount);
            for (const Step& s : layout.steps) {
                // A step can write its result to two rows; a negative row means that the target is
                // not used.
                for (const Target& t : {s.to, s.also}) {
                    if (t.row < 0) continue;
                    QVERIFY2(
                        lines[size_t(t.row)].text[kAmount] == "0",
                        qPrintable(
                            QStringLiteral("sheet %1 row %2").arg(layout.firstCode).arg(t.row)));
                }
            }
        }
    }

    // Row 8 balances the balance sheet against the stored 資産合計 and
    // 負債合計; a subtracted treasury stock shows positive in its display.
    void capitalSheet() {
        SheetModel m = corporationSheet(250, false, 5);
        // The summary values must stand before subtotals(), because this sheet reads totals of
        // other sheets. 4,000,000 + 6,000,000 make the 10,000,000 of SSKei, and liabilities of
        // 6,000,000 leave 4,000,000 for row 18.
        m.values[kAmount][Rds] = 4'000'000;
        m.values[kAmount][Yks] = 6'000'000;
        m.values[kAmount][SSKei] = 10'000'000;
        m.values[kAmount][FSiKei] = 6'000'000;
        m.lines = grid(QStringLiteral("0=1000000 2=500000 5=200000 10=100000 13=50000 10-"));
        m.subtotals();
        // Row 8 is what is left of 4,000,000 after the entered rows: 1,000,000 + 500,000 + 200,000
        // − 100,000 + 50,000 = 1,650,000, so 2,350,000. With the 200,000 of row 5 that makes
        // 2,550,000 in row 9.
        QCOMPARE(shown(m.lines, 8), QStringLiteral("2,350,000"));
        QCOMPARE(shown(m.lines, 9), QStringLiteral("2,550,000"));
        // 1,000,000 + 500,000 + 2,550,000 − 100,000 = 3,950,000; the 50,000 of row 16 brings it to
        // the 4,000,000 of row 18.
        QCOMPARE(shown(m.lines, 12), QStringLiteral("3,950,000"));
        QCOMPARE(shown(m.lines, 16), QStringLiteral("50,000"));
        QCOMPARE(shown(m.lines, 18), QStringLiteral("4,000,000"));
        QCOMPARE(shown(m.lines, 19), QStringLiteral("10,000,000"));
        const CombinedDisplay& treasury = corporationDesign().displays[0];
        // The display is picked by position, so its control name is checked first; a reordered
        // list then fails here and not on a puzzling amount.
        QCOMPARE(QString::fromUtf8(treasury.control), QStringLiteral("BsIp_JKabu"));
        QCOMPARE(m.display(treasury.expr), 100'000.0);
        // The totals step keeps the balance the sheet struck.
        m.totals();
        QCOMPARE(m.value(Krj), 2'350'000.0);
        QCOMPARE(m.value(FSSKei), 10'000'000.0);
    }

    // The individual's sheets by region and data version: cells entered,
    // with the totals of the other sheets standing at 流動資産合計 500,
    // 有形固定資産計 1,000, 資産合計 10,000, 負債合計 6,000, 売上総利益
    // 2,000 and 営業利益 700; what the subtotal rows then show ("row=text").
    void individualLayouts_data() {
        QTest::addColumn<int>("firstCode");
        QTest::addColumn<bool>("regional");
        QTest::addColumn<int>("dataVersion");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("rows");
        auto add = [](const char* name, int firstCode, bool regional, int dataVersion,
                      const char* cells, const char* rows) {
            QTest::newRow(name) << firstCode << regional << dataVersion << QString::fromUtf8(cells)
                                << QString::fromUtf8(rows);
        };
        // Twelve current assets, the last one subtracted, total in row 12
        // in both regions.
        const char* current =
            "0=100 1=100 2=100 3=100 4=100 5=100 6=100 7=100 8=100 9=100 "
            "10=100 11=100 11-";
        // 11 × 100 − 100 = 1,000. "13=" expects an empty text: no step may write to row 13.
        add("100 standard", 100, false, 5, current, "12=1,000 13=");
        add("100 regional", 100, true, 6, current, "12=1,000 13=");
        add("130", 130, false, 5, "0=1000 2=300 2- 15=5", "16=705");
        // Rows 3 and 10 are written rows, so the typed 99 and 999 must give way to 10 and 20 + 30
        // = 50. Row 11 adds the 1,000 of tangible assets, 1,060, and row 12 the 500 of current
        // assets, 1,560.
        add("150 standard", 150, false, 5, "0=10 3=99 4=20 9=30 10=999",
            "3=10 10=50 11=1,060 12=1,560");
        add("150 regional", 150, true, 6, "0=10 4=20 11=30", "3=10 12=50 13=1,060 14=1,560");
        add("200 standard 5", 200, false, 5, "0=100 9=1 11=1000 13=10", "10=101 14=1,010 15=1,111");
        // Two more rows than version 5 come before the first total, which moves from row 10 to row
        // 12 and takes the later totals along.
        add("200 standard 3", 200, false, 3, "0=100 11=1 13=1000 15=10",
            "12=101 16=1,010 17=1,111");
        add("200 standard 6", 200, false, 6, "0=100 11=1 13=1000 15=10",
            "12=101 16=1,010 17=1,111");
        add("200 regional 6", 200, true, 6, "0=100 10=1 12=1000 13=10", "11=101 14=1,010 15=1,111");
        add("200 regional 5", 200, true, 5, "0=100 10=1 12=1000 13=10", "11=101 14=1,010 15=1,111");
        // Assets 10,000 less liabilities 6,000 give 4,000 in row 4. Row 3 is the remainder, 4,000
        // − (2,000 + 1,500 − 500) = 1,000, and row 5 is 6,000 + 4,000.
        add("250", 250, false, 5, "0=2000 1=1500 2=500 2-", "3=1,000 4=4,000 5=10,000");
        add("400 standard", 400, false, 5, "0=10,000 1=2,000 3=7,000 4=1,500",
            "2=12,000 5=8,500 6=3,000 7=500 8=3,500");
        // There is no row for the sum of sales here, so the margin 10,000 − 7,000 = 3,000 stands
        // in row 2, and the side business begins at row 3.
        add("400 regional", 400, true, 6, "0=10,000 1=7,000 3=2,000 4=1,500",
            "2=3,000 5=500 6=3,500");
        add("420 standard", 420, false, 5, "0=100 17=50", "18=150 19=1,850");
        add("420 regional", 420, true, 6, "0=100 17=50 18=7", "18=150 19=1,850");
        // Income 10 + 20 = 30 and expenses 5 + 1 = 6 on top of the operating profit of 700: 700 +
        // 30 − 6 = 724.
        add("470 standard", 470, false, 5, "0=10 2=20 4=5 6=1", "3=30 7=6 8=724");
        add("470 regional", 470, true, 6, "0=10 2=20 4=5 6=1", "3=30 7=6 8=724");
        add("530 standard", 530, false, 5, "0=100 6=1", "7=101");
        add("530 regional", 530, true, 6, "0=100 10=5000 4=999", "25=5,000 4=5,000 5=5,100");
        // The lower block feeds the upper one: 100 + 50 = 150, less 30 is 120 in row 14, which is
        // carried to row 2. Then 10 + 120 = 130 in row 3, less 5 is 125 in row 5.
        add("700", 700, false, 5, "6=100 11=50 13=30 0=10 4=5", "12=150 14=120 2=120 3=130 5=125");
    }
    void individualLayouts() {
        QFETCH(int, firstCode);
        QFETCH(bool, regional);
        QFETCH(int, dataVersion);
        QFETCH(QString, cells);
        QFETCH(QString, rows);
        SheetModel m(individualDesign());
        m.setSheet(firstCode, regional, dataVersion);
        // Without a layout the row checks below would say nothing useful, so the test stops here
        // when none is found.
        QVERIFY(m.layout());
        Values& v = m.values[kAmount];
        v[indiv::Rds] = 500;
        v[indiv::Yks] = 1000;
        v[indiv::SSKei] = 10'000;
        v[indiv::FSiKei] = 6'000;
        v[indiv::Usr] = 2'000;
        v[indiv::EgrKei] = 700;
        m.lines = grid(cells);
        m.subtotals();
        for (const QString& cell : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = cell.split(QLatin1Char('='));
            QCOMPARE(shown(m.lines, parts[0].toInt()), parts[1]);
        }
        // Sheet 490 is not the individual's.
        QVERIFY(!findLayout(2, 490, regional, dataVersion));
    }

    // The individual's check: 事業主利益 of the balance sheet against that of
    // the profit and loss statement, to the yen; 負債資本合計 from the totals
    // step.
    void individualCheck() {
        // No sheet is chosen: totals() and check() work from the summary values alone.
        SheetModel m(individualDesign());
        Values& v = m.values[kAmount];
        v[indiv::Rds] = 1'001;
        v[indiv::Sales] = 1'000;
        m.totals();
        // With no liabilities or capital the whole 1,001 of assets is left as the balance sheet's
        // profit, while sales of 1,000 without costs give the other one; the check reports 1,001 −
        // 1,000 = 1.
        QCOMPARE(m.value(indiv::Msr), 1001.0);
        QCOMPARE(m.value(indiv::KjrKei), 1000.0);
        QCOMPARE(m.value(indiv::FSSKei), 1001.0);
        CheckResult r = m.check();
        QVERIFY(!r.holds);
        QCOMPARE(r.difference, 1.0);
        v[indiv::Rds] = 1'000;
        // Msr and KjrKei are results of totals(), so it has to run again after the change and
        // before check().
        m.totals();
        r = m.check();
        QVERIFY(r.holds);
        QCOMPARE(r.difference, 0.0);
    }

    // Every layout of a period the templates make, by legal form and region:
    // a written row holds the line the step names, and every summed range
    // adds up what the statement totals add up for its class (or its lines).
    void layoutWalk_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("minSteps");
        QTest::newRow("corporation 13") << 1 << QStringLiteral("13") << 40;
        QTest::newRow("corporation 01") << 1 << QStringLiteral("01") << 40;
        QTest::newRow("individual 13") << 2 << QStringLiteral("13") << 30;
        QTest::newRow("individual 01") << 2 << QStringLiteral("01") << 28;
    }
    void layoutWalk() {
        QFETCH(int, legalForm);
        QFETCH(QString, region);
        QFETCH(int, minSteps);
        TestAppFolder app;
        app.createCompany(legalForm, 1, region);
        db::Connection c = db::OpenMainDatabase();
        const int dataVersion = GetDataVersion(c, 1);
        QCOMPARE(dataVersion, region == QLatin1String("01") ? 6 : 5);

        std::vector<Line> all;
        db::Statement s = c.prepare(
            QStringLiteral("SELECT 建設科目CD, 科目分類識別, 集計識別, 内部処理正負, 非表示識別 "
                           "FROM Ks_Zaihyo WHERE 決算期=1 ORDER BY 建設科目CD;"));
        while (s.next()) {
            // The query's order by code matters: the rows of each sheet are later numbered in the
            // order of this list.
            all.push_back({s.value(0).toInt(), s.value(1).toString(), s.value(2).toInt() != 0,
                           s.value(3).toInt() == 1, s.value(4).toInt() != 0});
        }
        // With every line holding its own code as amount.
        auto classSum = [&all](const QString& cls) {
            // Using each code as its amount makes the sum depend on which lines are in it, so a
            // range shifted by one row gives another figure.
            double sum = 0;
            for (const Line& l : all) {
                if (l.cls == cls && l.counted && !l.hidden) sum += l.subtract ? -l.code : l.code;
            }
            return sum;
        };
        // Works out a step's own description of its lines: a number stands for the line with that
        // code, any other word for a class sum. "100+101-115" gives 100 + 101 − 115 = 86. A tag
        // that no line carries counts as 0.
        auto expected = [&classSum](const QString& expr) {
            double sum = 0;
            static const QRegularExpression term(QStringLiteral("([+-]?)(\\w+)"));
            for (auto it = term.globalMatch(expr); it.hasNext();) {
                const auto m = it.next();
                bool isCode = false;
                const int code = m.captured(2).toInt(&isCode);
                const double v = isCode ? code : classSum(m.captured(2));
                sum += m.captured(1) == QLatin1String("-") ? -v : v;
            }
            return sum;
        };

        int stepsWalked = 0;
        // The entry sheets and the improvement sheets run the same layouts
        // over their own code ranges.
        std::vector<codes::CodeRange> ranges;
        for (const codes::StatementSheet& sheet : codes::kStatementSheets) {
            ranges.push_back(sheet.entry);
            ranges.push_back(sheet.improvement);
        }
        for (const codes::CodeRange& range : ranges) {
            const Layout* layout =
                findLayout(legalForm, range.from, region == QLatin1String("01"), dataVersion);
            // Not every range has a layout for this legal form; 490, for instance, has none for
            // the individual.
            if (!layout) continue;
            std::vector<Line> rows;
            for (const Line& l : all) {
                // A line's index in this list is its row on the sheet, which is why hidden lines
                // must be left out before the layout's row numbers are used.
                if (range.contains(l.code) && !l.hidden) rows.push_back(l);
            }
            for (const Step& step : layout->steps) {
                const QString where = QStringLiteral("sheet %1-%2 step %3")
                                          .arg(range.from)
                                          .arg(range.to)
                                          .arg(stepsWalked);
                for (const Target& t : {step.to, step.also}) {
                    if (t.row < 0) continue;
                    // Has to come before the next check, which indexes rows with the same number.
                    QVERIFY2(t.row < int(rows.size()), qPrintable(where));
                    QVERIFY2(rows[size_t(t.row)].code == t.line,
                             qPrintable(where + QStringLiteral(": row %1 holds %2, not %3")
                                                    .arg(t.row)
                                                    .arg(rows[size_t(t.row)].code)
                                                    .arg(t.line)));
                }
                for (const Term& term : step.expr.view()) {
                    if (term.kind != Term::Range) continue;
                    QVERIFY2(term.lines, qPrintable(where));
                    QVERIFY2(term.b < int(rows.size()), qPrintable(where));
                    double sum = 0;
                    // Both ends belong to the range. Hidden lines need no test here, as rows holds
                    // none.
                    for (int i = term.a; i <= term.b; ++i) {
                        const Line& l = rows[size_t(i)];
                        if (l.counted) sum += l.subtract ? -l.code : l.code;
                    }
                    // Comparing doubles with == is exact here, since both sides are sums of small
                    // whole numbers.
                    QVERIFY2(sum == expected(QString::fromUtf8(term.lines)),
                             qPrintable(where + QStringLiteral(": rows %1-%2 against %3")
                                                    .arg(term.a)
                                                    .arg(term.b)
                                                    .arg(QString::fromUtf8(term.lines))));
                }
                ++stepsWalked;
            }
        }
        // Keeps the test from passing because hardly any layout was found. minSteps is doubled
        // because the entry and the improvement ranges are both walked.
        QVERIFY(stepsWalked > 2 * minSteps);
    }
};

// No widgets are used, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestSheetLayouts)
#include "test_sheet_layouts.moc"
