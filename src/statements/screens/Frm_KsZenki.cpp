/*
 * Shows and edits the amounts of the previous period and of the one before it, which are kept as
 * lines of the current period in Ks_Zaihyo. One class serves both legal forms: a constant twin
 * table gives the code ranges, row counts, texts and places. The constructor builds the cells
 * first and then loads them, and codes_ remembers which line each row stands for, with 0 for none;
 * saving and editing both depend on it. Typing stays in the cells until the window closes through
 * save(), whereas the two copy buttons write to the database at once and then reload their grid.
 */
#include "statements/screens/Frm_KsZenki.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/CarryOver.h"
#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/Utf8Text.h"
#include "platform/AmountCell.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/SheetModel.h"
#include "statements/screens/EntryCells.h"

namespace statements {

// Places of one twin, twips.
struct ZenkiLayout {
    int clientWidth;
    // Must hold the longer grid. For the corporation the last of 19 rows ends at 1230 + 18 * 270 +
    // 285 = 6375, within 6600; a further row would end at 6645 and be cut off.
    int clientHeight;
    int buttonShift;  // added to the Left of every button but Cmd_QandA
    int qandaLeft;
    int titleLeft, titleTop;
    int subtitleLeft, subtitleTop;
    int unitLeft, unitTop;
    int headingTop;
    int rowTop;
    // Used for the column heads and for the cells below them, so both move together.
    std::array<int, 4> columns;  // name, amount, two-back name, two-back amount
};

// The lines one grid shows: the lines of the period with a code in the
// range, in code order, as many as the grid has rows.
struct ZenkiGridSpec {
    // Both ends belong to the range.
    int firstCode;
    int lastCode;
    // Number of cell pairs built. Lines found beyond it are neither shown nor saved, so it has to
    // match the lines the range can give: 820 to 838 are 19 codes for 19 rows.
    int rows;
};

// What differs between the two legal forms. The constructor picks one of the two constants, and
// the rest of the class reads it through twin_ without asking for the form again.
struct ZenkiTwin {
    // Name of the screen, under which closeWindow() looks the window up.
    const char* name;
    ZenkiGridSpec prev;
    ZenkiGridSpec twoBack;
    bool visibleLinesOnly;    // lines with 非表示識別 set are left out
    const char* lastRowText;  // into GLB_KamokuLastRow on opening
    const char* subtitle;
    bool twoBackCaption;  // the caption "前々期データ" over the second grid
    ZenkiLayout layout;
};

namespace {

using company::twRect;
using platform::vbColor;

// Individuals keep no tax line (834) nor retained earnings (838) on this
// screen: both lines are hidden in their periods.
const ZenkiTwin kCorporation{
    "Frm_KsZenki",
    {820, 838, 19},
    {800, 808, 9},
    false,
    "18",
    "前期データ",
    true,
    {8760, 6600, 0, 7770, 90, 645, 1965, 675, 7380, 660, 960, 1230, {450, 2715, 4485, 6750}},
};
const ZenkiTwin kIndividual{
    "Frm_KsZenkiKJ",
    {820, 837, 17},
    {800, 808, 9},
    true,
    "17",
    "前期関連データ",
    false,
    {8415, 6120, 30, 7605, 375, 660, 2295, 690, 7170, 675, 990, 1260, {300, 2565, 4335, 6600}},
};

// A little wider than the distance to the amount column, so that name and amount leave no gap: 450
// + 2280 = 2730, while the corporation's amounts start at 2715.
constexpr int kNameWidth = 2280;
constexpr int kAmountWidth = 1620;
constexpr int kCellHeight = 285;
// Smaller than the cell height by 15, so each row overlaps the one above by that much.
constexpr int kRowStep = 270;
constexpr unsigned kBackColour = 0xC79C38;
constexpr unsigned kWhite = 0xFFFFFF;
// Colours are written blue, green, red: 0x00FFFF is full green and full red, hence yellow.
constexpr unsigned kYellow = 0x00FFFF;
constexpr unsigned kHeadingColour = 0xE0E0E0;

// These three properties tie a cell to its place. buildGrid() sets them and cellOf() reads them
// back, so both must use the same names.
const char* kGridProperty = "zenkiGrid";
const char* kRowProperty = "zenkiRow";
const char* kColumnProperty = "zenkiColumn";

using db::qText;

// Labels draw with WindowText and line edits with Text; setting both lets one helper serve either
// kind. It starts from the widget's own palette, so its other colours stay.
void setTextColour(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, vbColor(bgr));
    p.setColor(QPalette::Text, vbColor(bgr));
    w->setPalette(p);
}

QFont sized(const QFont& base, double points, bool bold) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void showFailure(const std::exception& e, const QString& title) { company::showErrorBox(e, title); }

}  // namespace

