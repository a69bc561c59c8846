/*
 * Runs the entry grid of a statement sheet: it loads the lines of one period into a model, shows
 * them beside a panel of totals and writes them back. Focus events drive the editing: entering an
 * amount cell shows its bare number, and leaving it hands the text to the model, which
 * recalculates before grid and totals are redrawn. The base class holds what the work screens
 * share: opening, the buttons and the closing step that saves. loaded_, saveOnClose_, editingRow_
 * and the unload flags tie these together and decide whether anything is written. Form_Load has to
 * run before the sheet can be saved.
 */
#include "statements/screens/SheetScreen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/Utf8Text.h"
#include "platform/AmountCell.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/SheetStore.h"
#include "statements/StatementTotals.h"
#include "statements/screens/EntryCells.h"

namespace statements {

using company::makeButton;
using company::twRect;
using platform::tw;
using platform::vbColor;

namespace {

using db::qText;

// Grid geometry, twips.
constexpr int kGridTop = 1275;
// Row i starts at kGridTop + i * 255, so row 2 lies at 1785.
constexpr int kRowHeight = 255;
// The three columns touch: the name ends at 120 + 2700 = 2820, where the mark begins, and the mark
// ends at 3120, where the amount begins.
constexpr int kNameLeft = 120;
constexpr int kNameWidth = 2700;
constexpr int kMarkLeft = 2820;
constexpr int kMarkWidth = 300;
constexpr int kAmountLeft = 3120;
constexpr int kAmountWidth = 1800;
constexpr int kPanelLeft = 3150;  // the screen's Left beside the command panel

// Dynamic properties set on the name and amount cells; cellOf reads them to turn a widget back
// into its row and column.
const char* kRowProperty = "sheetRow";
const char* kCellProperty = "sheetCell";

}  // namespace

// --- what the statement work screens share ---------------------------------

StatementWorkScreen::StatementWorkScreen(const QString& name, const ClosingTraits& closing,
                                         QWidget* parent)
    : platform::WorkScreen(name, parent), closing_(closing) {}

StatementWorkScreen::~StatementWorkScreen() { unloading_ = true; }

// The derived screen must have created these five buttons before it calls this.
void StatementWorkScreen::connectTopButtons() {
    connect(Tojiru, &QPushButton::clicked, this, &StatementWorkScreen::Tojiru_Click);
    connect(Canseru, &QPushButton::clicked, this, &StatementWorkScreen::Canseru_Click);
    connect(Cmd_help, &QPushButton::clicked, this, &StatementWorkScreen::Cmd_help_Click);
    connect(Cmd_Mnu, &QPushButton::clicked, this, &StatementWorkScreen::Cmd_Mnu_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, &StatementWorkScreen::Cmd_QandA_Click);
}

// A value other than 1 and 2 gets the third text, and so does one that does not convert, since
// toInt then gives 0.
void StatementWorkScreen::showAmountUnit() {
    const int unit = GLB.GLB_KingakuTani.toInt();
    Tani->setText(unit == 1   ? QStringLiteral("単位：円")
                  : unit == 2 ? QStringLiteral("単位：千円")
                              : QStringLiteral("単位：百千円"));
}

// Runs the given load, then looks up whether a Q&A entry exists, on one connection. If either
// throws, failed() runs before the error box appears, so the user does not see a half-filled
// screen behind the message. The Q&A picture and the focus are set in both cases.
void StatementWorkScreen::readAtOpening(const std::function<void(db::Connection&)>& load,
                                        const std::function<void()>& failed) {
    bool qanda = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        load(c);
        qanda = QandA_Exists(c, GLB.GLB_QNo) != app::kFalse;
    } catch (const std::exception& e) {
        failed();
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
    }
    platform::setQandAPicture(this, qanda);
    if (QWidget* cell = firstCell()) cell->setFocus(Qt::OtherFocusReason);
}

