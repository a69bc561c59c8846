// The X1, Z and P check windows and the Z1 window: their texts from the check
// data, and the windows as a score screen opens them on a company file.

#include <QApplication>

#include "CheckTestSupport.h"
#include "checks/screens/Frm_Calc_Tbl.h"
#include "checks/screens/Frm_XZP_Calc_Check.h"
#include "checks/screens/Frm_Z1_Calc_Check.h"

using checks::XzpInputs;
using checks::XzpPath;
using testfiles::child;

using checktest::label;
using checktest::makeCompany;

namespace {

// X, P, Z and Z2 share this one window and differ by GLB_CheckKind; Z1 has a window of its own.
const QString kXzp = QStringLiteral("Frm_XZP_Calc_Check");

QString windowName(const QString& kind) {
    return kind == QLatin1String("Z1") ? checks::z1CheckName() : kXzp;
}

// Kind and row are set in the callback given to the opener, not before the call, so the opener
// decides when the selectors change. A refused opening ends the run, as the tests use the result
// without a null check.
checks::CheckWindow* open(const QString& kind, int row) {
    const QString name = windowName(kind);
    const bool shown = checks::OpenCheckWindow(name, [&] {
        GLB.GLB_CheckKind = kind;
        GLB.GLB_KoshuIndex = static_cast<int16_t>(row);
    });
    if (!shown) qFatal("%s did not open", qPrintable(name));
    return qobject_cast<checks::CheckWindow*>(platform::screens::find(name));
}

// Skips hidden labels, so the length of the list also tells how many numbers the window shows:
// four for the 2-year basis, five for the 3-year one.
QStringList shownNumbers(checks::CheckWindow& w) {
    QStringList out;
    for (QLabel* l : w.numbers) {
        if (l->isVisibleTo(&w)) out << l->text();
    }
    return out;
}

}  // namespace

// The first group of tests fills XzpInputs by hand and follows it through BuildXzpCheckData() and
// xzpTexts(), with no file or window. The second group builds a company, sets the rule version
// where it matters, opens the window through open() and reads its controls. Kind, row, rule
// version and the open flag are shared through GLB.
class TestFrmXzpCalcCheck : public QObject {
    Q_OBJECT

  private slots:
    // Also runs after a failed check has returned early, so a window left open cannot block the
    // next test.
    void cleanup() { checks::CloseAllCheckWindows(); }

    // --- texts from the check data ------------------------------------

