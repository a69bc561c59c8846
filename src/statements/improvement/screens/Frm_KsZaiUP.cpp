/*
 * Runs the window in which improvement sheets are edited: a grid whose debit and credit cells take
 * input, beside buttons that switch sheets. A sheet button commits the open cell, saves the sheet,
 * points the globals at another code range and reads that range into sheet_. An edited cell
 * reaches sheet_ when it is left, and showRows then redraws the grid from sheet_. loaded_ tells
 * whether sheet_ may be written back, and editingRow_ with editingColumn_ marks the cell whose
 * text is not yet in sheet_. An ImprovementVariant carries the differences between the two
 * windows.
 */
#include "statements/improvement/screens/Frm_KsZaiUP.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "database/Utf8Text.h"
#include "platform/AmountCell.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/Shell.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/ImprovementStore.h"
#include "statements/screens/EntryCells.h"

namespace statements::improvement {

using company::makeButton;
using company::twRect;
using platform::tw;
using platform::vbColor;

namespace {

using db::qText;

// The values are positional and must follow the member order of ImprovementVariant; two swapped
// flags would still compile.
const ImprovementVariant kCorporation{
    "Frm_KsZaiUP",
    1,
    true,   // CalcKaizenZaihyo at load
    false,  // captions as created
    true,   // the checks run CalcYScore(2) after the save
    false,  // Frm_UPCheck always
    false,  // no refusal of the Y window
    0xFFFFFF,
    0x400000,
    0x400000,
    1620,
    555,
    90,
    45,
    9135,
    75,
    410,
    {"編集中の建設財務諸表を保存せずに終了します。", nullptr, true},
};

// kSystemWindow is a marker here: paintInput tests for it and takes the application's own base
// colour instead of converting the number.
const ImprovementVariant kIndividual{
    "Frm_KsZaiUPKJ",
    2,
    false,  // no recomputation at load
    true,   // captions and enabling by the legal form
    false,  // the save runs CalcYScore(2) itself
    true,   // Frm_UPCheckKJ for an individual
    true,   // the Y window refused while 281 and 489 differ
    kSystemWindow,
    0x800000,
    0x000000,
    3120,
    120,
    75,
    60,
    9120,
    30,
    410,
    {"編集中の建設財務諸を保存せずに終了します。", "chap3_08.htm", true},
};

// The sheet buttons: caption and top (twips) in the panel.
struct SheetButton {
    const char* caption;
    int top;
    int height;
};
// clang-format off
constexpr SheetButton kSheetButtons[Frm_KsZaiUP::kButtons] = {
    {"流動資産", 300, 465},
    {" 有形固定資産　減価償却", 795, 480},
    {"  無形固定資産 ～繰延資産", 1305, 480},
    {"流動・固定負債", 1815, 480},
    {"資本金、剰余金", 2340, 480},
    {"売上高", 3105, 480},
    {"一般管理費", 3630, 480},
    {"営業外損益", 4155, 480},
    {"    特別損益　　損益処理", 4665, 480},
    {"完成工事原価報告書", 5280, 480},
    {" 兼業売上原価  報告書", 5790, 480},
    {"利益処分", 6450, 465},
    {"印刷", 7125, 375},
    {"閉じる", 7650, 585},
};
// clang-format on
constexpr int kPrintButton = 12;
// Buttons 0 to 11 hand their index on to codes::kStatementSheets, so the order of the captions
// must match that table. Cmd_Upz_Click treats 12 and 13 separately.
constexpr int kCloseButton = 13;
constexpr int kAppropriationButton = 11;
constexpr int kExtraordinaryButton = 8;

// Grid, twips.
constexpr int kGridTop = 1110;
// The step is 15 twips less than the height, so neighbouring cells overlap by their edge: row 0
// spans 1110 to 1395 and row 1 starts at 1380.
constexpr int kRowStep = 270;
constexpr int kRowHeight = 285;
struct GridColumnGeometry {
    const char* array;
    int left;
    int width;
};
constexpr GridColumnGeometry kNameColumn{"Kamk", 1635, 2280};
constexpr GridColumnGeometry kMarkColumn{"sanka", 3900, 250};
// Indexed by kAmount, kDebit, kCredit and kAfter, so the entries must stay in that order.
constexpr std::array<GridColumnGeometry, kValueColumns> kValueGeometry{{
    {"Gaku", 4110, 1410},
    {"Kari", 5505, 1410},
    {"Kasi", 6900, 1410},
    {"Zan", 8295, 1410},
}};

// The moves of the keys through the debit and credit cells; they wrap at
// both ends of the rows shown and stop on locked rows.
using statements::GridColumn;
// The last number is the row step. Return on the debit cell of row 4 goes to the credit cell of
// row 4 (step 0), and from there to the debit cell of row 5 (step +1).
const NavigationRule kMoves[] = {
    {Qt::Key_Return, Qt::NoModifier, GridColumn::Debit, GridColumn::Credit, 0},
    {Qt::Key_Enter, Qt::NoModifier, GridColumn::Debit, GridColumn::Credit, 0},
    {Qt::Key_Return, Qt::NoModifier, GridColumn::Credit, GridColumn::Debit, +1},
    {Qt::Key_Enter, Qt::NoModifier, GridColumn::Credit, GridColumn::Debit, +1},
    {Qt::Key_Down, Qt::NoModifier, std::nullopt, std::nullopt, +1},
    {Qt::Key_Down, Qt::ControlModifier, std::nullopt, std::nullopt, +1},
    {Qt::Key_Up, Qt::NoModifier, std::nullopt, std::nullopt, -1},
    {Qt::Key_Up, Qt::ControlModifier, std::nullopt, std::nullopt, -1},
    {Qt::Key_Left, Qt::ControlModifier, GridColumn::Debit, GridColumn::Credit, -1},
    {Qt::Key_Left, Qt::ControlModifier, GridColumn::Credit, GridColumn::Debit, +1},
    {Qt::Key_Right, Qt::ControlModifier, GridColumn::Debit, GridColumn::Credit, 0},
    {Qt::Key_Right, Qt::ControlModifier, GridColumn::Credit, GridColumn::Debit, 0},
};

// buildLayout stores a cell's grid position under these names and inputOf reads it back; a widget
// without them is not taken for an input.
const char* kRowProperty = "improvementRow";
const char* kColumnProperty = "improvementColumn";

// An empty amount shows as a blank cell, while 0 is still formatted as a number.
QString cellText(const Yen& v) {
    return v ? QString::fromStdString(commaText(double(*v))) : QString();
}

// Changes the text role alone on a copy of the palette, which leaves the cell's ground colour as
// it is.
void setTextColour(QLineEdit* cell, unsigned bgr) {
    QPalette p = cell->palette();
    p.setColor(QPalette::Text, vbColor(bgr));
    cell->setPalette(p);
}

}  // namespace

// Both variants have static lifetime, so a window can go on using the reference for as long as it
// exists.
const ImprovementVariant& corporationVariant() { return kCorporation; }
const ImprovementVariant& individualVariant() { return kIndividual; }

Frm_KsZaiUP::Frm_KsZaiUP(const ImprovementVariant& variant, QWidget* parent)
    : StatementWorkScreen(qText(variant.name), variant.closing, parent),
      variant_(variant),
      sheet_(variant.legalForm, regionalInstallation(), GLB.GLB_DataVer) {
    // The widgets must exist before Form_Load, which sets their captions, colours and contents.
    setWindowTitle(QStringLiteral("財務改善"));
    setHelpTopic(variant.helpTopic);
    buildLayout();
    Form_Load();
}

Frm_KsZaiUP::~Frm_KsZaiUP() = default;

// --- layout ------------------------------------------------------------------

void Frm_KsZaiUP::buildLayout() {
    setClientSizeTwips(9870, 9750);
    const QFont gridFont(platform::substituteFamily(qText(platform::kPGothic)), 9);

    Cmd_Mnu =
        makeButton(this, "Cmd_Mnu", QString(), twRect(variant_.mnuLeft, variant_.mnuTop, 480, 360));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));
    Tojiru = makeButton(this, "Tojiru", QStringLiteral("閉じる"), twRect(600, 45, 855, 375));
    Canseru = makeButton(this, "Canseru", QStringLiteral("ｷｬﾝｾﾙ"), twRect(1470, 45, 855, 375));
    BLCheck = makeButton(this, "BLCheck", QStringLiteral("ﾊﾞﾗﾝｽﾁｪｯｸ"), twRect(2340, 45, 1110, 375));
    Y_Disp = makeButton(this, "Y_Disp", QStringLiteral("Ｙ点確認"), twRect(3465, 45, 960, 375));
    DtClear =
        makeButton(this, "DtClear", QStringLiteral("貸方・借方ｸﾘｱ"), twRect(4485, 45, 1320, 375));
    Cmd_help = makeButton(this, "Cmd_help", QStringLiteral("？"), twRect(5850, 45, 435, 375));
    QPalette helpPalette = Cmd_help->palette();
    helpPalette.setColor(QPalette::Button, vbColor(0x80FFFF));
    Cmd_help->setPalette(helpPalette);
    Cmd_QandA = makeButton(this, "Cmd_QandA", QString(),
                           twRect(variant_.qandaLeft, variant_.qandaTop, 570, 555));
    setCancelButton(Canseru);

    auto* title = new QLabel(QStringLiteral("財務改善"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(twRect(150, 525, 1695, 375));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    Lbl_SubTitle = new QLabel(this);
    Lbl_SubTitle->setObjectName(QStringLiteral("Lbl_SubTitle"));
    Lbl_SubTitle->setGeometry(twRect(variant_.subtitleLeft, variant_.subtitleTop, 5175, 285));
    // The individual's subtitle stands across the top buttons: it lies
    // behind them, so that they show and take their clicks.
    Lbl_SubTitle->lower();
    Tani = new QLabel(this);
    Tani->setObjectName(QStringLiteral("Tani"));
    Tani->setGeometry(twRect(6990, 585, 2085, 255));
    Tani->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Mnu_UpZim = new QFrame(this);
    Mnu_UpZim->setObjectName(QStringLiteral("Mnu_UpZim"));
    Mnu_UpZim->setGeometry(twRect(105, 840, 1500, 8640));
    Mnu_UpZim->setAutoFillBackground(true);
    QPalette panel = Mnu_UpZim->palette();
    panel.setColor(QPalette::Window, vbColor(0xF3B87C));
    Mnu_UpZim->setPalette(panel);
    auto* bs = new QLabel(QStringLiteral("貸借対照表"), Mnu_UpZim);
    bs->setGeometry(twRect(75, 75, 1335, 225));
    auto* pl = new QLabel(QStringLiteral("損益計算書"), Mnu_UpZim);
    pl->setGeometry(twRect(75, 2880, 1335, 225));
    for (int i = 0; i < kButtons; ++i) {
        const QByteArray name = QByteArray("Cmd_Upz_") + QByteArray::number(i);
        // The graphical style: the ground colour shows and the caption
        // wraps within the button as its blanks place it.
        auto* b = new platform::CommandButton(qText(kSheetButtons[i].caption), Mnu_UpZim);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twRect(75, kSheetButtons[i].top, 1335, kSheetButtons[i].height));
        b->setAutoDefault(false);
        // The index is captured by value, so each button reports its own number after the loop has
        // ended.
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Upz_Click(i); });
        Cmd_Upz[size_t(i)] = b;
    }
    // The corporation's profit appropriation is never offered.
    Cmd_Upz[kAppropriationButton]->setEnabled(false);

    auto head = [this](const char* name, const QString& caption, int left, int width) {
        QLabel* l = makeColumnHead(this, qText(name), caption, twRect(left, 840, width, 285));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, vbColor(kOtherButton));
        l->setPalette(p);
    };
    head("Label2", QStringLiteral("勘定科目名"), kNameColumn.left, kNameColumn.width);
    head("Label3", QStringLiteral("現状 残高"), 3900, 1635);
    head("Label4", QStringLiteral("借　方"), kValueGeometry[kDebit].left, 1410);
    head("Label5", QStringLiteral("貸　方"), kValueGeometry[kCredit].left, 1410);
    head("Label6", QStringLiteral("改善後 残高"), kValueGeometry[kAfter].left, 1410);

    // One palette for every display cell: its ground and its text.
    QPalette displayPalette = palette();
    displayPalette.setColor(QPalette::Base, vbColor(kDisplayColour));
    displayPalette.setColor(QPalette::Text, vbColor(variant_.displayTextColour));
    // Display cells refuse focus, so the Tab key and the mouse do not stop on them. They start
    // hidden, and showRowCells reveals them when a sheet has a line for the row.
    auto display = [this, &gridFont, &displayPalette](const GridColumnGeometry& g, int row, int top,
                                                      bool right) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("%1_%2").arg(qText(g.array)).arg(row));
        e->setGeometry(twRect(g.left, top, g.width, kRowHeight));
        e->setFont(gridFont);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (right) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setPalette(displayPalette);
        e->setVisible(false);
        return e;
    };
    for (int i = 0; i < kSheetRows; ++i) {
        const int top = kGridTop + kRowStep * i;
        Kamk[size_t(i)] = display(kNameColumn, i, top, false);
        sanka[size_t(i)] = display(kMarkColumn, i, top, false);
        Gaku[size_t(i)] = display(kValueGeometry[kAmount], i, top, true);
        Zan[size_t(i)] = display(kValueGeometry[kAfter], i, top, true);
        platform::showStart(Kamk[size_t(i)]);
        platform::fitNumber(Gaku[size_t(i)]);
        platform::fitNumber(Zan[size_t(i)]);
        for (int column : {kDebit, kCredit}) {
            const GridColumnGeometry& g = kValueGeometry[size_t(column)];
            auto* cell = new platform::AmountCell(this, true);
            cell->setObjectName(QStringLiteral("%1_%2").arg(qText(g.array)).arg(i));
            cell->setGeometry(twRect(g.left, top, g.width, kRowHeight));
            cell->setFont(gridFont);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setProperty(kRowProperty, i);
            cell->setProperty(kColumnProperty, column);
            // Sends the cell's key and focus events to eventFilter, from which navigate, enterCell
            // and leaveCell are called. Without it an edit would not reach sheet_.
            cell->installEventFilter(this);
            setTextColour(cell, variant_.inputTextColour);
            cell->setVisible(false);
            (column == kDebit ? Kari : Kasi)[size_t(i)] = cell;
        }
    }
    // Chains the inputs row by row: debit 0, credit 0, debit 1 and so on. The last row has no
    // successor, hence the test.
    for (int i = 0; i < kSheetRows; ++i) {
        setTabOrder(Kari[size_t(i)], Kasi[size_t(i)]);
        if (i + 1 < kSheetRows) setTabOrder(Kasi[size_t(i)], Kari[size_t(i + 1)]);
    }

    connectTopButtons();
    connect(BLCheck, &QPushButton::clicked, this, &Frm_KsZaiUP::BLCheck_Click);
    connect(Y_Disp, &QPushButton::clicked, this, &Frm_KsZaiUP::Y_Disp_Click);
    connect(DtClear, &QPushButton::clicked, this, &Frm_KsZaiUP::DtClear_Click);
}