// Does the work due before the window goes and tells whether it may go. A second call after
// success returns true at once, so the step does not run twice.
bool StatementWorkScreen::saveStep() {
    if (unloadDone_) return true;
    // An amount still being typed is not yet in the model, so it has to be committed before the
    // step writes anything.
    commitPendingEdit();
    try {
        db::Connection c = db::OpenMainDatabase();
        runUnloadStep(c);
    } catch (const std::exception& e) {
        // The data file keeps what it had; the screen stays with what was
        // typed, unless the user has just chosen to discard it.
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        // Closing goes on after a failure only if the user chose to discard and the screen's
        // traits allow it. The sheet screen passes false for that trait, so it stays open either
        // way.
        if (saveOnClose_ || !closing_.cancelClosesOnFailure) return false;
    }
    unloadDone_ = true;
    // From here on, focus changes caused by the closing no longer start or end an edit; enterCell
    // and leaveCell return at once.
    unloading_ = true;
    afterUnloadStep();
    return true;
}

void StatementWorkScreen::Tojiru_Click() { closeByUser(); }

void StatementWorkScreen::Canseru_Click() {
    platform::beep();
    const platform::Answer a = platform::msgBox(
        qText(closing_.cancelFirstLine) +
            QStringLiteral("編集内容は保存されません。よろしいですか？"),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("編集破棄確認"), 2);
    if (a == platform::Answer::No) return;
    // This only keeps the typed lines from being written. The unload step itself still runs.
    saveOnClose_ = false;
    // A screen that stays saves again when it goes.
    if (!closeByUser()) saveOnClose_ = true;
}

// Shows or hides the command panel and moves this screen to suit: to the left edge when the panel
// is hidden, beside it when shown. 閉じる and ｷｬﾝｾﾙ can be used only while the panel is shown.
void StatementWorkScreen::Cmd_Mnu_Click() {
    buttonPressed();
    const bool hide = platform::screens::toggleShown(QStringLiteral("Frm_Command"));
    platform::screens::outerWindow(this)->move(hide ? 0 : tw(kPanelLeft), 0);
    Tojiru->setEnabled(!hide);
    Canseru->setEnabled(!hide);
    platform::setButtonPicture(Cmd_Mnu,
                               platform::appBitmap(hide ? platform::kMnuOpn : platform::kMnuCls));
    if (QWidget* cell = firstCell()) cell->setFocus(Qt::OtherFocusReason);
}

void StatementWorkScreen::Cmd_QandA_Click() {
    buttonPressed();
    openQandA();
}

void StatementWorkScreen::Cmd_help_Click() {
    buttonPressed();
    // A screen without a help page of its own falls back to the help key.
    if (closing_.helpPage) {
        platform::showHelpPage(qText(closing_.helpPage));
        return;
    }
    company::sendHelpKey(this);
}

// --- the statement sheet screen ---------------------------------------------

SheetScreen::SheetScreen(const QString& name, const SheetScreenTraits& traits, QWidget* parent)
    : StatementWorkScreen(
          name, {"編集中の建設財務諸表を保存せずに終了します。", traits.helpPage, false}, parent),
      model_(*traits.design),
      traits_(traits) {
    // Has to wait for the member initialisers: the layout reads traits_, and the name cells are
    // connected to lines of model_.
    buildLayout();
}

SheetScreen::~SheetScreen() = default;

// --- layout --------------------------------------------------------------

