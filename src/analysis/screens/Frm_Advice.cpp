/*
 * Shows two pages in the same area of the window: a sentence for each of twelve indicators, and
 * fixed advice texts under four group headings. The constructor builds the widgets before it
 * loads, because loading writes into labels that must exist by then. After a successful load the
 * address of the screen's own sheet is registered, which is how printing gets at the sentences.
 * Both saveStep and the destructor withdraw that address, so it does not outlive the screen.
 */
#include "analysis/screens/Frm_Advice.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "analysis/YRatioRows.h"
#include "analysis/screens/YScreenParts.h"
#include "company/screens/WindowHelpers.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using yscreen::twips;

constexpr int kHelpTopic = 513;
constexpr unsigned kNameColour = 0xC00000;

// Label2(i) of the advice page: top, width, height (twips).
struct AdvicePlace {
    int top, width, height;
};
// Indexed by the label number of an advice text, not by its position on the page: entry 6 at 4350
// stands below entries 7 at 3825 and 8 at 3525. Sorting the table by height would put texts under
// the wrong group.
constexpr std::array<AdvicePlace, 11> kAdvicePlaces{{
    {465, 10050, 315},
    {750, 9015, 480},
    {1215, 10050, 315},
    {1980, 10050, 315},
    {2280, 10050, 315},
    {2580, 9000, 480},
    {4350, 9105, 510},
    {3825, 9135, 465},
    {3525, 10050, 315},
    {5805, 10050, 315},
    {5280, 9105, 465},
}};
// Eleven rules part the twelve rows, each in the gap between two sentences. Sentence 0 ends at 90
// + 420 = 510 and sentence 1 starts at 690, so the first rule lies at 570. A change of the 600 row
// pitch needs new values here.
constexpr std::array<int, 11> kRowRules{570,  1185, 1770, 2385, 2970, 3585,
                                        4170, 4785, 5400, 5970, 6585};

// Starts from the widget's own font, so only the family and the size change.
QFont gothic(double points, QWidget* w) {
    QFont f = w->font();
    f.setFamily(QString::fromUtf8(platform::kPGothic));
    f.setPointSizeF(points);
    return f;
}

}  // namespace

Frm_Advice::Frm_Advice(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_Advice"), parent) {
    setHelpTopic(kHelpTopic);
    buildLayout();
    load();
}

Frm_Advice::~Frm_Advice() {
    // The registered pointer leads into this object and must go before it does. The comparison
    // leaves the entry alone when another screen has registered its sheet since.
    if (openAdviceSheet() == &sheet_) setOpenAdviceSheet(nullptr);
}