// Returns null for a row outside the grid. A column other than kDebit gives the credit cell.
platform::AmountCell* Frm_KsZaiUP::inputCell(int column, int row) const {
    if (row < 0 || row >= kSheetRows) return nullptr;
    return column == kDebit ? Kari[size_t(row)] : Kasi[size_t(row)];
}

// Reads the position from the object's properties, then confirms that the cell at that position is
// the same object. column and row may be used only when the result is true.
bool Frm_KsZaiUP::inputOf(QObject* o, int& column, int& row) const {
    const QVariant r = o->property(kRowProperty);
    if (!r.isValid()) return false;
    row = r.toInt();
    column = o->property(kColumnProperty).toInt();
    return inputCell(column, row) == o;
}

// --- opening and the sheets ---------------------------------------------------

void Frm_KsZaiUP::paintButtons(int current) {
    current_ = current;
    // Stops at the print button, so the close button keeps its own colour.
    for (int i = 0; i <= kPrintButton; ++i) {
        Cmd_Upz[size_t(i)]->setFaceColor(i == current ? kCurrentButton : kOtherButton);
    }
}

// Runs from the constructor and again after DtClear_Click, so it has to set up the window from any
// earlier state. It starts at sheet 0, whose code range must be in the globals before
// showZaihyoSheet reads them.
void Frm_KsZaiUP::Form_Load() {
    GLB.GLB_Editing = app::kTrue;
    platform::WaitCursor wait;
    pointAtSheet(0);
    if (variant_.captionsByLegalForm) {
        // Follows the legal form in the globals, not variant_.legalForm: the individual window can
        // be open with form 1, and then it shows the corporation captions and enables buttons 8
        // and 11.
        const bool individual = GLB.GLB_HoKoKbn.toInt() == 2;
        Cmd_Upz[2]->setText(individual ? QStringLiteral(" 無形固定資産  投資等")
                                       : QStringLiteral("無形固定資産  ～繰延資産"));
        Cmd_Upz[4]->setText(individual ? QStringLiteral("  期首資本金  事業主勘定")
                                       : QStringLiteral("資本金、剰余金"));
        for (int i = 0; i < kButtons; ++i) Cmd_Upz[size_t(i)]->setEnabled(true);
        Cmd_Upz[kExtraordinaryButton]->setEnabled(!individual);
        Cmd_Upz[kAppropriationButton]->setEnabled(!individual);
    }
    // runUnloadStep tests this flag: when it is false, closing leaves the sheet's edits unwritten.
    saveOnClose_ = true;
    showAmountUnit();
    readAtOpening(
        [this](db::Connection& c) {
            // Has to come before the read, so that the sheet is filled with the recomputed
            // figures.
            if (variant_.recomputeAtLoad) CalcKaizenZaihyo(c);
            showZaihyoSheet(c);
        },
        [this] { dropSheet(); });
}