void SheetScreen::buildLayout() {
    setClientSizeTwips(12300, 9420);
    const QFont gridFont(platform::substituteFamily(qText(platform::kPGothic)), 9);

    auto* heading = new QLabel(QStringLiteral("建設財務諸表"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setGeometry(twRect(120, 60, 3000, 375));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);

    Lbl_SubTitle = new QLabel(QStringLiteral("貸借対照表－流動資産"), this);
    Lbl_SubTitle->setObjectName(QStringLiteral("Lbl_SubTitle"));
    Lbl_SubTitle->setGeometry(twRect(120, 450, 4800, 300));
    QFont bold = Lbl_SubTitle->font();
    bold.setBold(true);
    Lbl_SubTitle->setFont(bold);

    Tani = new QLabel(this);
    Tani->setObjectName(QStringLiteral("Tani"));
    Tani->setGeometry(twRect(3120, 780, 1800, 240));
    Tani->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    makeColumnHead(this, QStringLiteral("Label2"), QStringLiteral("勘定科目名"),
                   twRect(kNameLeft, 1020, kNameWidth + kMarkWidth, 255));
    makeColumnHead(this, QStringLiteral("Label3"), QStringLiteral("現状 残高"),
                   twRect(kAmountLeft, 1020, kAmountWidth, 255));

    // Creates the cells for the largest possible sheet, once. Form_Load then shows as many rows as
    // the sheet in hand uses.
    for (int i = 0; i < kSheetRows; ++i) {
        const int top = kGridTop + i * kRowHeight;
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Kamk_%1").arg(i));
        name->setGeometry(twRect(kNameLeft, top, kNameWidth, kRowHeight));
        name->setFont(gridFont);
        name->setProperty(kRowProperty, i);
        name->setProperty(kCellProperty, int(Cell::Name));
        name->installEventFilter(this);
        platform::showStart(name);
        // A name reaches the model with each change of its text, so unlike an amount it needs no
        // commit before saving.
        connect(name, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { model_.lines[size_t(i)].name = t.toStdString(); });
        Kamk[size_t(i)] = name;

        auto* mark = new QLineEdit(this);
        mark->setObjectName(QStringLiteral("sanka_%1").arg(i));
        mark->setGeometry(twRect(kMarkLeft, top, kMarkWidth, kRowHeight));
        mark->setFont(gridFont);
        mark->setReadOnly(true);
        // The mark takes no focus and carries neither the row property nor the event filter, so
        // the cell handling never meets it.
        mark->setFocusPolicy(Qt::NoFocus);
        mark->setAlignment(Qt::AlignCenter);
        sanka[size_t(i)] = mark;

        auto* amount =
            new platform::AmountCell(this, traits_.negativeAllowed, traits_.amountLength);
        amount->setObjectName(QStringLiteral("Gaku_%1").arg(i));
        amount->setGeometry(twRect(kAmountLeft, top, kAmountWidth, kRowHeight));
        amount->setFont(gridFont);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setProperty(kRowProperty, i);
        amount->setProperty(kCellProperty, int(Cell::Amount));
        amount->installEventFilter(this);
        Gaku[size_t(i)] = amount;

        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(mark),
                           static_cast<QWidget*>(amount)}) {
            // Hidden explicitly, because a child that was never hidden would appear together with
            // its parent.
            w->setVisible(false);
        }
    }
    // Tab goes from a name to the amount of the same row and from there to the name of the next.
    // The loop ends one row early because it refers to row i + 1.
    for (int i = 0; i + 1 < kSheetRows; ++i) {
        setTabOrder(Kamk[size_t(i)], Gaku[size_t(i)]);
        setTabOrder(Gaku[size_t(i)], Kamk[size_t(i + 1)]);
    }

    buildSummaryPanel();

    Y_Disp = makeButton(this, "Y_Disp", QStringLiteral("Ｙ点試算"), twRect(5100, 8700, 1500, 450));
    Tojiru = makeButton(this, "Tojiru", QStringLiteral("閉じる"), twRect(6720, 8700, 1200, 450));
    Canseru = makeButton(this, "Canseru", QStringLiteral("ｷｬﾝｾﾙ"), twRect(8040, 8700, 1200, 450));
    Cmd_help = makeButton(this, "Cmd_help", QStringLiteral("？"), twRect(9360, 8700, 450, 450));
    Cmd_Mnu = makeButton(this, "Cmd_Mnu", QString(), twRect(9930, 8700, 900, 450));
    Cmd_QandA = makeButton(this, "Cmd_QandA", QString(), twRect(10950, 8700, 900, 450));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));

    connect(Y_Disp, &QPushButton::clicked, this, [this] { Y_Disp_Click(); });
    // Comes last, when the five shared buttons exist.
    connectTopButtons();
}

