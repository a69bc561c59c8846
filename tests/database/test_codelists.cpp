/*
 * Compares the code tables and their lookup functions with expected values written out here:
 * statement lines by data version, element layouts by rule version, texts, titles, print ranges
 * and work types. In the table-driven tests a slot ending in _data lists the cases, and the slot
 * of the same name fetches one case and compares it. The tests that loop over a table check rules
 * for the table as a whole, such as order, completeness and missing duplicates. No state is shared
 * and no database is opened, so the tests do not depend on their order.
 */
#include <QTest>
#include <algorithm>

#include "database/CodeLists.h"

namespace {

// A string_view does not have to end in a zero byte, so the length is passed along. The bytes are
// read as UTF-8.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Turns a set of lines into one text for comparison: a single line gives 402, two lines give
// 400+410.
QString joined(std::span<const int> lines) {
    QStringList parts;
    for (int l : lines) parts << QString::number(l);
    return parts.join(QLatin1Char('+'));
}

// Finds the table entry that fills the target, either as its previous-period line or as its
// two-back line, and returns nullptr if there is none. An entry without a two-back line has 0
// there, so 0 is no usable target. The pointer leads into the table itself, so there is nothing to
// free.
const codes::CarryOverLine* carryLine(int target) {
    for (const auto& l : codes::kCarryOverLines) {
        if (l.prevPeriodLine == target || l.twoBackLine == target) return &l;
    }
    return nullptr;
}

}  // namespace