// Prepares the globals, the button colours and an empty grid but reads no data. showZaihyoSheet
// must follow, since it takes its period codes and subtitle from what is set here.
void Frm_KsZaiUP::pointAtSheet(int index) {
    const codes::StatementSheet& s = codes::kStatementSheets[size_t(index)];
    paintButtons(index);
    GLB.GLB_KamokuFrom = int16_t(s.improvement.from);
    GLB.GLB_KamokuTo = int16_t(s.improvement.to);
    GLB.GLB_QNo = uint8_t(s.improvementQNo);
    GLB.GLB_GamenTitle = qText(codes::improvementSheetTitle(s.sheet, GLB.GLB_HoKoKbn.toInt()));
    clearSheetGrid();
}

// Drops the rows and loaded_ together: with loaded_ false, neither saveSheet nor runUnloadStep
// writes the emptied rows over the stored ones.
void Frm_KsZaiUP::dropSheet() {
    loaded_ = false;
    sheet_.clearRows();
    showRows();
}

void Frm_KsZaiUP::showRowCells(int row, bool shown) {
    // The input cells are cast because the elements of the braced list must share one pointer
    // type.
    for (QLineEdit* w : {Kamk[size_t(row)], sanka[size_t(row)], Gaku[size_t(row)],
                         static_cast<QLineEdit*>(Kari[size_t(row)]),
                         static_cast<QLineEdit*>(Kasi[size_t(row)]), Zan[size_t(row)]}) {
        w->setVisible(shown);
    }
}