void SheetScreen::buildSummaryPanel() {
    Tais_Dsp = new QFrame(this);
    Tais_Dsp->setObjectName(QStringLiteral("Tais_Dsp"));
    Tais_Dsp->setFrameShape(QFrame::Box);
    Tais_Dsp->setGeometry(twRect(5100, 780, 7080, 7800));

    Check_Gaku = new QFrame(Tais_Dsp);
    Check_Gaku->setObjectName(QStringLiteral("Check_Gaku"));
    Check_Gaku->setFrameShape(QFrame::Box);
    Check_Gaku->setGeometry(twRect(3360, 3960, 3600, 3780));

    Check = new QLabel(Check_Gaku);
    Check->setObjectName(QStringLiteral("Check"));
    Check->setGeometry(twRect(60, 60, 3480, 330));
    Check->setAlignment(Qt::AlignCenter);
    Check->setAutoFillBackground(true);
    QFont checkFont = Check->font();
    checkFont.setBold(true);
    Check->setFont(checkFont);
    QPalette checkPalette = Check->palette();
    checkPalette.setColor(QPalette::Window, vbColor(traits_.checkBackColour));
    Check->setPalette(checkPalette);

    // Captions of the summary values and combined displays by control.
    const SheetDesign& design = *traits_.design;
    // Finds the caption for a control that has none of its own in the panel table: first among the
    // summary values, then among the combined displays. Null entries in a control list are
    // skipped, and a control found in neither gets an empty caption.
    auto captionOf = [&design](const char* control) -> QString {
        for (const SummaryEntry& e : design.summary) {
            for (const char* c : e.controls) {
                if (c && e.caption && qstrcmp(c, control) == 0) return qText(e.caption);
            }
        }
        for (const CombinedDisplay& d : design.displays) {
            if (qstrcmp(d.control, control) == 0) return qText(d.caption);
        }
        return QString();
    };

    for (const PanelItem& item : traits_.panel) {
        QWidget* frame = item.inCheckPanel ? static_cast<QWidget*>(Check_Gaku) : Tais_Dsp;
        const QString caption = item.caption ? qText(item.caption) : captionOf(item.control);
        // An item without a control is a plain heading and always gets a label. An item with a
        // control gets one only if it has a caption width; otherwise only the value is shown.
        if (item.captionWidth > 0 || !item.control) {
            auto* label = new QLabel(caption, frame);
            label->setGeometry(twRect(item.left, item.top, std::max(item.captionWidth, 300), 255));
            platform::fitCaption(label);
            // Section headings stand out; the check panel's lines do not.
            if (!item.control && !item.inCheckPanel) {
                QFont f = label->font();
                f.setBold(true);
                label->setFont(f);
            }
            // A heading without a width takes the width of its text.
            if (item.captionWidth == 0) label->resize(label->sizeHint().width(), label->height());
        }
        if (!item.control) continue;
        auto* value = new QLabel(frame);
        value->setObjectName(qText(item.control));
        // The value follows its caption directly: with left 100 and a caption width of 1500 it
        // starts at 1600.
        value->setGeometry(twRect(item.left + item.captionWidth, item.top, item.valueWidth, 255));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        platform::fitNumber(value);
        // ShowSheetTotals finds the label by this name. If two panel items named the same control,
        // only the later one would be updated.
        displays_[value->objectName()] = value;
    }
}

// Gives null outside the grid, but does return the hidden cells below the last row in use.
QLineEdit* SheetScreen::cellWidget(Cell cell, int row) const {
    if (row < 0 || row >= kSheetRows) return nullptr;
    return cell == Cell::Name ? Kamk[size_t(row)] : Gaku[size_t(row)];
}

