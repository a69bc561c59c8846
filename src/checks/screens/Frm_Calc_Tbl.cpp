/*
 * Shows a point table as rows of lower bound, upper bound and formula, with the row that the last
 * lookup used painted in its own colour. The table type, the band texts, the formula texts and the
 * row count pass through GLB fields: the build functions fill them from the constant rows, and the
 * window reads them back into cells made once in its constructor. Loading therefore builds the
 * texts first, then picks the used row, then fills the cells. A caller outside the window can take
 * just the formula in use, through the same build step.
 */
#include "checks/screens/Frm_Calc_Tbl.h"

#include <QLabel>
#include <QPushButton>
#include <span>

#include "checks/screens/CheckControls.h"
#include "engine/BandTexts.h"
#include "platform/Fonts.h"
#include "state/GlobalState.h"

namespace checks {

using platform::tw;
using platform::vbColor;

namespace {

// The texts of one table type, or an empty span for another type.
std::span<const bandtexts::Row> rowsOf(int type) {
    switch (type) {
        case kTblX1:
            return bandtexts::kX1;
        case kTblX21:
            return bandtexts::kX21;
        case kTblX22:
            return bandtexts::kX22;
        case kTblZ2:
            return bandtexts::kZ2;
        case kTblZ1:
            return bandtexts::kZ1;
        default:
            return {};
    }
}

// What the window shows above the rows, per table type.
struct TableHeading {
    // UTF-8 bytes, so readers convert it with QString::fromUtf8.
    const char* subtitle;
    const char* header;  // of the bound columns
    int left, top, width, height;
    int windowHeight;
};

// Entries are found by position, type - 1, so their order must follow the kTbl constants 1 to 5;
// type 4 (kTblZ2) reads entry 3. A null result is how the other functions recognise an unknown
// type, so a new type needs an entry here and a wider range check.
const TableHeading* headingOf(int type) {
    static const TableHeading kHeadings[] = {
        {"別表　年間平均完成工事高", "許可を受けた建設業に係る建設工事の種類別年間平均完成工事高",
         1005, 825, 3270, 405, 9360},
        {"別表　自己資本額", "自己資本の額又は平均自己資本の額", 1005, 930, 3255, 225, 10410},
        {"別表　平均利益額", "平均利益額", 2085, 945, 1080, 225, 8565},
        {"別表　年間平均元請完成工事高",
         "許可を受けた建設業に係る建設工事の種類別年間平均元請完成工事高", 1005, 825, 3270, 405,
         9315},
        {"別表　技術職員数値", "技術職員数値", 1995, 945, 1290, 225, 7170},
    };
    return type >= 1 && type <= 5 ? &kHeadings[type - 1] : nullptr;
}

// The table whose load set GLB_CalcTblOpen.
OpenFlag& openFlag() {
    static OpenFlag flag(&app::GlobalState::GLB_CalcTblOpen);
    return flag;
}

}  // namespace

QStringList tblBandTexts(int type) {
    QStringList texts;
    // X1 and Z2 share their bounds: the X1 list serves both.
    const auto rows = rowsOf(type == kTblZ2 ? kTblX1 : type);
    // The last row gives no bound: R rows have R - 1 boundaries between them. Writing the test as
    // r + 1 < size keeps an empty span from wrapping the unsigned size below zero.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) texts << QString::fromUtf8(rows[r].lower);
    return texts;
}

QStringList tblFormulaTexts(int type, int ruleVersion) {
    QStringList texts;
    for (const bandtexts::Row& row : rowsOf(type)) {
        // A row without a second text keeps its first one under every rule version.
        const char* text =
            ruleVersion != 1 && row.formula2011 != nullptr ? row.formula2011 : row.formula2008;
        texts << QString::fromUtf8(text);
    }
    return texts;
}

int tblHeight(int type) {
    const TableHeading* h = headingOf(type);
    return h ? h->windowHeight : headingOf(kTblX1)->windowHeight;
}

void BuildCalcTblBands() {
    if (!headingOf(GLB.GLB_CalcTblType)) return;
    GLB.GLB_TblBandText = tblBandTexts(GLB.GLB_CalcTblType);
}

void BuildCalcTblFormulas() {
    // Zeroed before the type check, so an unknown type leaves 0 and ShowTblBands ignores texts
    // left from an earlier table.
    GLB.GLB_TblBandCount = 0;
    if (!headingOf(GLB.GLB_CalcTblType)) return;
    GLB.GLB_TblFormulaText = tblFormulaTexts(GLB.GLB_CalcTblType, GLB.GLB_RuleVersion);
    // The count is the index of the last row, not the number of rows: 5 formulas give 4, matching
    // the 4 bounds between them.
    GLB.GLB_TblBandCount = static_cast<int16_t>(GLB.GLB_TblFormulaText.size() - 1);
}

int tblUsedBand(int type) {
    switch (type) {
        case kTblX1:
            return GLB.GLB_X1Band;
        case kTblX21:
            return GLB.GLB_X21Band;
        case kTblX22:
            return GLB.GLB_X22Band;
        case kTblZ2:
            return GLB.GLB_Z2Band;
        case kTblZ1:
            return GLB.GLB_Z1Band;
        default:
            return 0;
    }
}

QString tblUsedFormula(int type) {
    // Must precede the build, which reads the type from this global. The type stays set
    // afterwards, so a table window loaded next shows the same table.
    GLB.GLB_CalcTblType = static_cast<int16_t>(type);
    BuildCalcTblFormulas();
    // value() gives an empty string for a band outside the list, where indexing would not be
    // valid.
    return GLB.GLB_TblFormulaText.value(tblUsedBand(type));
}

Frm_Calc_Tbl::Frm_Calc_Tbl(QWidget* parent) : CheckChild(QLatin1String(kCalcTblName), parent) {
    paint(this, kTblBackColor);
    Tojiru->setGeometry(tw(45), tw(15), tw(915), tw(375));
    Lbl_SubTitle =
        fixedLabel(this, QStringLiteral("Lbl_SubTitle"), QString(), 1185, 315, 4200, 330, 16);
    QFont bold = Lbl_SubTitle->font();
    bold.setBold(true);
    Lbl_SubTitle->setFont(bold);
    QPalette white = Lbl_SubTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Lbl_SubTitle->setPalette(white);
    Label13 = fixedLabel(this, QStringLiteral("Label13"), QString(), 5490, 315, 735, 255);
    paint(Label13, kTblUsedColor);
    Label14 = fixedLabel(this, QStringLiteral("Label14"),
                         QStringLiteral("：使用される式を表します。"), 6270, 360, 2700, 255);
    Label14->setPalette(white);
    Label39 = fixedLabel(this, QStringLiteral("Label39"), QString(), 795, 780, 3585, 480);
    paint(Label39, kTblBoundColor);
    Label56 = fixedLabel(this, QStringLiteral("Label56"), QString(), 1005, 825, 3270, 405);
    Label56->setWordWrap(true);
    Label56->setAlignment(Qt::AlignCenter);
    Label4 = fixedLabel(this, QStringLiteral("Label4"), QString(), 4365, 780, 4155, 480);
    paint(Label4, kTblBoundColor);
    Label3 =
        fixedLabel(this, QStringLiteral("Label3"), QStringLiteral("評点"), 6300, 930, 600, 225);

    // Even cells are the right column (upper bounds), odd cells the left (lower bounds). Row 3
    // owns cells 6 and 7, at 1245 + 3 * 180 = 1785 twips. All cells stay hidden until ShowTblBands
    // needs them.
    for (int i = 0; i < 2 * kTblMaxRows; ++i) {
        const int row = i / 2;
        const int left = i % 2 == 1 ? 795 : 2580;
        QLabel* cell = fixedLabel(this, QStringLiteral("lbl_Gak_%1").arg(i), QString(), left,
                                  kTblFirstRowTop + kTblRowStep * row, 1800, 195, 11);
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paint(cell, kTblBoundColor);
        cell->hide();
        lbl_Gak.push_back(cell);
    }
    for (int r = 0; r < kTblMaxRows; ++r) {
        QLabel* cell = fixedLabel(this, QStringLiteral("lbl_HyouTen_%1").arg(r), QString(), 4365,
                                  kTblFirstRowTop + kTblRowStep * r, 4155, 195, 11);
        paint(cell, kTblCellColor);
        cell->hide();
        lbl_HyouTen.push_back(cell);
    }
    // The header texts over their bands.
    Label56->raise();
    Label3->raise();
}

Frm_Calc_Tbl::~Frm_Calc_Tbl() { releaseOpenFlag(); }

void Frm_Calc_Tbl::releaseOpenFlag() { openFlag().release(this); }

bool Frm_Calc_Tbl::saveStep() {
    // Gone by whatever route, the table no longer holds its check window.
    releaseOpenFlag();
    return true;
}

void Frm_Calc_Tbl::loadContent() {
    openFlag().raise(this);
    BuildCalcTblBands();
    BuildCalcTblFormulas();
    // The used row must be known before ShowTblBands, which compares each row with it while
    // painting.
    SelectTblBand();
    ShowTblBands();
    ArrangeCheckForm();
}

void Frm_Calc_Tbl::SelectTblBand() { usedRow_ = tblUsedBand(GLB.GLB_CalcTblType); }

void Frm_Calc_Tbl::ShowTblBands() {
    for (QLabel* cell : lbl_Gak) cell->hide();
    for (QLabel* cell : lbl_HyouTen) cell->hide();
    // n = 0 (no table built for this type) shows no rows at all: the lists
    // may still hold another table's texts.
    const int n = std::min<int>(GLB.GLB_TblBandCount, kTblMaxRows - 1);
    if (n <= 0) return;
    const QStringList& bounds = GLB.GLB_TblBandText;
    const QStringList& formulas = GLB.GLB_TblFormulaText;
    auto bound = [&](int k) { return k < bounds.size() ? bounds[k] : QString(); };

    int k = 0;
    // Each bound appears twice: as the lower bound of one row and the upper bound of the next.
    // With n = 2 the cells 0 to 5 read: blank, bound 0 以上, bound 0 未満, bound 1 以上, bound 1 未満,
    // blank. The first row has no upper limit and the last no lower one, and k moves on only after
    // the second use.
    for (int i = 0; i <= 2 * n + 1; ++i) {
        QLabel* cell = lbl_Gak[std::size_t(i)];
        if (i == 0 || i == 2 * n + 1) {
            cell->clear();
        } else if (i % 2 == 1) {
            cell->setText(bound(k) + QStringLiteral("以上"));
        } else {
            cell->setText(bound(k) + QStringLiteral("未満"));
            ++k;
        }
        cell->show();
    }
    for (int r = 0; r <= n; ++r) {
        QLabel* cell = lbl_HyouTen[std::size_t(r)];
        cell->setText(r < formulas.size() ? formulas[r] : QString());
        // Both cases are painted, so a refill also removes the mark from a row used before.
        paint(cell, r == usedRow_ ? kTblUsedColor : kTblCellColor);
        cell->show();
    }
}

void Frm_Calc_Tbl::ArrangeCheckForm() {
    const int type = GLB.GLB_CalcTblType;
    setClientSizeTwips(kTblWidth, tblHeight(type));
    setFixedSize(tw(kTblWidth), tw(tblHeight(type)));
    const TableHeading* h = headingOf(type);
    Lbl_SubTitle->setText(h ? QString::fromUtf8(h->subtitle) : QString());
    Label56->setText(h ? QString::fromUtf8(h->header) : QString());
    // The header differs in width and line count per table, so its label is placed anew each time;
    // an unknown type empties the text and leaves the label where it stands.
    if (h) Label56->setGeometry(tw(h->left), tw(h->top), tw(h->width), tw(h->height));
}

bool Frm_Calc_Tbl::Tojiru_Click() {
    GLB.GLB_CalcTblOpen = app::kFalse;
    unloadSelf();
    return true;
}

}  // namespace checks
