/*
 * Builds the command panel at the left edge of the main window and turns its buttons into screens,
 * which are opened by name through platform::screens. A main button either opens a window directly
 * or shows a sub-panel, whose buttons then open the work screens. A sub-panel click first runs its
 * pre-checks and unloads competing screens, then fills the hand-over fields in GLB and shows the
 * target, so the GLB fields must be set before the show. Busy and dispatching_ keep window
 * activations during a click from resetting that state. Leaving the program saves open screens
 * before the client's file is copied.
 */
#include "app/Frm_Command.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <iterator>

#include "app/Frm_Main.h"
#include "app/ShellServices.h"
#include "app/StartupFiles.h"
#include "checks/screens/CheckProtocol.h"
#include "company/Failures.h"
#include "company/Office.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/Utf8Text.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "state/Settings.h"
#include "statements/StatementTotals.h"

namespace app {

using platform::CommandButton;
using platform::tw;
using platform::screens::Modality;

namespace {

// Both statement sub-panels open this one window from their 印刷 button, so it is unloaded together
// with the sheet before another sheet opens or the panel closes.
const QString kPrintSelection = QStringLiteral("Frm_PrKSZaiSti");

// The two tests are not opposites: a value other than 1 or 2 makes both false. Code that asks
// !isIndividual() and code that asks isCorporation() then take different branches, so keep the
// existing choice when editing a caller.
bool isCorporation() { return GLB.GLB_HoKoKbn.toDouble() == 1; }
bool isIndividual() { return GLB.GLB_HoKoKbn.toDouble() == 2; }

// Counts the click handlers that are running. The destructor lowers the count on each way out, so
// the many early returns need no clean-up of their own. It is a counter and not a flag because a
// modal window can let a second handler run inside the first: 1, 2, then back to 1, and the outer
// handler still counts as busy.
struct Busy {
    explicit Busy(int& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }
    int& n_;
};

// Positions and sizes are given in twips and converted by tw(). The parent widget owns the label,
// so callers may drop the returned pointer when they never change the text again.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int l, int t, int w,
                  int h, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(tw(l), tw(t), tw(w), tw(h));
    label->setAlignment(align);
    return label;
}

// The object name is set apart from the caption because captions change at run time, for example
// with the legal form, while the name stays.
CommandButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int l,
                          int t, int w, int h) {
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(tw(l), tw(t), tw(w), tw(h));
    return b;
}

QFrame* makeBox(QWidget* parent, const char* name, int l, int t, int w, int h) {
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(tw(l), tw(t), tw(w), tw(h));
    box->setFrameShape(QFrame::Box);
    return box;
}

}  // namespace

Frm_Command::Frm_Command() : platform::WorkScreen(QStringLiteral("Frm_Command")) {
    // Docked at the left edge of the main window, without a frame of its own.
    setProperty("mdiFrameless", true);
    setWindowTitle(QStringLiteral("コマンド"));
    // The widgets must exist before Form_Load() runs, since it hides lines and panels and fills
    // the labels through the member pointers set here.
    buildLayout();
    if (QMdiArea* area = platform::screens::host()) {
        // An activation that comes while a click is being handled is ignored. Unloading a screen
        // can make the panel the active window, and Form_Activate() would then clear the
        // GLB_Editing that the handler has just set for the next screen.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w->widget() == this && dispatching_ == 0) Form_Activate();
        });
    }
    Form_Load();
}

Frm_Command* Frm_Command::instance() {
    return platform::screens::get<Frm_Command>(QStringLiteral("Frm_Command"));
}