void Frm_Advice::buildLayout() {
    setWindowTitle(QStringLiteral("経営状況（Ｙ）アドバイス"));
    setClientSizeTwips(10395, 8085);
    setFont(gothic(9.75, this));

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape2"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(twips(15, 15, 5400, 465));
    Tojiru =
        company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twips(135, 60, 915, 375));
    Cmd_12com = company::makeButton(this, "Cmd_12com", QStringLiteral("１２指標コメント"),
                                    twips(1095, 60, 1395, 375));
    Cmd_Advice = company::makeButton(this, "Cmd_Advice", QStringLiteral("経営状況アドバイス"),
                                     twips(2520, 60, 1755, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"), twips(4380, 60, 915, 375));
    connect(Tojiru, &QPushButton::clicked, this, &Frm_Advice::Tojiru_Click);
    connect(Cmd_12com, &QPushButton::clicked, this, &Frm_Advice::Cmd_12com_Click);
    connect(Cmd_Advice, &QPushButton::clicked, this, &Frm_Advice::Cmd_Advice_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Advice::Prt_Click);

    Coment_12 = new QFrame(this);
    Coment_12->setObjectName(QStringLiteral("Coment_12"));
    Coment_12->setGeometry(twips(240, 720, 9885, 7170));
    static_cast<QFrame*>(Coment_12)->setFrameShape(QFrame::Box);
    // The widget names count from other bases than the arrays: index 0 is Label6 with Com_1, index
    // 11 is Label17 with Com_12.
    for (int i = 0; i < kAdviceIndicatorCount; ++i) {
        const auto iu = static_cast<std::size_t>(i);
        Names[iu] = yscreen::label(Coment_12, QStringLiteral("Label%1").arg(6 + i),
                                   qText(kAdviceIndicators[iu].name),
                                   twips(90, 150 + 600 * i, 2950, 285), std::nullopt, kNameColour);
        Com[iu] = yscreen::label(Coment_12, QStringLiteral("Com_%1").arg(i + 1), QString(),
                                 twips(3240, 90 + 600 * i, 6405, 420));
        Com[iu]->setWordWrap(true);
        Com[iu]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    auto* column = new QFrame(Coment_12);
    column->setObjectName(QStringLiteral("Line12"));
    column->setFrameShape(QFrame::VLine);
    column->setGeometry(platform::tw(3075), 0, 1, platform::tw(7155));
    for (std::size_t k = 0; k < kRowRules.size(); ++k) {
        auto* rule = new QFrame(Coment_12);
        rule->setObjectName(QStringLiteral("Line%1").arg(k + 1));
        rule->setFrameShape(QFrame::HLine);
        rule->setGeometry(0, platform::tw(kRowRules[k]), platform::tw(9885), 1);
    }

    Advice = new QFrame(this);
    Advice->setObjectName(QStringLiteral("Advice"));
    Advice->setGeometry(twips(210, 735, 9915, 6345));
    const std::array<std::pair<const char*, const char*>, 4> groups{
        {{"Label1", "収益性"}, {"Label3", "流動性"}, {"Label4", "安定性"}, {"Label5", "健全性"}}};
    // Each heading stands just above the first text of its group: 180 over entry 0 at 465, 1710
    // over entry 3 at 1980, 3240 over entry 8 at 3525, 4995 over entry 10 at 5280.
    const std::array<int, 4> groupTops{180, 1710, 3240, 4995};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        QLabel* l = yscreen::label(Advice, QString::fromLatin1(groups[g].first),
                                   QString::fromUtf8(groups[g].second),
                                   twips(150, groupTops[g], 840, 285), std::nullopt, kNameColour);
        l->setFont(gothic(11.25, l));
    }
    for (const AdviceText& text : kAdviceTexts) {
        // The label number picks both the place and the slot in Label2, so it must stay within 0
        // to 10.
        const auto at = static_cast<std::size_t>(text.label);
        const AdvicePlace& place = kAdvicePlaces[at];
        Label2[at] =
            yscreen::label(Advice, QStringLiteral("Label2_%1").arg(text.label),
                           text.screenCaption(), twips(405, place.top, place.width, place.height));
        Label2[at]->setWordWrap(true);
        Label2[at]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

void Frm_Advice::load() {
    loaded_ = yscreen::readForScreen(
        this, [this](db::Connection& c) { sheet_ = loadAdviceSheet(c, GLB.GLB_Kessanki); }, false);
    // After a failed read nothing is registered and the sentences stay blank.
    if (!loaded_) return;
    setOpenAdviceSheet(&sheet_);
    // The screen opens on the indicator page.
    Cmd_12com_Click();
    for (std::size_t i = 0; i < Com.size(); ++i) Com[i]->setText(sheet_.sentences[i]);
}

// The button of the page on view is disabled, so only the other page can be chosen.
void Frm_Advice::Cmd_12com_Click() {
    Cmd_Advice->setEnabled(true);
    Coment_12->setVisible(true);
    Cmd_12com->setEnabled(false);
    Advice->setVisible(false);
}

void Frm_Advice::Cmd_Advice_Click() {
    Cmd_12com->setEnabled(true);
    Advice->setVisible(true);
    Cmd_Advice->setEnabled(false);
    Coment_12->setVisible(false);
}

void Frm_Advice::Prt_Click() {
    // The sheet copies this screen's sentences when it opens.
    platform::screens::show(QStringLiteral("Rpt_Advice"), 0, 0, platform::screens::Modality::Modal);
}

void Frm_Advice::Tojiru_Click() { unloadSelf(); }

// There is nothing to write, so this step lets the unload go on in every case and only withdraws
// the sheet.
bool Frm_Advice::saveStep() {
    if (openAdviceSheet() == &sheet_) setOpenAdviceSheet(nullptr);
    return true;
}

}  // namespace analysis
