/*
 * Shows a trial calculation of the Y score on one read-only screen: the amounts that go into it,
 * the eight ratios beside their bounds, and the resulting A and Y. The constructor builds the
 * empty labels first, then runs the calculation on its own database connection, and only after
 * that copies the figures out of the shared GLB state into the labels. Captions and figures meet
 * by array index alone, so the tables here must keep the order of the GLB arrays. Single-precision
 * values are turned into text by decimal rounding on their digits, not by a printf-style format.
 */
#include "statements/Frm_YSisan.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/state/GlobalState.h"
#include "company/Failures.h"
#include "company/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"

namespace statements {

using company::twRect;

namespace {

// The statement amounts the eight ratios use, by work-area index.
const char* const kElementCaptions[Frm_YSisan::kElements] = {
    "固定資産",
    "流動負債",
    "固定負債",
    "利益剰余金",
    "自己資本",
    "総資本　（当期）",
    "総資本　（前期）",
    "売上高",
    "売上総利益",
    "受取利息配当金",
    "支払利息",
    "経常（事業主）利益",
    "営業ｷｬｯｼｭﾌﾛｰ（当期）",
    "営業ｷｬｯｼｭﾌﾛｰ（前期）",
};

// The ratios with their fixed bounds: the better value is the 上限値.
struct RatioRow {
    const char* mark;
    // Read back as UTF-8 when the row is built; the mark and the two bounds go through Latin-1 and
    // so must stay plain ASCII.
    const char* name;
    // Display text only: nothing here compares or clamps a result against it. Being the better
    // value, it can be the smaller number, as in X1 with -0.3 against 5.1.
    const char* upper;
    const char* lower;
};
// Row i is shown beside GLB_YRatio[i], so moving a row here without moving the ratio would label
// the wrong figure.
const RatioRow kRatioRows[Frm_YSisan::kRatios] = {
    {"X1", "純支払利息比率", "-0.3", "5.1"},
    {"X2", "負債回転期間", "0.9", "18.0"},
    {"X3", "総資本売上総利益率", "63.6", "6.5"},
    {"X4", "売上高経常利益率", "5.1", "-8.5"},
    {"X5", "自己資本対固定資産比率", "350.0", "-76.5"},
    {"X6", "自己資本比率", "68.5", "-68.6"},
    {"X7", "営業キャッシュフロー", "15.0", "-10.0"},
    {"X8", "利益剰余金", "100.0", "-3.0"},
};

// The label starts empty and stays so until a figure is set, which is what the user sees when the
// calculation fails. The parent widget owns it.
QLabel* display(QWidget* parent, const QString& name, const QRect& r) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Without this the label would not paint its own background and the white set below would not
    // show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& r,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(align);
    return l;
}

QLabel* heading(QWidget* parent, const QString& text, const QRect& r) {
    QLabel* l = caption(parent, text, r);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// Rounds half away from zero on the decimal digits of the value, so the result follows the number
// as it is read, not its binary expansion. With 3 decimals 1.2345 has the digits 12345; the fifth
// is a 5, so 1234 becomes 1235 and the text is "1.235". `decimals` must not be negative.
QString fixedDecimals(float value, int decimals) {
    // Infinity and NaN have no digits to round or pad, so they leave before the digit handling.
    if (!std::isfinite(value)) return QString::number(double(value));
    // The shortest fixed form that reads back as the same single: "1.2345",
    // "-76.5", "350".
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, int(r.ptr - buf));
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // From here the point exists only as intLen, the count of digits before it, which lets a carry
    // run from the fraction into the integer part without a special case.
    QString digits = dot < 0 ? text : text.left(dot) + text.mid(dot + 1);
    qsizetype intLen = dot < 0 ? text.size() : dot;
    qsizetype fracLen = digits.size() - intLen;
    if (fracLen < decimals) {
        // Pads a short fraction: 350 with 3 decimals has no fraction digits, becomes 350000 and is
        // written "350.000".
        digits += QString(decimals - fracLen, QLatin1Char('0'));
    } else if (fracLen > decimals) {
        // Must be read before the truncation, which cuts this deciding digit off.
        const bool up = digits.at(intLen + decimals) >= QLatin1Char('5');
        digits.truncate(intLen + decimals);
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0; --i) {
                if (digits.at(i) == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                    continue;
                }
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
            // The carry ran past the first digit, so every kept digit was a 9: 9.9996 with 3
            // decimals goes from 9999 to 0000, then 10000, and intLen grows to 2 to give "10.000".
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++intLen;
            }
        }
    }
    QString out = digits.left(intLen);
    if (decimals > 0) out += QLatin1Char('.') + digits.mid(intLen);
    // Tested after rounding, so that a small negative such as -0.0004 with 3 decimals reads
    // "0.000" and not "-0.000".
    const bool zero = std::all_of(digits.cbegin(), digits.cend(),
                                  [](QChar ch) { return ch == QLatin1Char('0'); });
    return (negative && !zero ? QStringLiteral("-") : QString()) + out;
}