// Creates the widgets once; the start state comes later from Form_Load(). The order of captions in
// each sub-panel matters, because the position of a button in its vector is the index its click
// handler receives.
void Frm_Command::buildLayout() {
    setClientSizeTwips(3075, 10410);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::vbColor(kBack));
    setPalette(pal);
    setFont(QFont(platform::substituteFamily(QString::fromUtf8(platform::kPGothic)), 9));

    makeBox(this, "Shape2", 30, 15, 3030, 960);
    auto* image = makeLabel(this, "Image1", QStringLiteral("ドルヴァン"), 90, 135, 1305, 480,
                            Qt::AlignCenter);
    QFont logo = image->font();
    logo.setBold(true);
    logo.setItalic(true);
    logo.setPointSize(12);
    image->setFont(logo);
    image->setStyleSheet(QStringLiteral("color: #000080;"));
    KsKi_Dsp = makeLabel(this, "KsKi_Dsp", QString(), 1725, 360, 1170, 300, Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    KsKi_Dsp->setFont(bold);
    platform::fitNumber(KsKi_Dsp);
    Syamei = makeLabel(this, "Syamei", QString(), 60, 690, 2970, 255, Qt::AlignCenter);
    Syamei->setFont(bold);
    // A name of 20 characters, the most 自社情報 takes, is shown whole.
    platform::fitHeading(Syamei);

    makeLabel(this, "Label2", QStringLiteral("建設業財務諸表"), 45, 1215, 1485, 285);
    Cmd_KsZ1 = makeButton(this, QStringLiteral("Cmd_KsZ1"), QStringLiteral("貸借対照表"), 30, 1455,
                          1335, 450);
    Cmd_KsZ2 = makeButton(this, QStringLiteral("Cmd_KsZ2"), QStringLiteral("損益計算書"), 30, 1980,
                          1335, 450);
    Cmd_KsZ3 = makeButton(this, QStringLiteral("Cmd_KsZ3"), QStringLiteral("変動計算書"), 30, 2520,
                          1335, 450);
    Cmd_KsZ4 = makeButton(this, QStringLiteral("Cmd_KsZ4"), QStringLiteral("　前期･前々期　データ"),
                          30, 3030, 1335, 495);
    makeLabel(this, "Label7", QStringLiteral("シミュレーション"), 75, 3870, 1380, 285);
    Cmd_Sim1 = makeButton(this, QStringLiteral("Cmd_Sim1"), QStringLiteral("現状分析"), 30, 4110,
                          1335, 450);
    Cmd_Sim2 = makeButton(this, QStringLiteral("Cmd_Sim2"), QStringLiteral("改善ｼﾐｭﾚｰｼｮﾝ"), 30,
                          4635, 1335, 450);
    Cmd_Sim3 = makeButton(this, QStringLiteral("Cmd_Sim3"), QStringLiteral("前期比較"), 30, 5160,
                          1335, 450);
    Cmd_Sim4 = makeButton(this, QStringLiteral("Cmd_Sim4"), QStringLiteral("格付ｼﾐｭﾚｰｼｮﾝ"), 30,
                          5685, 1335, 450);
    makeLabel(this, "Label12", QStringLiteral("補助処理"), 300, 6570, 870, 285);
    Cmd_Hojyo1 = makeButton(this, QStringLiteral("Cmd_Hojyo1"), QStringLiteral("決算期処理"), 30,
                            6810, 1335, 450);
    Cmd_Hojyo2 = makeButton(this, QStringLiteral("Cmd_Hojyo2"), QStringLiteral("データ送受信"), 30,
                            7335, 1335, 450);
    Cmd_Hojyo3 = makeButton(this, QStringLiteral("Cmd_Hojyo3"), QStringLiteral("データ保守"), 30,
                            7860, 1335, 450);
    Cmd_Hojyo4 = makeButton(this, QStringLiteral("Cmd_Hojyo4"), QStringLiteral("自社情報"), 30,
                            8385, 1335, 450);
    Cmd_End = makeButton(this, QStringLiteral("Cmd_End"), QStringLiteral("終　　了"), 30, 8985,
                         1335, 465);
    // TiikiMei and JimusyoMei are created at the same height and would overlap. Form_Load() moves
    // TiikiMei up to 9255 in office mode, where both are shown, and hides JimusyoMei otherwise.
    TiikiMei = makeLabel(this, "TiikiMei", QString(), 1785, 9510, 1275, 240);
    JimusyoMei = makeLabel(this, "JimusyoMei", QString(), 0, 9510, 3060, 240, Qt::AlignCenter);
    platform::fitHeading(JimusyoMei);
    auto* shape1 = makeBox(this, "Shape1", 0, 9765, 3060, 630);
    shape1->setAutoFillBackground(true);
    QPalette grey = shape1->palette();
    grey.setColor(QPalette::Window, platform::vbColor(0xC0C0C0));
    shape1->setPalette(grey);

    Mnu_KsZTais = addSubPanel("Mnu_KsZTais", 1005, 1605, 4860);
    // The heading runs over two lines in the width of the sub-panel, parted
    // at its blanks ("貸借対照表" / "資産の部"), not inside 資産.
    QLabel* heading = makeLabel(Mnu_KsZTais, "Label5", QStringLiteral("貸借対照表  資産の部"), 105,
                                15, 1395, 405, Qt::AlignCenter);
    heading->setWordWrap(true);
    platform::fitCaption(heading);
    makeLabel(Mnu_KsZTais, "Label6", QStringLiteral("負債の部"), 105, 2175, 1395, 285,
              Qt::AlignCenter);
    // Indexes 0 to 4 are the balance sheets in the order of codes::Sheet, 5 prints and 6 closes.
    // Cmd_KsT_Click() and Cmd_KsZ1_Click() rely on these positions, so a caption inserted here
    // shifts both.
    Cmd_KsT = addSubButtons(
        Mnu_KsZTais, "Cmd_KsT",
        {"流動資産", " 有形固定資産　減価償却", " 無形固定資産  ～繰延資産", "流動・固定負債",
         "資本金、剰余金", "印刷", "閉じる"},
        {{435, 480}, {960, 480}, {1500, 480}, {2400, 480}, {2940, 480}, {3765, 375}, {4290, 375}});

    Mnu_KsZSon = addSubPanel("Mnu_KsZSon", 1185, 1605, 4860);
    makeLabel(Mnu_KsZSon, "Label22", QStringLiteral("損益計算書"), 105, 15, 1395, 255,
              Qt::AlignCenter);
    // Indexes 0 to 5 are the sheets counted from codes::Sheet::Sales, 6 prints and 7 closes.
    // ApplyLegalForm() reaches the sheet with the profit disposal as index 3.
    Cmd_KsS = addSubButtons(Mnu_KsZSon, "Cmd_KsS",
                            {"売上高", "一般管理費", "営業外損益", "    特別損益　　損益処理",
                             "完成工事原価報告書", " 兼業売上原価  報告書", "印刷", "閉じる"},
                            {{270, 480},
                             {780, 480},
                             {1305, 480},
                             {1830, 480},
                             {2520, 480},
                             {3045, 480},
                             {3750, 375},
                             {4305, 375}});

    Mnu_GBun = addSubPanel("Mnu_GBun", 3225, 1620, 3420);
    makeLabel(Mnu_GBun, "Label25", QStringLiteral("現状分析"), 105, 15, 1410, 255, Qt::AlignCenter);
    // The index selects the screen in Cmd_GB_Click() and also gives GLB_QNo as 53 plus the index,
    // so the order here is more than a matter of layout. Index 5 closes.
    Cmd_GB = addSubButtons(
        Mnu_GBun, "Cmd_GB",
        {"経営状況（Ｙ）", "利益額・その他（Ｘ２、Ｗ）", "完工高･技術者（Ｐ、Ｘ１、Ｚ）",
         "激変緩和比較", " 点数ｱｯﾌﾟ ｺﾝｻﾙﾃｰｼｮﾝ", "閉じる"},
        {{270, 420}, {735, 420}, {1200, 420}, {1665, 420}, {2130, 420}, {2835, 420}});
    // Overrides the left position that addSubButtons() gave the whole column, for the closing
    // button alone; its height on the panel is kept.
    Cmd_GB[5]->move(tw(195), Cmd_GB[5]->y());

    Mnu_UpSim = addSubPanel("Mnu_UpSim", 3030, 1620, 3585);
    makeLabel(Mnu_UpSim, "Label26", QStringLiteral("   改善ｼﾐｭﾚｰｼｮﾝ"), 105, 15, 1410, 255);
    Cmd_UpS =
        addSubButtons(Mnu_UpSim, "Cmd_UpS",
                      {"財務改善", "経営状況（Ｙ）", "利益額・その他（Ｘ２、Ｗ）",
                       "完工高･技術者（Ｐ、Ｘ１、Ｚ）", "  改善後複写 保存･呼出", "閉じる"},
                      {{420, 420}, {900, 420}, {1380, 420}, {1860, 420}, {2460, 420}, {3060, 420}});

    Mnu_Zenki = addSubPanel("Mnu_Zenki", 4320, 1620, 2505);
    makeLabel(Mnu_Zenki, "Label28", QStringLiteral("前期比較"), 105, 15, 1410, 255,
              Qt::AlignCenter);
    Cmd_ZkH = addSubButtons(
        Mnu_Zenki, "Cmd_ZkH",
        {"経営状況（Ｙ）", "利益額・その他（Ｘ２、Ｗ）", "完工高･技術者（Ｐ、Ｘ１、Ｚ）", "閉じる"},
        {{405, 420}, {870, 420}, {1335, 420}, {1935, 420}});

    Mnu_Sojyu = addSubPanel("Mnu_Sojyu", 6420, 1620, 2460);
    makeLabel(Mnu_Sojyu, "Label16", QStringLiteral("データ送受信"), 105, 15, 1410, 255,
              Qt::AlignCenter);
    Cmd_Sojyu = addSubButtons(Mnu_Sojyu, "Cmd_Sojyu",
                              {"チェック依頼", "データ送信", "データ受信", "閉じる"},
                              {{405, 375}, {825, 375}, {1245, 420}, {1905, 420}});

    // The connector lines from an opener to its sub-panel.
    auto connector = [this](const QString& name, int x1, int x2, int y) {
        // The line is three pixels high with its middle on tw(y). Its width is the difference of
        // the two converted ends, so the right end falls exactly on tw(x2); converting x2 - x1 as
        // one length could be a pixel off through rounding.
        auto* line = new QFrame(this);
        line->setObjectName(name);
        line->setGeometry(tw(x1), tw(y) - 1, tw(x2) - tw(x1), 3);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, platform::vbColor(kConnector));
        line->setPalette(p);
        return line;
    };
    MLine2 = {connector(QStringLiteral("MLine2_0"), 1335, 1525, 1665),
              connector(QStringLiteral("MLine2_1"), 1335, 1525, 2190)};
    MLine3 = {connector(QStringLiteral("MLine3_0"), 1350, 1540, 4350),
              connector(QStringLiteral("MLine3_1"), 1350, 1540, 4860),
              connector(QStringLiteral("MLine3_2"), 1350, 1540, 5385)};
    // Slot 0 stays null because only the second opener of this group has a sub-panel. A loop over
    // MLine5 would have to skip it; the code here names MLine5[1] directly.
    MLine5 = {nullptr, connector(QStringLiteral("MLine5_1"), 1335, 1525, 7545)};

    connect(Cmd_KsZ1, &QPushButton::clicked, this, [this] { Cmd_KsZ1_Click(); });
    connect(Cmd_KsZ2, &QPushButton::clicked, this, [this] { Cmd_KsZ2_Click(); });
    connect(Cmd_KsZ3, &QPushButton::clicked, this, [this] { Cmd_KsZ3_Click(); });
    connect(Cmd_KsZ4, &QPushButton::clicked, this, [this] { Cmd_KsZ4_Click(); });
    connect(Cmd_Sim1, &QPushButton::clicked, this, [this] { Cmd_Sim1_Click(); });
    connect(Cmd_Sim2, &QPushButton::clicked, this, [this] { Cmd_Sim2_Click(); });
    connect(Cmd_Sim3, &QPushButton::clicked, this, [this] { Cmd_Sim3_Click(); });
    connect(Cmd_Sim4, &QPushButton::clicked, this, [this] { Cmd_Sim4_Click(); });
    connect(Cmd_Hojyo1, &QPushButton::clicked, this, [this] { Cmd_Hojyo1_Click(); });
    connect(Cmd_Hojyo2, &QPushButton::clicked, this, [this] { Cmd_Hojyo2_Click(); });
    connect(Cmd_Hojyo3, &QPushButton::clicked, this, [this] { Cmd_Hojyo3_Click(); });
    connect(Cmd_Hojyo4, &QPushButton::clicked, this, [this] { Cmd_Hojyo4_Click(); });
    connect(Cmd_End, &QPushButton::clicked, this, [this] { Cmd_End_Click(); });
    // Connects each button of an array to one shared handler. The index and the member pointer are
    // captured by value, since both locals are gone by the time a click arrives.
    auto wire = [this](const std::vector<CommandButton*>& array, void (Frm_Command::*click)(int)) {
        for (size_t i = 0; i < array.size(); ++i) {
            connect(array[i], &QPushButton::clicked, this,
                    [this, click, i] { (this->*click)(static_cast<int>(i)); });
        }
    };
    wire(Cmd_KsT, &Frm_Command::Cmd_KsT_Click);
    wire(Cmd_KsS, &Frm_Command::Cmd_KsS_Click);
    wire(Cmd_GB, &Frm_Command::Cmd_GB_Click);
    wire(Cmd_UpS, &Frm_Command::Cmd_UpS_Click);
    wire(Cmd_ZkH, &Frm_Command::Cmd_ZkH_Click);
    wire(Cmd_Sojyu, &Frm_Command::Cmd_Sojyu_Click);
}