// A widget without the row property is no cell. The final comparison makes sure that the
// properties lead back to this very widget.
bool SheetScreen::cellOf(QObject* o, CellRef& ref) const {
    const QVariant row = o->property(kRowProperty);
    if (!row.isValid()) return false;
    ref = {Cell(o->property(kCellProperty).toInt()), row.toInt()};
    return cellWidget(ref.cell, ref.row) == o;
}

// --- opening ------------------------------------------------------------------

void SheetScreen::Form_Load() {
    GLB.GLB_Editing = app::kTrue;
    platform::WaitCursor wait;
    saveOnClose_ = true;
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);

    // The screen's own copy: a later change of the global (the previous
    // period screens set it) must not move the wrap of an open sheet.
    bool ok = false;
    const int last = GLB.GLB_KamokuLastRow.toInt(&ok);
    // The last row is an index: 5 shows the six rows 0 to 5. A text that is no number gives -1,
    // and no row is shown; a value beyond the grid is cut to its last row.
    lastRow_ = ok ? std::clamp(last, -1, kSheetRows - 1) : -1;
    for (int i = 0; i < kSheetRows; ++i) {
        const bool visible = i <= lastRow_;
        Kamk[size_t(i)]->setVisible(visible);
        sanka[size_t(i)]->setVisible(visible);
        Gaku[size_t(i)]->setVisible(visible);
    }

    showAmountUnit();

    // The user comes to enter amounts: the first amount cell takes the focus.
    readAtOpening(
        [this](db::Connection& c) {
            regional_ = regionalLayout(c, GLB.GLB_Kessanki);
            // The model has to know its sheet and layout before the lines are read into it.
            model_.setSheet(GLB.GLB_KamokuFrom, regional_, GLB.GLB_DataVer);
            // Recalculates and commits the stored totals first, so that the summary values read by
            // loadSheet agree with the lines in the file. Being a transaction of its own, it
            // stands even if the load then fails.
            if (traits_.totalsBeforeLoad) {
                db::Transaction t(c);
                CalcZaihyoTotals(c, kZaiColumnKingaku);
                t.commit();
            }
            loadSheet(c);
        },
        [this] {
            // Nothing is written back on closing.
            loaded_ = false;
            model_.clearLines();
            showGrid();
        });
}

void SheetScreen::loadSheet(db::Connection& c) {
    // Stays false until both reads have succeeded. If one throws, the flag keeps a partly read
    // sheet from being written over the stored one.
    loaded_ = false;
    const int period = GLB.GLB_Kessanki;
    loadSheetLines(c, period, GLB.GLB_KamokuFrom, GLB.GLB_KamokuTo, model_);
    loadSummaryValues(c, period, regional_, model_);
    loaded_ = true;
    // The derived values are not recomputed here: the summary shows the
    // stored totals with the subtotals of the open sheet applied.
    model_.subtotals();
    if (traits_.totalsAfterLoad) model_.totals();
    // The locks are settled in the model before showLocks applies them to the cells.
    model_.lockTriplets();
    showGrid();
    showLocks();
    ShowSheetTotals();
}

void SheetScreen::showGrid() {
    for (int i = 0; i < kSheetRows; ++i) {
        const SheetLine& line = model_.lines[size_t(i)];
        // Without the blocker, setText would fire textChanged and write the name back into the
        // model it has just come from.
        const QSignalBlocker block(Kamk[size_t(i)]);
        Kamk[size_t(i)]->setText(QString::fromStdString(line.name));
        sanka[size_t(i)]->setText(QString::fromStdString(line.mark));
        // The row being edited shows its bare number; replacing that text would lose what the user
        // has typed so far.
        if (i != editingRow_) Gaku[size_t(i)]->setText(QString::fromStdString(line.text[kAmount]));
    }
}