// At most two decimals, without trailing zeros: 1.50 gives "1.5" and 10.00 gives "10".
QString valueAText(float value) {
    QString text = fixedDecimals(value, 2);
    // Zeros may go only behind a point; the point itself stops the loop, so the zeros of the
    // integer part survive.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

Frm_YSisan::Frm_YSisan(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_YSisan"), parent) {
    setWindowTitle(QStringLiteral("Ｙ点試算"));
    buildLayout();
    // The labels must exist by now, since ShowYTrialValues writes to them unchecked. The
    // connection lives only inside this block and is closed before the figures are shown.
    try {
        db::Connection c = db::OpenMainDatabase();
        CalcYScore(c, 1);
    } catch (const std::exception& e) {
        // No figures rather than another run's figures.
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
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
    // The last of the 14 rows ends at 420 + 13 × 285 + 270 = 4395 twips within a frame of 4620.
    // One more row would end at 4680, so the frame would have to grow with it.
    constexpr int kElementRow = 285;
    for (int i = 0; i < kElements; ++i) {
        const int top = kElementTop + i * kElementRow;
        caption(elements, QString::fromUtf8(kElementCaptions[i]), twRect(120, top, 2280, 270));
        // The frame owns the label; the array only keeps the pointer for ShowYTrialValues to fill.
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
        const RatioRow& row = kRatioRows[i];
        const int top = kRatioTop + i * kRatioRow;
        caption(ratios, QString::fromLatin1(row.mark), twRect(120, top, 360, 270));
        caption(ratios, QString::fromUtf8(row.name), twRect(480, top, 2400, 270));
        caption(ratios, QString::fromLatin1(row.upper), twRect(2880, top, 600, 270),
                Qt::AlignRight | Qt::AlignVCenter);
        // Object names count from 1 to match X1 to X8, while the array counts from 0: kekka1 is
        // kekka[0]. The amounts on the left are named from 0.
        kekka[size_t(i)] =
            display(ratios, QStringLiteral("kekka%1").arg(i + 1), twRect(3600, top, 1020, 270));
        caption(ratios, QString::fromLatin1(row.lower), twRect(4680, top, 600, 270),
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

// Only reads GLB, so it must run after a calculation that succeeded; otherwise it would show
// whatever an earlier one left there.
void Frm_YSisan::ShowYTrialValues() {
    for (int i = 0; i < kElements; ++i) {
        Yoso[size_t(i)]->setText(
            FormatComma(QVariant::fromValue(static_cast<qlonglong>(GLB.GLB_CalcWork[size_t(i)]))));
    }
    for (int i = 0; i < kRatios; ++i) {
        // Always three decimals, trailing zeros included, so that the points line up down the
        // right-aligned column.
        kekka[size_t(i)]->setText(fixedDecimals(GLB.GLB_YRatio[size_t(i)], 3));
    }
    YTen->setText(valueAText(GLB.GLB_YValueA));
    Y->setText(QString::number(GLB.GLB_YScore));
}

void Frm_YSisan::Tojiru_Click() { unloadSelf(); }

}  // namespace statements