Frm_KsZenki::Frm_KsZenki(LegalForm form, QWidget* parent)
    : platform::WorkScreen(
          qText(form == LegalForm::Corporation ? kCorporation.name : kIndividual.name), parent),
      twin_(form == LegalForm::Corporation ? kCorporation : kIndividual) {
    setWindowTitle(QStringLiteral(" "));
    setHelpTopic(kHelpTopic);
    buildLayout();

    // Opening.
    GLB.GLB_KamokuLastRow = qText(twin_.lastRowText);
    GLB.GLB_QNo = kQNo;
    platform::WaitCursor wait;
    // Needs buildLayout() to have run, since it fills existing cells and sizes its lists by their
    // number. A grid that cannot be read is reported and left empty, and the window still opens.
    loadGrids({Prev, TwoBack});
    bool qanda = false;
    try {
        qanda = QandA_Exists(kQNo) != app::kFalse;
    } catch (const std::exception&) {
        // Without its row the button shows that there is nothing to read.
    }
    platform::setQandAPicture(this, qanda);
    // Code 0 in the first row means the grid is empty or could not be read. Its cells are
    // read-only then, and there is nothing to start typing in.
    if (prevCode(0) != 0) Gaku[0]->setFocus(Qt::OtherFocusReason);
}

Frm_KsZenki::~Frm_KsZenki() {
    // Cells losing the focus while the window goes change nothing.
    closing_ = true;
}

// --- layout ---------------------------------------------------------------

void Frm_KsZenki::buildLayout() {
    const ZenkiLayout& l = twin_.layout;
    setClientSizeTwips(l.clientWidth, l.clientHeight);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, vbColor(kBackColour));
    setPalette(back);
    const QFont base(platform::substituteFamily(qText(platform::kPGothic)));

    auto label = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* w = new QLabel(caption, this);
        w->setObjectName(name);
        w->setGeometry(r);
        return w;
    };
    QLabel* title = label(QStringLiteral("Label1"), QStringLiteral("建設財務諸表"),
                          twRect(l.titleLeft, l.titleTop, 1905, 375));
    title->setFont(sized(base, 14.25, true));
    setTextColour(title, kWhite);
    Lbl_SubTitle = label(QStringLiteral("Lbl_SubTitle"), qText(twin_.subtitle),
                         twRect(l.subtitleLeft, l.subtitleTop, 1980, 285));
    if (twin_.twoBackCaption)
        label(QStringLiteral("Label2"), QStringLiteral("前々期データ"),
              twRect(4590, 675, 1980, 285));
    QLabel* unit = label(QStringLiteral("Tani"), QStringLiteral("単位：円"),
                         twRect(l.unitLeft, l.unitTop, 1005, 285));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Has to run before the column heads are made. They are labels too, and this loop would turn
    // them yellow and change their font.
    for (QLabel* yellow : findChildren<QLabel*>()) {
        if (yellow == title) continue;
        yellow->setFont(sized(base, 11.25, false));
        setTextColour(yellow, kYellow);
    }

    const char* headings[] = {"勘定科目名", "前期残高", "勘定科目名", "前々期残高"};
    const int widths[] = {kNameWidth, kAmountWidth, kNameWidth, kAmountWidth};
    // The heads continue the label numbers: i = 0 gives Label3 and i = 3 gives Label6.
    for (int i = 0; i < 4; ++i) {
        QLabel* h =
            makeColumnHead(this, QStringLiteral("Label%1").arg(3 + i), qText(headings[i]),
                           twRect(l.columns[size_t(i)], l.headingTop, widths[i], kCellHeight));
        h->setAutoFillBackground(true);
        QPalette p = h->palette();
        p.setColor(QPalette::Window, vbColor(kHeadingColour));
        p.setColor(QPalette::WindowText, Qt::black);
        h->setPalette(p);
    }

    buildGrid(Prev, twin_.prev.rows, l.columns[0], l.columns[1], l.rowTop);
    buildGrid(TwoBack, twin_.twoBack.rows, l.columns[2], l.columns[3], l.rowTop);
    // Tab goes through the amount cells only: the names are not for entry.
    QWidget* previous = nullptr;
    for (QWidget* w : Gaku) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    // Continues the chain from the last cell of the first grid. previous is not null here, because
    // that grid has 19 or 17 rows.
    for (QWidget* w : ZGaku) {
        setTabOrder(previous, w);
        previous = w;
    }

    // Moves the row of buttons as a whole: 閉じる stands at 120 for the corporation and at 120 + 30 =
    // 150 for the individual.
    const int s = l.buttonShift;
    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"),
                                 twRect(120 + s, 45, 915, 375));
    Canseru = company::makeButton(this, "Canseru", QStringLiteral("ｷｬﾝｾﾙ"),
                                  twRect(1065 + s, 45, 915, 375));
    Zen_Copy = company::makeButton(this, "Zen_Copy", QStringLiteral("前期ﾃﾞｰﾀｺﾋﾟｰ"),
                                   twRect(2010 + s, 45, 1275, 375));
    ZZen_copy = company::makeButton(this, "ZZen_copy", QStringLiteral("前々期ﾃﾞｰﾀｺﾋﾟｰ"),
                                    twRect(3435 + s, 45, 1500, 375));
    auto* help = new platform::CommandButton(QStringLiteral("？"), this);
    help->setObjectName(QStringLiteral("Cmd_help"));
    help->setGeometry(twRect(5040 + s, 45, 435, 375));
    help->setAutoDefault(false);
    help->setFaceColor(0x80FFFF);
    help->setFont(sized(base, 14.25, true));
    Cmd_help = help;
    Cmd_QandA =
        company::makeButton(this, "Cmd_QandA", QString(), twRect(l.qandaLeft, 45, 570, 555));
    // Esc cancels: it must never start a copy, which overwrites stored amounts.
    setCancelButton(Canseru);

    connect(Tojiru, &QPushButton::clicked, this, &Frm_KsZenki::Tojiru_Click);
    connect(Canseru, &QPushButton::clicked, this, &Frm_KsZenki::Canseru_Click);
    connect(Zen_Copy, &QPushButton::clicked, this, &Frm_KsZenki::Zen_Copy_Click);
    connect(ZZen_copy, &QPushButton::clicked, this, &Frm_KsZenki::ZZen_copy_Click);
    connect(Cmd_help, &QPushButton::clicked, this, &Frm_KsZenki::Cmd_help_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, &Frm_KsZenki::Cmd_QandA_Click);
}