// Hides the rows and gives the inputs their resting colour; sheet_ and the cell texts are
// untouched. Lock colours return with showLocks once a sheet has been read.
void Frm_KsZaiUP::clearSheetGrid() {
    for (int i = 0; i < kSheetRows; ++i) {
        showRowCells(i, false);
        paintInput(Kari[size_t(i)], false, false);
        paintInput(Kasi[size_t(i)], false, false);
    }
}

void Frm_KsZaiUP::showZaihyoSheet(db::Connection& c) {
    // A zero-based index: 12 lines give 11, and a sheet without lines gives -1.
    const int last = countSheetRows(c, GLB.GLB_Kessanki, GLB.GLB_KamokuFrom, GLB.GLB_KamokuTo) - 1;
    GLB.GLB_KamokuLastRow = QString::number(last);
    // Stays false until the read is complete, so an exception on the way leaves nothing that a
    // later save could write.
    loaded_ = false;
    // Forgets any open cell of the previous sheet; otherwise showRows would skip that cell and
    // leave its old text standing.
    editingRow_ = editingColumn_ = -1;
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);
    // Keeps the index within the grid when the period has more lines than rows. The value -1
    // remains possible and marks an empty sheet, which navigate and firstCell test for.
    lastRow_ = std::clamp(last, -1, kSheetRows - 1);
    for (int i = 0; i <= lastRow_; ++i) showRowCells(i, true);
    loadSheet(c, GLB.GLB_Kessanki, GLB.GLB_KamokuFrom, GLB.GLB_KamokuTo, sheet_);
    // The individual window of a corporation derives the triplets of the
    // 2008 layout.
    if (variant_.legalForm == 2 && GLB.GLB_HoKoKbn.toInt() == 1) {
        // Comes after loadSheet, which sets the sheet that firstCode() is asked about.
        sheet_.useTriplets(findTriplets(1, sheet_.firstCode(), 3));
    }
    sheet_.lockTriplets();
    loaded_ = true;
    showRows();
    showLocks();
}