// The left edge is fixed at 1515, just right of the main buttons, which end at 30 + 1335 = 1365.
// The connector lines run on to 1525 or 1540 and so overlap the panel's frame a little, which is
// why OpenSubPanel() raises the line last.
QFrame* Frm_Command::addSubPanel(const char* name, int top, int width, int height) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(tw(1515), tw(top), tw(width), tw(height));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    return panel;
}

// Walks the captions and the top/height pairs side by side, without comparing their lengths, so
// topHeight needs at least one pair for each caption. Buttons are named by array and index: the
// third one of "Cmd_KsT" is "Cmd_KsT_2".
std::vector<CommandButton*> Frm_Command::addSubButtons(
    QFrame* panel, const char* arrayName, std::initializer_list<const char*> captions,
    std::initializer_list<std::pair<int, int>> topHeight, int left) {
    std::vector<CommandButton*> buttons;
    auto th = topHeight.begin();
    int i = 0;
    for (const char* caption : captions) {
        buttons.push_back(
            makeButton(panel, QStringLiteral("%1_%2").arg(QLatin1String(arrayName)).arg(i),
                       QString::fromUtf8(caption), left, th->first, 1335, th->second));
        ++th;
        ++i;
    }
    return buttons;
}

// --- start state --------------------------------------------------------

void Frm_Command::Form_Load() {
    // No work screen is being edited when the panel starts; the click handlers raise the flag
    // again before they open one.
    GLB.GLB_Editing = kFalse;
    if (isOfficeMode()) {
        JimusyoMei->setVisible(true);
        TiikiMei->move(TiikiMei->x(), tw(9255));
    } else {
        JimusyoMei->setVisible(false);
        TiikiMei->move(TiikiMei->x(), tw(9510));
    }
    // Lines and sub-panels must be hidden explicitly here: KeepOpenSubPanel() takes a panel that
    // is not hidden for an open one and would lock the main buttons.
    for (QFrame* line : {MLine2[0], MLine2[1], MLine3[0], MLine3[1], MLine3[2], MLine5[1]}) {
        line->hide();
    }
    for (QFrame* panel : {Mnu_KsZTais, Mnu_KsZSon, Mnu_GBun, Mnu_UpSim, Mnu_Zenki, Mnu_Sojyu}) {
        panel->hide();
    }
    // Without a prefecture in the settings there is no edition to name: a
    // lone "版" would read as a fault.
    TiikiMei->setText(
        GLB.GLB_TodofukenMei.isEmpty() ? QString() : GLB.GLB_TodofukenMei + QStringLiteral(" 版"));
    // Comes before the office branch, since it may enable Cmd_KsZ3. The loop below disables that
    // button again while no client company is chosen.
    ApplyLegalForm();
    if (isOfficeMode()) {
        KsKi_Dsp->setText(QString());
        Syamei->setText(QString::fromUtf8(company::kNoClientText));
        JimusyoMei->setText(GLB.GLB_JimusyoMei);
        Cmd_Hojyo4->setText(QStringLiteral("事業所情報"));
        // The office starts without a client company, so the buttons that work on company data are
        // off. Cmd_Hojyo3 and Cmd_End are left out of the list and stay usable.
        for (CommandButton* b : {Cmd_KsZ1, Cmd_KsZ2, Cmd_KsZ3, Cmd_KsZ4, Cmd_Sim1, Cmd_Sim2,
                                 Cmd_Sim3, Cmd_Hojyo1, Cmd_Hojyo4}) {
            b->setEnabled(false);
        }
    } else {
        // Period 0 stands for no period yet and leaves a gap in the text; period 5 shows as "第5期".
        KsKi_Dsp->setText(GLB.GLB_Kessanki == 0 ? QStringLiteral("第   期")
                                                : QStringLiteral("第%1期").arg(GLB.GLB_Kessanki));
        Syamei->setText(GLB.GLB_JigyoMei);
    }
}

