/*
 * Sets two Y runs side by side: their inputs in paired columns, their ratios as an upper and a
 * lower line with a bar each, and their closing figures in paired cells. The constructor notes who
 * opened the screen, builds the widgets, gives them their look and captions, and then loads the
 * comparison that ShowYComparison() writes out. GLB.GLB_GenjoKaizen selects both the captions and
 * the data, so it must not change between those steps. An event filter on the side-1 inputs
 * handles moving between them by key, and saveStep() resets the opening mark and takes the chart
 * down.
 */
#include "analysis/screens/Frm_KeieiKz.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/YRatioRows.h"
#include "analysis/screens/PanelToggle.h"
#include "analysis/screens/YScreenParts.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using yscreen::twips;

constexpr int kHelpTopic = 511;
// Value of GLB.GLB_KeieiKzFrom that makes this opening a pop-up; any other value gives the docked
// look.
constexpr int kFromImprovementSheets = 2;

constexpr unsigned kPopUpBack = 0x808000;
constexpr unsigned kUpperFill = 0xFFFF00;
constexpr unsigned kLowerFill = 0x80FFFF;
constexpr unsigned kSide2Back = 0xC0FFFF;

// Both input columns share this top and an even pitch, so the rows are calculated: the third row
// lies at 1710 + 2 * 270 = 2250.
constexpr int kInputTop = 1710;
constexpr int kInputPitch = 270;
constexpr int kCellWidth = 1200;
constexpr int kCellHeight = 255;

// Each ratio has two lines, side 1 above and side 2 below. The lower top follows 180 to 195 twips
// after the upper one, which leaves no spare room for a greater kLineHeight.
constexpr std::array<int, 8> kUpperTops{4470, 4905, 5325, 5745, 6150, 6585, 7005, 7425};
constexpr std::array<int, 8> kUpperBarTops{4545, 4980, 5385, 5790, 6225, 6645, 7050, 7470};
constexpr std::array<int, 8> kLowerTops{4665, 5100, 5520, 5925, 6345, 6780, 7200, 7620};
constexpr std::array<int, 8> kLowerBarTops{4695, 5130, 5535, 5940, 6375, 6795, 7200, 7620};
constexpr int kLineHeight = 195;
constexpr int kBarHeight = 120;
constexpr int kBarLeft = 6990;

// Keys of the side-1 amount cells: Enter and Down go to the next cell, Up to
// the one before, round the fourteen.
struct CellMove {
    int key;
    int step;
};
// Both Return and the keypad's Enter are listed because Qt reports them as different keys.
constexpr std::array<CellMove, 4> kCellMoves{{
    {Qt::Key_Return, 1},
    {Qt::Key_Enter, 1},
    {Qt::Key_Down, 1},
    {Qt::Key_Up, -1},
}};

const QString kChart = QStringLiteral("Frm_Ychart");

}  // namespace

Frm_KeieiKz::Frm_KeieiKz(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_KeieiKz"), parent) {
    setHelpTopic(kHelpTopic);
    // Kept in a member because saveStep() sets the global back to 0. It must be read before
    // applyLook(), which chooses the look by it.
    popUp_ = GLB.GLB_KeieiKzFrom == kFromImprovementSheets;
    buildLayout();
    // Needs the labels and buttons from buildLayout(), as it sets their texts and visibility
    // without testing the pointers.
    applyLook();
    load();
}

Frm_KeieiKz::~Frm_KeieiKz() = default;

