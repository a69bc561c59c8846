/*
 * Builds the entry grid for staff counts and prime-contract amounts on top of KankoScreen, whose
 * model and layout helpers it uses throughout. The constructor creates the widgets and then lets
 * the base finish the opening. A changed cell enters the model through applyCell(), and redraw()
 * writes the model's figures into the boxes, so the scores are read from the model and not worked
 * out here. Six staff columns are matched by index alone across kStaffLeft, the pointer arrays and
 * kStaffClass, so their order has to change in all of them together.
 */
#include "analysis/screens/Frm_Kanko2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "company/screens/WindowHelpers.h"
#include "platform/Controls.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

// Columns, twips.
constexpr int kHelpTopic = 311;
constexpr int kX1Left = 2595;
constexpr int kStaffWidth = 540;
// The step is 525 twips while a box is 540 wide, so neighbours share a 15 twip edge: the box at
// 3195 ends at 3735, just past the next left edge at 3720. kZALeft continues the same step.
constexpr std::array<int, 6> kStaffLeft{3195, 3720, 4245, 4770, 5295, 5820};
constexpr int kZALeft = 6345;
constexpr int kZzkiLeft = 6945;
constexpr int kZBLeft = 11145;
constexpr int kZLeft = 11670;
constexpr int kCmdZ1Left = 12210;
constexpr int kCmdZ2Left = 12825;
constexpr int kCmdZLeft = 13440;
constexpr int kButtonWidth = 630;
// The columns stand 840 twips apart, and 10305 + 840 gives 11145, which is kZBLeft. Moving one of
// them breaks the fit under the Lbl_Moto heading, whose width is kZBLeft - kZzkiLeft.
constexpr KankoAmountColumns kAmounts{kZzkiLeft, 7785, 8625, 9465, 10305};

const QString kZ1CheckWindow = QStringLiteral("Frm_Zイ_Calc_Check");
const QString kCheckWindow = QStringLiteral("Frm_XZP_Calc_Check");

}  // namespace

Frm_Kanko2::Frm_Kanko2(QWidget* parent)
    : KankoScreen(QStringLiteral("Frm_Kanko2"), KankoModel::Half::StaffPrime, parent) {
    setHelpTopic(kHelpTopic);
    // The layout has to come first: redraw() writes through the box pointers without testing them,
    // and they are null until buildLayout() has run.
    buildLayout();
    finishOpening();
}