// Adapts buttons and captions to the legal form. A changed caption keeps its index and so its
// sheet; openStatementSheet() picks the matching title on its own. Cmd_KsZ3 is set here without a
// look at the client company or at an open sub-panel, so callers apply those restrictions
// afterwards.
void Frm_Command::ApplyLegalForm() {
    const bool individual = isIndividual();
    Cmd_KsZ3->setEnabled(!individual);
    Cmd_KsS[3]->setEnabled(!individual);
    Cmd_KsT[2]->setText(individual ? QStringLiteral(" 無形固定資産  投資等")
                                   : QStringLiteral("無形固定資産  ～繰延資産"));
    Cmd_KsT[4]->setText(individual ? QStringLiteral("  期首資本金  事業主勘定")
                                   : QStringLiteral("資本金、剰余金"));
}

// Runs when the panel becomes the active window and after a modal window returns. The highlight
// goes only when no other screen is loaded, because a work screen behind the panel still belongs
// to its coloured button. GLB_Editing is cleared in both cases.
void Frm_Command::Form_Activate() {
    if (!IsScreenOpen() && HighlightedButton) HighlightedButton->setFaceColor(kFace);
    GLB.GLB_Editing = kFalse;
}

// The panel is itself one of the loaded screens, so its own name is taken out before the list is
// tested.
bool Frm_Command::IsScreenOpen() {
    QStringList open = platform::screens::loaded();
    open.removeAll(QStringLiteral("Frm_Command"));
    return !open.isEmpty();
}

void Frm_Command::EnableMainButtons() {
    // In office mode with no client company there is no company data to
    // work on: those buttons wait for a client company to be chosen.
    const bool company = !(isOfficeMode() && GLB.GLB_KanriNo == 0);
    for (CommandButton* b :
         {Cmd_KsZ1, Cmd_KsZ2, Cmd_KsZ4, Cmd_Sim1, Cmd_Sim2, Cmd_Sim3, Cmd_Hojyo1, Cmd_Hojyo4}) {
        b->setEnabled(company);
    }
    Cmd_Hojyo3->setEnabled(true);
    Cmd_End->setEnabled(true);
    // Set apart from the loop because it needs a corporation as well as a company.
    // DisableMainButtons() leaves Cmd_Hojyo2 and Cmd_Sim4 alone, and so does this method, so the
    // pair restores what it took away.
    Cmd_KsZ3->setEnabled(company && isCorporation());
}

// The counterpart of ShowSavedCompany(): the heading and the buttons go back to the state without
// a client company. Cmd_Hojyo2 is disabled here too, and it is ShowSavedCompany(), not
// EnableMainButtons(), that enables it again.
void Frm_Command::ShowNoCompany() {
    KsKi_Dsp->setText(QString());
    Syamei->setText(QString::fromUtf8(company::kNoClientText));
    for (CommandButton* b : {Cmd_KsZ1, Cmd_KsZ2, Cmd_KsZ3, Cmd_KsZ4, Cmd_Sim1, Cmd_Sim2, Cmd_Sim3,
                             Cmd_Hojyo1, Cmd_Hojyo2, Cmd_Hojyo4}) {
        b->setEnabled(false);
    }
}

// Refreshes the heading and the buttons from GLB, so GLB must already hold the saved company. When
// previousComparison is false, Cmd_Sim3 keeps the state it has; it is not switched off.
void Frm_Command::ShowSavedCompany(bool previousComparison) {
    KsKi_Dsp->setText(QStringLiteral("第%1期").arg(GLB.GLB_Kessanki));
    Syamei->setText(GLB.GLB_JigyoMei);
    for (CommandButton* b :
         {Cmd_KsZ1, Cmd_KsZ2, Cmd_KsZ4, Cmd_Sim1, Cmd_Sim2, Cmd_Hojyo1, Cmd_Hojyo2, Cmd_Hojyo4}) {
        b->setEnabled(true);
    }
    if (previousComparison) Cmd_Sim3->setEnabled(true);
    ApplyLegalForm();
    // Must come last: the loop and ApplyLegalForm() above enable buttons that an open sub-panel
    // had locked, and this call locks them again.
    KeepOpenSubPanel();
}

// Locks the main buttons while a sub-panel is open. Cmd_Hojyo2 and Cmd_Sim4 are not in the list,
// so the data transfer panel can be opened beside another one; KeepOpenSubPanel() therefore looks
// at each panel and does not stop at the first open one.
void Frm_Command::DisableMainButtons() {
    for (CommandButton* b : {Cmd_KsZ1, Cmd_KsZ2, Cmd_KsZ3, Cmd_KsZ4, Cmd_Sim1, Cmd_Sim2, Cmd_Sim3,
                             Cmd_Hojyo1, Cmd_Hojyo3, Cmd_Hojyo4, Cmd_End}) {
        b->setEnabled(false);
    }
}

// --- sub-panels ----------------------------------------------------------

void Frm_Command::KeepOpenSubPanel() {
    const std::pair<CommandButton*, QFrame*> panels[] = {
        {Cmd_KsZ1, Mnu_KsZTais}, {Cmd_KsZ2, Mnu_KsZSon}, {Cmd_Sim1, Mnu_GBun},
        {Cmd_Sim2, Mnu_UpSim},   {Cmd_Sim3, Mnu_Zenki},  {Cmd_Hojyo2, Mnu_Sojyu}};
    // isHidden() reads the panel's own show or hide state. isVisible() would also be false while
    // the command panel itself is not on screen, and an open sub-panel would be missed.
    const auto open = [](const auto& p) { return !p.second->isHidden(); };
    // With no sub-panel open the buttons stay just as the caller set them. Otherwise all are
    // locked first and then the opener of each open panel is released.
    if (std::none_of(std::begin(panels), std::end(panels), open)) return;
    DisableMainButtons();
    for (const auto& p : panels)
        if (open(p)) p.first->setEnabled(true);
}

// The order matters. The panel is raised over its neighbours and the line over the panel. The
// first item can take the focus only once its panel is shown, and it takes it before the main
// buttons are disabled, since Qt moves the focus on by itself when the focused button is disabled.
// The opener is enabled last because DisableMainButtons() has just switched it off with the
// others.
void Frm_Command::OpenSubPanel(CommandButton* opener, QFrame* subPanel, QFrame* line,
                               CommandButton* firstItem, CommandButton* cancel) {
    setCancelButton(cancel);
    line->show();
    subPanel->show();
    subPanel->raise();
    line->raise();
    firstItem->setFocus();
    DisableMainButtons();
    opener->setEnabled(true);
}

// Enables the main buttons and gives the opener the focus before the panel is hidden. If the panel
// went first, with the focus still on its closing button, Qt would choose the next widget itself.
void Frm_Command::CloseSubPanel(CommandButton* opener, QFrame* subPanel, QFrame* line) {
    if (HighlightedButton) HighlightedButton->setFaceColor(kFace);
    EnableMainButtons();
    opener->setFocus();
    line->hide();
    subPanel->hide();
}