// Redraws the whole grid from sheet_, because one edit can change subtotals in other rows. The
// cell being edited is left out: its text is newer than sheet_, and replacing it would lose what
// was typed. With row 3 debit open, the credit cell of row 3 is still redrawn.
void Frm_KsZaiUP::showRows() {
    for (int i = 0; i < kSheetRows; ++i) {
        const Row& r = sheet_.rows[size_t(i)];
        Kamk[size_t(i)]->setText(QString::fromStdString(r.name));
        sanka[size_t(i)]->setText(QString::fromStdString(r.mark));
        Gaku[size_t(i)]->setText(cellText(r.cell[kAmount]));
        Zan[size_t(i)]->setText(cellText(r.cell[kAfter]));
        if (!(i == editingRow_ && editingColumn_ == kDebit)) {
            Kari[size_t(i)]->setText(cellText(r.cell[kDebit]));
        }
        if (!(i == editingRow_ && editingColumn_ == kCredit)) {
            Kasi[size_t(i)]->setText(cellText(r.cell[kCredit]));
        }
    }
}

// The order of the tests is the rule: a locked cell keeps the display colour even when focused,
// and focus comes before the resting colour.
void Frm_KsZaiUP::paintInput(QLineEdit* cell, bool locked, bool focused) {
    if (locked) {
        paintCell(cell, kDisplayColour);
    } else if (focused) {
        paintCell(cell, kFocusColour);
    } else if (variant_.restColour == kSystemWindow) {
        QPalette p = cell->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        cell->setPalette(p);
    } else {
        paintCell(cell, variant_.restColour);
    }
}

