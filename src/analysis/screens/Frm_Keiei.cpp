/*
 * Shows one Y run as input amounts, ratios with rates and bars, and the two closing figures. The
 * constructor builds the widgets, then load() reads the run through a database connection into
 * run_, and ShowYResults() copies it to the cells only if the read succeeded. The check buttons
 * hand their item number to a shared check window through the global state. That same state holds
 * the work arrays which saveStep() sets back to zero, so their contents do not outlast that step.
 */
#include "analysis/screens/Frm_Keiei.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/YRatioRows.h"
#include "analysis/screens/YScreenParts.h"
#include "checks/screens/CheckProtocol.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using yscreen::twips;

constexpr int kHelpTopic = 510;

// The two input columns: captions, cells, and the tops of their rows.
constexpr int kLeftCaption = 195;
constexpr int kLeftCell = 2280;
constexpr int kRightCaption = 3750;
constexpr int kRightCell = 5835;
constexpr int kCellWidth = 1200;
constexpr int kCellHeight = 255;
// The row steps are uneven (255 or 270 twips) and differ between the two columns from the fourth
// row on, so the tops are listed and not calculated.
constexpr std::array<int, 7> kLeftTops{1200, 1455, 1725, 1980, 2235, 2490, 2745};
constexpr std::array<int, 7> kRightTops{1200, 1455, 1725, 1995, 2250, 2505, 2760};

// The ratio rows.
constexpr std::array<int, 8> kResultTops{3915, 4200, 4485, 4770, 5040, 5325, 5610, 5910};
// Bars are 30 twips lower than the rows and start 0 to 30 twips below the row tops, which is why
// they have a table of their own.
constexpr std::array<int, 8> kBarTops{3930, 4215, 4485, 4770, 5055, 5340, 5640, 5925};
constexpr int kRowHeight = 255;
constexpr int kBarHeight = 225;
constexpr int kBarLeft = 6630;
constexpr unsigned kBarFill = 0x80FFFF;
// With 100 % at 2880 twips, 20 % takes 576, so the first line belongs near 6630 + 576 = 7206. A
// full bar ends at 9510, just short of the check buttons at 9525.
constexpr std::array<int, 4> kGridLines{7215, 7755, 8355, 8940};

const QString kCheckWindow = QStringLiteral("Frm_Y1_Calc_Check");

}  // namespace

Frm_Keiei::Frm_Keiei(QWidget* parent) : platform::WorkScreen(QStringLiteral("Frm_Keiei"), parent) {
    setHelpTopic(kHelpTopic);
    // 閉じる and the close box refuse while a check window is open.
    setRefusesCloseWhileCheckOpen(true);
    // load() fills cells that buildLayout() creates, so the two cannot be swapped.
    buildLayout();
    load();
}

Frm_Keiei::~Frm_Keiei() = default;

// Returns true in every case, so this step reports no failure. Whatever needs the three global
// arrays has to read them before it runs; run_ is a member and is left untouched.
bool Frm_Keiei::saveStep() {
    // Nothing to save. The work arrays of the run go back to zero with the
    // screen; A, Y and the cash-flow amounts stay for whoever reads them.
    GLB.GLB_CalcWork.fill(0);
    GLB.GLB_YRatio.fill(0);
    GLB.GLB_YChartValue.fill(0);
    return true;
}

