/*
 * Shows the work types in two blocks side by side, before at the left and after at the right, as
 * completed amounts, staff or prime contracts, each in an improvement and a comparison view.
 * Constant tables hold what differs between the six views, and buildLayout() makes the controls
 * from them once. Entries pass through applyCell() or the basis handlers to the model; redraw()
 * writes the model into the boxes, which cells_ finds by name. Improvement views save before they
 * print. Comparison views take no entries and, apart from the staff one, load again when
 * activated.
 */
#include "simulation/screens/Frm_KankoKaiz.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <array>
#include <span>

#include "company/screens/WindowHelpers.h"
#include "platform/Screens.h"
#include "reports/ResultSheets.h"
#include "reports/Rpt_KankoHK.h"
#include "simulation/CaseSeeding.h"
#include "state/GlobalState.h"

namespace simulation {

using analysis::KankoCell;
using analysis::KankoModel;
using analysis::kankoNumber;
using analysis::kankoRect;
using analysis::kKankoHeadHeight;
using analysis::kKankoHeadTop;
using analysis::kKankoLines;
using analysis::kKankoSubHeadTop;
using analysis::setTextIfChanged;

namespace {

constexpr int kWorkingCase = 2;
constexpr int kCurrentCase = 1;
// The analysis mode of the previous-period comparison table.
constexpr int kComparisonMode = 4;

// Decides the heading above a column: Amounts columns share one that also holds the averaging
// basis, Staff columns stand under a stepped staff heading, and None columns have a heading of
// full height to themselves.
enum class Group { None, Amounts, Staff };

// One column of a block: its control array, width (twips), kind and heading.
struct Column {
    // Also the key of the column's boxes in cells_, where case matters: "Mae_Z" and "mae_Z" are
    // two keys, and showBefore() serves both.
    const char* name;
    int width;
    // In an after block a kind other than Shown makes the column an input, which buildLayout()
    // then takes into the key and tab order.
    KankoCell kind;
    const char* heading;
    Group group = Group::None;
};

using Block = std::span<const Column>;

constexpr KankoCell kShown = KankoCell::Shown;
constexpr KankoCell kAmount = KankoCell::Amount;
constexpr KankoCell kCount = KankoCell::Count;

// The row of the title and the unit, between the buttons and the block
// headings.
constexpr int kTitleTop = 450;
// Enters both the window height and the distance by which buildLayout() moves the grid down, so
// the two stay in step when it changes.
constexpr int kTitleRowHeight = 330;

constexpr int kAmountWidth = analysis::kKankoAmountWidth;
constexpr int kStaffWidth = 600;
constexpr int kBlockGap = 60;

// The amount columns common to the two after blocks that have amounts. The averages are Shown and
// the three single amounts are entered. buildBlock() recognises the columns by these names, so a
// renamed one would keep the left edge 0.
#define AMOUNT_COLUMNS                                                  \
    {"Zzki", kAmountWidth, kAmount, "前々期", Group::Amounts},          \
        {"Zki", kAmountWidth, kAmount, "前期", Group::Amounts},         \
        {"Zheikin", kAmountWidth, kShown, "前平均", Group::Amounts},    \
        {"Kijun", kAmountWidth, kAmount, "基準決算", Group::Amounts}, { \
        "Nheikin", kAmountWidth, kShown, "年平均", Group::Amounts       \
    }

constexpr Column kCompletedBefore[] = {
    {"Mae_P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"Mae_Z", 540, kShown, "評　点\n（Ｚ）"},
    {"Mae_Zheikin", kAmountWidth, kShown, "前平均", Group::Amounts},
    {"Mae_Nheikin", kAmountWidth, kShown, "年平均", Group::Amounts},
    {"Mae_X1", 600, kShown, "評　点\n（Ｘ1）"},
};
constexpr Column kCompletedAfter[] = {
    {"P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"Z", 540, kShown, "評　点\n（Ｚ）"},
    AMOUNT_COLUMNS,
    {"X1", 600, kShown, "評　点\n（Ｘ1）"},
};

// The staff columns stand in the order Z1, Z2, Z22, Z3, Z4, Z5. buildBlock() counts them by
// position, and the name lists in showBefore() and redraw() pair the same order with kStaffClass,
// so a change of order has to be made in all of these places.
constexpr Column kStaffBefore[] = {
    {"Mae_P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"Mae_Z1", kStaffWidth, kShown, "監理", Group::Staff},
    {"Mae_Z2", kStaffWidth, kShown, "他", Group::Staff},
    {"Mae_Z22", kStaffWidth, kShown, "管理補佐", Group::Staff},
    {"Mae_Z3", kStaffWidth, kShown, "基幹", Group::Staff},
    {"Mae_Z4", kStaffWidth, kShown, "２級", Group::Staff},
    {"Mae_Z5", kStaffWidth, kShown, "その他", Group::Staff},
    {"mae_Z", 540, kShown, "評　点\n（Z）"},
};
constexpr Column kStaffAfter[] = {
    {"P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"Z1", kStaffWidth, kCount, "監理", Group::Staff},
    {"Z2", kStaffWidth, kCount, "他", Group::Staff},
    {"Z22", kStaffWidth, kCount, "管理補佐", Group::Staff},
    {"Z3", kStaffWidth, kCount, "基幹", Group::Staff},
    {"Z4", kStaffWidth, kCount, "２級", Group::Staff},
    {"Z5", kStaffWidth, kCount, "その他", Group::Staff},
    {"Z", 540, kShown, "評　点\n（Z）"},
};

constexpr Column kPrimeBefore[] = {
    {"Mae_P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"Mae_X1", 600, kShown, "評　点\n（X1）"},
    {"Mae_Zheikin", kAmountWidth, kShown, "前平均", Group::Amounts},
    {"Mae_Nheikin", kAmountWidth, kShown, "年平均", Group::Amounts},
    {"mae_Z", 540, kShown, "評　点\n（Z）"},
};
constexpr Column kPrimeAfter[] = {
    {"P", 480, kShown, "総合\n評点\n（Ｐ）"},
    {"X1", 600, kShown, "評　点\n（X1）"},
    AMOUNT_COLUMNS,
    {"Z", 540, kShown, "評　点\n（Z）"},
};

#undef AMOUNT_COLUMNS

// What differs between the views besides their columns.
struct ViewTable {
    const char* name;
    const char* ownCaption;  // Label62, where the view's switch button would be
    Block before;
    Block after;
    const char* beforeGroup;  // the heading over the amounts of each block
    const char* afterGroup;
    const char* totals;  // caption of the totals row; none for the staff
    KankoModel::Half save;
    const char* beforeCaption;  // Lbl_Mae, Lbl_Go
    const char* afterCaption;
    int helpTopic;  // which F1 and "？" open
};

constexpr const char* kImproveBefore = "改 善 シ ミ ュ レ ー シ ョ ン 前";
constexpr const char* kImproveAfter = "改 善 シ ミ ュ レ ー シ ョ ン 後";
constexpr const char* kPrevBefore = "前期シミュレーション";
constexpr const char* kPrevAfter = "当期シミュレーション";

// The views are numbered by family, 0 to 2 for the improvement and 3 to 5 for the comparison, with
// the kinds in the same order in both. For the staff comparison, 4 % 3 gives 1, the staff
// improvement, and sibling() adds the 3 again.
bool isComparison(KaizView v) { return static_cast<int>(v) >= 3; }

// The improvement view whose columns a view has.
KaizView kindOf(KaizView v) { return static_cast<KaizView>(static_cast<int>(v) % 3); }

// The view of `kind` in the family of `own` (improvement or comparison).
KaizView sibling(KaizView own, KaizView kind) {
    // `kind` has to be an improvement view. In a comparison an already shifted value such as 3
    // would become 6, past the end of the view table.
    return static_cast<KaizView>(static_cast<int>(kind) + (isComparison(own) ? 3 : 0));
}

const ViewTable& viewTable(KaizView v) {
    // Indexed by the value of the view, so the rows must keep the order of KaizView. The table is
    // static because callers hold references into it after the call.
    static const std::array<ViewTable, 6> tables{{
        {"Frm_KankoKaiz", "X1(完工高)", kCompletedBefore, kCompletedAfter, "完工高（ 　 年平均）",
         "完成工事高  （ 　　 年平均）", "完成工事高合計", KankoModel::Half::Completed,
         kImproveBefore, kImproveAfter, 420},
        {"Frm_KankoKaiz2", "Z(イ技術者)", kStaffBefore, kStaffAfter, "", "", nullptr,
         KankoModel::Half::Staff, kImproveBefore, kImproveAfter, 421},
        {"Frm_KankoKaiz3", "Z（ロ元請）", kPrimeBefore, kPrimeAfter, "元請完工高（ 　 年平均）",
         "元請完成工事高  （ 　　 年平均）", "元請完工高合計", KankoModel::Half::Prime,
         kImproveBefore, kImproveAfter, 422},
        {"Frm_KankoKaizzen", "X1(完工高)", kCompletedBefore, kCompletedAfter,
         "完工高  （ 　　 年平均）", "完成工事高  （ 　　 年平均）", "完成工事高合計",
         KankoModel::Half::Completed, kPrevBefore, kPrevAfter, 440},
        {"Frm_KankoKaiz2zen", "Z(イ技術者)", kStaffBefore, kStaffAfter, "", "", nullptr,
         KankoModel::Half::Staff, kPrevBefore, kPrevAfter, 441},
        {"Frm_KankoKaiz3zen", "Z（ロ元請）", kPrimeBefore, kPrimeAfter,
         "元請完工高 （ 　　 年平均）", "元請完成工事高 （ 　　 年平均）", "元請完工高合計",
         KankoModel::Half::Prime, kPrevBefore, kPrevAfter, 442},
    }};
    return tables[static_cast<std::size_t>(v)];
}

// The sum in twips; a staff block comes to 480 + 6 × 600 + 540 = 4620.
int blockWidth(Block b) {
    int w = 0;
    for (const Column& c : b) w += c.width;
    return w;
}

int windowWidth(KaizView v) {
    const ViewTable& s = viewTable(v);
    // For a staff view this is the left edge of the first block plus 4620 + 60 + 4620 + 120 = 9420
    // twips. buildLayout() places the after block with the same sum, so a change here belongs
    // there too.
    return analysis::kKankoPLeft + blockWidth(s.before) + kBlockGap + blockWidth(s.after) + 120;
}

// A missing count gives an empty text, while a count of 0 gives "0".
QString plainCount(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

}  // namespace

QString KankoKaizScreen::nameOf(KaizView view) { return QString::fromLatin1(viewTable(view).name); }

KankoKaizScreen::KankoKaizScreen(KaizView view, QWidget* parent)
    : KankoScreen(nameOf(view), viewTable(view).save, parent,
                  isComparison(view) ? kCurrentCase : kWorkingCase),
      view_(view),
      kind_(kindOf(view)) {
    setHelpTopic(viewTable(view).helpTopic);
    buildLayout();
    // The staff comparison loads once; its siblings follow the file.
    if (comparison() && kind_ != KaizView::Staff) {
        // Without an MDI area there is nothing to connect to, and the screen keeps what it read at
        // opening.
        if (QMdiArea* area = platform::screens::host()) {
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
                // The signal comes for whichever subwindow becomes active, and with null when none
                // is, so the screen answers only to its own.
                if (w && w->widget() == this) Form_Activate();
            });
        }
    }
    // Stays last: redraw() indexes straight into the columns, so their boxes must have been made
    // before a model is shown.
    finishOpening();
}

bool KankoKaizScreen::comparison() const { return isComparison(view_); }

void KankoKaizScreen::Form_Activate() {
    // Repeats the condition of the constructor, so that a direct call does not reload an
    // improvement view, which may hold entries.
    if (!comparison() || kind_ == KaizView::Staff) return;
    // After a failed read the error box's own closing would activate the
    // screen again and fail again: it is read again only when reopened.
    if (!loaded()) return;
    platform::WaitCursor wait;
    loadModel();
}

std::vector<QLineEdit*>& KankoKaizScreen::column(const char* name) {
    // An unknown name would be added here with an empty column, and indexing that is undefined.
    // Callers therefore name only columns that the view has built; where a name may be absent,
    // showBefore() looks it up with find().
    return cells_[QString::fromLatin1(name)];
}

const std::vector<QLineEdit*>& KankoKaizScreen::cells(const QString& name) const {
    // One shared empty list answers for an unknown name, so the returned reference stays valid and
    // the map is not extended.
    static const std::vector<QLineEdit*> kNone;
    const auto it = cells_.find(name);
    return it == cells_.end() ? kNone : it->second;
}

void KankoKaizScreen::buildButtons(int width) {
    addCommonButtons(615, 7590, 120, width - 600);
    // The three switch places: the view's own shows its name as a label.
    struct Switch {
        KaizView target;
        const char* name;
        QPushButton** button;
    };
    const std::array<Switch, 3> switches{{
        {KaizView::Completed, "edit_x1", &edit_x1},
        {KaizView::Staff, "edit_z1", &edit_z1},
        {KaizView::Prime, "edit_z2", &edit_z2},
    }};
    for (std::size_t k = 0; k < switches.size(); ++k) {
        const Switch& sw = switches[k];
        // The places start at 1545, 2610 and 3675 twips; the last ends at 4710, 30 before the
        // print button at 4740.
        const QRect at = kankoRect(1545 + 1065 * static_cast<int>(k), 30, 1035, 375);
        const QString caption = QString::fromUtf8(viewTable(sw.target).ownCaption);
        // The view's own place becomes a label and the loop goes on, so no button is stored for
        // the current kind.
        if (sw.target == kind_) {
            Label62 =
                addLabel(QStringLiteral("Label62"), caption, at, analysis::kKankoCaptionColour);
            Label62->setAlignment(Qt::AlignCenter);
            Label62->setFrameShape(QFrame::Box);
            continue;
        }
        *sw.button = company::makeButton(this, sw.name, caption, at);
        // The name is captured by value, because the switch table is gone by the time the button
        // is clicked.
        const QString target = nameOf(sibling(view_, sw.target));
        connect(*sw.button, &QPushButton::clicked, this, [this, target] { switchTo(target); });
    }
    Cmd_Hikaku = company::makeButton(this, "Cmd_Hikaku", QStringLiteral("総合比較印刷"),
                                     kankoRect(4740, 30, 1395, 375));
    connect(Cmd_Hikaku, &QPushButton::clicked, this, &KankoKaizScreen::Cmd_Hikaku_Click);
    // The comparison has no result sheet of its own.
    if (!comparison()) {
        Cmd_Kekka = company::makeButton(this, "Cmd_Kekka", QStringLiteral("改善後結果印刷"),
                                        kankoRect(6165, 30, 1395, 375));
        connect(Cmd_Kekka, &QPushButton::clicked, this, &KankoKaizScreen::Cmd_Kekka_Click);
    }
    // The title has a row of its own under the buttons, the unit at its
    // right; buildLayout() moves what stands below it down.
    const int unitWidth = kind_ == KaizView::Staff ? 0 : 1500 + 60;
    // With the unit present the title is width - 1800 wide and ends at width - 1680. The unit
    // starts at width - 1620, which leaves a gap of 60.
    addTitle(QStringLiteral("改善比較"),
             kankoRect(120, kTitleTop, width - 240 - unitWidth, kTitleRowHeight));
}

void KankoKaizScreen::buildLayout() {
    const ViewTable& s = viewTable(view_);
    const int width = windowWidth(view_);
    setClientSizeTwips(width, 9960 + kTitleRowHeight);
    buildButtons(width);

    const int beforeLeft = analysis::kKankoPLeft;
    const int afterLeft = beforeLeft + blockWidth(s.before) + kBlockGap;
    // The staff view has no amounts and so no unit.
    const int unitWidth = kind_ == KaizView::Staff ? -60 : 1500;
    Lbl_Mae = addHeading("Lbl_Mae", QString::fromUtf8(s.beforeCaption), beforeLeft, 450,
                         blockWidth(s.before), 330);
    // The staff view's unit width of -60 cancels the gap subtracted here, so the heading spans its
    // whole block. In the other views it is 1560 narrower than the block, clear of the unit.
    Lbl_Go = addHeading("Lbl_Go", QString::fromUtf8(s.afterCaption), afterLeft, 450,
                        blockWidth(s.after) - unitWidth - 60, 330);
    if (kind_ != KaizView::Staff) {
        QLabel* unit = addLabel(QStringLiteral("Lbl_Tani"), QStringLiteral("金額単位：千円"),
                                kankoRect(width - 120 - unitWidth, 525, unitWidth, 255));
        unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    addHeading("Lbl_Koshu", QStringLiteral("建設工事の種類"), analysis::kKankoCaptionLeft,
               kKankoHeadTop, analysis::kKankoCaptionWidth, 2 * kKankoHeadHeight);
    addLineCaptions(QStringLiteral("        その他"));

    // Receives the left edges of the amount columns while the after block is built. The totals row
    // reads them afterwards, which is why it is added after both blocks.
    analysis::KankoAmountColumns amounts{};
    // Walks the columns from left to right with x as the running edge, makes the headings and
    // boxes, and notes where the amount and staff groups begin and end. The headings over those
    // groups follow the loop, once their extent is known.
    const auto buildBlock = [&](Block block, int left, bool after) {
        const QString side = after ? QStringLiteral("Go") : QStringLiteral("Mae");
        // A left edge of -1 means that no column of the group has been met; the tests after the
        // loop rely on it.
        int groupLeft = -1, groupRight = 0, staffLeft = -1, staffRight = 0, x = left;
        int staffIndex = 0;
        for (const Column& c : block) {
            const QString name = QString::fromLatin1(c.name);
            const int top = c.group == Group::None ? kKankoHeadTop : kKankoSubHeadTop;
            const bool amountInput = after && c.group == Group::Amounts;
            if (c.group == Group::Amounts) {
                if (groupLeft < 0) groupLeft = x;
                groupRight = x + c.width;
            }
            if (c.group == Group::Staff) {
                if (staffLeft < 0) staffLeft = x;
                staffRight = x + c.width;
                // 監理 and 他 stand under "１級"; the other classes reach up
                // to it.
                const bool firstGrade = staffIndex < 2;
                // The first two columns leave room for the "１級" heading above them. The others
                // start half a heading lower than kKankoHeadTop and are one and a half tall, so
                // they end level with the headings of full height.
                const int headTop =
                    firstGrade ? kKankoSubHeadTop : kKankoHeadTop + kKankoHeadHeight / 2;
                const int headHeight =
                    firstGrade ? kKankoHeadHeight : kKankoHeadHeight + kKankoHeadHeight / 2;
                addHeading(qPrintable(QStringLiteral("Lbl_%1").arg(name)),
                           QString::fromUtf8(c.heading), x, headTop, c.width - 15, headHeight);
                // A comparison makes its count columns Shown as well, so the same table serves an
                // entry view and a view without entries.
                column(c.name) = addColumn({c.name, x, c.width, comparison() ? kShown : c.kind});
                if (after) markStaffColumn(column(c.name), staffIndex);
                ++staffIndex;
                x += c.width;
                continue;
            }
            if (amountInput) {
                // The five amount columns are made together below.
                if (name == QLatin1String("Zzki")) amounts.zzki = x;
                if (name == QLatin1String("Zki")) amounts.zki = x;
                if (name == QLatin1String("Zheikin")) amounts.zheikin = x;
                if (name == QLatin1String("Kijun")) amounts.kijun = x;
                if (name == QLatin1String("Nheikin")) amounts.nheikin = x;
            } else {
                addHeading(qPrintable(QStringLiteral("Lbl_%1").arg(name)),
                           QString::fromUtf8(c.heading), x, top, c.width,
                           c.group == Group::None ? 2 * kKankoHeadHeight : kKankoHeadHeight);
                column(c.name) = addColumn({c.name, x, c.width, c.kind});
            }
            x += c.width;
        }
        if (staffLeft >= 0) {
            addHeading(qPrintable(QStringLiteral("Lbl_Gijutsu_%1").arg(side)),
                       QStringLiteral("技術職員数"), staffLeft, kKankoHeadTop,
                       staffRight - staffLeft - 15, kKankoHeadHeight / 2);
            // Covers the first two staff columns: 2 × 600 - 15 = 1185 twips, with the same 15 left
            // free at the right as in the column headings.
            addHeading(qPrintable(QStringLiteral("Lbl_Ikkyu_%1").arg(side)), QStringLiteral("１級"),
                       staffLeft, kKankoHeadTop + kKankoHeadHeight / 2, 2 * kStaffWidth - 15,
                       kKankoHeadHeight / 2);
        }
        // The staff blocks end here and get no basis box, which is why redraw() tests both basis
        // pointers before it uses them.
        if (groupLeft < 0) return;
        QLabel* heading = addHeading(
            qPrintable(QStringLiteral("Lbl_Kanko_%1").arg(side)),
            QString::fromUtf8(after ? viewTable(view_).afterGroup : viewTable(view_).beforeGroup),
            groupLeft, kKankoHeadTop, groupRight - groupLeft, kKankoHeadHeight);
        if (after) {
            analysis::KankoScreen::addAmountHeadings(amounts);
            addAmountColumns(amounts, comparison());
            // The columns made together are entered under their names, so that totals, tab order
            // and lookups by name find them like the others.
            column("Zzki") = Zzki;
            column("Zki") = Zki;
            column("Zheikin") = Zheikin;
            column("Kijun") = Kijun;
            column("Nheikin") = Nheikin;
        }
        // The basis sits in the blank of its heading.
        QLineEdit* basis = nullptr;
        const QRect at = kankoRect(groupLeft + 2010, kKankoHeadTop + 45, 300, 270);
        // The basis can be edited in the completed-amount improvement alone; elsewhere the box
        // only displays it. leaveCell() and commitOther() test for the same view.
        if (after && view_ == KaizView::Completed) {
            basis = new QLineEdit(this);
            basis->setObjectName(QStringLiteral("Kanko_Avg"));
            basis->setGeometry(at);
        } else {
            basis = addShownBox(
                after ? QStringLiteral("Kanko_Avg") : QStringLiteral("Mae_Kanko_Avg"), at);
        }
        placeInBlank(basis, heading);
        basis->setAlignment(Qt::AlignCenter);
        // The box overlaps its heading and has to lie above it to be seen.
        basis->raise();
        (after ? Kanko_Avg : Mae_Kanko_Avg) = basis;
    };
    buildBlock(s.before, beforeLeft, false);
    buildBlock(s.after, afterLeft, true);

    if (s.totals) {
        addTotalsRow(QString::fromUtf8(s.totals), 480, amounts);
        // Takes the position from the first box of the column. Its x, width and height are pixels
        // already, so only the top of the totals row is converted from twips.
        const auto under = [&](const char* name) {
            const QLineEdit* top = column(name).front();
            return QRect(top->x(), platform::tw(analysis::kKankoTotalsTop), top->width(),
                         top->height());
        };
        addShownBox(QStringLiteral("sougou_Go"), under("P"));
        Mae_Zheikin_waku = addShownBox(QStringLiteral("Mae_Zheikin_waku"), under("Mae_Zheikin"));
        Mae_Nheikin_waku = addShownBox(QStringLiteral("Mae_Nheikin_waku"), under("Mae_Nheikin"));
    }

    // The block headings and the grid stand under the title's row.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The button row lies above kTitleTop and stays, as do the title and the unit, which are
        // placed on that row by design of their coordinates. The block headings made at 450 move
        // by 330 to 780. Only direct children are visited, since a nested widget moves with its
        // parent.
        if (w == Title || w->objectName() == QLatin1String("Lbl_Tani") ||
            w->y() < platform::tw(kTitleTop))
            continue;
        w->move(w->x(), w->y() + platform::tw(kTitleRowHeight));
    }

    // The comparison takes nothing from its cells.
    if (comparison()) return;

    // Keys: the input columns as a grid, line by line.
    std::vector<QString> inputs;
    // For the completed amounts this gives Zzki, Zki and Kijun, for the staff the six count
    // columns. The averages and scores are left out because the model supplies them.
    for (const Column& c : s.after) {
        if (c.kind != kShown) inputs.emplace_back(QString::fromLatin1(c.name));
    }
    std::vector<platform::NavigationRow> order = platform::gridNavigation(inputs, kKankoLines);
    if (view_ == KaizView::Completed) {
        // The basis stands outside the grid: the key order leads from it to the first input of the
        // first line, here Zzki, and names no field before it.
        order.push_back({.field = QStringLiteral("Kanko_Avg"),
                         .next = platform::gridCellName(inputs.front(), 0),
                         .previous = QString()});
    }
    platform::EntryFields* entry = setupEntry(order);
    if (view_ == KaizView::Completed) entry->addCode(Kanko_Avg, QStringLiteral("23"));

    // Tab runs through the inputs of one line before it goes to the next. The first box has no
    // predecessor, so linking starts with the second.
    QLineEdit* previous = nullptr;
    for (int i = 0; i < kKankoLines; ++i) {
        for (const QString& name : inputs) {
            QLineEdit* box = cells_[name][std::size_t(i)];
            if (previous) setTabOrder(previous, box);
            previous = box;
        }
    }
}

// --- opening -------------------------------------------------------------------

void KankoKaizScreen::beforeLoad(db::Connection& c) {
    // The entry of the trio fills an empty working case from the current
    // state; its siblings open only after it.
    if (view_ == KaizView::Completed) SeedWorkingCaseIfEmpty(c, GLB.GLB_Kessanki);
}

KankoModel KankoKaizScreen::readModel(db::Connection& c) {
    return comparison() ? KankoModel::loadComparison(c) : KankoScreen::readModel(c);
}

void KankoKaizScreen::writeModel() {
    // The comparison is never written: opening, switching, printing and
    // closing leave the file as it was.
    if (!comparison()) KankoScreen::writeModel();
}

// --- cells -----------------------------------------------------------------------

void KankoKaizScreen::applyCell(QLineEdit* box, std::optional<qint64> value) {
    // The amount boxes have the same names in both amount views, so the kind decides whether an
    // entry goes to the prime or the completed amounts. A box that is no amount cell is passed on
    // as a staff count.
    if (const auto cell = amountCell(box)) {
        if (kind_ == KaizView::Prime) {
            model().setPrime(cell->first, cell->second, value);
        } else {
            model().setCompleted(cell->first, cell->second, value);
        }
        return;
    }
    applyStaffCell(box, value);
}

void KankoKaizScreen::leaveCell(QLineEdit* box) {
    if (box == Kanko_Avg && view_ == KaizView::Completed) {
        leaveBasisBox(box);
    } else {
        KankoScreen::leaveCell(box);
    }
}

void KankoKaizScreen::commitOther(QLineEdit* box) {
    if (box == Kanko_Avg && view_ == KaizView::Completed) commitBasisBox(box);
}

// Serves the before block of all three kinds: it offers each value under its column name, and
// names the view does not have are skipped.
void KankoKaizScreen::showBefore(int line) {
    const scores::WorkTypeRowInput& b = model().before(line);
    const std::size_t k = std::size_t(line);
    const auto set = [&](const char* name, const QString& text) {
        // find() leaves the map alone, whereas column() would add an empty entry for a name the
        // view lacks.
        const auto it = cells_.find(QString::fromLatin1(name));
        if (it != cells_.end()) setTextIfChanged(it->second[k], text);
    };
    const auto score = [](const std::optional<int>& v) {
        // Widens the score to the type kankoNumber() takes and keeps a missing score missing
        // instead of turning it into 0.
        return kankoNumber(v ? std::optional<qint64>(*v) : std::nullopt);
    };
    set("Mae_P", score(b.shownP));
    set("Mae_Z", score(b.shownZ));
    set("mae_Z", score(b.shownZ));
    set("Mae_X1", score(b.shownX1));
    // Both amount views use the same two column names, so the kind selects which averages they
    // show.
    const bool prime = kind_ == KaizView::Prime;
    set("Mae_Zheikin", kankoNumber(prime ? b.primePrev : b.completedPrev));
    set("Mae_Nheikin", kankoNumber(prime ? b.primeAvg : b.completedAvg));
    static const std::array<const char*, 6> staff{"Mae_Z1", "Mae_Z2", "Mae_Z22",
                                                  "Mae_Z3", "Mae_Z4", "Mae_Z5"};
    for (std::size_t c = 0; c < staff.size(); ++c) {
        set(staff[c], plainCount(b.staff[std::size_t(kStaffClass[c])]));
    }
}

void KankoKaizScreen::redraw() {
    const KankoModel& m = model();
    if (Mae_Kanko_Avg) setTextIfChanged(Mae_Kanko_Avg, QString::number(m.currentBasis()));
    // While the user is in the basis box its text is left alone, so that a redraw does not
    // overwrite a half-made entry.
    if (Kanko_Avg && !Kanko_Avg->hasFocus()) {
        setTextIfChanged(Kanko_Avg, QString::number(m.basis()));
    }
    // Blanks a figure that the model holds but the line should not show; the model itself is not
    // changed.
    const auto when = [](bool shown, qint64 v) { return shown ? kankoNumber(v) : QString(); };
    for (int i = 0; i < kKankoLines; ++i) {
        showBefore(i);
        const analysis::KankoLine& l = m.line(i);
        const std::size_t k = std::size_t(i);
        switch (kind_) {
            case KaizView::Completed: {
                // The answer of showAmounts() decides whether the three scores of the line appear
                // or stay blank.
                const bool entered = showAmounts(i, l.completed, l.completedAverage);
                setTextIfChanged(column("X1")[k], when(entered, l.x1));
                setTextIfChanged(column("Z")[k], when(entered, l.z));
                setTextIfChanged(column("P")[k], when(entered, l.p));
                break;
            }
            case KaizView::Staff: {
                static const std::array<const char*, 6> staff{"Z1", "Z2", "Z22", "Z3", "Z4", "Z5"};
                bool anyStaff = false;
                for (std::size_t c = 0; c < staff.size(); ++c) {
                    const std::optional<int>& count = l.staff[std::size_t(kStaffClass[c])];
                    setTextIfChanged(
                        column(staff[c])[k],
                        kankoNumber(count ? std::optional<qint64>(*count) : std::nullopt));
                    // A count of 0 is a value too, so a line with only zeros entered still counts
                    // as having data.
                    anyStaff = anyStaff || count.has_value();
                }
                // "その他" of the improvement shows no Z or P, yet saves
                // them; the comparison shows them there as well.
                const bool data =
                    (anyStaff || l.completedInUse()) && (comparison() || i != kKankoLines - 1);
                setTextIfChanged(column("Z")[k], when(data, l.z));
                setTextIfChanged(column("P")[k], when(data, l.p));
                break;
            }
            case KaizView::Prime: {
                showAmounts(i, l.prime, l.primeAverage);
                // X1 shows while a completed amount is present; Z and P follow it.
                const bool x1 = l.completedInUse();
                setTextIfChanged(column("X1")[k], when(x1, l.x1));
                setTextIfChanged(column("Z")[k], when(x1, l.z));
                setTextIfChanged(column("P")[k], when(x1, l.p));
                break;
            }
            default:  // kind_ names one of the three above
                break;
        }
    }
    // The staff view has no totals row and so no boxes for these sums; the two amount views fill
    // theirs from matching totals of the model.
    if (kind_ == KaizView::Completed) {
        showTotals(m.completedTotals());
        setTextIfChanged(Mae_Zheikin_waku, kankoNumber(m.beforeCompletedTotals().maeHeikin));
        setTextIfChanged(Mae_Nheikin_waku, kankoNumber(m.beforeCompletedTotals().heikin));
    } else if (kind_ == KaizView::Prime) {
        showTotals(m.primeTotalsWithOther());
        setTextIfChanged(Mae_Zheikin_waku, kankoNumber(m.beforePrimeTotals().maeHeikin));
        setTextIfChanged(Mae_Nheikin_waku, kankoNumber(m.beforePrimeTotals().heikin));
    }
}

// --- buttons -----------------------------------------------------------------------

void KankoKaizScreen::Cmd_Hikaku_Click() {
    if (comparison()) {
        // The comparison table of the two periods, whatever mode the command
        // panel has set since this screen opened; nothing is saved.
        if (auto* report =
                platform::screens::get<reports::Rpt_KankoHK>(QStringLiteral("Rpt_KankoHK"))) {
            // The mode is set before the report is shown. If get() yields no report, only this
            // step is left out.
            report->setMode(kComparisonMode);
        }
        platform::screens::show(QStringLiteral("Rpt_KankoHK"), 0, 0,
                                platform::screens::Modality::Modal);
        return;
    }
    // The reports draw from the saved rows.
    if (!save()) return;
    platform::screens::show(QStringLiteral("Rpt_KankoHK"), 0, 0,
                            platform::screens::Modality::Modal);
}

void KankoKaizScreen::Cmd_Kekka_Click() {
    // A save that fails ends the command, so no sheet is printed from rows that lack the latest
    // entries.
    if (!save()) return;
    reports::showResultSheet();
}

}  // namespace simulation