// Creates the widgets with fixed places and captions. The texts that depend on the comparison mode
// are left empty here and filled in by applyLook().
void Frm_KeieiKz::buildLayout() {
    setWindowTitle(QStringLiteral(" "));
    setClientSizeTwips(10200, 8600);

    Cmd_Mnu = company::makeButton(this, "Cmd_Mnu", QString(), twips(45, 45, 480, 375));
    Tojiru =
        company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twips(660, 45, 915, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"), twips(1620, 45, 915, 375));
    Cmd_help = yscreen::helpButton(this, twips(2805, 45, 375, 375));
    auto* hk = new QFrame(this);
    hk->setObjectName(QStringLiteral("HK_Bottun"));
    hk->setGeometry(twips(3390, 0, 1500, 465));
    // The button is a child of the frame, so its position counts from there: 45 inside a frame at
    // 3390 puts it at 3435 on the screen.
    Ychart_Dsp = company::makeButton(hk, "Ychart_Dsp", QStringLiteral("グラフ表示"),
                                     twips(45, 45, 1395, 375));
    Syamei_Lbl = yscreen::label(this, QStringLiteral("Syamei_Lbl"), QStringLiteral("比較会社名"),
                                twips(5025, 135, 1155, 255));
    Syamei = yscreen::valueCell(this, QStringLiteral("Syamei"), twips(6210, 75, 2900, 330));
    Cmd_QandA = company::makeButton(this, "Cmd_QandA", QString(), twips(9285, 60, 570, 555));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));
    connect(Cmd_Mnu, &QPushButton::clicked, this, &Frm_KeieiKz::Cmd_Mnu_Click);
    connect(Tojiru, &QPushButton::clicked, this, &Frm_KeieiKz::Tojiru_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_KeieiKz::Prt_Click);
    connect(Ychart_Dsp, &QPushButton::clicked, this, &Frm_KeieiKz::Ychart_Dsp_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, [this] { openQandA(); });

    Lbl_SubTitle = yscreen::label(this, QStringLiteral("Lbl_SubTitle"), GLB.GLB_GamenTitle,
                                  twips(690, 645, 7000, 300));
    QFont bold = Lbl_SubTitle->font();
    bold.setBold(true);
    Lbl_SubTitle->setFont(bold);
    yscreen::label(this, QStringLiteral("Label61"), QStringLiteral("金額単位：千円"),
                   twips(8310, 720, 1500, 255))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yscreen::label(this, QStringLiteral("Label2_0"), QStringLiteral("８指標計算要素"),
                   twips(585, 1050, 9225, 285), yscreen::kBandBack, yscreen::kValueText);

    // The titles start out empty; applyLook() gives both zen titles the first caption and both go
    // titles the second.
    const auto title = [this](const char* name, int left) {
        QLabel* l = yscreen::label(this, QString::fromLatin1(name), QString(),
                                   twips(left, 1440, kCellWidth, 255), yscreen::kHeaderBack);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    sh_title1zen = title("sh_title1zen", 2640);
    sh_title1go = title("sh_title1go", 3825);
    sh_title2zen = title("sh_title2zen", 7455);
    sh_title2go = title("sh_title2go", 8640);
    // Inputs 0 to 6 go into the left block and the rest into the right. For i = 9 the row is 2,
    // the top 2250, and the two sides stand at 7455 and 8640.
    for (int i = 0; i < kYInputCount; ++i) {
        const auto iu = static_cast<std::size_t>(i);
        const bool left = i < 7;
        const int top = kInputTop + kInputPitch * (left ? i : i - 7);
        yscreen::label(this, QStringLiteral("Label11_%1").arg(i), qText(kYInputCaptions[iu]),
                       twips(left ? 570 : 5370, top, 2000, kCellHeight));
        Yoso[iu] = yscreen::valueCell(this, QStringLiteral("Yoso_%1").arg(i),
                                      twips(left ? 2640 : 7455, top, kCellWidth, kCellHeight));
        // The side-1 cells take the focus and the moves of the key table.
        Yoso[iu]->setFocusPolicy(Qt::StrongFocus);
        // Sends the key events of this cell through eventFilter() first. The YosoGo cells are not
        // registered, so the key table does not apply to them.
        Yoso[iu]->installEventFilter(this);
        YosoGo[iu] = yscreen::valueCell(this, QStringLiteral("YosoGo_%1").arg(i),
                                        twips(left ? 3825 : 8640, top, kCellWidth, kCellHeight));
    }

    yscreen::label(this, QStringLiteral("Label2_1"), QStringLiteral("８指標"),
                   twips(555, 3720, 9255, 285), yscreen::kBandBack, yscreen::kValueText);
    const auto header = [this](const char* name, const QString& caption, int left, int width) {
        QLabel* l = yscreen::label(this, QString::fromLatin1(name), caption,
                                   twips(left, 4035, width, 375), yscreen::kHeaderBack);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    header("Lbl_Siyo", QStringLiteral("指標"), 555, 3360);
    header("Lbl_Jogen", QStringLiteral("上限値"), 3945, 765);
    header("Lbl_Kekka", QStringLiteral("計算結果"), 4740, 825);
    header("Lbl_Kagen", QStringLiteral("下限値"), 5595, 720);
    header("Lbl_Ritu", QStringLiteral("達成率\n（％）"), 6345, 645);
    // Marks every 20 %: 576 is a fifth of the 2880 twips that stand for 100 %, so the lines fall
    // at 7566, 8142, 8718 and 9294.
    constexpr std::array<int, 4> kGridLines{kBarLeft + 576, kBarLeft + 2 * 576, kBarLeft + 3 * 576,
                                            kBarLeft + 4 * 576};
    yscreen::scaleMarks(this, kBarLeft, kGridLines, 4035);
    for (int k = 1; k < 5; ++k) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line_Grid_%1").arg(k));
        line->setFrameShape(QFrame::VLine);
        line->setGeometry(platform::tw(kGridLines[k - 1]), platform::tw(4410), 1,
                          platform::tw(3450));
    }
    // The names, captions and bounds appear once per ratio, while the result, rate and bar are
    // created twice, once for each side.
    for (int k = 0; k < kYRatioCount; ++k) {
        const auto ku = static_cast<std::size_t>(k);
        const YRatioRow& row = kYRatioRows[ku];
        const int upper = kUpperTops[ku];
        const int lower = kLowerTops[ku];
        // Centres the shared captions between the two lines. For the first ratio this is (4470 +
        // 4665) / 2 = 4567, the half being dropped.
        const int middle = (upper + lower) / 2;
        yscreen::label(this, QStringLiteral("Lbl_Siyo_%1").arg(k), qText(row.label),
                       twips(570, middle, 600, kLineHeight));
        yscreen::label(this, QStringLiteral("Lbl_Name_%1").arg(k), qText(row.name),
                       twips(1170, middle, 2700, kLineHeight));
        yscreen::label(this, QStringLiteral("Lbl_Jogen_%1").arg(k), qText(row.upper),
                       twips(3975, middle, 690, kLineHeight))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        yscreen::label(this, QStringLiteral("Lbl_Kagen_%1").arg(k), qText(row.lower),
                       twips(5610, middle, 690, kLineHeight))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Gekekka[ku] = yscreen::valueCell(this, QStringLiteral("Gekekka_%1").arg(k + 1),
                                         twips(4710, upper, 855, kLineHeight));
        GeTRitu[ku] = yscreen::valueCell(this, QStringLiteral("GeTRitu_%1").arg(k + 1),
                                         twips(6345, upper, 645, kLineHeight));
        Bou[ku] = yscreen::bar(this, QStringLiteral("Bou_%1").arg(k + 1), kBarLeft,
                               kUpperBarTops[ku], kBarHeight, kUpperFill);
        Kzkekka[ku] = yscreen::valueCell(this, QStringLiteral("Kzkekka_%1").arg(k + 1),
                                         twips(4710, lower, 855, kLineHeight));
        TRitu[ku] = yscreen::valueCell(this, QStringLiteral("TRitu_%1").arg(k + 1),
                                       twips(6345, lower, 645, kLineHeight));
        BouKz[ku] = yscreen::bar(this, QStringLiteral("BouKz_%1").arg(k + 1), kBarLeft,
                                 kLowerBarTops[ku], kBarHeight, kLowerFill);
    }

    // A sample of the side-1 bar colour for the legend. It gets a fixed size here, as it is not
    // among the bars ShowYComparison() passes on.
    yscreen::bar(this, QStringLiteral("GEx_Line"), 570, 7950, 120, kUpperFill)
        ->resize(platform::tw(420), platform::tw(120));
    // The names run crosswise: Ex_Mes is the text beside GEx_Line, for the upper bars, and GEx_Mes
    // the one beside Ex_Line, for the lower bars.
    Ex_Mes =
        yscreen::label(this, QStringLiteral("Ex_Mes"), QString(), twips(1020, 7890, 1500, 255));
    yscreen::bar(this, QStringLiteral("Ex_Line"), 2580, 7965, 120, kLowerFill)
        ->resize(platform::tw(420), platform::tw(120));
    GEx_Mes =
        yscreen::label(this, QStringLiteral("GEx_Mes"), QString(), twips(3045, 7905, 1500, 255));
    yscreen::label(this, QStringLiteral("Lbl_YTen"), QStringLiteral(" 経営状況点数"),
                   twips(6345, 7875, 1700, 255));
    GeYTen = yscreen::valueCell(this, QStringLiteral("GeYTen"), twips(8055, 7875, 870, 255),
                                yscreen::kHeaderBack);
    YTen =
        yscreen::valueCell(this, QStringLiteral("YTen"), twips(8925, 7875, 870, 255), kSide2Back);
    yscreen::label(this, QStringLiteral("Lbl_Y"), QStringLiteral(" 経営状況評点（Y）"),
                   twips(6345, 8145, 1700, 255));
    GeY = yscreen::valueCell(this, QStringLiteral("GeY"), twips(8055, 8145, 870, 255),
                             yscreen::kHeaderBack);
    Y = yscreen::valueCell(this, QStringLiteral("Y"), twips(8925, 8145, 870, 255), kSide2Back);
}

