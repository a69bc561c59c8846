/*
 * Lays out and runs the entry grid for completed-work amounts, one row per work type, with the
 * averages and scores that follow from them. Each amount box carries its line and column as
 * properties; applyCell reads them to pass an entry to the model, and redraw copies the model's
 * figures back into the boxes. The averaging basis is a separate box with its own path through
 * leaveCell and commitOther. The model holds the figures, so the widgets are a view that can be
 * redrawn at any time.
 */
#include "analysis/Frm_Kanko.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/state/GlobalState.h"
#include "company/WindowHelpers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "reports/ResultSheets.h"

namespace analysis {

namespace {

// Keys of the properties that tie a box to its place in the model, so that one applyCell serves
// the whole grid.
const char* kLineProperty = "kankoLine";
const char* kColumnProperty = "kankoColumn";

// Columns, twips.
constexpr int kCaptionLeft = 120;
constexpr int kCaptionWidth = 1995;
constexpr int kPLeft = 2115;
// The amount columns start 840 twips apart but are 855 wide, so neighbours overlap by 15 and their
// borders fall together.
constexpr int kAmountWidth = 855;
constexpr int kZzkiLeft = 2595;
constexpr int kZkiLeft = 3435;
constexpr int kZheikinLeft = 4275;
constexpr int kKijunLeft = 5115;
constexpr int kNheikinLeft = 5955;
constexpr int kX1Left = 6795;
constexpr int kZLeft = 7395;
constexpr int kCmdXLeft = 8010;
constexpr int kCmdPLeft = 8625;
constexpr int kHeadTop = 810;
// 810 + 360: a main heading and a sub-heading stacked are as high as one heading of 2 *
// kHeadHeight.
constexpr int kSubHeadTop = 1170;
constexpr int kHeadHeight = 360;

const QString kCheckWindow = QStringLiteral("Frm_XZP_Calc_Check");

}  // namespace

// The layout comes first because redraw uses the column vectors and Kanko_Avg without a null
// check.
Frm_Kanko::Frm_Kanko(QWidget* parent)
    : KankoScreen(QStringLiteral("Frm_Kanko"), KankoModel::Half::Completed, parent) {
    buildLayout();
    finishOpening();
}

void Frm_Kanko::buildLayout() {
    setClientSizeTwips(9360, 9960);

    addTitle(QStringLiteral("総合評点・完工高（Ｐ、Ｘ１）"), kankoRect(4560, 60, 4680, 330));

    addCommonButtons(615, 4035, 120, 4440);
    edit_z = company::makeButton(this, "edit_z", QStringLiteral("Z編集"),
                                 kankoRect(1545, 30, 1035, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("計算結果印刷"),
                              kankoRect(2610, 30, 1395, 375));
    connect(edit_z, &QPushButton::clicked, this, &Frm_Kanko::edit_z_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Kanko::Prt_Click);

    // Headings.
    auto head = [this](const char* name, const QString& caption, int left, int top, int width,
                       int height) {
        // The label is returned so that a caller can still adjust it, as the narrow headings do
        // with word wrap.
        QLabel* l = addLabel(QString::fromLatin1(name), caption,
                             kankoRect(left, top, width, height), kKankoCaptionColour);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        return l;
    };
    QLabel* unit = addLabel(QStringLiteral("Lbl_Tani"), QStringLiteral("金額単位：千円"),
                            kankoRect(7395, 540, 1845, 255));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head("Lbl_Koshu", QStringLiteral("建設工事の種類"), kCaptionLeft, kHeadTop, kCaptionWidth,
         2 * kHeadHeight);
    head("Lbl_P", QStringLiteral("総合評点（Ｐ）"), kPLeft, kHeadTop, 480, 2 * kHeadHeight)
        ->setWordWrap(true);
    // Spans the five amount columns, 6795 - 2595 = 4200 twips; the gap in the caption is left for
    // Kanko_Avg, so a changed text means moving that box too.
    head("Lbl_Kanko", QStringLiteral("完成工事高  （ 　　 年平均）"), kZzkiLeft, kHeadTop,
         kX1Left - kZzkiLeft, kHeadHeight);
    head("Lbl_Zzki", QStringLiteral("前々期"), kZzkiLeft, kSubHeadTop, kAmountWidth, kHeadHeight);
    head("Lbl_Zki", QStringLiteral("前期"), kZkiLeft, kSubHeadTop, kAmountWidth, kHeadHeight);
    head("Lbl_Zheikin", QStringLiteral("前平均"), kZheikinLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_Kijun", QStringLiteral("基準決算"), kKijunLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_Nheikin", QStringLiteral("年平均"), kNheikinLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_X1", QStringLiteral("評　点　（Ｘ1）"), kX1Left, kHeadTop, 600, 2 * kHeadHeight)
        ->setWordWrap(true);
    head("Lbl_Z", QStringLiteral("評　点（Ｚ）"), kZLeft, kHeadTop, 615, 2 * kHeadHeight)
        ->setWordWrap(true);
    head("Lbl_Check", QStringLiteral("計算チェック"), kCmdXLeft, kHeadTop, 1230, kHeadHeight);
    head("Lbl_CheckX", QStringLiteral("（Ｘ1）"), kCmdXLeft, kSubHeadTop, 615, kHeadHeight);
    head("Lbl_CheckP", QStringLiteral("（Ｐ）"), kCmdPLeft, kSubHeadTop, 615, kHeadHeight);

    // The basis sits in the blank of its heading.
    Kanko_Avg = new QLineEdit(this);
    Kanko_Avg->setObjectName(QStringLiteral("Kanko_Avg"));
    Kanko_Avg->setGeometry(kankoRect(kZzkiLeft + 2010, kHeadTop + 45, 300, 270));
    Kanko_Avg->setAlignment(Qt::AlignCenter);
    // The box lies on top of Lbl_Kanko and must stay above it to be seen and clicked.
    Kanko_Avg->raise();

    // Work-type captions.
    const auto captions = kankoLineCaptions();
    for (int i = 0; i < kKankoLines; ++i) {
        addLabel(QStringLiteral("Koshu_%1").arg(i), QString::fromUtf8(captions[size_t(i)].caption),
                 kankoRect(kCaptionLeft, kankoLineTop(i), kCaptionWidth, kKankoLineHeight),
                 kKankoCaptionColour);
    }

    // Each column is a vector indexed by line, the same index as in the model and in the captions.
    P = addColumn({"P", kPLeft, 480, KankoCell::Shown});
    Zzki = addColumn({"Zzki", kZzkiLeft, kAmountWidth, KankoCell::Amount});
    Zki = addColumn({"Zki", kZkiLeft, kAmountWidth, KankoCell::Amount});
    Zheikin = addColumn({"Zheikin", kZheikinLeft, kAmountWidth, KankoCell::Shown});
    Kijun = addColumn({"Kijun", kKijunLeft, kAmountWidth, KankoCell::Amount});
    Nheikin = addColumn({"Nheikin", kNheikinLeft, kAmountWidth, KankoCell::Shown});
    X1 = addColumn({"X1", kX1Left, 600, KankoCell::Shown});
    Z = addColumn({"Z", kZLeft, 615, KankoCell::Shown});
    for (int i = 0; i < kKankoLines; ++i) {
        // The position in this array is cast to AmountColumn in applyCell, so it must follow that
        // enum. With two boxes swapped, the amount of one year would be stored under another.
        const std::array<QLineEdit*, 3> row{Zzki[size_t(i)], Zki[size_t(i)], Kijun[size_t(i)]};
        for (int c = 0; c < 3; ++c) {
            row[size_t(c)]->setProperty(kLineProperty, i);
            row[size_t(c)]->setProperty(kColumnProperty, c);
        }
    }

    // Only the first kCheckLines lines have check buttons. They are pushed in line order, so
    // Cmd_X[i] and Cmd_P[i] belong to line i, which redraw relies on.
    for (int i = 0; i < kCheckLines; ++i) {
        const QString code = QString::fromLatin1(captions[size_t(i)].code);
        const int top = kankoLineTop(i);
        auto* x = company::makeButton(this, "", QStringLiteral("X") + code,
                                      kankoRect(kCmdXLeft, top, 615, kKankoLineHeight));
        x->setObjectName(platform::gridCellName(QStringLiteral("Cmd_X"), i));
        auto* p = company::makeButton(this, "", QStringLiteral("P") + code,
                                      kankoRect(kCmdPLeft, top, 615, kKankoLineHeight));
        p->setObjectName(platform::gridCellName(QStringLiteral("Cmd_P"), i));
        // The line is captured by value, since the handler runs long after the loop variable is
        // gone.
        connect(x, &QPushButton::clicked, this, [this, i] { Cmd_X_Click(i); });
        connect(p, &QPushButton::clicked, this, [this, i] { Cmd_P_Click(i); });
        Cmd_X.push_back(x);
        Cmd_P.push_back(p);
    }

    // The totals row, over its empty frames.
    addTotalsRow(QStringLiteral("完成工事高合計"), kCaptionLeft, kCaptionWidth, kPLeft, 480,
                 {kZzkiLeft, kZkiLeft, kZheikinLeft, kKijunLeft, kNheikinLeft, kAmountWidth});

    // Keys: the three amount columns as a grid; the basis leads into it.
    static const std::array<QString, 3> columns{QStringLiteral("Zzki"), QStringLiteral("Zki"),
                                                QStringLiteral("Kijun")};
    std::vector<platform::NavigationRow> order = platform::gridNavigation(columns, kKankoLines);
    order.push_back({.field = QStringLiteral("Kanko_Avg"),
                     .next = platform::gridCellName(columns[0], 0),
                     .previous = QString()});
    platform::EntryFields* entry = setupEntry(order);
    // The same two digits that commitOther accepts; another basis would have to be added in both
    // places.
    entry->addCode(Kanko_Avg, QStringLiteral("23"));

    for (int i = 0; i < kKankoLines; ++i) {
        setTabOrder(Zzki[size_t(i)], Zki[size_t(i)]);
        setTabOrder(Zki[size_t(i)], Kijun[size_t(i)]);
        if (i + 1 < kKankoLines) setTabOrder(Kijun[size_t(i)], Zzki[size_t(i + 1)]);
    }
}

// --- cells -------------------------------------------------------------------

void Frm_Kanko::applyCell(QLineEdit* box, std::optional<qint64> value) {
    // A box without the line property, such as Kanko_Avg, is not a grid cell and leaves the model
    // untouched.
    const QVariant line = box->property(kLineProperty);
    if (!line.isValid()) return;
    model().setCompleted(line.toInt(), AmountColumn(box->property(kColumnProperty).toInt()), value);
}

// Grid cells take the common path of KankoScreen; only the basis is handled here. An emptied basis
// is refused and the model keeps its former one, anything else goes to commitOther.
void Frm_Kanko::leaveCell(QLineEdit* box) {
    if (box != Kanko_Avg) {
        KankoScreen::leaveCell(box);
        return;
    }
    if (Kanko_Avg->text().isEmpty()) {
        // The basis must be given: the focus goes back once the move that
        // left the box is over.
        platform::beep();
        // The timer fires from the event loop, when the box may be hidden or destroyed; QPointer
        // then reads null and the visibility test skips a closed screen.
        QPointer<QLineEdit> avg = Kanko_Avg;
        QTimer::singleShot(0, this, [avg] {
            if (avg && avg->isVisible()) avg->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    commitOther(box);
}

// Takes over a basis of exactly "2" or "3"; any other text changes nothing. The order matters: the
// model needs the new basis before it recomputes, and redraw only copies the results.
void Frm_Kanko::commitOther(QLineEdit* box) {
    if (box != Kanko_Avg) return;
    const QString text = Kanko_Avg->text();
    if (text != QLatin1String("2") && text != QLatin1String("3")) return;
    model().setBasis(text.toInt());
    model().recompute();
    redraw();
}

void Frm_Kanko::redraw() {
    const KankoModel& m = model();
    // While the user is in the box its text is left alone; otherwise a redraw would refill a box
    // just emptied, and leaveCell would not notice that the basis is missing.
    if (!Kanko_Avg->hasFocus()) setTextIfChanged(Kanko_Avg, QString::number(m.basis()));
    for (int i = 0; i < kKankoLines; ++i) {
        const KankoLine& l = m.line(i);
        const size_t k = size_t(i);
        setTextIfChanged(Zzki[k], kankoNumber(l.completed[kZenzenki]));
        setTextIfChanged(Zki[k], kankoNumber(l.completed[kZenki]));
        setTextIfChanged(Kijun[k], kankoNumber(l.completed[kKijun]));
        // On a line without completed amounts the derived cells stay blank instead of showing
        // computed figures, and its check buttons are disabled by the same test.
        const bool inUse = l.completedInUse();
        auto shown = [inUse](qint64 v) { return inUse ? kankoNumber(v) : QString(); };
        setTextIfChanged(Zheikin[k], shown(l.completedAverage.prevPart));
        setTextIfChanged(Nheikin[k], shown(l.completedAverage.average));
        setTextIfChanged(X1[k], shown(l.x1));
        setTextIfChanged(Z[k], shown(l.z));
        setTextIfChanged(P[k], shown(l.p));
        if (i < kCheckLines) {
            Cmd_X[k]->setEnabled(inUse);
            Cmd_P[k]->setEnabled(inUse);
        }
    }
    // The totals come from the model, not from the texts in the boxes.
    showTotals(m.completedTotals());
}

// --- buttons -----------------------------------------------------------------

void Frm_Kanko::Cmd_X_Click(int line) { openCheck(kCheckWindow, QStringLiteral("X"), line); }

// Both check buttons open the same window; the letter passed along tells it which calculation is
// meant.
void Frm_Kanko::Cmd_P_Click(int line) { openCheck(kCheckWindow, QStringLiteral("P"), line); }

void Frm_Kanko::edit_z_Click() { switchTo(QStringLiteral("Frm_Kanko2")); }

// A failed save ends the click here, so no sheet appears with figures older than those on the
// screen.
void Frm_Kanko::Prt_Click() {
    // The sheet draws from the saved rows.
    if (!save()) return;
    reports::showResultSheet();
}

}  // namespace analysis
