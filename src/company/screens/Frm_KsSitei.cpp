/*
 * Lets the user pick one of the stored fiscal periods, add one at either end of the run, or delete
 * one at an end. The mode buttons drive chooseMode, which sets what is enabled and proposes the
 * new number and rule year; execute then branches on mode_, while deletion has its own button. The
 * three actions share an order: refusals first, then closeWorkScreens, then the database write,
 * then outcome_ and period_, then accept(). The globals change after a selection or a
 * registration, not after a deletion. List rows and periods_ share one index, with the oldest
 * period in front.
 */
#include "company/screens/Frm_KsSitei.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "company/Failures.h"
#include "company/Office.h"
#include "company/PeriodOps.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "platform/MessageBox.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

using company::tw;
using company::twRect;

namespace {

void notice(const QString& text, platform::Icon icon, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, icon, title);
}

// An answer other than Yes counts as a refusal, so the callers simply return on false.
bool confirm(const QString& text, const QString& title) {
    platform::beep();
    return platform::msgBox(text, platform::Buttons::YesNo, platform::Icon::Exclamation, title,
                            2) == platform::Answer::Yes;
}

}  // namespace

// buildLayout must run before load, which fills list_ and ticks opt_[0]; both are null until the
// layout exists.
Frm_KsSitei::Frm_KsSitei(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_KsSitei"));
    setWindowTitle(QStringLiteral(" "));
    setProperty("helpTopic", 710);
    setFixedSize(tw(5475), tw(5715));
    buildLayout();
    load();
}