void Frm_Command::Cmd_KsZ1_Click() {
    OpenSubPanel(Cmd_KsZ1, Mnu_KsZTais, MLine2[0], Cmd_KsT[0], Cmd_KsT[6]);
}
void Frm_Command::Cmd_KsZ2_Click() {
    OpenSubPanel(Cmd_KsZ2, Mnu_KsZSon, MLine2[1], Cmd_KsS[0], Cmd_KsS[7]);
}
void Frm_Command::Cmd_Sim1_Click() {
    OpenSubPanel(Cmd_Sim1, Mnu_GBun, MLine3[0], Cmd_GB[0], Cmd_GB[5]);
}
void Frm_Command::Cmd_Sim2_Click() {
    OpenSubPanel(Cmd_Sim2, Mnu_UpSim, MLine3[1], Cmd_UpS[0], Cmd_UpS[5]);
}
// The comparison needs the period before the current one. The test comes before the sub-panel
// opens, so Cmd_ZkH_Click() does not repeat it.
void Frm_Command::Cmd_Sim3_Click() {
    if (CheckPrevPeriod() == QLatin1String("NO")) {
        refuse(QStringLiteral("前期のデータがありません。"),
               QStringLiteral("前期データ無しエラー"));
        return;
    }
    OpenSubPanel(Cmd_Sim3, Mnu_Zenki, MLine3[2], Cmd_ZkH[0], Cmd_ZkH[3]);
}
void Frm_Command::Cmd_Hojyo2_Click() {
    OpenSubPanel(Cmd_Hojyo2, Mnu_Sojyu, MLine5[1], Cmd_Sojyu[0], Cmd_Sojyu[3]);
}

// --- helpers of the dispatch --------------------------------------------

void Frm_Command::restoreHighlight() {
    if (HighlightedButton) HighlightedButton->setFaceColor(kFace);
}

// Takes the colour from the button used before and remembers the new one without colouring it. The
// colour is set when the window is really shown.
void Frm_Command::makeHighlighted(CommandButton* button) {
    restoreHighlight();
    HighlightedButton = button;
}

// Stops at the first window that refuses to go. Windows earlier in the list are closed by then and
// are not brought back, so after false a caller should return and leave the hand-over state as it
// is.
bool Frm_Command::unload(const QStringList& windows) {
    for (const QString& w : windows) {
        if (!platform::screens::unload(w)) return false;
    }
    return true;
}

// Passes the account range and the last row to the sheet. Rows count from zero, so 12 visible rows
// give "11" and a range without visible rows gives "-1". Both ends of the range are included.
void Frm_Command::setSheetRange(int from, int to) {
    GLB.GLB_KamokuFrom = static_cast<int16_t>(from);
    GLB.GLB_KamokuTo = static_cast<int16_t>(to);
    GLB.GLB_KamokuLastRow = QString::number(CountSheetRows(from, to) - 1);
}

void Frm_Command::openStatementSheet(platform::CommandButton* button, codes::Sheet sheet) {
    const codes::StatementSheet& s = codes::statementSheet(sheet);
    // The open sheet saves its rows before the new range is set; a sheet
    // that stays keeps the hand-over state it was opened with.
    if (!unload({SheetForm, kPrintSelection})) return;
    GLB.GLB_QNo = static_cast<uint8_t>(s.entryQNo);
    makeHighlighted(button);
    setSheetRange(s.entry.from, s.entry.to);
    // Whatever is not a corporation gets the title for individuals, which agrees with the way
    // StatementPanelClick() chooses SheetForm.
    GLB.GLB_GamenTitle = db::qText(codes::entrySheetTitle(
        sheet, isCorporation() ? codes::kCorporation : codes::kIndividual, GLB.GLB_DataVer));
    ShowWorkScreen(button, SheetForm, 0, 3150);
}

void Frm_Command::refuse(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, title);
}

// Returns at once while the modeless screen stays open. The button keeps its colour until
// Form_Activate() finds no other screen loaded or another button is highlighted. The usual left
// position of 3150 places a screen just beside the panel, which is 3075 wide.
void Frm_Command::ShowWorkScreen(CommandButton* button, const QString& window, int top, int left) {
    button->setFaceColor(kInUse);
    HighlightedButton = button;
    platform::screens::show(window, top, left, Modality::Modeless);
}

// Colour and highlight are set before the call because it comes back only when the dialog is
// closed; Form_Activate() has then already had its chance to take the colour off again.
void Frm_Command::ShowPanelDialog(CommandButton* button, const QString& window, int top, int left) {
    button->setFaceColor(kInUse);
    HighlightedButton = button;
    showModalDirect(window, top, left);
}

void Frm_Command::showModalDirect(const QString& window, int top, int left, int width, int height) {
    // Events go on being handled while the modal window is open, and the panel may be deleted
    // meanwhile. The QPointer turns null in that case and the panel is left alone. Form_Activate()
    // is called by hand because the activation signal is ignored while the click handler counts as
    // busy.
    QPointer<Frm_Command> self(this);
    platform::screens::show(window, top, left, Modality::Modal, width, height);
    // Back from a modal window the panel is the active window again.
    if (self) Form_Activate();
}

// Picks the three W screens that match the rules of the current period. Versions 1 and 2 have
// screens of their own; any other value uses the 2012 set, including 4, the version that
// ConvertData2012To2015() writes. The three sub-panel handlers call this first, since their unload
// lists already need the names.
void Frm_Command::ChooseRuleVersionTwins() {
    switch (GLB.GLB_RuleVersion) {
        case 1:
            WForm = QStringLiteral("Frm_Syokuta");
            WKaizenForm = QStringLiteral("Frm_Syokutakaiz");
            WZenkiForm = QStringLiteral("Frm_SyokutaHKzen");
            break;
        case 2:
            WForm = QStringLiteral("Frm_Syokuta_2011");
            WKaizenForm = QStringLiteral("Frm_Syokutakaiz_2011");
            WZenkiForm = QStringLiteral("Frm_SyokutaHKzen_2011");
            break;
        default:
            WForm = QStringLiteral("Frm_Syokuta_2012");
            WKaizenForm = QStringLiteral("Frm_Syokutakaiz_2012");
            WZenkiForm = QStringLiteral("Frm_SyokutaHKzen_2012");
            break;
    }
}

// --- statement sub-panels ------------------------------------------------

void Frm_Command::Cmd_KsT_Click(int index) {
    // Five sheets follow codes::Sheet::CurrentAssets, so index 2 opens the third of them, index 5
    // prints and index 6 closes. The flag true makes the shared handler set GLB_Editing for this
    // panel.
    StatementPanelClick(Cmd_KsT, index, codes::Sheet::CurrentAssets, 5, true, Cmd_KsZ1, Mnu_KsZTais,
                        MLine2[0]);
}

// Six sheets follow codes::Sheet::Sales: index 4 opens Sales + 4, index 6 prints and index 7
// closes.
void Frm_Command::Cmd_KsS_Click(int index) {
    StatementPanelClick(Cmd_KsS, index, codes::Sheet::Sales, 6, false, Cmd_KsZ2, Mnu_KsZSon,
                        MLine2[1]);
}

