/*
 * Explains how the technical-staff points of one work-type row come about, from the six counts
 * through their weighted products to the staff value. The constructor gives z1Design's control
 * names to the base window; loadView later computes the row and returns z1Layout's places with
 * z1Texts' strings. The three agree by position only: slot i of a name list, a place list and a
 * text list means the same control, so a change to one must be made in all.
 */
#include "checks/screens/Frm_Z1_Calc_Check.h"

#include <QLabel>
#include <array>

#include "checks/screens/Frm_Calc_Tbl.h"
#include "checks/screens/Frm_XZP_Calc_Check.h"

namespace checks {

namespace {

// Decodes the Japanese literals as UTF-8; a Latin-1 conversion would turn each of their bytes into
// a character of its own.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The staff classes in the order the window lists them, as indexes of the
// counts 技術者1 to 技術者6: 1級管理受講者, 1級技術者, 監理技術者補佐,
// 基幹技能者, ２級技術者, その他の技術者.
constexpr std::array<std::size_t, 6> kShownOrder{0, 1, 5, 2, 3, 4};

constexpr int kProductWidth = 1440;
constexpr int kProductHeight = 255;

constexpr Place product(int left, int top) {
    return at(In::Frame, left, top, kProductWidth, kProductHeight);
}

}  // namespace

QString z1CheckName() { return QStringLiteral("Frm_Zイ_Calc_Check"); }

CheckLayout z1Layout() {
    CheckLayout l;
    l.width = 11550;
    l.height = 6870;
    l.tbl = at(1065, 30, 915, 375);
    l.kaisetu = at(2085, 30, 915, 375);
    l.subtitles = {at(405, 480, 5700, 330), at(405, 840, 5700, 285)};
    l.heading = at(405, 1335, 7695, 285);
    l.elements = koshuRowElements();
    l.unit = at(6870, 615);
    l.area = at(315, 2595, 10530, 4095);
    l.areaColor = 0xC0C0C0;
    l.frame = at(In::Area, 45, 75, 10440, 3945);
    l.formulaLines = {at(In::Frame, 720, 495, 3000, 300), at(In::Frame, 690, 1350, 9300, 300),
                      at(In::Frame, 660, 2085, 9300, 300)};
    // Suti(0) to Suti(5) under the terms, then GjTen beside the first line.
    l.numbers = {product(855, 1650), product(2760, 1620), product(4935, 1635), product(7140, 1650),
                 product(705, 2355), product(2985, 2370), product(870, 855)};
    l.notes = {at(In::Frame, 615, 3060, 6000, 255), at(In::Frame, 5370, 3480, 4800, 255),
               at(In::Frame, 4860, 240, 2985, 210)};
    l.kaisetuKey = QStringLiteral("Z1");
    l.tableType = kTblZ1;
    return l;
}

CheckTexts z1Texts(const XzpCheckData& d, const QString& koshuName) {
    const XzpRow& row = d.row(d.koshuIndex);
    CheckTexts c;
    c.subtitles << u("（Ｚｲ）技術職員点数　計算詳細チェック")
                << u("（建設工事の種類：") + koshuName + u("）");
    c.elementNames << u("1級管理受講者") << u("1級技術者") << u("監理技術者補佐") << u("基幹技能者")
                   << u("２級技術者") << u("その他の技術者");
    // The names above are already in shown order while the counts are stored in another, so only
    // the counts go through kShownOrder.
    for (std::size_t k : kShownOrder) c.elementValues << row.texts.staff[k];
    c.resultLine = u("技術職員点数（Ｚｲ）：") + row.texts.z1;
    c.formulaLines << u("技術職員数値 ＝ ")
                   << u("1級管理受講者×6＋1級技術者×5＋監理技術者補佐×4＋基幹技能者×3")
                   << u("＋2級技術者×2＋その他の技術者×1");
    // An empty count is 0 in its product and in the sum.
    for (std::size_t k : kShownOrder) {
        // Count and weight use the same stored index: shown slot 2 reads index 5 of both. The cast
        // makes the multiplication 64-bit.
        c.numbers << QString::number(static_cast<qint64>(row.staff[k]) * engine::kStaffWeights[k]);
    }
    // Goes last because z1Design lists GjTen after the six Suti labels.
    c.numbers << QString::number(row.z1Result.staffValue);
    c.notes << u("技術職員点数：技術職員数値を基に【別表】の式で算出します。")
            << u("※【別表】は左上部の「別表ボタン」にて表示されます。")
            << u("（小数点以下の端数は切り捨て）");
    return c;
}

CheckDesign z1Design() {
    CheckDesign d;
    d.name = z1CheckName();
    d.subtitleNames = arrayNames(QStringLiteral("Lbl_SubTitle"), 2);
    d.elementNameNames = arrayNames(QStringLiteral("lbl_YosoName"), 6);
    d.elementValueNames = arrayNames(QStringLiteral("Yoso"), 6);
    d.formulaNames = arrayNames(QStringLiteral("lbl_San"), 3);
    d.numberNames = arrayNames(QStringLiteral("Suti"), 6);
    d.numberNames << QStringLiteral("GjTen");
    d.noteNames = arrayNames(QStringLiteral("lbl_txt"), 3);
    d.guard = TableGuard::CalcTable;
    return d;
}

Frm_Z1_Calc_Check::Frm_Z1_Calc_Check(QWidget* parent) : CheckWindow(z1Design(), parent) {
    // The fixed formula texts are set large enough for each product to stand
    // under its term.
    for (QLabel* l : formulaLines) {
        QFont f = l->font();
        // z1Layout places the products at fixed positions, not measured ones, so this size and
        // those positions must change together.
        f.setPixelSize(16);
        l->setFont(f);
    }
}

CheckView Frm_Z1_Calc_Check::loadView() {
    // The names are built before koshuRowName looks one up, and data_ is filled before its row is
    // read.
    BuildKoshuNames();
    data_ = RunXzpCheckData(XzpPath::Z);
    CheckView view;
    view.layout = z1Layout();
    view.texts = z1Texts(data_, koshuRowName(data_.koshuIndex));
    return view;
}

}  // namespace checks