// Creates one read-only name cell and one amount cell per row, owned by the window. The position
// in the vectors is the row number everywhere else, so cells must be added in row order and to
// both vectors.
void Frm_KsZenki::buildGrid(Grid grid, int rows, int nameLeft, int amountLeft, int top) {
    QFont cellFont(platform::substituteFamily(qText(platform::kPGothic)));
    cellFont.setPointSizeF(9.75);
    // The first grid gives names such as Gaku_0, the second ZGaku_0.
    const QString prefix = grid == Prev ? QString() : QStringLiteral("Z");
    auto& names = grid == Prev ? Kamk : ZKamk;
    auto& amounts = grid == Prev ? Gaku : ZGaku;
    for (int i = 0; i < rows; ++i) {
        const int y = top + i * kRowStep;
        auto* name = new QLineEdit(this);
        name->setObjectName(prefix + QStringLiteral("Kamk_%1").arg(i));
        name->setGeometry(twRect(nameLeft, y, kNameWidth, kCellHeight));
        name->setReadOnly(true);
        // Reached by the arrows of the grid, never by Tab.
        name->setFocusPolicy(Qt::ClickFocus);
        paintCell(name, kNameColour);
        platform::showStart(name);

        auto* amount = new platform::AmountCell(this, true, platform::AmountCell::kMaxExactDigits);
        amount->setObjectName(prefix + QStringLiteral("Gaku_%1").arg(i));
        amount->setGeometry(twRect(amountLeft, y, kAmountWidth, kCellHeight));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintCell(amount, kWhite);

        // The cast gives both list entries the same type, which the braced list needs.
        for (QLineEdit* cell : {name, static_cast<QLineEdit*>(amount)}) {
            cell->setFont(cellFont);
            setTextColour(cell, kTextColour);
            cell->setProperty(kGridProperty, int(grid));
            cell->setProperty(kRowProperty, i);
            // From here on events of the cell reach eventFilter(), even the one that setting
            // kColumnProperty below sends. The cell is not in its vector yet, so cellOf() does not
            // recognise it and the event goes to the base class.
            cell->installEventFilter(this);
        }
        name->setProperty(kColumnProperty, int(Column::Name));
        amount->setProperty(kColumnProperty, int(Column::Amount));
        names.push_back(name);
        amounts.push_back(amount);
    }
    // One entry for each row, all without a line: save() indexes this list by row without a test
    // of its own.
    codes_[size_t(grid)].assign(size_t(rows), 0);
}