// Applies what depends on how the screen was opened and on the comparison mode. It reads no
// database, so captions are in place even if load() fails afterwards.
void Frm_KeieiKz::applyLook() {
    // The look belongs to this opening: a pop-up over the improvement sheets,
    // else a frameless screen docked beside the panel.
    QPalette p = palette();
    if (popUp_) {
        setProperty(platform::screens::kMdiFixedBorder, true);
        p.setColor(QPalette::Window, platform::vbColor(kPopUpBack));
    } else {
        setProperty(platform::screens::kMdiFrameless, true);
        p.setColor(QPalette::Window, platform::vbColor(platform::kSysInactiveTitleBar));
    }
    // Qt does not fill a child widget's background from its palette by default, so without this
    // the colour chosen above could stay unseen.
    setAutoFillBackground(true);
    setPalette(p);
    // The button toggles the command panel, which concerns the docked look only.
    Cmd_Mnu->setVisible(!popUp_);

    const int mode = GLB.GLB_GenjoKaizen;
    // Taken from the mode alone, before any figures are read. Only the two captions of the result
    // are used here.
    const YComparison captions = yComparisonCaptions(mode);
    sh_title1zen->setText(captions.caption1);
    sh_title2zen->setText(captions.caption1);
    sh_title1go->setText(captions.caption2);
    sh_title2go->setText(captions.caption2);
    // The legend repeats the first caption with the mark for the upper line, so it has to agree
    // with side1 being written to the upper cells.
    Ex_Mes->setText(QStringLiteral("：%1(上段)").arg(captions.caption1));
    GEx_Mes->setText(QStringLiteral("：%1(下段)").arg(captions.caption2));
    // The company name and its label are hidden in both looks and for every mode.
    Syamei_Lbl->setVisible(false);
    Syamei->setVisible(false);
    // This button appears for mode 2 alone; in the other modes it exists but stays hidden.
    Cmd_QandA->setVisible(mode == 2);
}