void Frm_KsSitei::buildLayout() {
    auto* title = new QLabel(QStringLiteral("決算期の処理"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(twRect(120, 120, 3000, 375));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);

    // Mode: existing period, new after the newest, new before the oldest.
    auto* sitei = new QFrame(this);
    sitei->setObjectName(QStringLiteral("Sitei"));
    sitei->setFrameShape(QFrame::Box);
    sitei->setGeometry(twRect(120, 600, 1860, 1500));
    auto* modes = new QButtonGroup(this);
    // The position in these arrays is also the mode number handed to chooseMode, so the order must
    // agree with 0 for an existing period and with company::kAfterNewest and
    // company::kBeforeOldest, which registerNew compares mode_ with.
    const char* const captionNames[] = {"Label2", "Label3", "Label6"};
    const QString captions[] = {QStringLiteral("既存指定"), QStringLiteral("新規登録（後）"),
                                QStringLiteral("新規登録（前）")};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(sitei);
        o->setObjectName(QStringLiteral("Opt(%1)").arg(i));
        o->setGeometry(twRect(120, 150 + i * 420, 300, 330));
        modes->addButton(o, i);
        opt_[i] = o;
        auto* caption = new QLabel(captions[i], sitei);
        caption->setObjectName(QString::fromLatin1(captionNames[i]));
        caption->setGeometry(twRect(420, 150 + i * 420, 1380, 330));
        // toggled also fires for the button that goes off; testing on makes one change of mode run
        // chooseMode once.
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) chooseMode(i);
        });
    }

    auto* picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twRect(2100, 600, 3255, 2940));

    lblKi_ = new QLabel(QStringLiteral("第　　 　期"), picture);
    lblKi_->setObjectName(QStringLiteral("Lbl_Ki"));
    lblKi_->setGeometry(twRect(60, 120, 1500, 330));
    ksKi_ = new QLineEdit(picture);
    ksKi_->setObjectName(QStringLiteral("Ks_ki"));
    ksKi_->setReadOnly(true);
    ksKi_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ksKi_->setAttribute(Qt::WA_InputMethodEnabled, false);
    platform::fitNumber(ksKi_);
    {
        const QFontMetrics fm(lblKi_->font());
        ksKi_->setGeometry(tw(60) + fm.horizontalAdvance(QStringLiteral("第")) + 1, tw(120),
                           std::max(fm.horizontalAdvance(QStringLiteral("　　 　")) - 2, tw(600)),
                           tw(330));
    }

    auto* ruleFrame = new QFrame(picture);
    ruleFrame->setObjectName(QStringLiteral("SyumiNen_set"));
    ruleFrame->setFrameShape(QFrame::Box);
    ruleFrame->setGeometry(twRect(60, 600, 1560, 1740));
    auto* rules = new QButtonGroup(this);
    // The order must follow enum Rule (k2008, k2011, k2012, k2015), because the loop index is cast
    // to Rule and rule_ is indexed by it.
    const char* const ruleNames[] = {"Simyu2008_flg", "Simyu2011_flg", "Simyu2012_flg",
                                     "Simyu2015_flg"};
    const QString ruleCaptions[] = {QStringLiteral("2008年経審"), QStringLiteral("2011年経審"),
                                    QStringLiteral("2012年経審"), QStringLiteral("2015年以降")};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(ruleCaptions[i], ruleFrame);
        o->setObjectName(QString::fromLatin1(ruleNames[i]));
        o->setGeometry(twRect(120, 120 + i * 390, 1380, 330));
        rules->addButton(o, i);
        rule_[i] = o;
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) ruleChosen(static_cast<Rule>(i));
        });
    }

    lblKizon_ = new QLabel(QStringLiteral("既存決算期"), picture);
    lblKizon_->setObjectName(QStringLiteral("Lbl_Kizon"));
    lblKizon_->setGeometry(twRect(1740, 120, 1440, 330));
    list_ = new QListWidget(picture);
    list_->setObjectName(QStringLiteral("Lst_Box"));
    list_->setGeometry(twRect(1740, 480, 1440, 2400));
    // This signal follows the current row rather than the mouse, so moving through the list with
    // the arrow keys also shows each period's rule year.
    connect(list_, &QListWidget::currentRowChanged, this, &Frm_KsSitei::periodClicked);

    auto note = [this](const char* name, const QString& text, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setGeometry(twRect(120, top, 5235, 420));
        return l;
    };
    note("Label4", QStringLiteral("新規決算期の登録は、既存の直前、直後のみ可能です。"), 3660);
    note("Label5", QStringLiteral("既存決算期を指定すると、経審の計算年が表示されます。"), 4110);
    ksMes_ = note("Ks_Mes", QString(), 4560);

    auto button = [this](const char* name, const QString& caption, const QRect& r) {
        return company::makeButton(this, name, caption, r);
    };
    del_ = button("Cmd_Del", QStringLiteral("決算期削除"), twRect(120, 5160, 1440, 375));
    excute_ = button("Cmd_Excute", QStringLiteral("決算期指定"), twRect(1620, 5160, 1440, 375));
    cancel_ = button("Cmd_Cancel", QStringLiteral("閉じる"), twRect(3120, 5160, 1260, 375));
    help_ = button("Cmd_help", QStringLiteral("？"), twRect(4440, 5160, 600, 375));
    connect(del_, &QPushButton::clicked, this, &Frm_KsSitei::deletePeriod);
    connect(excute_, &QPushButton::clicked, this, &Frm_KsSitei::execute);
    // Closing through reject() leaves outcome_ at None, so the caller sees that nothing was done.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] { company::sendHelpKey(this); });
}

void Frm_KsSitei::load() {
    {
        db::Connection c = db::OpenMainDatabase();
        periods_ = company::periodList(c);
    }
    {
        // Signals stay blocked while the list is filled, so that no change of current row reaches
        // periodClicked and opens the database. Items go in in the order of periods_, because a
        // row number is later used directly as an index into it.
        const QSignalBlocker block(list_);
        for (int k : periods_) list_->addItem(company::periodLabel(k));
        list_->setCurrentRow(-1);
    }
    // Remembers the period that was current when the window opened; SelectFiscalPeriod and
    // RegisterFiscalPeriod both receive it beside the new number.
    opening_ = GLB.GLB_Kessanki;
    // Ticking the button fires toggled, which runs chooseMode(0) and so sets the enabled states
    // and the caption of the execute button.
    opt_[0]->setChecked(true);
    ksKi_->setEnabled(false);
    lblKi_->setEnabled(false);
    ksMes_->setText(
        app::isOfficeMode()
            ? QStringLiteral("既存の決算期を変更する場合は、［事業所情報］で変更してください。")
            : QStringLiteral("既存の決算期を変更する場合は、［自社情報］で変更してください。"));
}

