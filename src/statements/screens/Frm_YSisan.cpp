/*
 * Shows a trial run of the Y score in read-only cells. The constructor builds the labels first,
 * then has the score calculated from the main database, and ShowYTrialValues copies the results
 * from the shared state into the cells. The calculation and the display are linked only through
 * that shared state, so the order of the calls matters. A calculation that throws is reported and
 * leaves the cells blank.
 */
#include "statements/screens/Frm_YSisan.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/NumberText.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/YRatioRows.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"

namespace statements {

using company::twRect;

// The loops below index the database tables of captions and ratio rows by these counts, so a
// change in either length has to stop the build.
static_assert(Frm_YSisan::kElements == db::kYInputCount && Frm_YSisan::kRatios == db::kYRatioCount);

namespace {

// Makes a sunken white cell for a figure. It starts without text, which is what the user sees if
// the calculation fails before the cells are filled.
QLabel* display(QWidget* parent, const QString& name, const QRect& r) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    platform::fitNumber(l);
    return l;
}

// Left alignment is the default; the columns of bounds and their headings pass their own.
QLabel* caption(QWidget* parent, const QString& text, const QRect& r,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(align);
    platform::fitCaption(l);
    return l;
}

// Goes through caption, so the text is fitted in the normal weight before the font is made bold.
QLabel* heading(QWidget* parent, const QString& text, const QRect& r) {
    QLabel* l = caption(parent, text, r);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The layout has to exist before ShowYTrialValues, which writes through the label pointers without
// testing them.
Frm_YSisan::Frm_YSisan(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_YSisan"), parent) {
    setWindowTitle(QStringLiteral("Ｙ点試算"));
    buildLayout();
    try {
        db::Connection c = db::OpenMainDatabase();
        CalcYScore(c, 1);
    } catch (const std::exception& e) {
        // No figures rather than another run's figures.
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
        // Leaves before the display step, because the shared state may still hold the results of
        // an earlier calculation.
        return;
    }
    ShowYTrialValues();
}

void Frm_YSisan::buildLayout() {
    setClientSizeTwips(9900, 5880);

    auto* title = new QLabel(QStringLiteral("建設財務諸表入力時　Ｙ点試算"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(twRect(120, 120, 6000, 375));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);

    // The statement amounts, thousand yen.
    auto* elements = new QFrame(this);
    elements->setObjectName(QStringLiteral("Frame1"));
    elements->setFrameShape(QFrame::Box);
    elements->setGeometry(twRect(120, 600, 4080, 4620));
    heading(elements, QStringLiteral("８指標計算要素"), twRect(120, 60, 2100, 300));
    caption(elements, QStringLiteral("金額単位：千円"), twRect(2220, 60, 1740, 300),
            Qt::AlignRight | Qt::AlignVCenter);
    constexpr int kElementTop = 420;
    constexpr int kElementRow = 285;
    for (int i = 0; i < kElements; ++i) {
        // Rows are 285 twips apart and 270 high. The last, row 13, starts at 420 + 13 * 285 = 4125
        // and ends at 4395, inside the frame height of 4620.
        const int top = kElementTop + i * kElementRow;
        caption(elements, db::qText(db::kYInputCaptions[size_t(i)]), twRect(120, top, 2280, 270));
        Yoso[size_t(i)] =
            display(elements, QStringLiteral("Yoso_%1").arg(i), twRect(2400, top, 1560, 270));
    }

    // The ratios beside their bounds.
    auto* ratios = new QFrame(this);
    ratios->setObjectName(QStringLiteral("Frame2"));
    ratios->setFrameShape(QFrame::Box);
    ratios->setGeometry(twRect(4320, 600, 5460, 3180));
    heading(ratios, QStringLiteral("８指標"), twRect(120, 60, 2100, 300));
    constexpr int kHeadTop = 360;
    const Qt::Alignment centre = Qt::AlignCenter;
    caption(ratios, QStringLiteral("指標"), twRect(120, kHeadTop, 2760, 270), centre);
    caption(ratios, QStringLiteral("上限値"), twRect(2880, kHeadTop, 660, 270), centre);
    caption(ratios, QStringLiteral("計算結果"), twRect(3540, kHeadTop, 1140, 270), centre);
    caption(ratios, QStringLiteral("下限値"), twRect(4680, kHeadTop, 660, 270), centre);
    constexpr int kRatioTop = 660;
    constexpr int kRatioRow = 300;
    for (int i = 0; i < kRatios; ++i) {
        // One table row supplies the label, the name and both bounds, while the result cell
        // between the bounds is filled later from the result with the same index.
        const db::YRatioRow& row = db::kYRatioRows[size_t(i)];
        const int top = kRatioTop + i * kRatioRow;
        caption(ratios, db::qText(row.label), twRect(120, top, 360, 270));
        caption(ratios, db::qText(row.name), twRect(480, top, 2400, 270));
        caption(ratios, db::qText(row.upper), twRect(2880, top, 600, 270),
                Qt::AlignRight | Qt::AlignVCenter);
        // The object names count from 1 and the array from 0: kekka[0] is "kekka1". The element
        // cells above use the array index itself.
        kekka[size_t(i)] =
            display(ratios, QStringLiteral("kekka%1").arg(i + 1), twRect(3600, top, 1020, 270));
        caption(ratios, db::qText(row.lower), twRect(4680, top, 600, 270),
                Qt::AlignRight | Qt::AlignVCenter);
    }

    // A and Y.
    auto* results = new QFrame(this);
    results->setObjectName(QStringLiteral("Frame3"));
    results->setFrameShape(QFrame::Box);
    results->setGeometry(twRect(4320, 3900, 5460, 900));
    QLabel* aCaption =
        caption(results, QStringLiteral(" 経営状況点数"), twRect(120, 120, 2760, 300));
    QLabel* yCaption =
        caption(results, QStringLiteral(" 経営状況評点（Y）"), twRect(120, 480, 2760, 300));
    // Both captions belong to results, so the pointers are needed only here to set the weight.
    for (QLabel* l : {aCaption, yCaption}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    YTen = display(results, QStringLiteral("YTen"), twRect(2880, 120, 1500, 300));
    Y = display(results, QStringLiteral("Y"), twRect(2880, 480, 1500, 300));

    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"),
                                 twRect(8580, 5340, 1200, 450));
    connect(Tojiru, &QPushButton::clicked, this, &Frm_YSisan::Tojiru_Click);
}

// Takes whatever the last score calculation left in the shared state and calculates nothing
// itself. Ratios are formatted with 3 decimals; the value behind YTen is formatted with 2 and goes
// through the trimming variant.
void Frm_YSisan::ShowYTrialValues() {
    for (int i = 0; i < kElements; ++i) {
        Yoso[size_t(i)]->setText(db::commaText(GLB.GLB_CalcWork[size_t(i)]));
    }
    for (int i = 0; i < kRatios; ++i) {
        kekka[size_t(i)]->setText(db::fixedText(GLB.GLB_YRatio[size_t(i)], 3));
    }
    YTen->setText(db::fixedTextTrimmed(GLB.GLB_YValueA, 2));
    Y->setText(QString::number(GLB.GLB_YScore));
}

void Frm_YSisan::Tojiru_Click() { unloadSelf(); }

}  // namespace statements
