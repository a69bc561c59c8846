#include "statements/improvement/screens/Frm_UPCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/SheetModel.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/BalanceCheck.h"

namespace statements::improvement {

namespace {

constexpr unsigned kGround = 0xC79C38;
constexpr int kRowStep = 285;
constexpr int kBoxWidth = 1455;
constexpr int kBoxHeight = 300;

// Where the rows of a section stand (twips): label, before and after box,
// first top; the panel's rows by their own tops.
struct SectionPlace {
    int label;
    int labelWidth;
    int before;
    int after;
    int top;
};
struct Places {
    int clientHeight;
    SectionPlace assets, liabilities, income;
    QRect check;
    QRect panel;
    unsigned panelGround;
    SectionPlace panelRows;
    std::array<int, 5> panelTops;
    // The panel's labels: how far above their boxes they start, and their
    // height (the corporation's captions are two lines high).
    int panelLabelRise;
    int panelLabelHeight;
};
const Places kCorporationPlaces{
    9315,
    {135, 1770, 1890, 3330, 1515},
    {4770, 1770, 6525, 7965, 1515},
    {120, 1770, 1875, 3315, 5550},
    QRect(5700, 4935, 2790, 345),
    QRect(4815, 5280, 4605, 3060),
    0xC0C0C0,
    {30, 1545, 1560, 3030, 0},
    {510, 1065, 1620, 2160, 2595},
    180,
    180 + kBoxHeight,
};
const Places kIndividualPlaces{
    6585,
    {135, 1770, 1890, 3330, 1470},
    {4770, 1770, 6525, 7965, 1470},
    {135, 1770, 1890, 3330, 4035},
    QRect(5925, 3795, 2790, 345),
    QRect(4905, 4155, 4560, 1215),
    kGround,
    {90, 1425, 1500, 2955, 0},
    {300, 570, 810, 0, 0},
    0,
    kBoxHeight,
};

unsigned labelGround(LabelTone tone) {
    switch (tone) {
        case LabelTone::Total:
            return 0xFFFF00;
        case LabelTone::Part:
            return 0xF5F8E4;
        case LabelTone::Other:
            break;
    }
    return 0xFFFFC0;
}

void paint(QWidget* w, QPalette::ColorRole role, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(role, platform::vbColor(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

Frm_UPCheck::Frm_UPCheck(bool corporation, QWidget* parent)
    : platform::WorkScreen(
          corporation ? QStringLiteral("Frm_UPCheck") : QStringLiteral("Frm_UPCheckKJ"), parent),
      corporation_(corporation) {
    setWindowTitle(QStringLiteral("　"));
    build();
    Form_Load();
}

QLineEdit* Frm_UPCheck::box(const QString& name) const {
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void Frm_UPCheck::build() {
    const Places& at = corporation_ ? kCorporationPlaces : kIndividualPlaces;
    setClientSizeTwips(9585, at.clientHeight);
    paint(this, QPalette::Window, kGround);
    const QFont font(platform::substituteFamily(QString::fromUtf8(platform::kPGothic)), 9);

    Tojiru = company::makeButton(this, "Tojiru", QStringLiteral("閉じる"),
                                 company::twRect(75, 75, 1140, 375));
    connect(Tojiru, &QPushButton::clicked, this, [this] { unloadSelf(); });
    auto* title = new QLabel(QStringLiteral("財務改善バランスチェック"), this);
    title->setGeometry(company::twRect(2190, 495, 4845, 420));
    QFont big(platform::substituteFamily(QString::fromUtf8(platform::kPMincho)), 15);
    big.setBold(true);
    title->setFont(big);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, platform::vbColor(0xC00000));
    title->setPalette(tp);
    auto* unit = new QLabel(QStringLiteral("単位"), this);
    unit->setObjectName(QStringLiteral("Tani"));
    unit->setGeometry(company::twRect(7440, 660, 1950, 255));
    QPalette up = unit->palette();
    up.setColor(QPalette::WindowText, Qt::white);
    unit->setPalette(up);

    Check = new QLabel(QStringLiteral("チェック ⇒ ＯＫ"), this);
    Check->setObjectName(QStringLiteral("Check"));
    Check->setGeometry(
        company::twRect(at.check.x(), at.check.y(), at.check.width(), at.check.height()));
    QFont checkFont = font;
    checkFont.setPointSize(15);
    checkFont.setBold(true);
    Check->setFont(checkFont);
    QPalette cp = Check->palette();
    cp.setColor(QPalette::WindowText, platform::vbColor(0x0000FF));
    Check->setPalette(cp);

    auto* panel = new QWidget(this);
    panel->setObjectName(corporation_ ? QStringLiteral("Picture1") : QStringLiteral("Check_Gaku"));
    panel->setGeometry(
        company::twRect(at.panel.x(), at.panel.y(), at.panel.width(), at.panel.height()));
    paint(panel, QPalette::Window, at.panelGround);

    const std::span<const CheckRow> rows = checkRows(corporation_);
    std::array<int, 4> count{};
    int panelRow = 0;
    for (const CheckRow& row : rows) {
        QWidget* parent = this;
        SectionPlace place{};
        int top = 0;
        switch (row.section) {
            case CheckSection::Assets:
                place = at.assets;
                top = place.top + kRowStep * count[0]++;
                break;
            case CheckSection::Liabilities:
                place = at.liabilities;
                top = place.top + kRowStep * count[1]++;
                break;
            case CheckSection::Income:
                place = at.income;
                top = place.top + kRowStep * count[2]++;
                break;
            case CheckSection::Panel:
                parent = panel;
                place = at.panelRows;
                top = at.panelTops[size_t(std::min(panelRow++, 4))];
                break;
        }
        const bool inPanel = row.section == CheckSection::Panel;
        auto* label = new QLabel(QString::fromUtf8(row.caption), parent);
        label->setObjectName(QStringLiteral("SSkamk_%1").arg(row.label));
        label->setGeometry(company::twRect(place.label, inPanel ? top - at.panelLabelRise : top,
                                           place.labelWidth,
                                           inPanel ? at.panelLabelHeight : kBoxHeight));
        label->setFont(font);
        platform::fitCaption(label);
        paint(label, QPalette::Window, labelGround(row.tone));
        const bool difference = row.standard[0] == 0;
        for (auto [name, left] : {std::pair{row.before, place.before}, {row.after, place.after}}) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(QString::fromUtf8(name));
            e->setGeometry(company::twRect(left, top, kBoxWidth, kBoxHeight));
            e->setFont(font);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            platform::fitNumber(e);
            paint(e, QPalette::Base,
                  difference                     ? 0x80FFFF
                  : row.tone == LabelTone::Total ? 0xFFFFC0
                                                 : 0xFFFFF0);
            boxes_[e->objectName()] = e;
        }
    }
}

void Frm_UPCheck::Form_Load() {
    platform::WaitCursor wait;
    BalanceCheckResult r;
    try {
        db::Connection c = db::OpenMainDatabase();
        r = loadBalanceCheck(c, GLB.GLB_Kessanki, corporation_, regionalInstallation());
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
        return;
    }
    const std::span<const CheckRow> rows = checkRows(corporation_);
    for (size_t i = 0; i < rows.size(); ++i) {
        // An empty period leaves the boxes empty; the individual's panel
        // still shows its 0s.
        if (r.empty && (corporation_ || rows[i].section != CheckSection::Panel)) continue;
        boxes_[QString::fromUtf8(rows[i].before)]->setText(
            QString::fromStdString(commaText(r.before[i])));
        boxes_[QString::fromUtf8(rows[i].after)]->setText(
            QString::fromStdString(commaText(r.after[i])));
    }
    if (r.checkText) {
        Check->setText(QString::fromUtf8(r.checkText));
        QPalette p = Check->palette();
        p.setColor(QPalette::WindowText, platform::vbColor(r.checkColour));
        Check->setPalette(p);
    }
}

QWidget* makeFrm_UPCheck() { return new Frm_UPCheck(true); }
QWidget* makeFrm_UPCheckKJ() { return new Frm_UPCheck(false); }

}  // namespace statements::improvement