class TestCodeLists : public QObject {
    Q_OBJECT
  private slots:
    // The statement lines that move with the layout, per data version.
    void layoutLines_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<int>("depreciation");
        QTest::addColumn<int>("advances");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<int>("equity");
        QTest::addColumn<int>("capital");
        QTest::addColumn<bool>("has729");
        // Among versions 1 to 6, the odd ones have the allowance on 114, depreciation on 536 and
        // sales on 402, the even ones use 115, 552 and 400+410. The advances line does not follow
        // this pattern: it is 208 in version 1, 209 in versions 2 to 5 and 210 in version 6.
        QTest::newRow("1") << 1 << 114 << 536 << 208 << "402" << 319 << 399 << true;
        QTest::newRow("2") << 2 << 115 << 552 << 209 << "400+410" << 319 << 399 << true;
        QTest::newRow("3") << 3 << 114 << 536 << 209 << "402" << 319 << 399 << true;
        QTest::newRow("4") << 4 << 115 << 552 << 209 << "400+410" << 319 << 399 << true;
        QTest::newRow("5") << 5 << 114 << 536 << 209 << "402" << 319 << 399 << true;
        QTest::newRow("6") << 6 << 115 << 552 << 210 << "400+410" << 319 << 399 << true;
        QTest::newRow("51") << 51 << 114 << 536 << 208 << "402" << 298 << 299 << false;
        QTest::newRow("52") << 52 << 114 << 552 << 208 << "400+410" << 298 << 299 << false;
        QTest::newRow("53") << 53 << 114 << 536 << 208 << "402" << 319 << 399 << true;
    }
    void layoutLines() {
        QFETCH(int, version);
        QFETCH(int, allowance);
        QFETCH(int, depreciation);
        QFETCH(int, advances);
        QFETCH(QString, sales);
        QFETCH(int, equity);
        QFETCH(int, capital);
        QFETCH(bool, has729);
        QCOMPARE(codes::allowanceLine(version), allowance);
        QCOMPARE(codes::costReportDepreciationLine(version), depreciation);
        QCOMPARE(codes::advancesReceivedLine(version), advances);
        QCOMPARE(joined(codes::salesLines(version)), sales);
        QCOMPARE(codes::equityTotalLine(version), equity);
        QCOMPARE(codes::capitalTotalLine(version), capital);
        QCOMPARE(codes::hasLine729(version), has729);
    }

    // Source line of a carried amount by the source period's data version;
    // 0 = no source, the carried value is 0.
    void carryOverSource_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("source");
        QTest::newRow("820 fixed") << 5 << 820 << 101;
        QTest::newRow("838 fixed") << 51 << 838 << 281;
        QTest::newRow("805 fixed") << 4 << 805 << 177;
        QTest::newRow("4 allowance") << 4 << 824 << 115;
        QTest::newRow("4 advances") << 4 << 828 << 209;
        QTest::newRow("4 depreciation") << 4 << 835 << 552;
        QTest::newRow("4 two back allowance") << 4 << 804 << 115;
        QTest::newRow("5 two back advances") << 5 << 808 << 209;
        QTest::newRow("6 advances") << 6 << 828 << 210;
        QTest::newRow("6 equity") << 6 << 829 << 319;
        QTest::newRow("6 capital") << 6 << 830 << 399;
        QTest::newRow("6 line 729") << 6 << 837 << 729;
        // A version-6 period keeps its allowance and depreciation where its
        // own readers find them.
        QTest::newRow("6 allowance") << 6 << 824 << 115;
        QTest::newRow("6 depreciation") << 6 << 835 << 552;
        QTest::newRow("52 equity") << 52 << 829 << 298;
        QTest::newRow("52 capital") << 52 << 830 << 299;
        QTest::newRow("52 depreciation") << 52 << 835 << 552;
        // hasLine729 is false for versions 51 and 52, so target 837 has nothing to read there and
        // gets the value for no source.
        QTest::newRow("52 no 729") << 52 << 837 << 0;
        QTest::newRow("51 depreciation") << 51 << 835 << 536;
        QTest::newRow("51 no 729") << 51 << 837 << 0;
        QTest::newRow("53 allowance") << 53 << 824 << 114;
        QTest::newRow("53 advances") << 53 << 828 << 208;
        QTest::newRow("53 depreciation") << 53 << 835 << 536;
        // Version 0 does not appear among the layouts tested above, yet it still has to lead to a
        // line, here the same 208 as in version 1.
        QTest::newRow("0 advances") << 0 << 808 << 208;
    }
    void carryOverSource() {
        QFETCH(int, version);
        QFETCH(int, target);
        QFETCH(int, source);
        const codes::CarryOverLine* line = carryLine(target);
        // Ends the case if the target is missing from the table, before the pointer is
        // dereferenced below.
        QVERIFY(line != nullptr);
        QCOMPARE(codes::carryOverSourceLine(*line, version), source);
    }

    // Every previous-period line 820-838 and every two-back line 800-808 is
    // carried exactly once.
    void carryOverTargets() {
        std::vector<int> prev, back;
        for (const auto& l : codes::kCarryOverLines) {
            prev.push_back(l.prevPeriodLine);
            // Leaves out the entries whose 0 says that they have no two-back line. Otherwise these
            // zeros would be sorted to the front and spoil the comparison.
            if (l.twoBackLine != 0) back.push_back(l.twoBackLine);
        }
        std::sort(prev.begin(), prev.end());
        std::sort(back.begin(), back.end());
        // With the sizes settled, comparing the sorted values with a run of consecutive numbers
        // finds gaps and duplicates alike. 19 values from 820 end at 838 and 9 values from 800 end
        // at 808, so a line that occurs twice pushes another one out.
        QCOMPARE(prev.size(), size_t(19));
        QCOMPARE(back.size(), size_t(9));
        for (size_t i = 0; i < prev.size(); ++i) QCOMPARE(prev[i], 820 + int(i));
        for (size_t i = 0; i < back.size(); ++i) QCOMPARE(back[i], 800 + int(i));
    }

    // Layout lengths and the positions the savers address directly.
    void elementLayout_data() {
        // Positions count from 0, so the last entry of a layout with 20 codes is at 19.
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("code");
        QTest::newRow("1 first") << 1 << 20 << 0 << 100;
        QTest::newRow("1 welfare last") << 1 << 20 << 5 << 105;
        QTest::newRow("1 last") << 1 << 20 << 19 << 200;
        // A period without a stored rule version is looked up as rule 0 and is expected to have
        // the length and the last code of rule 1.
        QTest::newRow("no rule row") << 0 << 20 << 19 << 200;
        QTest::newRow("2 basis") << 2 << 30 << 20 << 201;
        QTest::newRow("2 rule") << 2 << 30 << 23 << 210;
        QTest::newRow("2 last") << 2 << 30 << 29 << 216;
        QTest::newRow("3 welfare 6") << 3 << 38 << 6 << 106;
        QTest::newRow("3 accountants") << 3 << 38 << 15 << 142;
        QTest::newRow("3 research") << 3 << 38 << 19 << 152;
        // Code 210 is at position 23 under rule 2 but at 24 under rule 3, so a position means
        // nothing without the rule it belongs to.
        QTest::newRow("3 rule") << 3 << 38 << 24 << 210;
        QTest::newRow("3 iso points") << 3 << 38 << 30 << 216;
        QTest::newRow("3 wlb first") << 3 << 38 << 31 << 235;
        QTest::newRow("3 last") << 3 << 38 << 37 << 241;
        QTest::newRow("4 accountants 2") << 4 << 51 << 16 << 143;
        QTest::newRow("4 research prev") << 4 << 51 << 18 << 151;
        // Rule 4 puts 221 to 227 at positions 31 to 37 and 228 to 233 at 38 to 43. These 13 codes
        // push 235 from position 31 under rule 3 to 44, and the length grows from 38 to 51.
        QTest::newRow("4 young first") << 4 << 51 << 31 << 221;
        QTest::newRow("4 young last") << 4 << 51 << 37 << 227;
        QTest::newRow("4 cpd first") << 4 << 51 << 38 << 228;
        QTest::newRow("4 cpd points") << 4 << 51 << 43 << 233;
        QTest::newRow("4 wlb first") << 4 << 51 << 44 << 235;
        QTest::newRow("4 last") << 4 << 51 << 50 << 241;
    }
    void elementLayout() {
        QFETCH(int, rule);
        QFETCH(int, size);
        QFETCH(int, position);
        QFETCH(int, code);
        const auto layout = codes::elementLayout(rule);
        // Comes before the index access below, which does not check its range.
        QCOMPARE(int(layout.size()), size);
        QCOMPARE(layout[position], code);
        // The lookup by code has to be the exact reverse of the index access above it.
        QCOMPARE(codes::elementPosition(rule, code), position);
    }

    // The savers walk the rows in ascending code order, so a layout has to be
    // ascending itself, and the unused codes never appear.
    void elementLayoutsAscending() {
        for (int rule = 1; rule <= 4; ++rule) {
            const auto layout = codes::elementLayout(rule);
            // is_sorted accepts equal neighbours, so adjacent_find looks for those separately.
            // Together they demand strictly ascending codes without duplicates. The message names
            // the rule that failed, as the loop would not show it otherwise.
            QVERIFY2(std::is_sorted(layout.begin(), layout.end()) &&
                         std::adjacent_find(layout.begin(), layout.end()) == layout.end(),
                     qPrintable(QString::number(rule)));
            // Codes 217 to 220 and 234 are gaps in the numbering. Looking one up must give -1, the
            // answer for a code that the layout does not have.
            for (int unused : {217, 218, 219, 220, 234}) {
                QCOMPARE(codes::elementPosition(rule, unused), -1);
            }
        }
    }

    // Value texts and welfare labels as the screens and reports spell them.
    void elementTexts_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");  // -1: the label of the item
        QTest::addColumn<QString>("text");
        QTest::newRow("101 exempt") << 1 << 101 << 2 << "適用外";
        // The same code and value read differently under different rules. Value 2 of item 103
        // means exempt from rule 3 on but has no text under rule 2, where the item knows just yes
        // and no.
        QTest::newRow("103 rules 1-2 yes or no") << 2 << 103 << 2 << "";
        QTest::newRow("103 rules 3-4 exempt") << 3 << 103 << 2 << "適用外";
        QTest::newRow("121 yes") << 4 << 121 << 1 << "有";
        QTest::newRow("131 suspended")
            << 4 << 131 << 2 << "営業の全部もしくは一部の停止を命ぜられた場合";
        QTest::newRow("141 auditor") << 1 << 141 << 3 << "会計監査人の設置";
        QTest::newRow("235 grade 3") << 4 << 235 << 2 << "えるぼし第3";
        // An empty text is the expected answer for a value without wording, not an error. The same
        // holds for item 142, which is a count and has no options.
        QTest::newRow("235 no none") << 4 << 235 << 0 << "";
        QTest::newRow("236 try") << 4 << 236 << 3 << "トライくるみん";
        QTest::newRow("238 public works") << 4 << 238 << 2 << "全ての公共工事で実施";
        QTest::newRow("142 is a count") << 4 << 142 << 0 << "";
        QTest::newRow("label 102 rules 1-2") << 1 << 102 << -1 << "健保及び厚生年金加入の有無";
        QTest::newRow("label 105 rules 1-2")
            << 2 << 105 << -1 << "法定外労働災害補償制度加入の有無";
        QTest::newRow("label 103 rules 3-4") << 3 << 103 << -1 << "厚生年金保険加入の有無";
        QTest::newRow("label 104 rules 3-4") << 4 << 104 << -1 << "建設業退職金共済制度加入の有無";
        QTest::newRow("label 106 rules 1-2") << 1 << 106 << -1 << "";
    }
    void elementTexts() {
        QFETCH(int, rule);
        QFETCH(int, code);
        QFETCH(int, value);
        QFETCH(QString, text);
        // The local variable made by QFETCH hides the helper of the same name, so the helper has
        // to be called with the leading colons. A negative value asks for the label of the item
        // instead of an option text.
        QCOMPARE(::text(value < 0 ? codes::welfareLabel(rule, code)
                                  : codes::elementOptionText(rule, code, value)),
                 text);
    }

    void sheetTitles_data() {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("improvement");
        QTest::addColumn<QString>("title");
        // The sheets travel through the test data as plain int and are cast back in the test, so
        // the enum need not be made known to Qt's type system.
        const int capital = int(codes::Sheet::Capital);
        const int intangible = int(codes::Sheet::IntangibleAssets);
        QTest::newRow("capital corp 5")
            << capital << 1 << 5 << false << "貸借対照表－資本金、法定準備金、剰余金";
        QTest::newRow("capital corp 2")
            << capital << 1 << 2 << false << "貸借対照表－資本金、利益剰余金、評価・換算差額等";
        QTest::newRow("capital indiv 1")
            << capital << 2 << 1 << false << "貸借対照表－期首資本金、事業主勘定";
        // The improvement title is looked up without a version, so the version in the rows marked
        // true has no influence on the result.
        QTest::newRow("capital corp improvement")
            << capital << 1 << 5 << true << "貸借対照表－資本金、剰余金";
        QTest::newRow("capital indiv improvement")
            << capital << 2 << 5 << true << "貸借対照表－期首資本金、事業主勘定";
        QTest::newRow("intangible corp")
            << intangible << 1 << 5 << false << "貸借対照表－無形固定資産、投資等、繰延資産";
        QTest::newRow("intangible indiv")
            << intangible << 2 << 5 << true << "貸借対照表－無形固定資産、投資等";
        QTest::newRow("side business") << int(codes::Sheet::SideBusinessCost) << 1 << 6 << false
                                       << "損益計算書－兼業事業売上原価報告書";
    }
    void sheetTitles() {
        QFETCH(int, sheet);
        QFETCH(int, legalForm);
        QFETCH(int, version);
        QFETCH(bool, improvement);
        QFETCH(QString, title);
        const auto s = codes::Sheet(sheet);
        QCOMPARE(text(improvement ? codes::improvementSheetTitle(s, legalForm)
                                  : codes::entrySheetTitle(s, legalForm, version)),
                 title);
    }

    // The statements print reaches 729 only for data versions 1 and 2; the
    // capital section is 250-399 in every layout.
    void printSections_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("0") << 0 << 5 << 100 << 129;
        QTest::newRow("capital 5") << 4 << 5 << 250 << 399;
        QTest::newRow("capital 2") << 4 << 2 << 250 << 399;
        QTest::newRow("side 6") << 10 << 6 << 700 << 728;
        QTest::newRow("side 1") << 10 << 1 << 700 << 729;
        // Section 11 covers lower codes than section 10, so the order of the sections is not the
        // order of the codes.
        QTest::newRow("appropriation") << 11 << 5 << 600 << 639;
    }
    void printSections() {
        QFETCH(int, section);
        QFETCH(int, version);
        QFETCH(int, from);
        QFETCH(int, to);
        const codes::CodeRange r = codes::printSectionRange(section, version);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // The sheets' screen numbers are the screen numbers 41-52 and 60-71.
    void sheetScreenNumbers() {
        for (size_t i = 0; i < codes::kStatementSheets.size(); ++i) {
            // The screen numbers follow from the place in the table, so moving or inserting a
            // sheet breaks them. The sheet at index 11 must have 52 for entry and 71 for
            // improvement.
            QCOMPARE(codes::kStatementSheets[i].entryQNo, 41 + int(i));
            QCOMPARE(codes::kStatementSheets[i].improvementQNo, 60 + int(i));
        }
    }

    // The printed code counts main types in tens and does not count sub-types. Position 11 has two
    // sub-types before it, is therefore the tenth main type and prints 100; position 30 has three
    // before it and prints 280. The sub-types end in 1, as in 011, 051 and 111. Positions 32 and
    // 33 have no printed code at all.
    void workTypes_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<bool>("subType");
        QTest::newRow("0") << 0 << "010"
                           << "土木一式" << false;
        QTest::newRow("1") << 1 << "011"
                           << "ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ" << true;
        QTest::newRow("6") << 6 << "051"
                           << "法面処理" << true;
        QTest::newRow("11") << 11 << "100"
                            << "ﾀｲﾙ･れんが･ﾌﾞﾛｯｸ" << false;
        QTest::newRow("13") << 13 << "111"
                            << "鋼橋上部" << true;
        QTest::newRow("30") << 30 << "280"
                            << "清掃施設" << false;
        QTest::newRow("31") << 31 << "290"
                            << "解体" << false;
        QTest::newRow("32") << 32 << ""
                            << "と・解" << false;
        QTest::newRow("33") << 33 << ""
                            << "その他" << false;
    }
    void workTypes() {
        QFETCH(int, position);
        QFETCH(QString, printed);
        QFETCH(QString, shortName);
        QFETCH(bool, subType);
        const codes::WorkType& w = codes::kWorkTypes[position];
        QCOMPARE(w.position, position);
        QCOMPARE(text(w.printedCode), printed);
        QCOMPARE(text(w.shortName), shortName);
        QCOMPARE(w.subType, subType);
        // The lookup function must agree with the flag in the table, as both answer the same
        // question.
        QCOMPARE(codes::isSubType(position), subType);
    }

    // Exactly three sub-types, and every position holds its own index.
    void workTypeTable() {
        int subTypes = 0;
        for (int p = 0; p < codes::kWorkTypeCount; ++p) {
            // The table is read by using the position as index, so an entry in the wrong place
            // would give another work type's code and name.
            QCOMPARE(codes::kWorkTypes[p].position, p);
            subTypes += codes::kWorkTypes[p].subType ? 1 : 0;
        }
        QCOMPARE(subTypes, 3);
    }
};

// Creates no application object at all, which is enough here because the tests work with constant
// tables and strings alone.
QTEST_APPLESS_MAIN(TestCodeLists)
#include "test_codelists.moc"