// Serves both statement panels. "sheets" is the number of sheet buttons and at the same time the
// index of 印刷; the one after it closes. The sheets of a panel share one form, which is told what
// to show by the range and title in GLB.
void Frm_Command::StatementPanelClick(const std::vector<CommandButton*>& buttons, int index,
                                      codes::Sheet first, int sheets, bool balanceSheet,
                                      CommandButton* opener, QFrame* subPanel, QFrame* line) {
    Busy busy(dispatching_);
    GLB.GLB_TableName = QStringLiteral("Ks_Zaihyo");
    SheetForm = isCorporation() ? QStringLiteral("Frm_KsZaihyo") : QStringLiteral("Frm_KsZaihyoKJ");
    CommandButton* button = buttons[index];
    // The balance-sheet panel marks editing itself; the profit-and-loss
    // sheets set the flag as they load.
    if (balanceSheet && index <= sheets) GLB.GLB_Editing = kTrue;
    // The cast requires the enumerators of codes::Sheet to follow each other in button order. A
    // new value in the middle would make the buttons after it open the wrong sheet.
    if (index < sheets) {
        openStatementSheet(button, static_cast<codes::Sheet>(static_cast<int>(first) + index));
    } else if (index == sheets) {  // 印刷
        // The sheet goes first, so its rows are saved before anything is printed. If it stays, the
        // print window is not opened and the highlight does not move.
        if (!unload({SheetForm})) return;
        makeHighlighted(button);
        button->setFaceColor(kInUse);
        // Shown directly and not through ShowWorkScreen(), which has no parameters for a width and
        // height.
        platform::screens::show(kPrintSelection, 2000, 3200, Modality::Modeless, 4000, 6375);
    } else {  // 閉じる
        // A registered service takes the place of the built-in calculation. A failure of the
        // built-in one is shown to the user and does not stop the panel from closing.
        if (shellServices().CalcKaizenZaihyo) {
            shellServices().CalcKaizenZaihyo();
        } else {
            try {
                statements::CalcKaizenZaihyo();
            } catch (const std::exception& e) {
                // Rolled back: the balances stay as the last run left them.
                company::showFailure(e);
            }
        }
        // If a window stays open, the sub-panel stays open with it, so its buttons remain within
        // reach.
        if (!unload({SheetForm, kPrintSelection})) return;
        restoreHighlight();
        CloseSubPanel(opener, subPanel, line);
    }
}

// --- 現状分析 ----------------------------------------------------------

void Frm_Command::Cmd_GB_Click(int index) {
    Busy busy(dispatching_);
    ChooseRuleVersionTwins();
    // Set before the pre-checks, so it changes even when the click is refused. The title and
    // GLB_QNo wait until the other screens are gone.
    GLB.GLB_GenjoKaizen = 1;
    const QString keiei = QStringLiteral("Frm_Keiei");
    const QString kanko = QStringLiteral("Frm_Kanko");
    const QString kanko2 = QStringLiteral("Frm_Kanko2");
    const QString gekihen = QStringLiteral("Frm_Gekihen");
    const QString ychart = QStringLiteral("Frm_Ychart");
    // Closing needs no pre-check, so it is handled first. The check windows and the sub-panel go
    // only when all the screens of this panel could be unloaded.
    if (index == 5) {
        if (!unload({keiei, WForm, kanko, kanko2, gekihen, ychart})) return;
        restoreHighlight();
        checks::CloseAllCheckWindows();
        CloseSubPanel(Cmd_Sim1, Mnu_GBun, MLine3[0]);
        return;
    }
    const QString dataError = QStringLiteral("データ処理不完全エラー");
    if (index == 0 && CheckZaihyoData() == QLatin1String("NO")) {
        refuse(QStringLiteral(
                   "建設財務データが不完全です。最低でも総資本、固定資産、売上高は必要です。"),
               QStringLiteral("財務データエラー"));
        return;
    }
    // The comparison needs three results, tested in turn so that the message names the next
    // missing one. Without any W_Yoso rows CheckKandaka() gives "NO" and not "Ksdk_NO"; this test
    // lets that through to the checks that follow.
    if (index == 3) {
        if (CheckKandaka() == QLatin1String("Ksdk_NO")) {
            refuse(
                QStringLiteral("完成工事高が未入力です。\r［完工高・技術者］で入力してください。"),
                QStringLiteral("入力データ不完全エラー"));
            return;
        }
        if (CheckYScore() == QLatin1String("Y_NO")) {
            refuse(
                QStringLiteral("Ｙ点の計算が未処理です。\r［経営状況(Y)］を先に開いてください。"),
                dataError);
            return;
        }
        if (CheckX2WGenjo() == QLatin1String("NO")) {
            refuse(QStringLiteral(
                       "Ｘ２，Ｗ点の計算が未処理です。\r［職員数・その他］を先に開いてください。"),
                   dataError);
            return;
        }
    }
    if (index == 4 && CheckYScore() == QLatin1String("Y_NO")) {
        refuse(QStringLiteral("Ｙ点の計算が未処理です。"), dataError);
        return;
    }
    CommandButton* button = Cmd_GB[index];
    // Each case lists the screens that must go, and its own target is never among them. A target
    // that is already open is therefore not closed by clicking its button again.
    QStringList others;
    QString target;
    int top = 0, left = 3150;
    QString title;
    switch (index) {
        case 0:
            others = {WForm, kanko, kanko2, gekihen, ychart};
            target = keiei;
            top = 300;
            left = 3250;
            title = QStringLiteral("現状分析－経営状況（Ｙ）");
            break;
        case 1:
            others = {keiei, kanko, kanko2, gekihen, ychart};
            target = WForm;
            title = QStringLiteral("現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）");
            break;
        case 2:
            others = {keiei, kanko, kanko2, WForm, gekihen, ychart};
            target = kanko;
            title = QStringLiteral("現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）");
            break;
        case 3:
            others = {keiei, kanko, kanko2, WForm, ychart};
            target = gekihen;
            title = QStringLiteral("現状分析－激変緩和措置比較");
            break;
        case 4:
            others = {keiei, kanko, kanko2, gekihen, WForm};
            target = ychart;
            top = 300;
            title = QStringLiteral("現状分析－点数アップコンサル");
            break;
    }
    // The other screens save and go first; one that stays keeps the panel
    // and the hand-over state as they were.
    if (!unload(others)) return;
    // Set after the unload, when the click can no longer be refused. Indexes 0 to 4 give GLB_QNo
    // 53 to 57, so the comparison at index 3 gets 56.
    GLB.GLB_Editing = kTrue;
    GLB.GLB_QNo = static_cast<uint8_t>(53 + index);
    makeHighlighted(button);
    checks::CloseAllCheckWindows();
    GLB.GLB_GamenTitle = title;
    ShowWorkScreen(button, target, top, left);
}

// --- 改善シミュレーション --------------------------------------------------