// Runs only at the end of a load. enterCell and leaveCell test the same flags before they repaint,
// so a locked cell keeps its colour.
void SheetScreen::showLocks() {
    for (int i = 0; i < kSheetRows; ++i) {
        const SheetLine& line = model_.lines[size_t(i)];
        Kamk[size_t(i)]->setReadOnly(line.nameLocked);
        paintCell(Kamk[size_t(i)], line.nameLocked ? kLockedColour : traits_.leftCellColour);
        Gaku[size_t(i)]->setReadOnly(line.amountLocked);
        paintCell(Gaku[size_t(i)], line.amountLocked ? kLockedColour : traits_.leftCellColour);
    }
}

void SheetScreen::ShowSheetTotals() {
    auto show = [this](const char* control, double v) {
        // A value may have no control, or one that is not on this screen's panel; both are passed
        // over.
        if (!control) return;
        const auto it = displays_.find(qText(control));
        if (it != displays_.end()) it->second->setText(QString::fromStdString(commaText(v)));
    };
    const SheetDesign& design = model_.design();
    for (const SummaryEntry& e : design.summary) {
        for (const char* c : e.controls) show(c, model_.value(e.value));
    }
    for (const CombinedDisplay& d : design.displays) show(d.control, model_.display(d.expr));
    // The check decides the text and its colour, while the difference is shown whether or not it
    // holds.
    const CheckResult r = model_.check();
    Check->setText(qText(r.holds ? design.check.okText : design.check.noText));
    QPalette p = Check->palette();
    p.setColor(QPalette::WindowText,
               vbColor(r.holds ? design.check.okColour : design.check.noColour));
    Check->setPalette(p);
    show(design.check.differenceControl, r.difference);
}

// --- cells ------------------------------------------------------------------

bool SheetScreen::eventFilter(QObject* watched, QEvent* event) {
    CellRef ref{};
    // Events of other widgets go to the base class.
    if (!cellOf(watched, ref)) return platform::WorkScreen::eventFilter(watched, event);
    return dispatchCellEvent(
        event, [&](const QKeyEvent* key) { return navigate(ref, key); }, [&] { enterCell(ref); },
        [&] { leaveCell(ref); });
}

bool SheetScreen::navigate(const CellRef& from, const QKeyEvent* event) {
    const GridColumn here = from.cell == Cell::Name ? GridColumn::Name : GridColumn::Amount;
    const std::optional<GridMove> move = gridMove(event, here, from.row, lastRow_);
    // The key means no movement in the grid, so false lets the cell handle it itself.
    if (!move) return false;
    // No row in use: the key goes nowhere.
    if (lastRow_ < 0) return true;
    // Moving the focus also ends the edit in the cell being left, so nothing has to be committed
    // here.
    cellWidget(move->column == GridColumn::Name ? Cell::Name : Cell::Amount, move->row)
        ->setFocus(Qt::OtherFocusReason);
    return true;
}

void SheetScreen::enterCell(const CellRef& ref) {
    if (unloading_) return;
    const SheetLine& line = model_.lines[size_t(ref.row)];
    QLineEdit* box = cellWidget(ref.cell, ref.row);
    if (ref.cell == Cell::Name) {
        if (!line.nameLocked) paintCell(box, kFocusColour);
        return;
    }
    if (line.amountLocked) return;
    paintCell(box, kFocusColour);
    // A repeated entry into the row already being edited only repaints the cell. The text there is
    // the user's unfinished input and must not be converted again.
    if (editingRow_ == ref.row) return;
    editingRow_ = ref.row;
    showBareNumber(box);
}

void SheetScreen::leaveCell(const CellRef& ref) {
    if (unloading_) return;
    const SheetLine& line = model_.lines[size_t(ref.row)];
    if (ref.cell == Cell::Name) {
        if (!line.nameLocked) paintCell(Kamk[size_t(ref.row)], traits_.leftCellColour);
        return;
    }
    // If the edit was already committed by another path, editingRow_ no longer names this row and
    // there is nothing left to do.
    if (line.amountLocked || editingRow_ != ref.row) return;
    leaveAmount(ref.row);
}