    // A row without completed amounts: empty amounts, the basis digit, "0"
    // in every number, and the result line ends after its prefix.
    void xRowWithoutAmounts_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("2-year") << 2 << QStringList{"0", "0", "0", "0"};
        QTest::newRow("3-year") << 3 << QStringList{"0", "0", "0", "0", "0"};
    }

    // No row gets any amounts. The element boxes then stay empty while the numbers under the
    // formula read "0", and their count still follows the basis.
    void xRowWithoutAmounts() {
        QFETCH(int, basis);
        QFETCH(QStringList, numbers);
        XzpInputs in;
        in.storedBasis = basis;
        in.koshuIndex = 8;
        const checks::CheckTexts t = checks::xzpTexts(
            QStringLiteral("X"), checks::BuildXzpCheckData(in), QStringLiteral("屋根"), QString());
        QCOMPARE(t.elementValues, (QStringList{"", "", "", QString::number(basis)}));
        QCOMPARE(t.numbers, numbers);
        QCOMPARE(t.resultLine, QStringLiteral("工種別平均完工高（Ｘ１）： "));
        QCOMPARE(t.subtitles.value(1), QStringLiteral("（建設工事の種類：屋根）"));
    }

    // X2, Y and W stand as plain digits, X1 and Z with separators.
    void pSeparators() {
        XzpInputs in;
        in.ruleVersion = 4;
        in.checkX2 = 1000;
        in.checkY = 1100;
        // No amount for the oldest period, so the first entry is empty. The resulting X1 of 1,234
        // is above 999, which is what makes its separator visible.
        in.rows[0].completed = {std::nullopt, 3500000, 3500000};  // X1 = 175 + 1,059
        checks::XzpCheckData d = checks::BuildXzpCheckData(in);
        // Set after the data is built, so it reaches just the W element. The P text was made
        // before that and does not follow it, which is why the last check takes its expected text
        // from d itself.
        d.wTotal = 1234;
        const checks::CheckTexts t = checks::xzpTexts(QStringLiteral("P"), d, QString(), QString());
        QCOMPARE(t.elementValues.value(0), QStringLiteral("1,234"));
        QCOMPARE(t.elementValues.value(1), QStringLiteral("1000"));
        QCOMPARE(t.elementValues.value(2), QStringLiteral("1100"));
        QCOMPARE(t.elementValues.value(4), QStringLiteral("1234"));
        // The numbers carry one more entry in front, and the elements follow it in the same order.
        QCOMPARE(t.numbers.mid(1), t.elementValues);
        QCOMPARE(t.resultLine, QStringLiteral("総合評定値（Ｐ）： ") + d.rows[0].texts.p);
    }

    // Neither staff nor prime-contract amounts, but a stored X1: both
    // elements "0", Z as computed (Z1 510 and Z2 241 give 456).
    void zWithStoredX1() {
        XzpInputs in;
        in.path = XzpPath::Z;
        in.ruleVersion = 4;
        in.koshuIndex = 2;
        // The stored X1 sits in the row that koshuIndex selects. It does not turn up in the texts;
        // the two elements still read "0".
        in.rows[2].storedX1 = 800;
        const checks::CheckTexts t = checks::xzpTexts(
            QStringLiteral("Z"), checks::BuildXzpCheckData(in), QString(), QString());
        QCOMPARE(t.elementValues, (QStringList{"0", "0"}));
        QCOMPARE(t.resultLine, QStringLiteral("技術力（Ｚ）：456"));
        QCOMPARE(t.numbers, (QStringList{"", "0", "0"}));
    }

    // --- the windows on a company file --------------------------------

    void kaisetuKeys_data() {
        // X and Z2 get keys starting with 11 under the later rules tested (2 for X, 4 for Z2),
        // while P, Z and Z1 keep one key.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("key");
        QTest::newRow("X, rule 1") << "X" << 1 << "X1";
        QTest::newRow("X, rule 2") << "X" << 2 << "11X1";
        QTest::newRow("Z2, rule 1") << "Z2" << 1 << "Z2";
        QTest::newRow("Z2, rule 4") << "Z2" << 4 << "11Z2";
        QTest::newRow("P, rule 1") << "P" << 1 << "P";
        QTest::newRow("P, rule 3") << "P" << 3 << "P";
        QTest::newRow("Z, rule 4") << "Z" << 4 << "Z";
        QTest::newRow("Z1, rule 1") << "Z1" << 1 << "Z1";
        QTest::newRow("Z1, rule 4") << "Z1" << 4 << "Z1";
    }

    void kaisetuKeys() {
        QFETCH(QString, kind);
        QFETCH(int, rule);
        QFETCH(QString, key);
        TestAppFolder app;
        makeCompany(app);
        // Set once the company is built and before open(), so the window already loads under this
        // version.
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        QCOMPARE(open(kind, 0)->kaisetuKey(), key);
    }

    // The X window by basis: its width, the numbers it shows, the formula
    // of the division, and the band formula of the row pressed (row 33,
    // computed last, falls in another band).
    void xWindow_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("band");
        // The average is (9,999 + 10,001) / 2 = 10,000. The amount of 9,998 from two periods back
        // is in the file but must not appear among the numbers.
        QTest::newRow("2-year, rule 4")
            << 2 << 4 << 8655 << QStringList{"10,000", "10,000", "9,999", "10,001"}
            << "（完成工事高（前期）＋ 決算完成工事高（当期））／ 2"
            << "　11×（年間平均完成工事高）÷2,000＋473";
        // The mean of 9,998 and 9,999 enters as 9,999. Left at 9,998.5 it would give Int(29,998 /
        // 3 + 0.5) = 9,999 instead of 10,000, so this row also pins the inner rounding.
        QTest::newRow("3-year, rule 1")
            << 3 << 1 << 11130 << QStringList{"10,000", "10,000", "9,998", "9,999", "10,001"}
            << "（（完成工事高（前々期）＋ 完成工事高（前期））／ 2 × 2 ＋ "
               "決算完成工事高（当期））／ 3"
            << "　11×（年間平均完成工事高）÷2,000＋464";
    }

    void xWindow() {
        QFETCH(int, basis);
        QFETCH(int, rule);
        QFETCH(int, width);
        QFETCH(QStringList, numbers);
        QFETCH(QString, division);
        QFETCH(QString, band);
        TestAppFolder app;
        // Row 5: 3-year average Int((2 × 9,999 + 10,001) / 3 + 0.5) = 10,000.
        makeCompany(app, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=9998, 完工高前期=9999, "
                                        "完工高基準=10001 WHERE 決算期=2 AND 工種CD=5;"
                                        "UPDATE Kandaka_Gj SET 完工高前期=9000, 完工高基準=9000 "
                                        "WHERE 決算期=2 AND 工種CD=33;"
                                        "UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=201;")
                             .arg(basis));
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        checks::CheckWindow* w = open(QStringLiteral("X"), 5);
        QCOMPARE(w->width(), platform::tw(width));
        QCOMPARE(shownNumbers(*w), numbers);
        // The two headings differ by a trailing blank, present for 2 years and absent for 3; the
        // comparison is exact, so both forms are spelled out.
        QCOMPARE(label(*w, QStringLiteral("lbl_San_1")),
                 (basis == 2 ? QStringLiteral("平均完工高 ＝ ") : QStringLiteral("平均完工高 ＝")) +
                     QStringLiteral("\n\n") + division);
        QCOMPARE(label(*w, QStringLiteral("lbl_San_0")), band);
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("Yoso_3"))->text(), QString::number(basis));
        QCOMPARE(label(*w, QStringLiteral("Lbl_SubTitle_1")),
                 QStringLiteral("（建設工事の種類：とび･土工･ｺﾝｸﾘｰﾄ）"));
        QVERIFY(w->Cmd_Tbl->isVisibleTo(w));
    }

    // Three 1級技術者 and two 監理技術者補佐: products 0, 15, 8, 0, 0, 0 and
    // the value 23, whose band 25 the point table marks. The window cannot
    // close while the table is open.
    void z1Window() {
        TestAppFolder app;
        // The window does not follow the column order: 技術者2 fills the second product, but 技術者6 the
        // third. The products are 3 × 5 = 15 and 2 × 4 = 8.
        makeCompany(app, QStringLiteral("UPDATE Kandaka_Gj SET 技術者2=3, 技術者6=2 "
                                        "WHERE 決算期=2 AND 工種CD=9;"));
        checks::CheckWindow* w = open(QStringLiteral("Z1"), 9);
        QCOMPARE(w->objectName(), QStringLiteral("Frm_Zイ_Calc_Check"));
        QStringList products;
        for (int k = 0; k < 6; ++k) products << label(*w, QStringLiteral("Suti_%1").arg(k));
        QCOMPARE(products, (QStringList{"0", "15", "8", "0", "0", "0"}));
        QCOMPARE(label(*w, QStringLiteral("GjTen")), QStringLiteral("23"));
        QCOMPARE(label(*w, QStringLiteral("lbl_YosoName_0")), QStringLiteral("1級管理受講者"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("Yoso_2"))->text(), QStringLiteral("2"));
        QCOMPARE(label(*w, QStringLiteral("Label1")), QStringLiteral("金額単位：千円"));
        // Z1 of 23: Int(62 × 23 / 10) + 636 = 778.
        QCOMPARE(w->Frame1->title(), QStringLiteral("技術職員点数（Ｚｲ）：778"));

        // The table takes its type and marked row from the open check window, so it is opened from
        // the button here.
        QTest::mouseClick(w->Cmd_Tbl, Qt::LeftButton);
        auto* table = qobject_cast<checks::Frm_Calc_Tbl*>(
            platform::screens::find(QStringLiteral("Frm_Calc_Tbl")));
        QVERIFY(table);
        QCOMPARE(GLB.GLB_CalcTblType, int16_t(checks::kTblZ1));
        QCOMPARE(table->usedRow(), 25);

        // Created once the table is open, so the single box it must hold comes from the refused
        // closing.
        platform::MessageRecorder recorder;
        QVERIFY(!w->Tojiru_Click());
        QCOMPARE(recorder.boxes().size(), std::size_t(1));
        QCOMPARE(recorder.boxes()[0].title, QStringLiteral("クローズエラー"));
        // The order matters: the check window closes only after its table has gone.
        QVERIFY(table->Tojiru_Click());
        QVERIFY(w->Tojiru_Click());
        QVERIFY(GLB.GLB_CalcCheckOpen == app::kFalse);
    }

    // Every window opens and closes without changing a row of the file;
    // P and Z have no 別表, and 解説 takes its place.
    void openCloseLeavesFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("table");
        QTest::newRow("X") << "X" << true;
        QTest::newRow("P") << "P" << false;
        QTest::newRow("Z2") << "Z2" << true;
        QTest::newRow("Z") << "Z" << false;
        QTest::newRow("Z1") << "Z1" << true;
    }

    void openCloseLeavesFile() {
        QFETCH(QString, kind);
        QFETCH(bool, table);
        TestAppFolder app;
        // Stored scores are set along with the amounts, so an opening that computed and saved
        // scores of its own would show up in the dump.
        makeCompany(app, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=500, 完工高基準=700, "
                                        "元請完工高基準=300, 技術者1=1, 評点x1=600, 評点z1=700 "
                                        "WHERE 決算期=2 AND 工種CD=0;"));
        // Taken after the patch above; an earlier dump would differ by the test's own changes.
        const QString before = fixture::dumpMain();
        checks::CheckWindow* w = open(kind, 0);
        QVERIFY(GLB.GLB_CalcCheckOpen != app::kFalse);
        QCOMPARE(w->Cmd_Tbl->isVisibleTo(w), table);
        // 解説 stands at 2085 beside 別表 and moves to 1065 when that button is hidden.
        QCOMPARE(w->Cmd_Kaisetu->x(), platform::tw(table ? 2085 : 1065));
        QVERIFY(!w->Frame1->title().isEmpty());
        QVERIFY(w->Tojiru_Click());
        // The name depends on the kind, as Z1 loads under another one; asking for the shared name
        // would pass without testing anything.
        QVERIFY(!platform::screens::isLoaded(windowName(kind)));
        QVERIFY(GLB.GLB_CalcCheckOpen == app::kFalse);
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_MAIN(TestFrmXzpCalcCheck)
#include "test_frm_xzp_calc_check.moc"