// Copies the locked flag of the rows to the cells. Rows past the last line are covered too, so no
// read-only state survives from the sheet shown before.
void Frm_KsZaiUP::showLocks() {
    for (int i = 0; i < kSheetRows; ++i) {
        const bool locked = sheet_.rows[size_t(i)].locked;
        for (platform::AmountCell* cell : {Kari[size_t(i)], Kasi[size_t(i)]}) {
            cell->setReadOnly(locked);
            paintInput(cell, locked, false);
        }
    }
}

// On a failed read the chosen button stays marked as current, but the grid is emptied and the user
// gets the error box.
void Frm_KsZaiUP::selectSheet(int index) {
    pointAtSheet(index);
    try {
        db::Connection c = db::OpenMainDatabase();
        showZaihyoSheet(c);
    } catch (const std::exception& e) {
        dropSheet();
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
    }
}

void Frm_KsZaiUP::Cmd_Upz_Click(int index) {
    commitPendingEdit();
    // Closing branches off before the save, because the window's unload step decides by itself
    // whether to write the sheet.
    if (index == kCloseButton) {
        Tojiru_Click();
        return;
    }
    platform::WaitCursor wait;
    // The save must succeed before the switch, since reading the next sheet overwrites sheet_.
    // After a failure the present sheet stays open with its edits.
    if (!saveSheet()) return;
    if (index == kPrintButton) {
        // Only the marked button changes here: the sheet in the grid stays loaded and can still be
        // edited.
        paintButtons(kPrintButton);
        platform::screens::show(QStringLiteral("Frm_PrKSZaiSti"), 2000, 5200,
                                platform::screens::Modality::Modeless, 4000, 6375);
        return;
    }
    selectSheet(index);
}

// --- cells ------------------------------------------------------------------

bool Frm_KsZaiUP::eventFilter(QObject* watched, QEvent* event) {
    int column = 0;
    int row = 0;
    // Events of widgets that are not grid inputs go on to the base class.
    if (!inputOf(watched, column, row)) return platform::WorkScreen::eventFilter(watched, event);
    return dispatchCellEvent(
        event, [&](const QKeyEvent* key) { return navigate(column, row, key); },
        [&] { enterCell(column, row); }, [&] { leaveCell(column, row); });
}