// Reads both runs in one go under the mode that applyLook() used for the captions. The cells are
// written only after a successful read.
void Frm_KeieiKz::load() {
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);
    loaded_ = yscreen::readForScreen(
        this, [this](db::Connection& c) { comparison_ = loadYComparison(c, GLB.GLB_GenjoKaizen); });
    if (!loaded_) {
        // Puts a comparison made from the mode alone in place of whatever the failed read may have
        // left, so no partial figures stay in the member.
        comparison_ = yComparisonCaptions(GLB.GLB_GenjoKaizen);
        return;
    }
    ShowYComparison();
}

// Copies the stored comparison to the cells without reading again. The prefixes do not mark the
// sides evenly: Yoso and Bou belong to side 1 together with the Ge names, while TRitu, YTen and Y
// belong to side 2.
void Frm_KeieiKz::ShowYComparison() {
    using yscreen::YRunCells;
    yscreen::showYRun(comparison_.side1, YRunCells::of(Yoso, Gekekka, GeTRitu, Bou, GeYTen, GeY));
    // The argument order matches the call above, so each figure lands in the same role on the
    // other side. Swapping two arrays of equal type would still compile and show wrong figures.
    yscreen::showYRun(comparison_.side2, YRunCells::of(YosoGo, Kzkekka, TRitu, BouKz, YTen, Y));
}

