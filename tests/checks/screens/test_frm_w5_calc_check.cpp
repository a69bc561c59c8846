// The W5 check window "Frm_W2_Calc_Check" and its point table
// "Frm_W2_Calc_Table" on a company file: the inputs, the two points and the
// accountant value the engine gives for them, the row and column the table
// marks, the closing order, and that nothing is written.

#include "CheckTestSupport.h"
#include "checks/screens/Frm_W2_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Table.h"

using checks::Frm_W2_Calc_Check;
using checks::Frm_W2_Calc_Table;
using testfiles::child;
namespace screens = platform::screens;

using checktest::s;
using checktest::settle;
using checktest::shownTexts;

namespace {

const QString kCheck = QStringLiteral("Frm_W2_Calc_Check");
const QString kTable = QStringLiteral("Frm_W2_Calc_Table");

// The W items are set through `set` (an empty value for Null).
struct Company : checktest::WCompany {
    using WCompany::WCompany;
    // Audit code, average basis (empty: unset), the two averages, the two
    // counts and the stored W5.
    void w5(int audit, const QVariant& basis, int avg2, int avg3, int count142, int count143,
            int stored) {
        set(141, audit);
        set(201, basis);
        set(202, avg2);
        set(203, avg3);
        set(142, count142);
        set(143, count143);
        set(140, stored);
    }
};

Frm_W2_Calc_Check* open() {
    return checktest::openCheck<Frm_W2_Calc_Check>(kCheck, [] { GLB.GLB_W2XCheckItem = 7; });
}

Frm_W2_Calc_Table* openTable(Frm_W2_Calc_Check& w) {
    QTest::mouseClick(w.Cmd_Tbl, Qt::LeftButton);
    return qobject_cast<Frm_W2_Calc_Table*>(screens::find(kTable));
}

bool isMarked(QLabel* l) {
    return l->autoFillBackground() &&
           l->palette().color(QPalette::Window) == platform::vbColor(0xC0C0FF);
}

// Indexes of the marked labels.
QList<int> marked(const std::vector<QLabel*>& labels) {
    QList<int> out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (isMarked(labels[i])) out << int(i);
    }
    return out;
}

}  // namespace

class TestFrmW5CalcCheck : public QObject {
    Q_OBJECT

  private slots:
    void valueText_data() {
        QTest::addColumn<int>("count142");
        QTest::addColumn<int>("count143");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 and 1") << 1 << 1 << "1.4";
        QTest::newRow("none") << 0 << 0 << "0";
        QTest::newRow("2 and 2") << 2 << 2 << "2.8";
        QTest::newRow("0 and 3") << 0 << 3 << "1.2";
        QTest::newRow("1 and 3") << 1 << 3 << "2.2";
        QTest::newRow("12 and 4") << 12 << 4 << "13.6";
        QTest::newRow("5 and 0") << 5 << 0 << "5";
    }

    void valueText() {
        QFETCH(int, count142);
        QFETCH(int, count143);
        QFETCH(QString, text);
        QCOMPARE(checks::w5ValueText(engine::CalcW5Score(0, 0, count142, count143).value), text);
    }

    // Audit code 3, value 1.2 and an average of 500,000: 20 and 10 under the
    // sum; the table marks "会計監査人の設置" and the column "10". The basis
    // unset, row 1 is the two-year average.
    void auditorAndTen() {
        Company co;
        co.w5(3, QVariant(), 500000, 900000, 0, 3, 30);
        Frm_W2_Calc_Check* w = open();
        QVERIFY(w);
        QCOMPARE(w->width(), platform::tw(9015));
        QCOMPARE(w->height(), platform::tw(7365));
        QCOMPARE(shownTexts(*w, w->elementNames),
                 (QStringList{s(" 監査の受審( 0無  1経理処理の適正を確認した旨の書類の提出  "
                                "2会計参与の設置  3会計監査人の設置)"),
                              s(" 完成工事高(X1入力画面より)"), s("一級建設業経理事務士等の数"),
                              s("二級建設業経理事務士等の数")}));
        QCOMPARE(shownTexts(*w, w->elementValues), (QStringList{"3", "500,000", "0", "3"}));
        QCOMPARE(w->Frame1->title(), s("経理に関する状況（Ｗ５）：30"));
        QCOMPARE(shownTexts(*w, w->numbers), (QStringList{"20", "10", "1.2", "0", "3"}));
        QCOMPARE(child<QLabel>(*w, QStringLiteral("Lbl_SubTitle"))->text(),
                 s("（Ｗ５）経理に関する状況　計算詳細チェック"));
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lbl_San_0"))->text(),
                 s("監査受審状況の点数 + 公認会計士等数の点数"));
        QVERIFY(!child<QLabel>(*w, QStringLiteral("lbl_San_3"))->isVisibleTo(w));
        QVERIFY(child<QLabel>(*w, QStringLiteral("Label61"))->isVisibleTo(w));
        QCOMPARE(w->kaisetuKey(), QStringLiteral("W5"));