// The order matters in places: Lbl_Moto must exist before Kanko_Avg is placed in it, and every
// input column must be filled before the tab order indexes it.
void Frm_Kanko2::buildLayout() {
    setClientSizeTwips(14175, 9960);

    addTitle(QStringLiteral("元請完工高・技術職員数（Ｚ）"), kankoRect(60, 465, 6000, 330));

    addCommonButtons(615, 2655, 75, 13470);
    // Only the top changes; the left edge given by addCommonButtons() is kept, so this has to
    // follow that call.
    Cmd_QandA->move(Cmd_QandA->x(), platform::tw(90));
    edit_x1 = company::makeButton(this, "edit_x1", QStringLiteral("X1編集"),
                                  kankoRect(1545, 30, 1035, 375));
    connect(edit_x1, &QPushButton::clicked, this, &Frm_Kanko2::edit_x1_Click);

    // Headings.
    QLabel* unit = addLabel(QStringLiteral("Lbl_Tani"), QStringLiteral("金額単位：千円"),
                            kankoRect(11670, 540, 2400, 255));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto head = [this](const char* name, const QString& caption, int left, int top, int width,
                       int height) { addHeading(name, caption, left, top, width, height); };
    head("Lbl_Koshu", QStringLiteral("建設工事の種類"), kKankoCaptionLeft, kKankoHeadTop,
         kKankoCaptionWidth, 2 * kKankoHeadHeight);
    head("Lbl_P", QStringLiteral("総合\n評点\n（Ｐ）"), kKankoPLeft, kKankoHeadTop, 480,
         2 * kKankoHeadHeight);
    head("Lbl_X1", QStringLiteral("評　点\n（Ｘ1）"), kX1Left, kKankoHeadTop, 600,
         2 * kKankoHeadHeight);
    // The width works out as 6345 + 600 - 3195 = 3750 twips, which spans the six staff columns and
    // ZA and ends where the amounts begin.
    head("Lbl_Gijutsu", QStringLiteral("技術職員数"), kStaffLeft[0], kKankoHeadTop,
         kZALeft + 600 - kStaffLeft[0], kKankoHeadHeight / 2);
    // The staff block starts with a band of half a heading height. Headings without a further
    // split are one and a half high from here, so they end level with the neighbours that are two
    // heights tall.
    const int classTop = kKankoHeadTop + kKankoHeadHeight / 2;
    head("Lbl_Ikkyu", QStringLiteral("１級"), kStaffLeft[0], classTop, 2 * kStaffWidth - 15,
         kKankoHeadHeight / 2);
    head("Lbl_Kanri", QStringLiteral("監理"), kStaffLeft[0], kKankoSubHeadTop, kStaffWidth - 15,
         kKankoHeadHeight);
    head("Lbl_Ta", QStringLiteral("他"), kStaffLeft[1], kKankoSubHeadTop, kStaffWidth - 15,
         kKankoHeadHeight);
    head("Lbl_Hosa", QStringLiteral("管理補佐"), kStaffLeft[2], classTop, kStaffWidth - 15,
         kKankoHeadHeight + kKankoHeadHeight / 2);
    head("Lbl_Kikan", QStringLiteral("基幹"), kStaffLeft[3], classTop, kStaffWidth - 15,
         kKankoHeadHeight + kKankoHeadHeight / 2);
    head("Lbl_Nikyu", QStringLiteral("２級"), kStaffLeft[4], classTop, kStaffWidth - 15,
         kKankoHeadHeight + kKankoHeadHeight / 2);
    head("Lbl_Sonota", QStringLiteral("その他"), kStaffLeft[5], classTop, kStaffWidth - 15,
         kKankoHeadHeight + kKankoHeadHeight / 2);
    head("Lbl_ZA", QStringLiteral("数  値\n（Zｲ）"), kZALeft, classTop, 600,
         kKankoHeadHeight + kKankoHeadHeight / 2);
    head("Lbl_Moto", QStringLiteral("元請工事高  （ 　　 年平均）"), kZzkiLeft, kKankoHeadTop,
         kZBLeft - kZzkiLeft, kKankoHeadHeight);
    addAmountHeadings(kAmounts);
    head("Lbl_ZB", QStringLiteral("評点\n（Ｚﾛ）"), kZBLeft, kKankoHeadTop, 525,
         2 * kKankoHeadHeight);
    head("Lbl_Z", QStringLiteral("評点\n（Ｚ）"), kZLeft, kKankoHeadTop, 525, 2 * kKankoHeadHeight);
    head("Lbl_Check", QStringLiteral("計算チェック"), kCmdZ1Left, kKankoHeadTop,
         kCmdZLeft + kButtonWidth - kCmdZ1Left, kKankoHeadHeight);
    head("Lbl_CheckZ1", QStringLiteral("（Zｲ）"), kCmdZ1Left, kKankoSubHeadTop, 615,
         kKankoHeadHeight);
    head("Lbl_CheckZ2", QStringLiteral("（Zﾛ）"), kCmdZ2Left, kKankoSubHeadTop, 615,
         kKankoHeadHeight);
    head("Lbl_CheckZ", QStringLiteral("（Z）"), kCmdZLeft, kKankoSubHeadTop, 615, kKankoHeadHeight);

    // The basis, shown only: it is chosen on the first half.
    Kanko_Avg = addShownBox(QStringLiteral("Kanko_Avg"), kankoRect(9435, 795, 345, 285));
    // The heading is looked up by object name, so renaming Lbl_Moto above without changing it here
    // would make findChild() return null.
    placeInBlank(Kanko_Avg, findChild<QLabel*>(QStringLiteral("Lbl_Moto")));
    Kanko_Avg->setAlignment(Qt::AlignCenter);
    // The box lies over the heading, so it must be in front to be seen.
    Kanko_Avg->raise();

    addLineCaptions(QStringLiteral("  　　 　その他"));

    P = addColumn({"P", kKankoPLeft, 495, KankoCell::Shown});
    X1 = addColumn({"X1", kX1Left, 615, KankoCell::Shown});
    // Pointers to the member vectors let one loop fill all six. Position c picks the name, the
    // left edge and the staff mark alike.
    std::array<std::vector<QLineEdit*>*, 6> staff{&Z1, &Z2, &Z22, &Z3, &Z4, &Z5};
    static const std::array<const char*, 6> staffNames{"Z1", "Z2", "Z22", "Z3", "Z4", "Z5"};
    for (size_t c = 0; c < staff.size(); ++c) {
        *staff[c] = addColumn({staffNames[c], kStaffLeft[c], kStaffWidth, KankoCell::Count});
        markStaffColumn(*staff[c], int(c));
    }
    ZA = addColumn({"ZA", kZALeft, 615, KankoCell::Shown});
    addAmountColumns(kAmounts);
    ZB = addColumn({"ZB", kZBLeft, kStaffWidth, KankoCell::Shown});
    Z = addColumn({"Z", kZLeft, kStaffWidth, KankoCell::Shown});

    // Each lambda passes on the line index of the pressed button. The three results below are
    // taken in this same order.
    const std::array<CheckColumn, 3> checks{{
        {"Cmd_Z1", QStringLiteral("Zｲ"), kCmdZ1Left, [this](int i) { Cmd_Z1_Click(i); }},
        {"Cmd_Z2", QStringLiteral("Zﾛ"), kCmdZ2Left, [this](int i) { Cmd_Z2_Click(i); }},
        {"Cmd_Z", QStringLiteral("Z"), kCmdZLeft, [this](int i) { Cmd_Z_Click(i); }},
    }};
    const auto buttons = addCheckButtons(checks, kButtonWidth);
    Cmd_Z1 = buttons[0];
    Cmd_Z2 = buttons[1];
    Cmd_Z = buttons[2];

    // The totals row, over its empty frames.
    addTotalsRow(QStringLiteral("元請工事高合計"), 495, kAmounts);

    // Keys: the nine input columns as one grid, locked cells skipped.
    static const std::array<QString, 9> columns{
        QStringLiteral("Z1"),   QStringLiteral("Z2"),  QStringLiteral("Z22"),
        QStringLiteral("Z3"),   QStringLiteral("Z4"),  QStringLiteral("Z5"),
        QStringLiteral("Zzki"), QStringLiteral("Zki"), QStringLiteral("Kijun")};
    // These names have to equal the ones the columns were created with, as the navigation is given
    // names and not boxes.
    setupEntry(platform::gridNavigation(columns, kKankoLines));

    const std::array<std::vector<QLineEdit*>*, 9> walk{&Z1, &Z2,   &Z22, &Z3,   &Z4,
                                                       &Z5, &Zzki, &Zki, &Kijun};
    QLineEdit* previous = nullptr;
    for (int i = 0; i < kKankoLines; ++i) {
        for (auto* column : walk) {
            QLineEdit* box = (*column)[size_t(i)];
            if (previous) setTabOrder(previous, box);
            previous = box;
        }
    }
}

