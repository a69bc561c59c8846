/*
 * Builds a grid with one row per work type and four value columns, then fills it from a table read
 * once on opening. The layout has to come first, because loading writes into the title and the
 * cells. A successful load keeps the table in the screen, registers its address for the print
 * sheet and draws it. Both saveStep and the destructor withdraw the address again, so it does not
 * outlive the table.
 */
#include "analysis/screens/Frm_Gekihen.h"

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
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using yscreen::twips;

constexpr int kHelpTopic = 512;
constexpr unsigned kHeaderBack = 0xCAFDBB;
constexpr unsigned kHeaderText = 0x800000;
constexpr unsigned kRowLabelBack = 0xE0E0E0;

constexpr int kFirstRowTop = 1410;
constexpr int kRowPitch = 240;
// 15 twips more than the 1350 between two column lefts, so neighbouring cells overlap slightly
// instead of leaving a gap.
constexpr int kCellWidth = 1365;
constexpr std::array<int, 4> kColumnLefts{2340, 3690, 5040, 6390};
constexpr std::array<const char*, 4> kColumnNames{"a", "b", "c", "d"};

// Row 0 starts at 1410 and row 31 at 1410 + 240 * 31 = 8850. That row ends at 9090, just above the
// legend at 9210, so further rows would run into it.
int rowTop(int r) { return kFirstRowTop + kRowPitch * r; }

}  // namespace

Frm_Gekihen::Frm_Gekihen(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_Gekihen"), parent) {
    setHelpTopic(kHelpTopic);
    buildLayout();
    load();
}

Frm_Gekihen::~Frm_Gekihen() {
    // Withdraws the table only if it is still the registered one; a table that another screen has
    // registered since stays in place.
    if (openGekihenTable() == &table_) setOpenGekihenTable(nullptr);
}

void Frm_Gekihen::buildLayout() {
    setWindowTitle(QStringLiteral(" "));
    setClientSizeTwips(7860, 9600);

    Cmd_Mnu = company::makeButton(this, "Cmd_Mnu", QString(), twips(45, 75, 480, 375));
    Tojiru =
        company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twips(630, 75, 915, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"), twips(1575, 75, 915, 375));
    Cmd_help = yscreen::helpButton(this, twips(2535, 75, 375, 375));
    Cmd_QandA = company::makeButton(this, "Cmd_QandA", QString(), twips(7140, 60, 570, 555));
    platform::setButtonPicture(Cmd_Mnu, platform::appBitmap(platform::kMnuCls));
    connect(Cmd_Mnu, &QPushButton::clicked, this, &Frm_Gekihen::Cmd_Mnu_Click);
    connect(Tojiru, &QPushButton::clicked, this, &Frm_Gekihen::Tojiru_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Gekihen::Prt_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, [this] { openQandA(); });

    Title = yscreen::label(this, QStringLiteral("Title"), GLB.GLB_GamenTitle,
                           twips(105, 570, 6900, 300));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);

    // The two heading lines start at 930 and 1170 and are 240 high, so the second ends at 1410,
    // exactly where the first row begins.
    const auto header = [this](const char* name, const QString& caption, int left, int top,
                               int width) {
        QLabel* l = yscreen::label(this, QString::fromLatin1(name), caption,
                                   twips(left, top, width, 240), kHeaderBack, kHeaderText);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        return l;
    };
    header("Label10", QStringLiteral("完成工事高"), 105, 930, 2235);
    // Each average heading spans two columns, and the line below splits it by equity basis.
    // Columns a and b are thus the 2-year average with the base period and with the two-period
    // average; c and d are the same pair for the 3-year average.
    header("Label4", QStringLiteral("2年平均"), kColumnLefts[0], 930, 2 * 1350);
    header("Label7", QStringLiteral("3年平均"), kColumnLefts[2], 930, 2 * 1350);
    header("Label9", QStringLiteral("自己資本額"), 105, 1170, 2235);
    header("Label6", QStringLiteral("基準決算"), kColumnLefts[0], 1170, 1350);
    header("Label17", QStringLiteral("2期平均"), kColumnLefts[1], 1170, 1350);
    header("Label12", QStringLiteral("基準決算"), kColumnLefts[2], 1170, 1350);
    header("Label11", QStringLiteral("2期平均"), kColumnLefts[3], 1170, 1350);

    for (int r = 0; r < kGekihenRows; ++r) {
        const codes::WorkType& wt = codes::kWorkTypes[static_cast<std::size_t>(r)];
        // Sub-types stand indented under their main type.
        const int indent = wt.subType ? 240 : 0;
        // This screen writes the names' separator full width ("とび・土工・ｺﾝｸﾘｰﾄ").
        const QString name = qText(wt.name).replace(QChar(0xFF65), QChar(0x30FB));
        QLabel* caption =
            yscreen::label(this, QStringLiteral("Lbl_Koshu_%1").arg(r),
                           QStringLiteral("%1 %2").arg(qText(wt.printedCode), name),
                           twips(105 + indent, rowTop(r), 2235 - indent, kRowPitch), kRowLabelBack);
        caption->setFrameShape(QFrame::Box);
    }
    for (std::size_t col = 0; col < cells.size(); ++col) {
        cells[col].reserve(kGekihenRows);
        // Cells are appended in row order, so the index in the vector is also the row of the table
        // that showTable reads.
        for (int r = 0; r < kGekihenRows; ++r) {
            cells[col].push_back(yscreen::valueCell(
                this, QStringLiteral("%1_%2").arg(QLatin1String(kColumnNames[col])).arg(r),
                twips(kColumnLefts[col], rowTop(r), kCellWidth, kRowPitch), kCellColour));
        }
    }
    // The legend's colour is the same number as kBestColour (0xC0C0FF is 12632319); the two must
    // change together or the legend no longer matches the cells.
    yscreen::label(this, QStringLiteral("Label13"), QString(), twips(1695, 9210, 660, 240),
                   0xC0C0FF)
        ->setFrameShape(QFrame::Box);
    yscreen::label(this, QStringLiteral("Label14"),
                   QStringLiteral("：最良の組み合わせを表します。"), twips(2475, 9255, 4000, 240));
}