        Frm_W2_Calc_Table* t = openTable(*w);
        QVERIFY(t);
        QVERIFY(GLB.GLB_W5TableOpen != app::kFalse);
        QCOMPARE(t->width(), platform::tw(11430));
        QCOMPARE(t->height(), platform::tw(5370));
        QCOMPARE(marked(t->lbl_Umu_Ten), QList<int>{3});
        QCOMPARE(t->lbl_Umu_Dai[3]->text(), s("会計監査人の設置"));
        QVERIFY(isMarked(t->lbl_Umu_Dai[3]));
        QCOMPARE(marked(t->lbl_Ten), QList<int>{0});
        QCOMPARE(t->lbl_TenSu[0]->text(), QStringLiteral("10"));
        // The column head reaches down through the cells of its column.
        const QRect head = t->lbl_Ten[0]->geometry();
        QVERIFY(head.contains(t->lbl_HyouTen[4 * 6]->geometry().center()));
        QVERIFY(head.contains(t->lbl_HyouTen[5 * 6]->geometry().center()));
        QCOMPARE(t->lbl_HyouTen[4 * 6]->text(), s("1.2以上"));
    }

    // Value 0 in the band 1億円 to 10億円: the column "0"; no audit: "無".
    void nothingInMiddleBand() {
        Company co;
        co.w5(0, 2, 500000, 0, 0, 0, 0);
        Frm_W2_Calc_Check* w = open();
        QVERIFY(w);
        QCOMPARE(shownTexts(*w, w->numbers), (QStringList{"0", "0", "0", "0", "0"}));
        Frm_W2_Calc_Table* t = openTable(*w);
        QCOMPARE(marked(t->lbl_Ten), QList<int>{5});
        QCOMPARE(t->lbl_TenSu[5]->text(), QStringLiteral("0"));
        QCOMPARE(marked(t->lbl_Umu_Ten), QList<int>{0});
        QCOMPARE(t->lbl_HyouTen[4 * 6 + 5]->text(), QStringLiteral("0"));
    }

    // Basis 3 shows the three-year average and scores on it.
    void threeYearBasis() {
        Company co;
        co.w5(1, 3, 50000, 4000000, 2, 0, 0);  // value 2, row 4億円 to 15億円: 4 points
        Frm_W2_Calc_Check* w = open();
        QCOMPARE(shownTexts(*w, w->elementValues), (QStringList{"1", "4,000,000", "2", "0"}));
        QCOMPARE(shownTexts(*w, w->numbers), (QStringList{"2", "4", "2", "2", "0"}));
        Frm_W2_Calc_Table* t = openTable(*w);
        QCOMPARE(marked(t->lbl_Ten), QList<int>{3});
        QCOMPARE(marked(t->lbl_Umu_Ten), QList<int>{1});
    }

    // The table first, then the window: both close. The other way round the
    // window refuses and both stay. Nothing is written either way.
    void closingOrder() {
        Company co;
        co.w5(3, 2, 500000, 0, 0, 3, 30);
        const QString before = fixture::dumpMain();
        Frm_W2_Calc_Check* w = open();
        Frm_W2_Calc_Table* t = openTable(*w);
        {
            platform::MessageRecorder boxes;
            QVERIFY(!w->Tojiru_Click());
            QCOMPARE(boxes.boxes().size(), std::size_t(1));
            QCOMPARE(boxes.boxes()[0].text,
                     s("開いている別表の画面を閉じてから画面を閉じてください。"));
            QCOMPARE(boxes.boxes()[0].title, s("クローズエラー"));
            QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        }
        QVERIFY(screens::isLoaded(kCheck) && screens::isLoaded(kTable));
        QVERIFY(GLB.GLB_CalcCheckOpen != app::kFalse);
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(7));

        QVERIFY(t->Tojiru_Click());
        settle();
        QCOMPARE(GLB.GLB_W5TableOpen, app::kFalse);
        QVERIFY(!screens::isLoaded(kTable));
        QVERIFY(w->Tojiru_Click());
        settle();
        QVERIFY(!screens::isLoaded(kCheck));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(GLB.GLB_W2XCheckItem, int16_t(0));
        QCOMPARE(fixture::dumpMain(), before);
    }

    // The command panel closes both and clears both flags.
    void panelClosesBoth() {
        Company co;
        Frm_W2_Calc_Check* w = open();
        QVERIFY(openTable(*w));
        checks::CloseAllCheckWindows();
        settle();
        QVERIFY(!screens::isLoaded(kCheck) && !screens::isLoaded(kTable));
        QCOMPARE(GLB.GLB_W5TableOpen, app::kFalse);
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
    }

    // A file that cannot be read, or a table without its window: the error,
    // no window, no flag.
    void failedLoad() {
        Company co;
        platform::MessageRecorder boxes;
        checks::ShowPointTable(kTable);
        settle();
        QVERIFY(!screens::isLoaded(kTable));
        QCOMPARE(GLB.GLB_W5TableOpen, app::kFalse);

        QVERIFY(QFile::remove(db::appFile(QLatin1String(db::kMainFile))));
        QVERIFY(!open());
        settle();
        QVERIFY(!screens::isLoaded(kCheck));
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QCOMPARE(boxes.boxes().size(), std::size_t(2));
        for (const auto& box : boxes.boxes())
            QVERIFY(box.text.startsWith(QStringLiteral("エラー:")));
    }
};

QTEST_MAIN(TestFrmW5CalcCheck)
#include "test_frm_w5_calc_check.moc"