// Counts the cells that exist, not the rows the twin asks for, so while a grid is being built it
// grows with it.
int Frm_KsZenki::rowCount(Grid grid) const {
    return int(grid == Prev ? Gaku.size() : ZGaku.size());
}

QLineEdit* Frm_KsZenki::nameCell(Grid grid, int row) const {
    if (row < 0 || row >= rowCount(grid)) return nullptr;
    return grid == Prev ? Kamk[size_t(row)] : ZKamk[size_t(row)];
}

platform::AmountCell* Frm_KsZenki::amountCell(Grid grid, int row) const {
    if (row < 0 || row >= rowCount(grid)) return nullptr;
    return grid == Prev ? Gaku[size_t(row)] : ZGaku[size_t(row)];
}

// Gives 0 both for a row outside the grid and for a row without a line; callers treat the two
// alike.
int Frm_KsZenki::prevCode(int row) const {
    const auto& codes = codes_[Prev];
    return row >= 0 && row < int(codes.size()) ? codes[size_t(row)] : 0;
}

int Frm_KsZenki::twoBackCode(int row) const {
    const auto& codes = codes_[TwoBack];
    return row >= 0 && row < int(codes.size()) ? codes[size_t(row)] : 0;
}

// --- loading ----------------------------------------------------------------

void Frm_KsZenki::loadGrids(std::initializer_list<Grid> grids) {
    for (Grid g : grids) {
        // Each grid has its own connection and its own catch, so a failure in one does not keep
        // the other from loading.
        try {
            db::Connection c = db::OpenMainDatabase();
            loadGrid(c, g);
        } catch (const std::exception& e) {
            // Nothing half-read is shown, and nothing of this grid is written.
            clearGrid(g);
            showFailure(e, QStringLiteral("データ読込エラー"));
        }
    }
}

// Reads everything into local lists before touching codes_ or a cell, so a failure while reading
// leaves no mixture of old and new rows. Rows for which no line was found keep code 0 and empty
// texts.
void Frm_KsZenki::loadGrid(db::Connection& c, Grid grid) {
    const ZenkiGridSpec& spec = grid == Prev ? twin_.prev : twin_.twoBack;
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 建設科目CD, 建設科目名, 金額 FROM Ks_Zaihyo WHERE 決算期=? AND "
                       "建設科目CD>=? AND 建設科目CD<=?%1 ORDER BY 建設科目CD;")
            .arg(twin_.visibleLinesOnly ? QStringLiteral(" AND 非表示識別=0") : QString()));
    s.bindAll(int(GLB.GLB_Kessanki), spec.firstCode, spec.lastCode);
    std::vector<int> codes(size_t(rowCount(grid)), 0);
    std::vector<QString> names(codes.size());
    std::vector<QString> amounts(codes.size());
    size_t row = 0;
    // The room is tested before the next line is fetched, so a surplus line cannot write past the
    // lists.
    while (row < codes.size() && s.next()) {
        codes[row] = s.value(0).toInt();
        names[row] = s.isNull(1) ? QString() : s.value(1).toString();
        // A Null amount is shown as an empty cell, not as 0, and save() turns an empty cell back
        // into Null.
        amounts[row] =
            s.isNull(2) ? QString() : QString::fromStdString(commaText(db::toNumber(s.value(2))));
        ++row;
    }

    codes_[size_t(grid)] = codes;
    for (int i = 0; i < rowCount(grid); ++i) {
        const bool line = codes[size_t(i)] != 0;
        platform::AmountCell* amount = amountCell(grid, i);
        QLineEdit* name = nameCell(grid, i);
        name->setText(names[size_t(i)]);
        // A name longer than its cell shows its beginning.
        name->setCursorPosition(0);
        amount->setText(amounts[size_t(i)]);
        // A row without a line has nowhere to keep an amount.
        amount->setReadOnly(!line);
        // Three cases: no line, the cell being edited, and an ordinary cell. The reload after a
        // copy can meet a cell that is still being edited, which must keep its focus colour.
        paintCell(amount, !line ? kNameColour : amount == editing_ ? kFocusColour : kWhite);
        if (amount != editing_) continue;
        // The edited cell has lost its line and is read-only now, so the edit ends without
        // leaveAmount(), which would paint the cell white.
        if (!line) {
            editing_ = nullptr;
        } else {
            // The text just set has commas; a cell being edited shows the bare number, as
            // enterAmount() left it.
            showBareNumber(amount);
        }
    }
}