// Switches the window between choosing from the list and entering a new period. With an existing
// period the rule buttons are disabled and merely display its rule year; in the two new modes they
// become a choice. Each change to a new mode proposes number and rule year afresh, so a year
// ticked earlier is replaced.
void Frm_KsSitei::chooseMode(int mode) {
    mode_ = mode;
    const bool existing = mode == 0;
    lblKizon_->setEnabled(existing);
    list_->setEnabled(existing);
    excute_->setText(existing ? QStringLiteral("決算期指定") : QStringLiteral("新規登録"));
    lblKi_->setEnabled(!existing);
    ksKi_->setEnabled(!existing);
    for (QRadioButton* r : rule_) r->setEnabled(!existing);
    if (existing) {
        ksKi_->clear();
        setByWindow_ = false;
        return;
    }
    // front() and back() are undefined on an empty vector, so without periods no number is
    // proposed.
    if (periods_.empty()) return;
    // With periods 3 to 5, the mode after the newest proposes 6 with the 2015 rules, and the mode
    // before the oldest proposes 2 with the 2011 rules.
    if (mode == company::kAfterNewest) {
        ksKi_->setText(QString::number(periods_.back() + 1));
        selectByWindow(k2015);
    } else {
        ksKi_->setText(QString::number(periods_.front() - 1));
        selectByWindow(k2011);
    }
}

// Ticks a rule button on the program's behalf. setChecked calls ruleChosen before it returns, so
// the flag is up exactly while that handler runs; without it, showing a stored 2008 period would
// bring up the refusal meant for the user's own click.
void Frm_KsSitei::selectByWindow(Rule rule) {
    setByWindow_ = true;
    rule_[rule]->setChecked(true);
    setByWindow_ = false;
}

// Shows the rule year of the period on this row. The row is -1 when the list has no current item,
// hence the range test before periods_ is indexed.
void Frm_KsSitei::periodClicked(int row) {
    if (row < 0 || row >= static_cast<int>(periods_.size())) return;
    shown2012_ = false;
    shown2011_ = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        const int version = GetDataVersion(c, periods_[row]);
        // A rule year is shown for data versions 5 and 6 alone; other layouts return before a
        // button is ticked.
        if (version != codes::kDataVersion2010 && version != codes::kDataVersion2010Region) return;
        switch (GetRuleVersion(c, periods_[row])) {
            case codes::kRule2015:
                selectByWindow(k2015);
                break;
            case codes::kRule2012:
                selectByWindow(k2012);
                break;
            case codes::kRule2011:
                selectByWindow(k2011);
                break;
            // Rule version 1 lands here, and so would a value outside the three cases above.
            default:
                selectByWindow(k2008);
                break;
        }
    } catch (const std::exception& e) {
        company::showFailure(e);
    }
}

// Runs for the user's ticks and for those of selectByWindow. It notes whether 2012 or 2011 has
// been ticked since the list row last changed. A user's tick on 2008 is refused and moved to 2012
// if that was noted, otherwise to 2011; the move goes through selectByWindow, so it raises no
// second message.
void Frm_KsSitei::ruleChosen(Rule rule) {
    if (rule == k2012) shown2012_ = true;
    if (rule == k2011) shown2011_ = true;
    if (rule == k2008 && !setByWindow_) {
        notice(QStringLiteral("2008年のシミュレーションはできません。"),
               platform::Icon::Information, QStringLiteral("経審年指定エラー"));
        selectByWindow(shown2012_ ? k2012 : k2011);
    }
}

bool Frm_KsSitei::closeWorkScreens() {
    // The work screens are screens of the current period, and some write
    // their rows under whatever period is current when they close: each
    // saves now, under the period it was opened for, and goes, before that
    // period stops being the current one or stops existing.
    return company::unloadWorkScreens({objectName()});
}

