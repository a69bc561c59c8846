/*
 * Lays out the grid of completed amounts and keeps it in step with the model. A value entered in
 * an amount cell goes through applyCell into the model, under the line and column of that cell,
 * while the basis box has its own path through leaveCell and commitOther. In the other direction,
 * redraw copies the basis, amounts, points and totals from the model to the widgets. The layout is
 * built before finishOpening, so the widgets exist once the screen starts to work with them.
 */
#include "analysis/screens/Frm_Kanko.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/screens/WindowHelpers.h"
#include "platform/Controls.h"
#include "platform/Screens.h"
#include "reports/ResultSheets.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

// Columns, twips.
constexpr int kHelpTopic = 310;
// The columns adjoin, so moving one means moving those to its right. The five amount columns are
// 840 apart and the last ends at 5955 + 840 = 6795, where X1 begins; X1 is 600 wide and leads to
// 7395, Z is 615 wide and leads to 8010.
constexpr int kZzkiLeft = 2595;
constexpr int kX1Left = 6795;
constexpr int kZLeft = 7395;
constexpr int kCmdXLeft = 8010;
constexpr int kCmdPLeft = 8625;
constexpr KankoAmountColumns kAmounts{kZzkiLeft, 3435, 4275, 5115, 5955};

// Both check columns open this one window; the letter handed to openCheck, X or P, tells them
// apart.
const QString kCheckWindow = QStringLiteral("Frm_XZP_Calc_Check");

}  // namespace

Frm_Kanko::Frm_Kanko(QWidget* parent)
    : KankoScreen(QStringLiteral("Frm_Kanko"), KankoModel::Half::Completed, parent) {
    setHelpTopic(kHelpTopic);
    buildLayout();
    finishOpening();
}