void Frm_KsZenki::clearGrid(Grid grid) {
    // With code 0 in each row save() skips the whole grid, so the stored amounts survive although
    // the cells are blank.
    codes_[size_t(grid)].assign(size_t(rowCount(grid)), 0);
    for (int i = 0; i < rowCount(grid); ++i) {
        platform::AmountCell* amount = amountCell(grid, i);
        nameCell(grid, i)->clear();
        amount->clear();
        amount->setReadOnly(true);
        paintCell(amount, kNameColour);
        if (amount == editing_) editing_ = nullptr;
    }
}

// --- cells --------------------------------------------------------------------

bool Frm_KsZenki::cellOf(QObject* o, CellRef& ref) const {
    const QVariant grid = o->property(kGridProperty);
    if (!grid.isValid()) return false;
    ref = {Grid(grid.toInt()), Column(o->property(kColumnProperty).toInt()),
           o->property(kRowProperty).toInt()};
    const QWidget* cell = ref.column == Column::Name
                              ? static_cast<QWidget*>(nameCell(ref.grid, ref.row))
                              : amountCell(ref.grid, ref.row);
    // The properties alone are not enough: the object counts as a cell only if it really is the
    // one standing at that place. A place outside the grid gives null and so never matches.
    return cell == o;
}

// Sends the events of the cells to the handlers for keys, entering and leaving; those of other
// objects go to the base class. Name cells have no handlers for entering and leaving, as they are
// not edited.
bool Frm_KsZenki::eventFilter(QObject* watched, QEvent* event) {
    CellRef ref{};
    if (!cellOf(watched, ref)) return platform::WorkScreen::eventFilter(watched, event);
    auto key = [&](const QKeyEvent* k) { return navigate(ref, k); };
    // A name cell only moves the focus on.
    if (ref.column == Column::Name) return dispatchCellEvent(event, key, nullptr, nullptr);
    auto* cell = amountCell(ref.grid, ref.row);
    return dispatchCellEvent(
        event, key, [&] { enterAmount(cell); }, [&] { leaveAmount(cell); });
}