void Frm_Command::Cmd_UpS_Click(int index) {
    Busy busy(dispatching_);
    ChooseRuleVersionTwins();
    // SheetForm is shared with the statement panels, which store a different form in it. It has to
    // be set before the unload calls below use it.
    SheetForm = isCorporation() ? QStringLiteral("Frm_KsZaiUP") : QStringLiteral("Frm_KsZaiUPKJ");
    GLB.GLB_GenjoKaizen = 2;
    const QString keieiKz = QStringLiteral("Frm_KeieiKz");
    const QString kaiz = QStringLiteral("Frm_KankoKaiz");
    const QString kaiz2 = QStringLiteral("Frm_KankoKaiz2");
    const QString kaiz3 = QStringLiteral("Frm_KankoKaiz3");
    const QString copy = QStringLiteral("Frm_KzCopy");
    if (index == 5) {
        if (!unload({SheetForm, keieiKz, kaiz, kaiz2, kaiz3, WKaizenForm, copy, kPrintSelection}))
            return;
        restoreHighlight();
        CloseSubPanel(Cmd_Sim2, Mnu_UpSim, MLine3[1]);
        return;
    }
    const QString dataError = QStringLiteral("データ処理不完全エラー");
    if (index == 1 && CheckZaihyoData() == QLatin1String("NO")) {
        refuse(QStringLiteral(
                   "建設財務データが不完全です。最低でも総資本、固定資産、売上高は必要です。"),
               QStringLiteral("財務データエラー"));
        return;
    }
    // The W total before improvement is needed by both indexes, the one after improvement by index
    // 3 alone. Index 3 therefore passes only when both columns of element 200 are filled.
    if ((index == 2 || index == 3) && CheckX2WGenjo() == QLatin1String("NO")) {
        refuse(QStringLiteral("現状（改善前）のＸ２，Ｗ点の計算が未処理です。"), dataError);
        return;
    }
    if (index == 3 && CheckX2WKaizen() == QLatin1String("NO")) {
        refuse(QStringLiteral("改善後のＸ２，Ｗ点の計算が未処理です。"), dataError);
        return;
    }
    CommandButton* button = Cmd_UpS[index];
    // Set before the unloads, unlike in Cmd_GB_Click(). The busy count keeps the panel's
    // activation handler from clearing the flag while the other screens close.
    GLB.GLB_Editing = kTrue;
    switch (index) {
        case 0:
            if (!unload({keieiKz, kaiz, kaiz2, kaiz3, WKaizenForm, copy})) return;
            makeHighlighted(button);
            ShowWorkScreen(button, SheetForm, 0, 3150);
            break;
        case 1:
            if (!unload({SheetForm, kaiz, kaiz2, kaiz3, WKaizenForm, copy})) return;
            GLB.GLB_QNo = 72;
            makeHighlighted(button);
            GLB.GLB_GamenTitle = QStringLiteral("改善シミュレーション－経営状況（Ｙ）");
            ShowWorkScreen(button, keieiKz, 0, 3150);
            break;
        case 2:
            // The list includes the screen about to be shown, as it also does for index 3. An open
            // one is closed and loaded again, so it starts from the current figures.
            if (!unload({keieiKz, SheetForm, kaiz, kaiz2, kaiz3, WKaizenForm, copy})) return;
            GLB.GLB_QNo = 73;
            makeHighlighted(button);
            GLB.GLB_GamenTitle =
                QStringLiteral("改善シミュレーション－自己資本額・平均利益額・その他（Ｘ２、Ｗ）");
            ShowWorkScreen(button, WKaizenForm, 0, 3150);
            break;
        case 3:
            if (!unload({SheetForm, kaiz, kaiz2, kaiz3, WKaizenForm, copy})) return;
            GLB.GLB_QNo = 74;
            makeHighlighted(button);
            GLB.GLB_GamenTitle =
                QStringLiteral("改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）");
            ShowWorkScreen(button, kaiz, 0, 3150);
            break;
        case 4:
            if (!unload({keieiKz, SheetForm, kaiz, kaiz2, kaiz3, WKaizenForm})) return;
            makeHighlighted(button);
            ShowWorkScreen(button, copy, 2200, 3550);
            break;
    }
}

// --- 前期比較 ------------------------------------------------------------

void Frm_Command::Cmd_ZkH_Click(int index) {
    Busy busy(dispatching_);
    ChooseRuleVersionTwins();
    GLB.GLB_GenjoKaizen = 4;
    // Cmd_UpS_Click() opens the same screen. What differs at the hand-over is GLB_GenjoKaizen, 4
    // here and 2 there, together with the title.
    const QString keieiKz = QStringLiteral("Frm_KeieiKz");
    const QString kankoZen = QStringLiteral("Frm_KankoKaizzen");
    if (index == 3) {
        if (!unload({keieiKz, WZenkiForm, kankoZen})) return;
        restoreHighlight();
        CloseSubPanel(Cmd_Sim3, Mnu_Zenki, MLine3[2]);
        return;
    }
    CommandButton* button = Cmd_ZkH[index];
    GLB.GLB_Editing = kTrue;
    switch (index) {
        case 0:
            if (!unload({WZenkiForm, kankoZen})) return;
            GLB.GLB_GamenTitle = QStringLiteral("前期比較－経営状況（Ｙ）");
            makeHighlighted(button);
            ShowWorkScreen(button, keieiKz, 0, 3150);
            break;
        case 1:
            if (!unload({keieiKz, kankoZen})) return;
            GLB.GLB_GamenTitle = QStringLiteral("前期比較－従事職員数・その他（Ｘ２、Ｗ）");
            makeHighlighted(button);
            ShowWorkScreen(button, WZenkiForm, 0, 3150);
            break;
        case 2:
            if (!unload({keieiKz})) return;
            GLB.GLB_GamenTitle = QStringLiteral("前期比較－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）");
            makeHighlighted(button);
            ShowWorkScreen(button, kankoZen, 0, 3150);
            break;
    }
}

// --- データ送受信 --------------------------------------------------------

void Frm_Command::Cmd_Sojyu_Click(int index) {
    Busy busy(dispatching_);
    const QString mail = QStringLiteral("Frm_MlSend");
    const QString send = QStringLiteral("Frm_DtSend");
    const QString receive = QStringLiteral("Frm_DtRec");
    if (index == 3) {
        restoreHighlight();
        unload({mail, send, receive});
        CloseSubPanel(Cmd_Hojyo2, Mnu_Sojyu, MLine5[1]);
        return;
    }
    CommandButton* button = Cmd_Sojyu[index];
    // Closing is handled above, so the highlight moves only for the three dialogs. They are modal:
    // the click ends when the dialog has been closed.
    makeHighlighted(button);
    switch (index) {
        case 0:
            unload({send, receive});
            ShowPanelDialog(button, mail, 1000, 3150);
            break;
        case 1:
            unload({mail, receive});
            ShowPanelDialog(button, send, 1000, 3150);
            break;
        case 2:
            unload({mail, send});
            ShowPanelDialog(button, receive, 1000, 3150);
            break;
    }
}

// --- main buttons that open their window directly -------------------------

void Frm_Command::Cmd_KsZ3_Click() {
    Busy busy(dispatching_);
    Cmd_KsZ3->setFaceColor(kInUse);
    showModalDirect(QStringLiteral("Frm_KsHendo"), 3000, 2000);
}

void Frm_Command::Cmd_KsZ4_Click() {
    Busy busy(dispatching_);
    Cmd_KsZ4->setFaceColor(kInUse);
    GLB.GLB_QNo = 40;
    showModalDirect(
        isCorporation() ? QStringLiteral("Frm_KsZenki") : QStringLiteral("Frm_KsZenkiKJ"), 3000,
        2000);
}

// None of the methods that lock or release the main buttons touches Cmd_Sim4, so it stays
// available with or without a client company and beside an open sub-panel.
void Frm_Command::Cmd_Sim4_Click() {
    Busy busy(dispatching_);
    GLB.GLB_HatuCd = 0;
    showModalDirect(QStringLiteral("Frm_Kakuduke"), 800, 3150);
}