void Frm_Kanko::buildLayout() {
    setClientSizeTwips(9360, 9960);

    // The title follows the buttons of the top row, Cmd_QandA the last.
    addTitle(QStringLiteral("総合評点・完工高（Ｐ、Ｘ１）"), kankoRect(4965, 60, 4335, 330));

    addCommonButtons(615, 4035, 120, 4440);
    edit_z = company::makeButton(this, "edit_z", QStringLiteral("Z編集"),
                                 kankoRect(1545, 30, 1035, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("計算結果印刷"),
                              kankoRect(2610, 30, 1395, 375));
    connect(edit_z, &QPushButton::clicked, this, &Frm_Kanko::edit_z_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Kanko::Prt_Click);

    // Headings.
    QLabel* unit = addLabel(QStringLiteral("Lbl_Tani"), QStringLiteral("金額単位：千円"),
                            kankoRect(7395, 540, 1845, 255));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addHeading("Lbl_Koshu", QStringLiteral("建設工事の種類"), kKankoCaptionLeft, kKankoHeadTop,
               kKankoCaptionWidth, 2 * kKankoHeadHeight);
    addHeading("Lbl_P", QStringLiteral("総合\n評点\n（Ｐ）"), kKankoPLeft, kKankoHeadTop, 480,
               2 * kKankoHeadHeight);
    QLabel* basisHeading =
        addHeading("Lbl_Kanko", QStringLiteral("完成工事高  （ 　　 年平均）"), kZzkiLeft,
                   kKankoHeadTop, kX1Left - kZzkiLeft, kKankoHeadHeight);
    addAmountHeadings(kAmounts);
    addHeading("Lbl_X1", QStringLiteral("評　点\n（Ｘ1）"), kX1Left, kKankoHeadTop, 600,
               2 * kKankoHeadHeight);
    addHeading("Lbl_Z", QStringLiteral("評　点\n（Ｚ）"), kZLeft, kKankoHeadTop, 615,
               2 * kKankoHeadHeight);
    addHeading("Lbl_Check", QStringLiteral("計算チェック"), kCmdXLeft, kKankoHeadTop, 1230,
               kKankoHeadHeight);
    addHeading("Lbl_CheckX", QStringLiteral("（Ｘ1）"), kCmdXLeft, kKankoSubHeadTop, 615,
               kKankoHeadHeight);
    addHeading("Lbl_CheckP", QStringLiteral("（Ｐ）"), kCmdPLeft, kKankoSubHeadTop, 615,
               kKankoHeadHeight);

    // The basis sits in the blank of its heading.
    Kanko_Avg = new QLineEdit(this);
    Kanko_Avg->setObjectName(QStringLiteral("Kanko_Avg"));
    Kanko_Avg->setGeometry(kankoRect(kZzkiLeft + 2010, kKankoHeadTop + 45, 300, 270));
    placeInBlank(Kanko_Avg, basisHeading);
    Kanko_Avg->setAlignment(Qt::AlignCenter);
    // The box lies over its heading, so it must be above it in the stacking order to be seen and
    // clicked.
    Kanko_Avg->raise();

    addLineCaptions(QStringLiteral("        その他"));

    P = addColumn({"P", kKankoPLeft, 480, KankoCell::Shown});
    addAmountColumns(kAmounts);
    X1 = addColumn({"X1", kX1Left, 600, KankoCell::Shown});
    Z = addColumn({"Z", kZLeft, 615, KankoCell::Shown});

    const std::array<CheckColumn, 2> checks{{
        {"Cmd_X", QStringLiteral("X"), kCmdXLeft, [this](int i) { Cmd_X_Click(i); }},
        {"Cmd_P", QStringLiteral("P"), kCmdPLeft, [this](int i) { Cmd_P_Click(i); }},
    }};
    // The result follows the order of the checks array: entry 0 holds the X buttons, entry 1 the P
    // buttons. Reordering the array means changing the two assignments as well.
    const auto buttons = addCheckButtons(checks, 615);
    Cmd_X = buttons[0];
    Cmd_P = buttons[1];

    // The totals row, over its empty frames.
    addTotalsRow(QStringLiteral("完成工事高合計"), 480, kAmounts);

    // Keys: the three amount columns as a grid; the basis leads into it.
    static const std::array<QString, 3> columns{QStringLiteral("Zzki"), QStringLiteral("Zki"),
                                                QStringLiteral("Kijun")};
    // Only the three entered columns take part; the averages are computed and left out. The basis
    // box leads to the first Zzki cell and has no field before it.
    std::vector<platform::NavigationRow> order = platform::gridNavigation(columns, kKankoLines);
    order.push_back({.field = QStringLiteral("Kanko_Avg"),
                     .next = platform::gridCellName(columns[0], 0),
                     .previous = QString()});
    platform::EntryFields* entry = setupEntry(order);
    entry->addCode(Kanko_Avg, QStringLiteral("23"));

    for (int i = 0; i < kKankoLines; ++i) {
        setTabOrder(Zzki[size_t(i)], Zki[size_t(i)]);
        setTabOrder(Zki[size_t(i)], Kijun[size_t(i)]);
        if (i + 1 < kKankoLines) setTabOrder(Kijun[size_t(i)], Zzki[size_t(i + 1)]);
    }
}

// --- cells -------------------------------------------------------------------

void Frm_Kanko::applyCell(QLineEdit* box, std::optional<qint64> value) {
    // A box that is not an amount cell yields no position and changes nothing in the model.
    if (const auto cell = amountCell(box)) model().setCompleted(cell->first, cell->second, value);
}

void Frm_Kanko::leaveCell(QLineEdit* box) {
    // The basis is not part of the amount grid, so it is handled apart from the cells the base
    // class deals with.
    if (box == Kanko_Avg) {
        leaveBasisBox(box);
    } else {
        KankoScreen::leaveCell(box);
    }
}

void Frm_Kanko::commitOther(QLineEdit* box) {
    if (box == Kanko_Avg) commitBasisBox(box);
}

void Frm_Kanko::redraw() {
    const KankoModel& m = model();
    // While the basis box has the focus its text is left alone, so a redraw does not overwrite
    // what is being typed.
    if (!Kanko_Avg->hasFocus()) setTextIfChanged(Kanko_Avg, QString::number(m.basis()));
    for (int i = 0; i < kKankoLines; ++i) {
        const KankoLine& l = m.line(i);
        const size_t k = size_t(i);
        // One call fills the line's amounts and tells whether the line is in use. A line not in
        // use shows blank points and has its check buttons disabled.
        const bool inUse = showAmounts(i, l.completed, l.completedAverage);
        auto shown = [inUse](qint64 v) { return inUse ? kankoNumber(v) : QString(); };
        setTextIfChanged(X1[k], shown(l.x1));
        setTextIfChanged(Z[k], shown(l.z));
        setTextIfChanged(P[k], shown(l.p));
        // Check buttons exist only for the first kCheckLines lines; the lines after them have
        // points but no button to index.
        if (i < kCheckLines) {
            Cmd_X[k]->setEnabled(inUse);
            Cmd_P[k]->setEnabled(inUse);
        }
    }
    showTotals(m.completedTotals());
}

// --- buttons -----------------------------------------------------------------

void Frm_Kanko::Cmd_X_Click(int line) { openCheck(kCheckWindow, QStringLiteral("X"), line); }

void Frm_Kanko::Cmd_P_Click(int line) { openCheck(kCheckWindow, QStringLiteral("P"), line); }

void Frm_Kanko::edit_z_Click() { switchTo(QStringLiteral("Frm_Kanko2")); }

// A failed save ends the command here, so no sheet is opened on rows that differ from the screen.
void Frm_Kanko::Prt_Click() {
    // The sheet draws from the saved rows.
    if (!save()) return;
    reports::showResultSheet();
}

}  // namespace analysis