void Frm_Gekihen::load() {
    Title->setText(GLB.GLB_GamenTitle);
    loaded_ =
        yscreen::readForScreen(this, [this](db::Connection& c) { table_ = loadGekihenTable(c); });
    // After a failed read the cells stay empty and no table is registered.
    if (!loaded_) return;
    setOpenGekihenTable(&table_);
    showTable();
}

void Frm_Gekihen::showTable() {
    for (std::size_t col = 0; col < cells.size(); ++col) {
        for (int r = 0; r < kGekihenRows; ++r) {
            const GekihenRow& row = table_.rows[static_cast<std::size_t>(r)];
            QLineEdit* box = cells[col][static_cast<std::size_t>(r)];
            // A missing value leaves the cell blank, which keeps it apart from a computed 0.
            const std::optional<int>& p = row.p[col];
            box->setText(p ? QString::number(*p) : QString());
            // The colour is set for both cases, so drawing again also clears an earlier highlight.
            // Each cell is judged by its own flag, so several in a row can be marked.
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base,
                         platform::vbColor(row.best[col] ? kBestColour : kCellColour));
            box->setPalette(pal);
        }
    }
}

void Frm_Gekihen::Prt_Click() {
    // The sheet copies the table of this screen when it opens.
    platform::screens::show(QStringLiteral("Rpt_Gekihen"), 0, 0,
                            platform::screens::Modality::Modal);
}

void Frm_Gekihen::Cmd_Mnu_Click() { toggleCommandPanel(this, Tojiru, Cmd_Mnu); }

void Frm_Gekihen::Tojiru_Click() { unloadSelf(); }

// The screen changes no data, so the unload is never refused here; the step only withdraws the
// table.
bool Frm_Gekihen::saveStep() {
    if (openGekihenTable() == &table_) setOpenGekihenTable(nullptr);
    return true;
}

}  // namespace analysis