// Ends an edit. The typed text goes into the model first, since model_.leaveAmount works from it.
// editingRow_ is cleared before showGrid, which would otherwise skip this row and leave the bare
// number standing. The whole grid is redrawn because one amount can change other rows.
void SheetScreen::leaveAmount(int row) {
    platform::AmountCell* box = Gaku[size_t(row)];
    model_.lines[size_t(row)].text[kAmount] = box->text().toStdString();
    editingRow_ = -1;
    model_.leaveAmount(row);
    paintCell(box, traits_.leftCellColour);
    showGrid();
    ShowSheetTotals();
}

void SheetScreen::commitPendingEdit() {
    if (editingRow_ < 0) return;
    // Kept aside because leaveAmount resets editingRow_ to -1.
    const int row = editingRow_;
    leaveAmount(row);
    // The focus has not moved, so no enter event will follow. Entering the cell again by hand lets
    // the user type on and lets the next commit pick up the change.
    if (Gaku[size_t(row)]->hasFocus()) enterCell({Cell::Amount, row});
}

// --- saving and closing ------------------------------------------------------

bool SheetScreen::saveWithTotals() {
    commitPendingEdit();
    // Nothing was loaded, so there is nothing to write; the caller gets false without a message.
    if (!loaded_) return false;
    try {
        db::Connection c = db::OpenMainDatabase();
        db::Transaction t(c);
        // The lines go first because the totals are calculated from the file through the same
        // connection. One transaction covers both, so the file does not end up with new lines
        // beside old totals.
        saveSheetLines(c, GLB.GLB_Kessanki, model_);
        CalcZaihyoTotals(c, kZaiColumnKingaku);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return false;
    }
}

// Saves the sheet ahead of a score trial, which reads its figures from the database. The arguments
// are indexes of values in the model. True comes back only when the save has succeeded; missing
// figures, a refusal and a failed save all give false.
bool SheetScreen::saveForTrial(int totalCapital, int fixedAssets, int sales, int sideSales) {
    // Brings the model's values up to date before they are tested.
    commitPendingEdit();
    // Total capital, fixed assets and sales, as the message asks for.
    // (Testing the gross profit instead would refuse sales equal to costs
    // and pass costs without any sales.)
    if (model_.value(totalCapital) == 0 || model_.value(fixedAssets) == 0 ||
        model_.value(sales) + model_.value(sideSales) == 0) {
        platform::beep();
        platform::msgBox(QStringLiteral("建設財務データが不完全です。"
                                        "最低でも総資本、固定資産、売上高は必要です。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("財務データエラー"));
        return false;
    }
    platform::beep();
    const platform::Answer a = platform::msgBox(
        QStringLiteral("編集中の財務諸表を一旦保存します。よろしいですか？"),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("編集保存確認"), 2);
    if (a == platform::Answer::No) return false;
    return saveWithTotals();
}

// Called by saveStep, which catches what is thrown here and reports it.
void SheetScreen::runUnloadStep(db::Connection& c) {
    db::Transaction t(c);
    if (saveOnClose_ && loaded_) {
        saveSheetLines(c, GLB.GLB_Kessanki, model_);
        CalcZaihyoTotals(c, kZaiColumnKingaku);
    }
    // Runs even when the user has discarded the edits or nothing was loaded; only the two calls
    // above depend on the flags. Sharing the transaction, it takes effect together with them or
    // not at all.
    CalcKaizenZaihyo(c);
    t.commit();
}

void SheetScreen::afterUnloadStep() {
    // A trial window shown modeless would otherwise stay open after its sheet has gone.
    if (traits_.closesTrialWindow) platform::screens::unload(QStringLiteral("Frm_YSisan"));
}

// Null when no row is in use; the callers test for that before they set the focus.
QWidget* SheetScreen::firstCell() const { return lastRow_ >= 0 ? Gaku[0] : nullptr; }

}  // namespace statements
