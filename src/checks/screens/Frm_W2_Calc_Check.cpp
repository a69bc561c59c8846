/*
 * Supplies the texts, places and label names of the check window for the W5 accounting item;
 * CheckWindow is given them to work with. loadView takes a fresh copy of the check data, keeps it
 * in data_ and hands it to w5Texts, while w5Layout stays the same for every load. Texts and places
 * meet by position, so entry n of a list in w5Texts belongs to entry n of the same list in
 * w5Layout and to the nth label named in w5Design.
 */
#include "checks/screens/Frm_W2_Calc_Check.h"

#include <QLabel>

#include "state/GlobalState.h"

namespace checks {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kRowHeight = 255;

constexpr Place line(In in, int left, int top, int width, int height) {
    return at(in, left, top, width, height);
}

}  // namespace

// Works on the fixed form with three decimals, so the point is present and stops the loop before
// zeros of the whole part: 10 goes "10.000", "10.", "10", and 1.4 goes "1.400", "1.4".
QString w5ValueText(float value) {
    // The value carries three decimals at most.
    QString text = QString::number(double(value), 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // A tiny negative value rounds to "-0.000" and would otherwise show as "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

CheckTexts w5Texts(int item, const X2WCheckData& d) {
    CheckTexts t;
    // The fixed lines of the frame; line 3 stays hidden.
    t.formulaLines << QString()
                   << u("監査受審状況の点数：計算要素の「監査の受審」と【別表１】から算出します。")
                   << u("公認会計士等数の点数：下記式より算出した値と計算要素の「完成工事高」の値を"
                        "用いて、【別表２】から算出します。")
                   << QString()
                   << u("公認会計士等数 = \n\n一級建設業経理事務士等の数 × 1 ＋ "
                        "二級建設業経理事務士等の数 × 0.4")
                   << u("※【別表１】および【別表２】は左上部の「別表ボタン」にて表示されます。");
    // formulaLines already holds six entries here, the first left empty, so the positions stay
    // aligned with the layout when item 7 fills it in below.
    if (item != kWItemW5) return t;

    const engine::W5Result& w5 = d.w5;
    t.subtitles << u("（Ｗ５）経理に関する状況　計算詳細チェック");
    t.elementNames << u(" 監査の受審( 0無  1経理処理の適正を確認した旨の書類の提出  "
                        "2会計参与の設置  3会計監査人の設置)")
                   << u(" 完成工事高(X1入力画面より)") << u("一級建設業経理事務士等の数")
                   << u("二級建設業経理事務士等の数");
    t.elementValues << QString::number(d.kansaCode) << d.avgKandakaTotalText
                    << QString::number(d.keiriCounts[0]) << QString::number(d.keiriCounts[1]);
    t.resultLine = u("経理に関する状況（Ｗ５）：") + QString::number(d.w5Score);
    t.formulaLines[0] = u("監査受審状況の点数 + 公認会計士等数の点数");
    // Same order as the places in w5Layout. By the formula shown, counts of 1 and 1 give 1 × 1 + 1
    // × 0.4, written "1.4".
    t.numbers << QString::number(w5.kansaPoints) << QString::number(w5.kaikeiPoints)
              << w5ValueText(w5.value) << QString::number(d.keiriCounts[0])
              << QString::number(d.keiriCounts[1]);
    return t;
}

CheckLayout w5Layout() {
    CheckLayout l;
    l.width = 9015;
    l.height = 7365;
    l.tbl = at(1065, 30, 915, 375);
    l.kaisetu = at(2085, 30, 915, 375);
    l.subtitles = {at(405, 480, 7000, 330)};
    l.unit = at(7290, 900, 1575, kRowHeight);
    l.heading = at(225, 900, 7860, 270);
    // Row 0 (the audit legend) wraps onto two lines.
    l.elements = {{at(225, 1200, 6000, 465), at(6285, 1200, 1800, 465)},
                  {at(225, 1725, 6000, kRowHeight), at(6285, 1725, 1800, kRowHeight)},
                  {at(225, 2025, 6000, kRowHeight), at(6285, 2025, 1800, kRowHeight)},
                  {at(225, 2325, 6000, kRowHeight), at(6285, 2325, 1800, kRowHeight)}};
    l.area = at(225, 2760, 8565, 4395);
    l.frame = at(In::Area, 90, 90, 8385, 4185);
    // Block1 is nested in the frame, so offsets add up: the first count, at 900 in the block,
    // stands at 1950 + 900 = 2850 in the frame.
    l.block1 = at(In::Frame, 300, 1950, 7800, 1350);
    l.formulaLines = {
        line(In::Frame, 300, 330, 7000, kRowHeight), line(In::Frame, 150, 1000, 8100, kRowHeight),
        line(In::Frame, 150, 1330, 8100, 510),       Place{},
        line(In::Block1, 150, 150, 7400, 700),       line(In::Frame, 150, 3480, 8100, kRowHeight)};
    // The two points under the terms of the sum; the value after
    // "公認会計士等数 = "; the two counts under their terms.
    l.numbers = {
        line(In::Frame, 300, 630, 1500, kRowHeight), line(In::Frame, 2190, 630, 1500, kRowHeight),
        line(In::Block1, 1800, 150, 1200, kRowHeight), line(In::Block1, 150, 900, 1200, kRowHeight),
        line(In::Block1, 3120, 900, 1200, kRowHeight)};
    l.kaisetuKey = QStringLiteral("W5");
    return l;
}

CheckDesign w5Design() {
    CheckDesign d;
    d.name = QString::fromLatin1(kW5CheckName);
    d.subtitleNames = {QStringLiteral("Lbl_SubTitle")};
    d.elementNameNames = arrayNames(QStringLiteral("lbl_YosoName"), 4);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), 4);
    d.unitName = QStringLiteral("Label61");
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 6);
    d.numberNames = arrayNames(QStringLiteral("lbl_Num"), 5);
    d.guard = TableGuard::W5Table;
    d.tableWindow = QStringLiteral("Frm_W2_Calc_Table");
    return d;
}

Frm_W2_Calc_Check::Frm_W2_Calc_Check(QWidget* parent) : CheckWindow(w5Design(), parent) {
    for (QLabel* l : elementNames) l->setWordWrap(true);
    for (QLabel* l : formulaLines) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

// data_ must be stored, not just passed on: Frm_W2_Calc_Table reads the result through w5() to
// mark its cells.
CheckView Frm_W2_Calc_Check::loadView() {
    data_ = GetX2WCheckData();
    CheckView view;
    view.layout = w5Layout();
    view.texts = w5Texts(GLB.GLB_W2XCheckItem, data_);
    return view;
}

// 0 is not item 7, so a load after this gives the fixed lines only.
void Frm_W2_Calc_Check::resetSelector() { GLB.GLB_W2XCheckItem = 0; }

}  // namespace checks