bool Frm_KsZenki::navigate(const CellRef& from, const QKeyEvent* event) {
    // Within one grid.
    const GridColumn here = from.column == Column::Name ? GridColumn::Name : GridColumn::Amount;
    // The last row is passed as an index: 18 for a grid of 19 rows.
    const std::optional<GridMove> move = gridMove(event, here, from.row, rowCount(from.grid) - 1);
    if (!move) return false;
    QWidget* target = move->column == GridColumn::Name
                          ? static_cast<QWidget*>(nameCell(from.grid, move->row))
                          : amountCell(from.grid, move->row);
    // Moving the focus is all that is needed: the focus events come back through eventFilter(),
    // which has the handlers that close one cell and open the next.
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void Frm_KsZenki::enterAmount(platform::AmountCell* cell) {
    // Read-only cells never become editing_, so leaveAmount() does not repaint them white. A
    // second entry into the cell already being edited changes nothing.
    if (closing_ || cell->isReadOnly() || editing_ == cell) return;
    // At most one cell is being edited: one whose leaving was not seen is finished first.
    if (editing_) leaveAmount(editing_);
    editing_ = cell;
    paintCell(cell, kFocusColour);
    showBareNumber(cell);
}

void Frm_KsZenki::leaveAmount(platform::AmountCell* cell) {
    if (closing_ || editing_ != cell) return;
    editing_ = nullptr;
    // A lone "-" reads as no amount and goes.
    cell->setText(QString::fromStdString(leftCellText(cell->text().toStdString())));
    paintCell(cell, kWhite);
}

// --- saving and closing ---------------------------------------------------------

bool Frm_KsZenki::save() {
    try {
        db::Connection c = db::OpenMainDatabase();
        db::Transaction t(c);
        db::Statement s =
            c.prepare(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=?, 改善後残高=? WHERE 決算期=? AND "
                                     "建設科目CD=?;"));
        for (Grid g : {Prev, TwoBack}) {
            for (int i = 0; i < rowCount(g); ++i) {
                const int code = codes_[size_t(g)][size_t(i)];
                if (code == 0) continue;
                // An emptied cell clears its line: the old figure would still count.
                const std::optional<double> v = amountOf(amountCell(g, i)->text().toStdString());
                const db::Value amount = v ? db::Value(*v) : db::Value();
                // The amount is bound twice, for 金額 and for 改善後残高: both columns get the same
                // value, or both Null.
                s.bindList({amount, amount, int(GLB.GLB_Kessanki), code});
                s.run();
                s.reset();
            }
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        showFailure(e, QStringLiteral("データ保存エラー"));
        return false;
    }
}

void Frm_KsZenki::closeWindow() {
    // Set before the window goes: the cells then ignore the loss of focus, and a close event
    // arriving now does not save again.
    closing_ = true;
    // Only a window registered under its name can be unloaded by the screen registry; one created
    // directly is just hidden.
    if (platform::screens::find(objectName()) == this) {
        unloadSelf();
    } else {
        hide();
    }
}

void Frm_KsZenki::Tojiru_Click() {
    if (!save()) return;
    closeWindow();
}

// Drops only what was typed since the last load. Amounts brought in by a copy button are already
// stored and stay.
void Frm_KsZenki::Canseru_Click() {
    platform::beep();
    const platform::Answer a = platform::msgBox(
        QStringLiteral("編集中の前期建設財務諸表を保存せずに終了します。"
                       "編集内容は保存されません。よろしいですか？"),
        platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("編集破棄確認"), 2);
    if (a != platform::Answer::Yes) return;
    closeWindow();
}

void Frm_KsZenki::closeEvent(QCloseEvent* event) {
    // The close box never closes the window itself: it goes the way of 閉じる, so a failed save
    // leaves the window open with its entries.
    event->ignore();
    if (closing_) return;
    Tojiru_Click();
}

// --- copies -----------------------------------------------------------------------

void Frm_KsZenki::copyFrom(int back) {
    const bool prev = back == 1;
    platform::beep();
    const QString question =
        QStringLiteral(
            "%1財務諸表（改善前データ）より関連の金額データをコピーします。\n\n"
            "既にデータがある場合は上書きされます。よろしいですか？")
            .arg(prev ? QStringLiteral("前年度") : QStringLiteral("前々年度"));
    const platform::Answer a =
        platform::msgBox(question, platform::Buttons::YesNo, platform::Icon::Exclamation,
                         prev ? QStringLiteral("前年度データコピー確認")
                              : QStringLiteral("前々年度データコピー確認"),
                         2);
    if (a != platform::Answer::Yes) return;

    const QString errorTitle = prev ? QStringLiteral("前年度データコピーエラー")
                                    : QStringLiteral("前々年度データコピーエラー");
    const int period = GLB.GLB_Kessanki;
    bool copied = false;
    try {
        copied = prev ? CarryPrevPeriodAmounts(period, 2) : CarryPrev2PeriodAmounts(period, 2);
    } catch (const std::exception& e) {
        // The reload is skipped after a failure, so the cells keep what was typed.
        showFailure(e, errorTitle);
        return;
    }
    if (!copied) {
        // The grid keeps what it shows: nothing was written.
        platform::beep();
        // Names the period that was looked for: from period 25 with back = 2 it is 第23期.
        platform::msgBox(QStringLiteral("第%1期の財務諸表データがないため、コピーできません。")
                             .arg(period - back),
                         platform::Buttons::Ok, platform::Icon::Exclamation, errorTitle);
        return;
    }
    // Only the grid the copy wrote; typing in the other one stays.
    loadGrids({prev ? Prev : TwoBack});
}

void Frm_KsZenki::Zen_Copy_Click() { copyFrom(1); }

void Frm_KsZenki::ZZen_copy_Click() { copyFrom(2); }

// --- question and help ------------------------------------------------------------

void Frm_KsZenki::Cmd_QandA_Click() {
    // Set again on each press: the field is global, and another screen may have changed it since
    // the constructor ran.
    GLB.GLB_QNo = kQNo;
    openQandA();
}

void Frm_KsZenki::Cmd_help_Click() { company::sendHelpKey(this); }

}  // namespace statements