// Qt keeps the current row and the selection apart: a row can be current without being
// highlighted. Both are required, so that an action applies to a period the user sees marked; -1
// means none.
int Frm_KsSitei::highlightedRow() const {
    const int row = list_->currentRow();
    if (row < 0 || !list_->item(row)->isSelected()) return -1;
    return row;
}

void Frm_KsSitei::execute() {
    if (mode_ == 0) {
        selectExisting();
    } else {
        registerNew();
    }
}

void Frm_KsSitei::selectExisting() {
    const int row = highlightedRow();
    if (row < 0) {
        notice(QStringLiteral("既存の決算期が指定されていません。"), platform::Icon::Exclamation,
               QStringLiteral("既存指定"));
        return;
    }
    const int k = periods_[row];
    try {
        db::Connection c = db::OpenMainDatabase();
        const int version = GetDataVersion(c, k);
        // Accepts data versions 3 to 6. Versions 0 to 2 fall below the lower bound, and 51 to 53,
        // the substitutes for old or missing version lines, lie above the upper one.
        if (version > codes::kDataVersion2010Region || version < codes::kOldestUsableDataVersion) {
            notice(QStringLiteral("指定の決算期は、2008年改正以後の経審のデータではありません。"
                                  "決算変更はできません。"),
                   platform::Icon::Exclamation, QStringLiteral("決算期指定エラー"));
            return;
        }
        // Started with the other RegionCode the program would not open this
        // file, whose current period is of this installation's region: the
        // box names the RegionCode of the layout without promising more.
        if (const std::optional<RegionMismatch> m = regionMismatch(c, k)) {
            notice(regionMismatchText(
                       QStringLiteral("データファイル「%1」").arg(QLatin1String(db::kMainFile)), *m,
                       QStringLiteral("この決算期は指定できません。")),
                   platform::Icon::Exclamation, QStringLiteral("決算期指定エラー"));
            return;
        }
        // Placed after the refusals, so a period that cannot be chosen leaves the work screens
        // open.
        if (!closeWorkScreens()) return;
        // The file is written before the globals: if this call throws, they still name the
        // previous period.
        SelectFiscalPeriod(c, k, opening_);
        GLB.GLB_Kessanki = static_cast<int16_t>(k);
        GLB.GLB_DataVer = static_cast<uint8_t>(version);
        GLB.GLB_RuleVersion = static_cast<uint8_t>(GetRuleVersion(c, k));
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    // Stored before accept(), so that the caller can read outcome() and period() once exec()
    // returns.
    outcome_ = Outcome::Selected;
    period_ = k;
    emit periodChanged(k);
    accept();
}

void Frm_KsSitei::registerNew() {
    // The box is read-only and chooseMode fills it, so the number is the direct neighbour of the
    // oldest or newest period, not free input.
    const int k = ksKi_->text().toInt();
    const int mode = mode_;
    try {
        // Only a period before the oldest needs these tests. The connection is local to this block
        // and is gone before the question is asked and the work screens save.
        if (mode == company::kBeforeOldest) {
            db::Connection c = db::OpenMainDatabase();
            // Refuses when the oldest period has data version 0, 1 or 2.
            if (GetDataVersion(c, periods_.front()) < codes::kOldestUsableDataVersion) {
                notice(QStringLiteral("最古のデータが2008年改正以外は、新規情報を登録できません。"),
                       platform::Icon::Information, QStringLiteral("新決算期指定エラー"));
                return;
            }
            // Period numbers never go below 0.
            if (k < 0) {
                notice(QStringLiteral("第0期より前の決算期は登録できません。"),
                       platform::Icon::Information, QStringLiteral("新決算期指定エラー"));
                return;
            }
        }
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    const QString question =
        mode == company::kAfterNewest
            ? QStringLiteral(
                  "新規決算期（後）のデータを作成します。作成されるデータは、2015年改正以降の"
                  "データです。\nよろしいですか？")
            : QStringLiteral(
                  "新規決算期（前）のデータを作成します。作成されるデータは、2010年改正財務の"
                  "\nデータですが、2008年改正以降は、2010年改正データで計算可能です。"
                  "\n（リース資産関連の科目が、2010年以降追加になっています。）\n\nよろしいですか"
                  "？");
    // The question comes before the work screens are closed, so answering No changes nothing.
    if (!confirm(question, QStringLiteral("新規決算期処理確認"))) return;
    if (!closeWorkScreens()) return;

    // New data gets the 2010 layout, version 6 in a region "01" installation and 5 elsewhere,
    // whichever rule year is ticked and at whichever end the period is added.
    const int dataVersion = codes::newDataVersion(regionalInstallation());
    // The button index cannot be stored directly: k2011 is 1 in enum Rule, while codes::kRule2011
    // is 2. The buttons exclude each other, so the order of the tests does not matter.
    const int ruleVersion = rule_[k2015]->isChecked()   ? codes::kRule2015
                            : rule_[k2011]->isChecked() ? codes::kRule2011
                            : rule_[k2012]->isChecked() ? codes::kRule2012
                                                        : codes::kRule2008;
    try {
        // Declared inside the try, so it is destroyed before either showFailure or the closing
        // message opens.
        company::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        RegisterFiscalPeriod(c, k, opening_, mode, ruleVersion, dataVersion);
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    // The globals are set after RegisterFiscalPeriod has returned; a failure leaves them on the
    // period that was current before.
    GLB.GLB_DataVer = static_cast<uint8_t>(dataVersion);
    GLB.GLB_Kessanki = static_cast<int16_t>(k);
    GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    outcome_ = Outcome::Created;
    period_ = k;
    // Emitted ahead of the message, so receivers learn the new number before the user has to
    // answer it.
    emit periodChanged(k);
    notice(QStringLiteral("新規決算期処理が終了しました。"), platform::Icon::Information,
           QStringLiteral("新決算期処理終了"));
    accept();
}

// Deletes the highlighted period after a chain of refusals and a confirmation. It goes by the list
// row and does not consult mode_.
void Frm_KsSitei::deletePeriod() {
    const int row = highlightedRow();
    const QString refusedTitle = QStringLiteral("決算期削除不可エラー");
    if (row < 0) {
        notice(QStringLiteral("削除する決算期が指定されていません。"), platform::Icon::Exclamation,
               QStringLiteral("削除決算期指定"));
        return;
    }
    const int k = periods_[row];
    // Compares with the live global. Because the current period cannot go, a deletion needs
    // neither new globals nor a periodChanged signal.
    if (k == GLB.GLB_Kessanki) {
        notice(QStringLiteral("現在処理中の決算期は削除できません。"), platform::Icon::Exclamation,
               refusedTitle);
        return;
    }
    if (periods_.size() == 1) {
        notice(QStringLiteral("登録決算期が１期のみの場合は削除できません。\r\r"
                              "変更が必要な場合は、[自社情報]の決算期を変更してください。"),
               platform::Icon::Exclamation, refusedTitle);
        return;
    }
    // Of periods 3, 4 and 5, only 3 and 5 get past this test. Removing 4 would leave a gap in the
    // run, which registration extends by one number at either end.
    if (k != periods_.front() && k != periods_.back()) {
        notice(QStringLiteral("削除できる決算期は、最古または最新決算期のみです。"
                              "中間の決算期は削除できません。"),
               platform::Icon::Exclamation, refusedTitle);
        return;
    }
    if (!confirm(QStringLiteral(
                     "指定された決算期の全データを削除します。削除したデータは復活できません！"
                     "\r\rよろしいですか？"),
                 QStringLiteral("指定決算期データ削除確認"))) {
        return;
    }
    // Comes after the confirmation, so a declined deletion leaves the work screens open, and
    // before the delete, so that they can still save while the period's rows exist.
    if (!closeWorkScreens()) return;
    try {
        company::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        DeleteFiscalPeriod(c, k);
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    outcome_ = Outcome::Deleted;
    period_ = k;
    notice(QStringLiteral("指定された決算期データの削除が終了しました。"),
           platform::Icon::Information, QStringLiteral("決算期削除処理終了"));
    // The window closes after a deletion, so periods_ and the list need no refresh although they
    // still hold the deleted number.
    accept();
}