// --- cells -------------------------------------------------------------------

void Frm_Kanko2::applyCell(QLineEdit* box, std::optional<qint64> value) {
    // A box that amountCell() recognises yields a pair that addresses its amount in the model; any
    // other box is taken for a staff count. An empty value is passed on as it is, so clearing a
    // cell differs from entering 0.
    if (const auto cell = amountCell(box)) {
        model().setPrime(cell->first, cell->second, value);
        return;
    }
    applyStaffCell(box, value);
}

// Refreshes every line from the model, whichever cell changed. Derived cells go blank when nothing
// backs them, so that a computed 0 is not mistaken for a result.
void Frm_Kanko2::redraw() {
    const KankoModel& m = model();
    setTextIfChanged(Kanko_Avg, QString::number(m.basis()));
    const std::array<std::vector<QLineEdit*>*, 6> staff{&Z1, &Z2, &Z22, &Z3, &Z4, &Z5};
    for (int i = 0; i < kKankoLines; ++i) {
        const KankoLine& l = m.line(i);
        const size_t k = size_t(i);
        bool anyStaff = false;
        for (size_t c = 0; c < staff.size(); ++c) {
            // The model keeps its counts in another index order, so the screen column c is
            // translated through kStaffClass.
            const std::optional<int>& count = l.staff[size_t(kStaffClass[c])];
            setTextIfChanged((*staff[c])[k],
                             kankoNumber(count ? std::optional<qint64>(*count) : std::nullopt));
            // An entered 0 counts as an entry: one such cell is enough to show ZA and enable its
            // check button.
            anyStaff = anyStaff || count.has_value();
        }
        const bool anyPrime = showAmounts(i, l.prime, l.primeAverage);
        auto when = [](bool shown, qint64 v) { return shown ? kankoNumber(v) : QString(); };
        setTextIfChanged(ZA[k], when(anyStaff, l.z1.z1.points));
        setTextIfChanged(ZB[k], when(anyPrime, l.z2));
        // A line with completed amounts has its X1, and that brings Z and P
        // along, with entries of this half or without.
        const int x1 = l.completedInUse() ? l.x1 : 0;
        // For example, a line without staff or prime amounts but with completed amounts in use and
        // an X1 of 700 shows X1, Z and P, while ZA and ZB stay blank.
        const bool scored = anyStaff || anyPrime || x1 != 0;
        setTextIfChanged(Z[k], when(scored, l.z));
        setTextIfChanged(X1[k], when(scored, x1));
        setTextIfChanged(P[k], when(scored, l.p));
        // Lines from kCheckLines on are skipped, as the button vectors are not to be indexed
        // beyond that.
        if (i < kCheckLines) {
            Cmd_Z1[k]->setEnabled(anyStaff);
            Cmd_Z2[k]->setEnabled(anyPrime);
            Cmd_Z[k]->setEnabled(scored);
        }
    }
    showTotals(m.primeTotals());
}

// --- buttons -----------------------------------------------------------------

void Frm_Kanko2::Cmd_Z1_Click(int line) { openCheck(kZ1CheckWindow, QStringLiteral("Z1"), line); }

// Z2 and Z share one check window and are told apart by the item name; Z1 has a window of its own.
void Frm_Kanko2::Cmd_Z2_Click(int line) { openCheck(kCheckWindow, QStringLiteral("Z2"), line); }

void Frm_Kanko2::Cmd_Z_Click(int line) { openCheck(kCheckWindow, QStringLiteral("Z"), line); }

void Frm_Kanko2::edit_x1_Click() { switchTo(QStringLiteral("Frm_Kanko")); }

}  // namespace analysis
