/*
 * Lays out and runs the second entry grid: staff counts in six classes and prime-contract amounts
 * for each work type, with the scores that follow. Input boxes carry properties that say which
 * model field they stand for; applyCell sends an entry to setStaff or setPrime accordingly, and
 * redraw fills the whole grid from the model. The staff columns stand in a different order on the
 * screen than in the model, and kStaffClass translates between the two in both directions. The
 * averaging basis and the completed-work score X1 are only displayed here.
 */
#include "analysis/Frm_Kanko2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "app/state/GlobalState.h"
#include "company/WindowHelpers.h"
#include "platform/Controls.h"

namespace analysis {

namespace {

const char* kLineProperty = "kankoLine";
// A count box has this property and an amount box has kPrimeProperty instead, and applyCell tells
// the two kinds apart by it.
const char* kStaffProperty = "kankoStaff";   // 技術者 class 0..5
const char* kPrimeProperty = "kankoColumn";  // AmountColumn

// Columns, twips.
constexpr int kCaptionLeft = 120;
constexpr int kCaptionWidth = 1995;
constexpr int kPLeft = 2115;
constexpr int kX1Left = 2595;
constexpr int kStaffWidth = 540;
// The count columns start 525 twips apart and are 540 wide, so neighbours share a 15-twip border;
// the last one ends the same way at kZALeft, 5820 + 525 = 6345.
constexpr std::array<int, 6> kStaffLeft{3195, 3720, 4245, 4770, 5295, 5820};
constexpr int kZALeft = 6345;
constexpr int kAmountWidth = 855;
constexpr int kZzkiLeft = 6945;
constexpr int kZkiLeft = 7785;
constexpr int kZheikinLeft = 8625;
constexpr int kKijunLeft = 9465;
constexpr int kNheikinLeft = 10305;
constexpr int kZBLeft = 11145;
constexpr int kZLeft = 11670;
constexpr int kCmdZ1Left = 12210;
constexpr int kCmdZ2Left = 12825;
constexpr int kCmdZLeft = 13440;
constexpr int kButtonWidth = 630;
constexpr int kHeadTop = 810;
constexpr int kSubHeadTop = 1170;
constexpr int kHeadHeight = 360;

// The 技術者 class behind each staff column, in screen order.
constexpr std::array<int, 6> kStaffClass{0, 1, 5, 2, 3, 4};

const QString kZ1CheckWindow = QStringLiteral("Frm_Zイ_Calc_Check");
const QString kCheckWindow = QStringLiteral("Frm_XZP_Calc_Check");

}  // namespace

// As the model half is fixed here, the layout must exist before the first redraw, which uses the
// column vectors unchecked.
Frm_Kanko2::Frm_Kanko2(QWidget* parent)
    : KankoScreen(QStringLiteral("Frm_Kanko2"), KankoModel::Half::StaffPrime, parent) {
    buildLayout();
    finishOpening();
}

void Frm_Kanko2::buildLayout() {
    setClientSizeTwips(14175, 9960);

    addTitle(QStringLiteral("元請完工高・技術職員数（Ｚ）"), kankoRect(60, 465, 6000, 330));

    addCommonButtons(615, 2655, 75, 13470);
    // x() is already in pixels, so only the new top is converted from twips. The move has to
    // follow addCommonButtons, which creates the button.
    Cmd_QandA->move(Cmd_QandA->x(), platform::tw(90));
    edit_x1 = company::makeButton(this, "edit_x1", QStringLiteral("X1編集"),
                                  kankoRect(1545, 30, 1035, 375));
    connect(edit_x1, &QPushButton::clicked, this, &Frm_Kanko2::edit_x1_Click);

    // Headings.
    auto head = [this](const char* name, const QString& caption, int left, int top, int width,
                       int height) {
        // Word wrap is on for all these headings, since most columns are too narrow for their
        // caption on one line.
        QLabel* l = addLabel(QString::fromLatin1(name), caption,
                             kankoRect(left, top, width, height), kKankoCaptionColour);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setWordWrap(true);
        return l;
    };
    QLabel* unit = addLabel(QStringLiteral("Lbl_Tani"), QStringLiteral("金額単位：千円"),
                            kankoRect(11670, 540, 2400, 255));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head("Lbl_Koshu", QStringLiteral("建設工事の種類"), kCaptionLeft, kHeadTop, kCaptionWidth,
         2 * kHeadHeight);
    head("Lbl_P", QStringLiteral("総合評点（Ｐ）"), kPLeft, kHeadTop, 480, 2 * kHeadHeight);
    head("Lbl_X1", QStringLiteral("評　点　（Ｘ1）"), kX1Left, kHeadTop, 600, 2 * kHeadHeight);
    // Covers the six count columns and ZA: 6345 + 600 - 3195 = 3750 twips. It is half a heading
    // high to leave room for the two tiers beneath.
    head("Lbl_Gijutsu", QStringLiteral("技術職員数"), kStaffLeft[0], kHeadTop,
         kZALeft + 600 - kStaffLeft[0], kHeadHeight / 2);
    // 810 + 180 = 990. From here a heading either runs down to 1530 in one piece (360 + 180 high),
    // or is split into １級 and its two sub-headings at 1170; both ways end level with the
    // full-height headings.
    const int classTop = kHeadTop + kHeadHeight / 2;
    // One heading over the first two count columns, 2 * 540 - 15 = 1065 twips.
    head("Lbl_Ikkyu", QStringLiteral("１級"), kStaffLeft[0], classTop, 2 * kStaffWidth - 15,
         kHeadHeight / 2);
    head("Lbl_Kanri", QStringLiteral("監理"), kStaffLeft[0], kSubHeadTop, kStaffWidth - 15,
         kHeadHeight);
    head("Lbl_Ta", QStringLiteral("他"), kStaffLeft[1], kSubHeadTop, kStaffWidth - 15, kHeadHeight);
    head("Lbl_Hosa", QStringLiteral("管理補佐"), kStaffLeft[2], classTop, kStaffWidth - 15,
         kHeadHeight + kHeadHeight / 2);
    head("Lbl_Kikan", QStringLiteral("基幹"), kStaffLeft[3], classTop, kStaffWidth - 15,
         kHeadHeight + kHeadHeight / 2);
    head("Lbl_Nikyu", QStringLiteral("２級"), kStaffLeft[4], classTop, kStaffWidth - 15,
         kHeadHeight + kHeadHeight / 2);
    head("Lbl_Sonota", QStringLiteral("その他"), kStaffLeft[5], classTop, kStaffWidth - 15,
         kHeadHeight + kHeadHeight / 2);
    head("Lbl_ZA", QStringLiteral("数  値（Zｲ）"), kZALeft, classTop, 600,
         kHeadHeight + kHeadHeight / 2);
    head("Lbl_Moto", QStringLiteral("元請工事高  （ 　　 年平均）"), kZzkiLeft, kHeadTop,
         kZBLeft - kZzkiLeft, kHeadHeight);
    head("Lbl_Zzki", QStringLiteral("前々期"), kZzkiLeft, kSubHeadTop, kAmountWidth, kHeadHeight);
    head("Lbl_Zki", QStringLiteral("前期"), kZkiLeft, kSubHeadTop, kAmountWidth, kHeadHeight);
    head("Lbl_Zheikin", QStringLiteral("前平均"), kZheikinLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_Kijun", QStringLiteral("基準決算"), kKijunLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_Nheikin", QStringLiteral("年平均"), kNheikinLeft, kSubHeadTop, kAmountWidth,
         kHeadHeight);
    head("Lbl_ZB", QStringLiteral("評点 （Ｚﾛ）"), kZBLeft, kHeadTop, 525, 2 * kHeadHeight);
    head("Lbl_Z", QStringLiteral("評点 （Ｚ）"), kZLeft, kHeadTop, 525, 2 * kHeadHeight);
    // Runs from the left edge of the first button column to the right edge of the third: 13440 +
    // 630 - 12210 = 1860 twips.
    head("Lbl_Check", QStringLiteral("計算チェック"), kCmdZ1Left, kHeadTop,
         kCmdZLeft + kButtonWidth - kCmdZ1Left, kHeadHeight);
    head("Lbl_CheckZ1", QStringLiteral("（Zｲ）"), kCmdZ1Left, kSubHeadTop, 615, kHeadHeight);
    head("Lbl_CheckZ2", QStringLiteral("（Zﾛ）"), kCmdZ2Left, kSubHeadTop, 615, kHeadHeight);
    head("Lbl_CheckZ", QStringLiteral("（Z）"), kCmdZLeft, kSubHeadTop, 615, kHeadHeight);

    // The basis, shown only: it is chosen on the first half.
    Kanko_Avg = addShownBox(QStringLiteral("Kanko_Avg"), kankoRect(9435, 795, 345, 285));
    Kanko_Avg->setAlignment(Qt::AlignCenter);
    // The box overlaps the Lbl_Moto heading and must stay above it.
    Kanko_Avg->raise();

    const auto captions = kankoLineCaptions();
    for (int i = 0; i < kKankoLines; ++i) {
        addLabel(QStringLiteral("Koshu_%1").arg(i), QString::fromUtf8(captions[size_t(i)].caption),
                 kankoRect(kCaptionLeft, kankoLineTop(i), kCaptionWidth, kKankoLineHeight),
                 kKankoCaptionColour);
    }

    P = addColumn({"P", kPLeft, 495, KankoCell::Shown});
    X1 = addColumn({"X1", kX1Left, 615, KankoCell::Shown});
    // Pointers to the member vectors, in screen order. The names below, kStaffLeft and kStaffClass
    // are read with the same index, so a new or moved column has to change in all four.
    std::array<std::vector<QLineEdit*>*, 6> staff{&Z1, &Z2, &Z22, &Z3, &Z4, &Z5};
    static const std::array<const char*, 6> staffNames{"Z1", "Z2", "Z22", "Z3", "Z4", "Z5"};
    for (size_t c = 0; c < staff.size(); ++c) {
        *staff[c] = addColumn({staffNames[c], kStaffLeft[c], kStaffWidth, KankoCell::Count});
        for (int i = 0; i < kKankoLines; ++i) {
            QLineEdit* box = (*staff[c])[size_t(i)];
            box->setProperty(kLineProperty, i);
            // Stores the model's class and not the screen column: a Z22 box is column 2 but
            // carries 5.
            box->setProperty(kStaffProperty, kStaffClass[c]);
        }
    }
    ZA = addColumn({"ZA", kZALeft, 615, KankoCell::Shown});
    Zzki = addColumn({"Zzki", kZzkiLeft, kAmountWidth, KankoCell::Amount});
    Zki = addColumn({"Zki", kZkiLeft, kAmountWidth, KankoCell::Amount});
    Zheikin = addColumn({"Zheikin", kZheikinLeft, kAmountWidth, KankoCell::Shown});
    Kijun = addColumn({"Kijun", kKijunLeft, kAmountWidth, KankoCell::Amount});
    Nheikin = addColumn({"Nheikin", kNheikinLeft, kAmountWidth, KankoCell::Shown});
    ZB = addColumn({"ZB", kZBLeft, kStaffWidth, KankoCell::Shown});
    Z = addColumn({"Z", kZLeft, kStaffWidth, KankoCell::Shown});
    for (int i = 0; i < kKankoLines; ++i) {
        // The position becomes an AmountColumn in applyCell, so the order of the three boxes must
        // match that enum.
        const std::array<QLineEdit*, 3> row{Zzki[size_t(i)], Zki[size_t(i)], Kijun[size_t(i)]};
        for (int c = 0; c < 3; ++c) {
            row[size_t(c)]->setProperty(kLineProperty, i);
            row[size_t(c)]->setProperty(kPrimeProperty, c);
        }
    }

    // Buttons exist for the first kCheckLines lines only, and each vector is filled in line order
    // so that its index is the line.
    for (int i = 0; i < kCheckLines; ++i) {
        const QString code = QString::fromLatin1(captions[size_t(i)].code);
        const int top = kankoLineTop(i);
        // This helper may capture by reference because it is called within the same pass of the
        // loop; the click handlers below outlive the loop and therefore copy i.
        auto button = [&](const char* name, const QString& prefix, int left) {
            auto* b = company::makeButton(this, "", prefix + code,
                                          kankoRect(left, top, kButtonWidth, kKankoLineHeight));
            b->setObjectName(platform::gridCellName(QString::fromLatin1(name), i));
            return b;
        };
        auto* z1 = button("Cmd_Z1", QStringLiteral("Zｲ"), kCmdZ1Left);
        auto* z2 = button("Cmd_Z2", QStringLiteral("Zﾛ"), kCmdZ2Left);
        auto* z = button("Cmd_Z", QStringLiteral("Z"), kCmdZLeft);
        connect(z1, &QPushButton::clicked, this, [this, i] { Cmd_Z1_Click(i); });
        connect(z2, &QPushButton::clicked, this, [this, i] { Cmd_Z2_Click(i); });
        connect(z, &QPushButton::clicked, this, [this, i] { Cmd_Z_Click(i); });
        Cmd_Z1.push_back(z1);
        Cmd_Z2.push_back(z2);
        Cmd_Z.push_back(z);
    }

    // The totals row, over its empty frames.
    addTotalsRow(QStringLiteral("元請工事高合計"), kCaptionLeft, kCaptionWidth, kPLeft, 495,
                 {kZzkiLeft, kZkiLeft, kZheikinLeft, kKijunLeft, kNheikinLeft, kAmountWidth});

    // Keys: the nine input columns as one grid, locked cells skipped.
    static const std::array<QString, 9> columns{
        QStringLiteral("Z1"),   QStringLiteral("Z2"),  QStringLiteral("Z22"),
        QStringLiteral("Z3"),   QStringLiteral("Z4"),  QStringLiteral("Z5"),
        QStringLiteral("Zzki"), QStringLiteral("Zki"), QStringLiteral("Kijun")};
    // Unlike on Frm_Kanko, no entry is added for the basis, because it cannot be typed here.
    setupEntry(platform::gridNavigation(columns, kKankoLines));

    // The same nine columns in the same order as the names above, so that Tab and the grid keys
    // agree on what comes next.
    const std::array<std::vector<QLineEdit*>*, 9> walk{&Z1, &Z2,   &Z22, &Z3,   &Z4,
                                                       &Z5, &Zzki, &Zki, &Kijun};
    QLineEdit* previous = nullptr;
    for (int i = 0; i < kKankoLines; ++i) {
        for (auto* column : walk) {
            QLineEdit* box = (*column)[size_t(i)];
            if (previous) setTabOrder(previous, box);
            previous = box;
        }
    }
}

// --- cells -------------------------------------------------------------------

void Frm_Kanko2::applyCell(QLineEdit* box, std::optional<qint64> value) {
    // Boxes outside the input grid have no line property and are ignored.
    const QVariant line = box->property(kLineProperty);
    if (!line.isValid()) return;
    const QVariant staffClass = box->property(kStaffProperty);
    // The test is for presence, not for the number: class 0 is a real class, and a missing
    // property would also convert to 0.
    if (staffClass.isValid()) {
        // The count cells let no more than 32767 through.
        model().setStaff(line.toInt(), staffClass.toInt(),
                         value ? std::optional<int>(int(*value)) : std::nullopt);
        return;
    }
    // What remains is an amount box, whose column was stored as 0 to 2 in buildLayout.
    model().setPrime(line.toInt(), AmountColumn(box->property(kPrimeProperty).toInt()), value);
}

// Refills every cell from the model and decides per line which results to show. The basis is set
// without a focus check, as nobody types in it.
void Frm_Kanko2::redraw() {
    const KankoModel& m = model();
    setTextIfChanged(Kanko_Avg, QString::number(m.basis()));
    const std::array<std::vector<QLineEdit*>*, 6> staff{&Z1, &Z2, &Z22, &Z3, &Z4, &Z5};
    for (int i = 0; i < kKankoLines; ++i) {
        const KankoLine& l = m.line(i);
        const size_t k = size_t(i);
        bool anyStaff = false;
        for (size_t c = 0; c < staff.size(); ++c) {
            // Goes through kStaffClass to undo the screen order: column 3 reads class 2.
            const std::optional<int>& count = l.staff[size_t(kStaffClass[c])];
            setTextIfChanged((*staff[c])[k],
                             kankoNumber(count ? std::optional<qint64>(*count) : std::nullopt));
            // An entered 0 counts as an entry; only a line whose six counts are all absent has no
            // staff.
            anyStaff = anyStaff || count.has_value();
        }
        setTextIfChanged(Zzki[k], kankoNumber(l.prime[kZenzenki]));
        setTextIfChanged(Zki[k], kankoNumber(l.prime[kZenki]));
        setTextIfChanged(Kijun[k], kankoNumber(l.prime[kKijun]));
        const bool anyPrime = l.prime[0] || l.prime[1] || l.prime[2];
        auto when = [](bool shown, qint64 v) { return shown ? kankoNumber(v) : QString(); };
        setTextIfChanged(Zheikin[k], when(anyPrime, l.primeAverage.prevPart));
        setTextIfChanged(Nheikin[k], when(anyPrime, l.primeAverage.average));
        // ZA needs staff and ZB needs prime amounts, each on its own, so a line may show one and
        // leave the other blank.
        setTextIfChanged(ZA[k], when(anyStaff, l.z1.z1.points));
        setTextIfChanged(ZB[k], when(anyPrime, l.z2));
        // A line with completed amounts has its X1, and that brings Z and P
        // along, with entries of this half or without.
        const int x1 = l.completedInUse() ? l.x1 : 0;
        // Any one of the three is enough. A line with an X1 of 700 and no entries here shows Z, X1
        // and P and enables Cmd_Z, while ZA, ZB and their two buttons stay off.
        const bool scored = anyStaff || anyPrime || x1 != 0;
        setTextIfChanged(Z[k], when(scored, l.z));
        setTextIfChanged(X1[k], when(scored, x1));
        setTextIfChanged(P[k], when(scored, l.p));
        if (i < kCheckLines) {
            Cmd_Z1[k]->setEnabled(anyStaff);
            Cmd_Z2[k]->setEnabled(anyPrime);
            Cmd_Z[k]->setEnabled(scored);
        }
    }
    // The row at the bottom adds up this half only; the completed-work totals belong to Frm_Kanko.
    showTotals(m.primeTotals());
}

// --- buttons -----------------------------------------------------------------

void Frm_Kanko2::Cmd_Z1_Click(int line) { openCheck(kZ1CheckWindow, QStringLiteral("Z1"), line); }

// Z2 and Z share one check window and are told apart by the text passed; Z1 has a window of its
// own.
void Frm_Kanko2::Cmd_Z2_Click(int line) { openCheck(kCheckWindow, QStringLiteral("Z2"), line); }

void Frm_Kanko2::Cmd_Z_Click(int line) { openCheck(kCheckWindow, QStringLiteral("Z"), line); }

// The counterpart of edit_z_Click on Frm_Kanko; the two screens lead to each other.
void Frm_Kanko2::edit_x1_Click() { switchTo(QStringLiteral("Frm_Kanko")); }

}  // namespace analysis