void Frm_Keiei::buildLayout() {
    setWindowTitle(QStringLiteral(" "));
    setClientSizeTwips(10395, 7200);

    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twips(90, 45, 915, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"), twips(1080, 45, 915, 375));
    Cmd_help = yscreen::helpButton(this, twips(2310, 45, 375, 375));
    Cmd_QandA = company::makeButton(this, "Cmd_QandA", QString(), twips(9615, 90, 570, 555));
    connect(Tojiru, &QPushButton::clicked, this, &Frm_Keiei::Tojiru_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Keiei::Prt_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, [this] { openQandA(); });

    Lbl_SubTitle = yscreen::label(this, QStringLiteral("Lbl_SubTitle"), GLB.GLB_GamenTitle,
                                  twips(210, 510, 7000, 300));
    QFont bold = Lbl_SubTitle->font();
    bold.setBold(true);
    Lbl_SubTitle->setFont(bold);
    QLabel* unit = yscreen::label(this, QStringLiteral("Label61"), QStringLiteral("金額単位：千円"),
                                  twips(8685, 780, 1500, 255));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yscreen::label(this, QStringLiteral("Label2_0"), QStringLiteral("８指標計算要素"),
                   twips(210, 855, 9975, 285), yscreen::kBandBack, yscreen::kValueText);
    unit->raise();  // it reaches into the band below it

    // The first seven inputs go left, the rest right. For i = 9 the row is 9 - 7 = 2, so the cell
    // sits at left 5835 and top 1725. Each table holds seven tops, so more than fourteen inputs
    // would index past them.
    for (int i = 0; i < kYInputCount; ++i) {
        const bool left = i < 7;
        const int row = left ? i : i - 7;
        const int top = (left ? kLeftTops : kRightTops)[static_cast<std::size_t>(row)];
        yscreen::label(this, QStringLiteral("Label11_%1").arg(i),
                       qText(kYInputCaptions[static_cast<std::size_t>(i)]),
                       twips(left ? kLeftCaption : kRightCaption, top, 2000, kCellHeight));
        Yoso[static_cast<std::size_t>(i)] =
            yscreen::valueCell(this, QStringLiteral("Yoso_%1").arg(i),
                               twips(left ? kLeftCell : kRightCell, top, kCellWidth, kCellHeight));
    }

    yscreen::label(this, QStringLiteral("Label2_1"), QStringLiteral("経営状況分析"),
                   twips(195, 3165, 9990, 285), yscreen::kBandBack, yscreen::kValueText);
    const auto header = [this](const char* name, const QString& caption, int left, int width) {
        QLabel* l = yscreen::label(this, QString::fromLatin1(name), caption,
                                   twips(left, 3480, width, 375), yscreen::kHeaderBack);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    header("Lbl_Siyo", QStringLiteral("指標"), 180, 3405);
    header("Lbl_Jogen", QStringLiteral("上限値"), 3585, 780);
    header("Lbl_Kekka", QStringLiteral("計算結果"), 4380, 855);
    header("Lbl_Kagen", QStringLiteral("下限値"), 5235, 750);
    header("Lbl_Ritu", QStringLiteral("達成率\n（％）"), 5985, 645);
    header("Lbl_Check", QStringLiteral("計 算\nチェック"), 9525, 690);
    // The scale over the bars: 0 at the axis, 100 at 2880 twips.
    yscreen::scaleMarks(this, kBarLeft, kGridLines, 3480);
    // k starts at 1 because it also goes into the object name; the table is therefore read at k -
    // 1.
    for (int k = 1; k < 5; ++k) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line_Grid_%1").arg(k));
        line->setFrameShape(QFrame::VLine);
        line->setGeometry(platform::tw(kGridLines[k - 1]), platform::tw(3855), 1,
                          platform::tw(2355));
    }

    // One pass builds a whole ratio row. The value cells and bars are named from 1 (kekka1 to
    // kekka8), while the captions and check buttons are named from 0, matching the index
    // Cmd_X_Click() receives.
    for (int k = 0; k < kYRatioCount; ++k) {
        const auto ku = static_cast<std::size_t>(k);
        const YRatioRow& row = kYRatioRows[ku];
        const int top = kResultTops[ku];
        yscreen::label(this, QStringLiteral("Lbl_Siyo_%1").arg(k), qText(row.label),
                       twips(180, top, 600, kRowHeight));
        yscreen::label(this, QStringLiteral("Lbl_Name_%1").arg(k), qText(row.name),
                       twips(810, top, 2700, kRowHeight));
        yscreen::label(this, QStringLiteral("Lbl_Jogen_%1").arg(k), qText(row.upper),
                       twips(3630, top, 690, kRowHeight))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        kekka[ku] = yscreen::valueCell(this, QStringLiteral("kekka%1").arg(k + 1),
                                       twips(4365, top, 855, kRowHeight));
        yscreen::label(this, QStringLiteral("Lbl_Kagen_%1").arg(k), qText(row.lower),
                       twips(5265, top, 690, kRowHeight))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TRitu[ku] = yscreen::valueCell(this, QStringLiteral("TRitu%1").arg(k + 1),
                                       twips(5985, top, 650, kRowHeight));
        Bou[ku] = yscreen::bar(this, QStringLiteral("Bou%1").arg(k + 1), kBarLeft, kBarTops[ku],
                               kBarHeight, kBarFill);
        Cmd_X[ku] = company::makeButton(this, "", qText(row.label), twips(9525, top, 690, 270));
        // The name contains the row number, so it is set once the button exists.
        Cmd_X[ku]->setObjectName(QStringLiteral("Cmd_X_%1").arg(k));
    }
    yscreen::label(this, QStringLiteral("Lbl_YTen"), QStringLiteral(" 経営状況点数"),
                   twips(6630, 6285, 1700, 255));
    YTen = yscreen::valueCell(this, QStringLiteral("YTen"), twips(8370, 6285, 1095, 255));
    yscreen::label(this, QStringLiteral("Lbl_Y"), QStringLiteral(" 経営状況評点（Y）"),
                   twips(6630, 6555, 1700, 255));
    Y = yscreen::valueCell(this, QStringLiteral("Y"), twips(8370, 6555, 1095, 255));
    // The two buttons after the eight ratios take indexes 8 and 9, and those indexes are what the
    // check window gets as its item.
    Cmd_X[8] =
        company::makeButton(this, "Cmd_X_8", QStringLiteral("A"), twips(9525, 6300, 690, 255));
    Cmd_X[9] =
        company::makeButton(this, "Cmd_X_9", QStringLiteral("Y"), twips(9525, 6555, 690, 255));
    // Runs after all ten buttons are made, since connecting a null sender would fail. The index is
    // captured by value because the loop variable is gone by the time of a click.
    for (int i = 0; i < static_cast<int>(Cmd_X.size()); ++i) {
        connect(Cmd_X[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Cmd_X_Click(i); });
    }
}

// Reads once, for the constructor. The outcome stays in loaded_, which loaded() gives to the
// caller.
void Frm_Keiei::load() {
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);
    // The lambda runs with the connection it is handed and stores its result in run_, so the
    // connection is not kept by the screen.
    loaded_ = yscreen::readForScreen(this, [this](db::Connection& c) {
        run_ = loadYRun(c, YPeriod::Current, YColumn::Entered);
    });
    // No figures pass as the company's: the screen goes again.
    if (!loaded_) return;
    ShowYResults();
}

// Only copies run_ to the widgets and reads nothing, so it may be called again at no database
// cost. The order of the arguments decides which cell gets which figure.
void Frm_Keiei::ShowYResults() {
    yscreen::showYRun(run_, yscreen::YRunCells::of(Yoso, kekka, TRitu, Bou, YTen, Y));
}

// The item number is written inside the callback, so checks::OpenCheckWindow() decides when
// GLB.GLB_CheckItem changes. Pressing the Y button, for example, sets it to 9.
void Frm_Keiei::Cmd_X_Click(int i) {
    checks::OpenCheckWindow(kCheckWindow, [i] { GLB.GLB_CheckItem = static_cast<int16_t>(i); });
}

// The report is shown modally, unlike the one of Frm_KeieiKz, so this screen waits until it is
// closed.
void Frm_Keiei::Prt_Click() {
    platform::screens::show(QStringLiteral("Rpt_Keiei"), 0, 0, platform::screens::Modality::Modal);
}

void Frm_Keiei::Tojiru_Click() { closeByUser(); }

}  // namespace analysis
