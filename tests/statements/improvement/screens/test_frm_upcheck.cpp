// The balance check windows of the improvement: every label, box and head
// where the design places it, for the corporation and the individual.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "TestAppFolder.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "statements/improvement/screens/Frm_UPCheck.h"

using statements::improvement::Frm_UPCheck;

namespace {

using platform::tw;

// A control with its text (nullptr: not compared) and its place in twips,
// in the window or, `inPanel`, in the check panel.
struct Placed {
    // Object name that verifyPlaced() hands to findChild(). The match is exact, upper and lower
    // case included.
    const char* name;
    const char* text;
    // Left and top count from the parent's corner, so the values of a panel control start at the
    // panel and not at the window.
    int left, top, width, height;
    // Defaults to false so that rows for controls in the window can leave it out. A wrong flag
    // fails the test, because verifyPlaced() also compares the parent.
    bool inPanel = false;
};

// One row of a section: its label (SSkamk) and its two boxes.
struct CheckLine {
    // Only the number after "SSkamk_"; it says nothing about the order. One number can carry
    // different captions in the two windows: 8 is 流動資産合計 for the corporation and 期首資本金等 for the
    // individual.
    int label;
    const char* caption;
    // Object names of the two boxes. Their spelling varies (BsIp_SSKei beside BsKs_SSkei,
    // bsIp_SHKei with a small b) and must stay as the window has it, since the lookup is
    // case-sensitive.
    const char* before;
    const char* after;
};

// A section's rows from the first top to the last, evenly apart.
struct Section {
    // Needs at least two rows, because layout() divides by the row count less one.
    std::vector<CheckLine> rows;
    int label, before, after;  // left edges
    // Tops of the first and the last row; layout() works out those between. The corporation's
    // assets run from 1515 to 2370 in four rows, a step of 285: 1515, 1800, 2085, 2370.
    int first, last;           // tops
};

// The expected values for one window, in twips. corporation() and individual() fill it and
// layout() reads it without knowing which one it got.
struct Design {
    std::vector<Placed> fixed;
    // Assets, liabilities and income statement, in this order. layout() adds up the rows of
    // entries 0 to 2 for its box count, so a fourth section would have to be added there too.
    std::vector<Section> sections;
    // The panel's rows: label, boxes (tops of the boxes; the label starts
    // `rise` above them).
    std::vector<CheckLine> panelRows;
    // Runs parallel to panelRows and is read with the same index, so both lists must have the same
    // length.
    std::vector<int> panelTops;
    int panelLabel, panelLabelWidth, panelBefore, panelAfter, rise;
};

// The heads of the balance sheet stand 270 above their rows and the section
// labels 300 above the heads, as the income statement's subtitle and heads
// stand above its rows.
Design corporation() {
    Design d;
    // Check and Picture1 have nullptr as text: only their places are compared.
    d.fixed = {
        {"Tojiru", "閉じる", 75, 75, 1140, 375},
        {"Label_Title", "財務改善バランスチェック", 2190, 495, 4845, 420},
        {"Tani", "単位", 7440, 660, 1950, 255},
        {"Lbl_SubTitle_0", "貸借対照表", 135, 630, 1275, 270},
        {"Check", nullptr, 5700, 4935, 2790, 345},
        {"Picture1", nullptr, 4815, 5280, 4605, 3060},
        {"Lbl_Section_0", "資産の部", 135, 945, 1770, 270},
        {"Lbl_Head_0_0", "勘定科目分類", 135, 1245, 1770, 270},
        {"Lbl_Head_0_1", "改善前 金額", 1890, 1245, 1455, 270},
        {"Lbl_Head_0_2", "改善後 金額", 3330, 1245, 1455, 270},
        {"Lbl_Section_1", "負債の部", 4770, 945, 1770, 270},
        {"Lbl_Head_1_0", "勘定科目分類", 4770, 1245, 1770, 270},
        {"Lbl_Head_1_1", "改善前 金額", 6525, 1245, 1455, 270},
        {"Lbl_Head_1_2", "改前後 金額", 7965, 1245, 1455, 270},
        {"Lbl_SubTitle_1", "損益計算書", 120, 4980, 1275, 270},
        {"Lbl_Head_2_0", "勘定科目分類", 120, 5280, 1770, 270},
        {"Lbl_Head_2_1", "改善前 金額", 1875, 5280, 1455, 270},
        {"Lbl_Head_2_2", "改善後 金額", 3315, 5280, 1455, 270},
        {"SSkamk_15", "改善前", 1560, 150, 1455, 270, true},
        {"SSkamk_14", "改前後", 3030, 150, 1455, 270, true},
        {"Lbl_Sign_0", "＋", 1560, 840, 1455, 225, true},
        {"Lbl_Sign_1", "＋", 3030, 840, 1455, 225, true},
        {"Lbl_Sign_2", "＝", 1560, 1395, 1455, 225, true},
        {"Lbl_Sign_3", "＝", 3030, 1395, 1455, 225, true},
        {"Lbl_Sign_4", "＋", 1560, 1935, 1455, 225, true},
        {"Lbl_Sign_5", "＋", 3030, 1935, 1455, 225, true},
    };
    // The twelve liability rows don't divide evenly: 3075 / 11 is 279 and a remainder, which is
    // why layout() grants inner rows a pixel. The thirteen income rows do, with 3360 / 12 = 280.
    d.sections = {
        {{{8, "流動資産合計", "BsIp_Rds", "BsKs_Rds"},
          {26, "固定資産合計", "BsIp_KtsKei", "BsKs_KtsKei"},
          {4, "繰延資産合計", "BsIp_KnsKei", "BsKs_KnsKei"},
          {5, "資産合計", "BsIp_SSKei", "BsKs_SSkei"}},
         135,
         1890,
         3330,
         1515,
         2370},
        {{{6, "流動負債計", "BsIp_Rdf", "BsKs_Rdf"},
          {7, "固定負債計", "BsIp_Ktf", "BsKs_Ktf"},
          {27, "負債合計", "BsIp_FSiKei", "BsKs_FSiKei"},
          {41, "資本金・剰余金等", "BsIp_Shk", "BsKs_Shk"},
          {35, "繰越利益剰余金", "BsIp_Hjk", "BsKs_Hjk"},
          {0, "利益剰余金合計", "BsIp_Rjkei", "BsKs_Rjkei"},
          {36, "自己株式・申込金", "BsIp_JKabu", "BsKs_JKabu"},
          {3, "株主資本合計", "BsIp_KKbkei", "BsKs_KKbkei"},
          {32, "評価・換算差額合計", "BsIp_Hyok", "BsKs_Hyok"},
          {31, "新株予約権", "BsIp_Skb", "BsKs_Skb"},
          {29, "純資産合計", "bsIp_SHKei", "bsKs_SHKei"},
          {11, "負債純資産合計", "BsIp_FSSKei", "BsKs_FSSKei"}},
         4770,
         6525,
         7965,
         1515,
         4590},
        {{{12, "完成工事総利益", "PLIp_Kkg", "PLKs_Kkg"},
          {13, "兼業事業総利益", "PLIp_Kng", "PLKs_Kng"},
          {30, "売上総利益", "PLIp_Kug", "PLKs_Kug"},
          {16, "販売・一般管理費計", "PLIp_Ipk", "PLKs_Ipk"},
          {17, "営業利益", "PLIp_EgrKei", "PLKs_EgrKei"},
          {18, "営業外収益計", "PLIp_Egs", "PLKs_Egs"},
          {19, "営業外費用計", "PLIp_Egh", "PLKs_Egh"},
          {20, "（経常利益）", "PLIp_KjrKei", "PLKs_KjrKei"},
          {21, "特別利益計", "PLIp_Tbr", "PLKs_Tbr"},
          {22, "特別損失計", "PLIp_Tbs", "PLKs_Tbs"},
          {23, "税引前当期利益", "PLIp_ZtrKei", "PLKs_ZtrKei"},
          {33, "法人税等", "PLIp_Hjz", "PLKs_Hjz"},
          {24, "当期利益", "PLIp_TkrKei", "PLKs_TkrKei"}},
         120,
         1875,
         3315,
         5550,
         8910},
    };
    // The captions are compared character by character, so the full-width and leading spaces
    // inside them count.
    d.panelRows = {
        {9, "前期貸借対照表　　繰越利益剰余金", "Chk_ZRki", "ChkKs_ZRki"},
        {2, "当期損益計算書　　　　　当期純利益", "Chk_TJrki", "ChkKs_TJrki"},
        {1, "当期貸借対照表　　繰越利益剰余金", "Chk_TRki", "ChkKs_TRki"},
        {25, " 当期株主資本等    変動額合計", "chk_Tkhendo", "chkKs_Tkhendo"},
        {10, "差　　　　額", "Chk_Sa", "ChkKs_Sa"},
    };
    // Listed one by one because the gaps differ: 555, 555, 540 and 435.
    d.panelTops = {510, 1065, 1620, 2160, 2595};
    d.panelLabel = 30;
    d.panelLabelWidth = 1545;
    d.panelBefore = 1560;
    d.panelAfter = 3030;
    // The first label is therefore expected at 510 - 180 = 330, its boxes at 510.
    d.rise = 180;
    return d;
}

// The same spacing as for the corporation, moved up by 45: rows from 1470, heads at 1200, section
// labels at 900.
Design individual() {
    Design d;
    d.fixed = {
        {"Tojiru", "閉じる", 75, 75, 1140, 375},
        {"Label_Title", "財務改善バランスチェック", 2190, 495, 4845, 420},
        {"Tani", "単位", 7440, 660, 1950, 255},
        {"Lbl_SubTitle_0", "貸借対照表", 135, 630, 1275, 270},
        {"Check", nullptr, 5925, 3795, 2790, 345},
        {"Check_Gaku", nullptr, 4905, 4155, 4560, 1215},
        {"Lbl_Section_0", "資産の部", 135, 900, 1770, 270},
        {"Lbl_Head_0_0", "勘定科目分類", 135, 1200, 1770, 270},
        {"Lbl_Head_0_1", "改善前 金額", 1890, 1200, 1455, 270},
        {"Lbl_Head_0_2", "改善後 金額", 3330, 1200, 1455, 270},
        {"Lbl_Section_1", "負債の部", 4770, 900, 1770, 270},
        {"Lbl_Head_1_0", "勘定科目分類", 4770, 1200, 1770, 270},
        {"Lbl_Head_1_1", "改善前 金額", 6525, 1200, 1455, 270},
        {"Lbl_Head_1_2", "改前後 金額", 7965, 1200, 1455, 270},
        {"Lbl_SubTitle_1", "損益計算書", 135, 3465, 1275, 270},
        {"Lbl_Head_2_0", "勘定科目分類", 135, 3765, 1770, 270},
        {"Lbl_Head_2_1", "改善前 金額", 1890, 3765, 1455, 270},
        {"Lbl_Head_2_2", "改善後 金額", 3330, 3765, 1455, 270},
        {"SSkamk_37", "事業主利益", 90, 45, 1425, 255, true},
        {"SSkamk_1", "改善前", 1500, 45, 1455, 255, true},
        {"SSkamk_2", "改前後", 2955, 45, 1455, 255, true},
    };
    // Here the seven liability rows are even (1650 / 6 = 275), while the middle asset row falls on
    // 1470 + 277 = 1747 after integer division.
    d.sections = {
        {{{0, "流動資産合計", "BsIp_Rds", "BsKs_Rds"},
          {26, "固定資産合計", "BsIp_KtsKei", "BsKs_KtsKei"},
          {5, "資産合計", "BsIp_SSKei", "BsKs_SSkei"}},
         135,
         1890,
         3330,
         1470,
         2025},
        {{{6, "流動負債計", "BsIp_Rdf", "BsKs_Rdf"},
          {7, "固定負債計", "BsIp_Ktf", "BsKs_Ktf"},
          {27, "負債合計", "BsIp_FSiKei", "BsKs_FSiKei"},
          {8, "期首資本金等", "BsIp_Shk", "BsKs_Shk"},
          {3, "事業主利益", "BsIp_JRie", "BsKs_JRie"},
          {29, "資本合計", "bsIp_SHKei", "bsKs_SHKei"},
          {11, "負債資本合計", "BsIp_FSSKei", "BsKs_FSSKei"}},
         4770,
         6525,
         7965,
         1470,
         3120},
        {{{12, "完成工事総利益", "PLIp_Kkg", "PLKs_Kkg"},
          {13, "兼業事業総利益", "PLIp_Kng", "PLKs_Kng"},
          {30, "売上総利益", "PLIp_Kug", "PLKs_Kug"},
          {16, "販売・一般管理費計", "PLIp_Ipk", "PLKs_Ipk"},
          {17, "営業利益", "PLIp_EgrKei", "PLKs_EgrKei"},
          {18, "営業外収益計", "PLIp_Egs", "PLKs_Egs"},
          {19, "営業外費用計", "PLIp_Egh", "PLKs_Egh"},
          {20, "事業主利益", "PLIp_KjrKei", "PLKs_KjrKei"}},
         135,
         1890,
         3330,
         4035,
         6000},
    };
    // The second box of each row is named ChkGo_ here, not ChkKs_ as in the corporation's panel.
    d.panelRows = {
        {38, "貸借対照表", "Chk_Tai", "ChkGo_Tai"},
        {39, "損益計算書", "Chk_Son", "ChkGo_Son"},
        {40, "差　　　　額", "Chk_Sa", "ChkGo_Sa"},
    };
    d.panelTops = {300, 570, 810};
    d.panelLabel = 90;
    d.panelLabelWidth = 1425;
    d.panelBefore = 1500;
    d.panelAfter = 2955;
    // Labels and boxes of a panel row share one top in this window.
    d.rise = 0;
    return d;
}

// Text for a failed comparison. It reports pixels relative to the parent, whereas the design
// tables hold twips; convert with tw() before comparing the two.
QString where(const QWidget* w) {
    const QRect r = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5 px")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The control `name` under `parent`, with its text when `text` is given,
// its left edge, width and, unless -1, its height as given; its top within
// `slack` pixels.
void verifyPlaced(const QWidget* parent, const char* name, const char* text, int left, int top,
                  int width, int height, int slack = 0) {
    const auto* w = parent->findChild<const QWidget*>(QLatin1String(name));
    // Failing here returns from this helper only, before the null pointer is used. The test is
    // then marked as failed, but layout() goes on with the next control.
    QVERIFY2(w, name);
    // findChild() also searches deeper levels, so a panel control would be found from the window
    // too. Its geometry would then be measured from another corner than the design's.
    QVERIFY2(w->parentWidget() == parent, name);
    // Only labels and push buttons hand over their text. Giving a text for another kind of widget
    // compares it with an empty string and fails.
    if (text) {
        QString shown;
        if (auto* l = qobject_cast<const QLabel*>(w)) shown = l->text();
        if (auto* b = qobject_cast<const QPushButton*>(w)) shown = b->text();
        QCOMPARE(shown, QString::fromUtf8(text));
    }
    const QRect r = w->geometry();
    QVERIFY2(r.x() == tw(left) && r.width() == tw(width), qPrintable(where(w)));
    QVERIFY2(height < 0 || r.height() == tw(height), qPrintable(where(w)));
    // The slack applies to the top alone; left edge, width and height have to match to the pixel.
    QVERIFY2(qAbs(r.y() - tw(top)) <= slack, qPrintable(where(w)));
}

}  // namespace

class TestFrmUPCheck : public QObject {
    Q_OBJECT
  private slots:
    void layout_data() {
        QTest::addColumn<bool>("corporation");
        // The row names repeat the object names that layout() expects for each legal form.
        QTest::newRow("Frm_UPCheck") << true;
        QTest::newRow("Frm_UPCheckKJ") << false;
    }
    void layout() {
        QFETCH(bool, corporation);
        TestAppFolder app;
        // Legal form 1 is the corporation, 2 the individual. The company, the global and the
        // constructor's flag must all name the same one.
        app.createCompany(corporation ? 1 : 2);
        GLB.GLB_HoKoKbn = corporation ? 1 : 2;
        GLB.GLB_Kessanki = 1;
        // Declared after the app folder, so the window is destroyed before the folder is.
        const auto w = std::make_unique<Frm_UPCheck>(corporation);
        // The :: is needed because the fetched bool `corporation` hides the function of that name
        // in this scope.
        const Design d = corporation ? ::corporation() : individual();
        QCOMPARE(w->objectName(),
                 corporation ? QStringLiteral("Frm_UPCheck") : QStringLiteral("Frm_UPCheckKJ"));
        // Catches boxes the tables don't know, which the lookups by name would miss. The
        // corporation has 2 * 5 + 2 * (4 + 12 + 13) = 68, the individual 2 * 3 + 2 * (3 + 7 + 8) =
        // 42.
        QCOMPARE(w->findChildren<QLineEdit*>().size(),
                 qsizetype(2 * d.panelRows.size() +
                           2 * (d.sections[0].rows.size() + d.sections[1].rows.size() +
                                d.sections[2].rows.size())));
        const QWidget* panel = w->findChild<QWidget*>(corporation ? QStringLiteral("Picture1")
                                                                  : QStringLiteral("Check_Gaku"));
        QVERIFY(panel);
        for (const Placed& p : d.fixed) {
            verifyPlaced(p.inPanel ? panel : w.get(), p.name, p.text, p.left, p.top, p.width,
                         p.height);
        }
        // The rows of each section, the first and the last where the design
        // puts them and those between evenly apart (within a pixel).
        for (const Section& s : d.sections) {
            const int n = int(s.rows.size());
            for (int i = 0; i < n; ++i) {
                const CheckLine& row = s.rows[size_t(i)];
                // Multiplies before dividing so that the remainder doesn't add up: liability row
                // 10 of the corporation gives 1515 + 30750 / 11 = 4310, whereas ten steps of 279
                // would end at 4305. The last row comes out exactly at `last`.
                const int top = s.first + (s.last - s.first) * i / (n - 1);
                const int slack = i == 0 || i == n - 1 ? 0 : 1;
                const QByteArray label = "SSkamk_" + QByteArray::number(row.label);
                verifyPlaced(w.get(), label.constData(), row.caption, s.label, top, 1770, 300,
                             slack);
                verifyPlaced(w.get(), row.before, nullptr, s.before, top, 1455, 300, slack);
                verifyPlaced(w.get(), row.after, nullptr, s.after, top, 1455, 300, slack);
            }
        }
        for (size_t i = 0; i < d.panelRows.size(); ++i) {
            const CheckLine& row = d.panelRows[i];
            const int top = d.panelTops[i];
            const QByteArray label = "SSkamk_" + QByteArray::number(row.label);
            // The height is passed as -1, which skips its comparison, since the design tables hold
            // none for the panel's rows.
            verifyPlaced(panel, label.constData(), row.caption, d.panelLabel, top - d.rise,
                         d.panelLabelWidth, -1);
            verifyPlaced(panel, row.before, nullptr, d.panelBefore, top, 1455, -1);
            verifyPlaced(panel, row.after, nullptr, d.panelAfter, top, 1455, -1);
        }
        // The individual's liabilities stand beside the assets, not above
        // the income statement.
        const QWidget* total = w->findChild<QWidget*>(QStringLiteral("SSkamk_11"));
        const QWidget* income = w->findChild<QWidget*>(QStringLiteral("Lbl_SubTitle_1"));
        // Both are direct children of the window, so their geometries share one origin. By the
        // design the last liability row ends at 4590 + 300 = 4890 above 4980 for the corporation,
        // and at 3120 + 300 = 3420 above 3465 for the individual.
        QVERIFY(total->geometry().bottom() < income->geometry().top());
    }
};

// The test builds real widgets, so it needs the main function that creates a QApplication.
QTEST_MAIN(TestFrmUPCheck)
#include "test_frm_upcheck.moc"