void Frm_Command::Cmd_Hojyo1_Click() {
    Busy busy(dispatching_);
    Cmd_Hojyo1->setFaceColor(kInUse);
    showModalDirect(QStringLiteral("Frm_KsSitei"), 3000, 2000, 5475, 5715);
}

void Frm_Command::Cmd_Hojyo3_Click() {
    Busy busy(dispatching_);
    // Data maintenance copies whole files; the company information window
    // would write into them afterwards.
    if (platform::screens::isLoaded(QStringLiteral("Frm_JgNew"))) {
        platform::beep();
        platform::msgBox(QStringLiteral("編集中の画面を閉じてから実行して下さい。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("データ保守エラー"));
        return;
    }
    showModalDirect(QStringLiteral("Frm_DtHosyu"), 1000, 3150);
}

void Frm_Command::Cmd_Hojyo4_Click() {
    Busy busy(dispatching_);
    // Frm_Jgmas is modal and the panel may no longer exist when it returns, so the button is
    // touched only while the pointer is still set.
    QPointer<Frm_Command> self(this);
    if (isOfficeMode()) {
        platform::screens::show(QStringLiteral("Frm_JgNew"), 2000, 2000, Modality::Modeless);
    } else {
        showModalDirect(QStringLiteral("Frm_Jgmas"), 2000, 2000);
    }
    if (self) Cmd_Hojyo4->setFaceColor(kInUse);
}

// --- end -----------------------------------------------------------------

void Frm_Command::Cmd_End_Click() {
    Busy busy(dispatching_);
    // The open work screens save their rows into the working file first, so
    // that the copy below carries them to the client company's file; one
    // that stays (its save failed) keeps the program running.
    if (!platform::screens::unloadAll({QStringLiteral("Frm_Command")})) return;
    GLB.GLB_Editing = kFalse;
    // Only a chosen client company has a file of its own to bring up to date. In the other cases
    // the program goes straight on to closing.
    if (isOfficeMode() && GLB.GLB_KanriNo != 0) {
        QString error;
        // The normal-end mark says the client's file is up to date: it is
        // written only once the copy is in place. The copy itself refuses a
        // working file that holds another company or is damaged, since it
        // would replace the client's good file.
        if (!company::copyWorkingFileToClient(GLB.GLB_AppPath, GLB.GLB_KanriNo, &error) ||
            !writeKidou(GLB.GLB_AppPath, kNormalEndCode, QString::fromUtf8(kNormalEndText),
                        &error)) {
            platform::beep();
            const platform::Answer a =
                platform::msgBox(QStringLiteral("事業所のデータを保存できませんでした。\r\r%1\r\r"
                                                "保存せずに終了しますか？\r"
                                                "（作業中のデータはそのまま残り、次回は同じ事業所を"
                                                "指定した状態で起動します。）")
                                     .arg(error),
                                 platform::Buttons::YesNo, platform::Icon::Exclamation,
                                 QStringLiteral("終了エラー"), 2);
            // Any answer but Yes keeps the program running with the working file intact, so the
            // user can try to end it again. The work screens are already closed by then.
            if (a != platform::Answer::Yes) return;
            Frm_Main::closeWithoutClientSave();
        }
    }
    HighlightedButton = nullptr;
    // The host is fetched before the panel is unloaded, because the members may be gone
    // afterwards. From here on only the local pointer is used, and closing the window that holds
    // the area closes the main window.
    QMdiArea* area = platform::screens::host();
    platform::screens::unload(QStringLiteral("Frm_Command"));
    if (area) area->window()->close();
}

// --- pre-checks ------------------------------------------------------------

QString Frm_Command::CheckZaihyoData() {
    db::Connection c = db::OpenMainDatabase();
    // One row for the period is enough; the amounts in it are not looked at. A query without a row
    // gives an invalid value, which becomes "NO".
    const db::Value row = c.scalar(
        QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=? LIMIT 1;"), {int(GLB.GLB_Kessanki)});
    return row.isValid() ? QStringLiteral("OK") : QStringLiteral("NO");
}

// In period 5 a Ks_Ki row for period 4 must exist; in period 1 the search is for period 0.
QString Frm_Command::CheckPrevPeriod() {
    db::Connection c = db::OpenMainDatabase();
    const db::Value row = c.scalar(QStringLiteral("SELECT 1 FROM Ks_Ki WHERE 決算期=?;"),
                                   {int(GLB.GLB_Kessanki) - 1});
    return row.isValid() ? QStringLiteral("OK") : QStringLiteral("NO");
}

// Calculates the score and does not merely read it. Without a registered service, CalcYScore()
// leaves its result in GLB_YScore, so calling this check can change that field. A result of 0
// counts as not yet calculated.
QString Frm_Command::CheckYScore() {
    int y = 0;
    if (shellServices().CalcYScore) {
        y = shellServices().CalcYScore(1);
    } else {
        CalcYScore(1);
        y = GLB.GLB_YScore;
    }
    return y == 0 ? QStringLiteral("Y_NO") : QStringLiteral("OK");
}

QString Frm_Command::CheckKandaka() {
    db::Connection c = db::OpenMainDatabase();
    db::RowSet rows(
        c, QStringLiteral("SELECT 要素CD, 現状 FROM W_Yoso WHERE 決算期=? ORDER BY 要素CD;"),
        {int(GLB.GLB_Kessanki)}, QStringLiteral("要素CD"));
    // Three answers are possible: "NO" when the period has no elements at all, "Ksdk_NO" when
    // either average total is 0, and "OK". Callers that compare with only one of the refusals must
    // expect the other.
    if (rows.size() == 0) return QStringLiteral("NO");
    // The totals of the two-year and the three-year averages.
    const double twoYears = rows.number(202, QStringLiteral("現状"));
    const double threeYears = rows.number(203, QStringLiteral("現状"));
    if (twoYears == 0 || threeYears == 0) return QStringLiteral("Ksdk_NO");
    return QStringLiteral("OK");
}

namespace {
// Tells whether the W total, element 200, has been calculated in the given column. A missing row
// or a NULL means not calculated; a stored 0 is a result and gives "OK".
QString checkWTotal(const char* column) {
    db::Connection c = db::OpenMainDatabase();
    // A bound parameter can stand for a value but not for a column name, so the column is put into
    // the text. It must remain a fixed name from the code, as in the two callers below, and never
    // come from input.
    db::Statement s =
        c.prepare(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=200;")
                      .arg(QString::fromUtf8(column)));
    s.bindAll(int(GLB.GLB_Kessanki));
    if (!s.next() || s.isNull(0)) return QStringLiteral("NO");
    return QStringLiteral("OK");
}
}  // namespace

QString Frm_Command::CheckX2WGenjo() { return checkWTotal("現状"); }
QString Frm_Command::CheckX2WKaizen() { return checkWTotal("改善後0"); }

// Counts the rows the sheet will show, with both ends of the range included. Rows whose 非表示識別 is
// not 0 are left out, and so are rows where it is NULL, since the comparison is then not true.
int Frm_Command::CountSheetRows(int from, int to) {
    db::Connection c = db::OpenMainDatabase();
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD>=? "
                               "AND 建設科目CD<=? AND 非表示識別=0;"),
                {int(GLB.GLB_Kessanki), from, to})
        .toInt();
}

}  // namespace app