// Returns true when the key has been used up; false leaves it to the cell for ordinary typing.
bool Frm_KsZaiUP::navigate(int column, int row, const QKeyEvent* event) {
    const GridColumn here = column == kDebit ? GridColumn::Debit : GridColumn::Credit;
    const std::optional<GridMove> move = gridMove(event, here, row, lastRow_, kMoves);
    if (!move) return false;
    // Without lines there is no cell to go to, yet the key still counts as handled.
    if (lastRow_ < 0) return true;
    // Moving the focus is enough: the focus events run leaveCell on the old cell and enterCell on
    // the new one, which also commits the edit.
    inputCell(move->column == GridColumn::Debit ? kDebit : kCredit, move->row)
        ->setFocus(Qt::OtherFocusReason);
    return true;
}

// Opens a cell for editing by recording its position and replacing the formatted amount with the
// bare number. Locked rows are passed over, so they can hold the focus without being edited.
void Frm_KsZaiUP::enterCell(int column, int row) {
    if (unloading_ || sheet_.rows[size_t(row)].locked) return;
    platform::AmountCell* cell = inputCell(column, row);
    paintInput(cell, false, true);
    // A cell that is already open keeps its text, so a repeated focus event does not disturb what
    // has been typed.
    if (editingRow_ == row && editingColumn_ == column) return;
    editingRow_ = row;
    editingColumn_ = column;
    showBareNumber(cell);
}

// Takes the text of the open cell into sheet_. A call for a cell that is not the open one does
// nothing, so a late or repeated event cannot store a value twice.
void Frm_KsZaiUP::leaveCell(int column, int row) {
    if (unloading_ || sheet_.rows[size_t(row)].locked) return;
    if (editingRow_ != row || editingColumn_ != column) return;
    platform::AmountCell* cell = inputCell(column, row);
    // Reset before showRows, which would otherwise skip this cell and leave the bare number
    // unformatted.
    editingRow_ = editingColumn_ = -1;
    // The cell takes only "-" and digits: a lone "-" is no value.
    const std::optional<double> v = amountOf(cell->text().toStdString());
    // Text without a number becomes an empty amount rather than 0, and the save then stores it as
    // empty.
    sheet_.edit(row, column, v ? Yen(std::llround(*v)) : Yen());
    paintInput(cell, false, false);
    showRows();
}

// Brings typed text into sheet_ even when the action that calls it has not taken the focus from
// the cell. If the focus is still there the cell is opened again, so typing can go on. The
// position is copied first because leaveCell resets both members to -1.
void Frm_KsZaiUP::commitPendingEdit() {
    if (editingRow_ < 0) return;
    const int row = editingRow_;
    const int column = editingColumn_;
    leaveCell(column, row);
    if (inputCell(column, row)->hasFocus()) enterCell(column, row);
}

// --- saving, checks and closing ---------------------------------------------

bool Frm_KsZaiUP::saveSheet() {
    commitPendingEdit();
    // Reports success, so that after a failed read the user can still move to another sheet.
    if (!loaded_) return true;  // nothing was read, nothing is written
    try {
        db::Connection c = db::OpenMainDatabase();
        // Encloses both steps of writeSheet, the store's save and the CalcYScore that may follow
        // it; the commit comes after both.
        db::Transaction t(c);
        writeSheet(c);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return false;
    }
}

void Frm_KsZaiUP::BLCheck_Click() {
    commitPendingEdit();
    platform::beep();
    const platform::Answer a = platform::msgBox(
        QStringLiteral("編集中の改善財務諸表を一旦保存します。よろしいですか？"),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("編集保存確認"), 2);
    if (a == platform::Answer::No) return;
    // The check window opens only after a successful save, so it does not appear over figures that
    // differ from the grid.
    if (!saveSheet()) return;
    // Both conditions are needed: the corporation variant opens Frm_UPCheck whatever legal form
    // the globals hold.
    const bool individual = variant_.checkWindowByLegalForm && GLB.GLB_HoKoKbn.toInt() != 1;
    platform::screens::show(
        individual ? QStringLiteral("Frm_UPCheckKJ") : QStringLiteral("Frm_UPCheck"), 1300, 3300,
        platform::screens::Modality::Modal);
}