void Frm_KeieiKz::Ychart_Dsp_Click() {
    // Set before the chart is shown, so that the chart can tell from its first moment that it was
    // opened from the comparison.
    GLB.GLB_QNo = static_cast<uint8_t>(codes::kQNoYChartFromComparison);
    // Modeless, so the comparison stays usable beside the chart. That is also why saveStep() has
    // to unload it.
    platform::screens::show(kChart, 800, 2000, platform::screens::Modality::Modeless);
}

// Unlike the chart, this report is also left modeless but is not unloaded by saveStep().
void Frm_KeieiKz::Prt_Click() {
    platform::screens::show(QStringLiteral("Rpt_KeieiHK"), 0, 0,
                            platform::screens::Modality::Modeless);
}

// Passes the close button and the menu button along with the screen. It can be clicked only in the
// docked look, since the pop-up hides Cmd_Mnu.
void Frm_KeieiKz::Cmd_Mnu_Click() { toggleCommandPanel(this, Tojiru, Cmd_Mnu); }

void Frm_KeieiKz::Tojiru_Click() { unloadSelf(); }

// Returns true in every case, so nothing here holds up the caller.
bool Frm_KeieiKz::saveStep() {
    // Nothing to save; the chart of these runs goes with the screen.
    GLB.GLB_KeieiKzFrom = 0;
    platform::screens::unload(kChart);
    return true;
}

// Handles key presses in the side-1 cells. Returning true swallows the key, and returning false
// lets the cell have it; other events and other objects go to the base class.
bool Frm_KeieiKz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return platform::WorkScreen::eventFilter(watched, event);
    // The position found here doubles as the cell number for the moves below, so the order of Yoso
    // is also the order of travel.
    const auto it = std::find(Yoso.begin(), Yoso.end(), watched);
    if (it == Yoso.end()) return platform::WorkScreen::eventFilter(watched, event);
    // The cast is valid because the event type was tested above.
    auto* key = static_cast<QKeyEvent*>(event);
    const int index = static_cast<int>(it - Yoso.begin());
    // Only the key itself is compared, so modifiers make no difference: Shift with Return also
    // moves forward.
    for (const CellMove& m : kCellMoves) {
        if (key->key() != m.key) continue;
        const int count = static_cast<int>(Yoso.size());
        // Adding count keeps the index from going negative, since -1 % 14 is -1 in C++. Up from
        // cell 0 gives (0 - 1 + 14) % 14 = 13, and Down from cell 13 gives 28 % 14 = 0.
        Yoso[static_cast<std::size_t>((index + m.step + count) % count)]->setFocus();
        return true;
    }
    const QString text = key->text();
    // Keys without text, such as Left, Right or the function keys, go on to the cell. The test
    // also protects text.front(), which must not be called on an empty string.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace) return false;
    const QChar ch = text.front();
    if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-'))
        return false;  // passed on; the cell is read-only
    // Other printable characters are answered with a beep and swallowed. Full-width digits end up
    // here too, because the range above covers only ASCII 0 to 9.
    if (ch.isPrint()) {
        platform::beep();
        return true;
    }
    // What is left are control characters such as Tab, which must pass so that the focus can still
    // leave the cell in the usual way.
    return false;
}

}  // namespace analysis