void Frm_KsZaiUP::Y_Disp_Click() {
    commitPendingEdit();
    platform::beep();
    const platform::Answer a = platform::msgBox(
        QStringLiteral("編集中の財務諸表を一旦保存します。よろしいですか？"),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("編集保存確認"), 2);
    if (a == platform::Answer::No) return;
    if (!saveSheet()) return;
    // The comparison comes after the save because it reads the stored lines, not sheet_.
    if (variant_.yRefusal) {
        // The proprietor's profit of both statements as the save left them.
        double balanceSheet = 0;
        double profitAndLoss = 0;
        try {
            db::Connection c = db::OpenMainDatabase();
            const QString sql =
                QStringLiteral("SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=?;");
            // Both sides are rounded to whole numbers, so a fraction does not cause a refusal:
            // 1000.4 and 1000 count as equal.
            balanceSheet = std::round(db::toNumber(c.scalar(sql, {GLB.GLB_Kessanki, 281})));
            profitAndLoss = std::round(db::toNumber(c.scalar(sql, {GLB.GLB_Kessanki, 489})));
        } catch (const std::exception& e) {
            company::showErrorBox(e, QStringLiteral("データ読込エラー"));
            return;
        }
        if (balanceSheet != profitAndLoss) {
            platform::beep();
            platform::msgBox(QStringLiteral("改善後のバランスが不合のため、計算できません。"),
                             platform::Buttons::Ok, platform::Icon::Exclamation,
                             QStringLiteral("バランス不合エラー"));
            return;
        }
    }
    // Set only once the checks are passed, so a refused request leaves these globals and the sheet
    // title unchanged.
    GLB.GLB_KeieiKzFrom = 2;
    GLB.GLB_GenjoKaizen = 2;
    GLB.GLB_GamenTitle = QStringLiteral("改善シミュレーション－Ｙ点試算");
    platform::screens::show(QStringLiteral("Frm_KeieiKz"), 1000, 3000,
                            platform::screens::Modality::Modeless);
}

void Frm_KsZaiUP::DtClear_Click() {
    commitPendingEdit();
    platform::beep();
    const platform::Answer a =
        platform::msgBox(QStringLiteral("全改善データ（貸方・借方）を消去します。よろしいですか？"),
                         platform::Buttons::YesNo, platform::Icon::Exclamation,
                         QStringLiteral("全改善データ消去確認"), 2);
    if (a == platform::Answer::No) return;
    try {
        platform::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        // Works on the stored lines of the whole period, not just the sheet shown. If it fails,
        // the function returns before sheet_ is cleared and the edits stay in the grid.
        clearAdjustments(c, GLB.GLB_Kessanki);
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return;
    }
    // Drops the old adjustments from memory as well; Form_Load then starts again from the first
    // sheet.
    sheet_.clearRows();
    Form_Load();
}

void Frm_KsZaiUP::writeSheet(db::Connection& c) {
    // The qualified name is required: inside the class, a plain saveSheet would find the member
    // function of that name and not the store's.
    statements::improvement::saveSheet(c, GLB.GLB_Kessanki, sheet_);
    if (variant_.scoreAfterSave) CalcYScore(c, 2);
}

// Runs the database work of closing in one transaction. Without a sheet to write it still
// recomputes the derived figures from the stored lines. Exceptions are not caught here and pass to
// the caller.
void Frm_KsZaiUP::runUnloadStep(db::Connection& c) {
    db::Transaction t(c);
    if (saveOnClose_ && loaded_) {
        writeSheet(c);
    } else {
        CalcKaizenZaihyo(c);
        CalcYScore(c, 2);
    }
    t.commit();
}

// An empty sheet has no visible input, so there is no cell to offer.
QWidget* Frm_KsZaiUP::firstCell() const { return lastRow_ >= 0 ? Kari[0] : nullptr; }

// The window is created without a parent, so the caller takes over its ownership.
QWidget* makeFrm_KsZaiUP() { return new Frm_KsZaiUP(corporationVariant()); }
QWidget* makeFrm_KsZaiUPKJ() { return new Frm_KsZaiUP(individualVariant()); }

}  // namespace statements::improvement
