/*
 * Shows the company record for editing and writes it back, together with the changes to the file
 * that a new period number or legal form calls for. The constructor builds the boxes, hooks them
 * to EntryFields and loads the record. Leaving the period box with another number renumbers and
 * saves at once in periodLeft, while the legal form is compared and converted only in save. Both
 * paths write through SaveJigyoMas inside a transaction of their own. The buttons for saving and
 * cancelling first pass leavePeriodField, because clicking them does not move the focus.
 */
#include "company/Frm_Jgmas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <vector>

#include "app/state/GlobalState.h"
#include "company/CompanyRecord.h"
#include "company/EntryFields.h"
#include "company/Failures.h"
#include "company/LegalFormConversion.h"
#include "company/PeriodOps.h"
#include "company/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"

using company::KeyFilter;
using company::tw;
using company::twRect;

namespace {

// How each column's value is written back.
enum class Store {
    TextOrNull,    // empty box = Null
    NumberOrNull,  // empty box = Null, else the number typed
    Number,        // as typed (the save refuses an empty box)
};

// Ties a box to its database column. The same rows drive the set-up in buildLayout, the filling in
// load and the writing in SaveJigyoMas.
struct Field {
    const char* name;
    const char* column;
    int maxLength;
    KeyFilter filter;
    bool inputMethod;  // false: the Japanese input method is off in the box
    bool centred;
    Store store;
};

// Each name needs a box made in buildLayout before the table is walked, since the result of box()
// is used without a null check. A box that Enter and Tab should reach needs a row in kOrder too.
constexpr std::array<Field, 18> kFields{{
    {"Yu1", "郵便番号1", 3, KeyFilter::Digits, false, true, Store::TextOrNull},
    {"Yu2", "郵便番号2", 4, KeyFilter::Digits, false, true, Store::TextOrNull},
    {"Syozai", "所在地", 25, KeyFilter::Any, true, false, Store::TextOrNull},
    {"Bilmei", "ビル名", 25, KeyFilter::Any, true, false, Store::TextOrNull},
    {"Daihyo", "代表者名", 25, KeyFilter::Any, true, false, Store::TextOrNull},
    {"Daihyo_Yaku", "代表者役職", 25, KeyFilter::Any, true, false, Store::TextOrNull},
    {"Tanto", "担当者名", 10, KeyFilter::Any, true, false, Store::TextOrNull},
    {"Tel", "電話番号", 13, KeyFilter::Any, false, false, Store::TextOrNull},
    {"Fax", "Fax番号", 13, KeyFilter::Any, false, false, Store::TextOrNull},
    {"EMail", "EMail", 30, KeyFilter::Any, false, false, Store::TextOrNull},
    {"Ks_ki", "処理決算期", 3, KeyFilter::Digits, false, true, Store::Number},
    {"Ksnen_St", "決算期開始年", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"KsTuki_St", "決算期開始月", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"KsHi_St", "決算期開始日", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"Ksnen_Ed", "決算期終了年", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"KsTuki_Ed", "決算期終了月", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"KsHi_Ed", "決算期終了日", 2, KeyFilter::Digits, false, true, Store::NumberOrNull},
    {"HoKo", "法人個人識別", 1, KeyFilter::LegalForm, false, true, Store::Number},
}};

// Enter and Down go to the next field, Up to the previous one; the list
// wraps. Up from the end year goes to the start year.
constexpr std::array<company::NavigationRow, 18> kOrder{{
    {"Yu1", "Yu2", "HoKo"},
    {"Yu2", "Syozai", "Yu1"},
    {"Syozai", "Bilmei", "Yu2"},
    {"Bilmei", "Daihyo", "Syozai"},
    {"Daihyo", "Daihyo_Yaku", "Bilmei"},
    {"Daihyo_Yaku", "Tanto", "Daihyo"},
    {"Tanto", "Tel", "Daihyo_Yaku"},
    {"Tel", "Fax", "Tanto"},
    {"Fax", "EMail", "Tel"},
    {"EMail", "Ks_ki", "Fax"},
    {"Ks_ki", "Ksnen_St", "EMail"},
    {"Ksnen_St", "KsTuki_St", "Ks_ki"},
    {"KsTuki_St", "KsHi_St", "Ksnen_St"},
    {"KsHi_St", "Ksnen_Ed", "KsTuki_St"},
    {"Ksnen_Ed", "KsTuki_Ed", "Ksnen_St"},
    {"KsTuki_Ed", "KsHi_Ed", "Ksnen_Ed"},
    {"KsHi_Ed", "HoKo", "KsTuki_Ed"},
    {"HoKo", "Yu1", "KsHi_Ed"},
}};

const unsigned kLabelColour = 0xFBEDDB;

QLabel* fieldLabel(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    // A label does not paint its background by default; without this the colour set below would
    // not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, company::vbColor(kLabelColour));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* plainLabel(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

}  // namespace

// The order matters: buildLayout registers boxes with fields_, and load fills boxes that
// buildLayout has made.
Frm_Jgmas::Frm_Jgmas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_Jgmas"));
    setWindowTitle(QStringLiteral("自社情報"));
    setProperty("helpTopic", 750);
    setFixedSize(tw(8070), tw(6675));
    fields_ = new company::EntryFields(this, kOrder);
    buildLayout();
    // The signals come for every registered box, but only the period box has work to do on
    // entering and leaving.
    connect(fields_, &company::EntryFields::entered, this, [this](QLineEdit* b) {
        if (b == box("Ks_ki")) periodEntered();
    });
    connect(fields_, &company::EntryFields::left, this, [this](QLineEdit* b) {
        if (b == box("Ks_ki")) periodLeft();
    });
    load();
    box("Yu1")->setFocus(Qt::OtherFocusReason);
}

// Searches all levels below the window, so it also finds the boxes whose parent is the panel. An
// unknown name gives nullptr.
QLineEdit* Frm_Jgmas::box(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void Frm_Jgmas::buildLayout() {
    auto* title = new QLabel(QStringLiteral("自社情報編集"), this);
    title->setObjectName(QStringLiteral("Label_Title"));
    title->setGeometry(twRect(120, 120, 3000, 375));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);

    auto button = [this](const char* name, const QString& caption, const QRect& r) {
        return company::makeButton(this, name, caption, r);
    };
    excute_ = button("Cmd_Excute", QStringLiteral("保存終了"), twRect(5040, 120, 1260, 375));
    cancel_ = button("Cmd_Cancel", QStringLiteral("キャンセル"), twRect(6360, 120, 1140, 375));
    help_ = button("Cmd_help", QStringLiteral("？"), twRect(7560, 120, 390, 375));
    // A click on a button leaves the focus where it is, so that a click that
    // leaves the period field can ask about the renumbering first and then go
    // on with its own step; a question shown while the button is still being
    // pressed would swallow the click. Tab still reaches the buttons.
    for (QPushButton* b : {excute_, cancel_, help_}) b->setFocusPolicy(Qt::TabFocus);
    connect(excute_, &QPushButton::clicked, this, [this] {
        if (leavePeriodField()) save();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (leavePeriodField()) cancel();
    });
    // Help does not end the editing, so it skips the check of the period field.
    connect(help_, &QPushButton::clicked, this, [this] { company::sendHelpKey(this); });

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(twRect(120, 600, 7830, 5220));

    // Rows are 420 apart and 330 high. The last one, row 11, starts at 120 + 11 * 420 = 4740 and
    // ends at 5070, inside the panel's height of 5220.
    const auto rowTop = [](int row) { return 120 + row * 420; };
    const int h = 330;
    const int labelW = 1300;
    const int fieldX = 1500;
    auto edit = [this, panel, h](const char* name, int x, int top, int width) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(twRect(x, top, width, h));
        return e;
    };

    fieldLabel(panel, QStringLiteral("会  社  名"), twRect(120, rowTop(0), labelW, h));
    // Not part of kFields: the name is shown but not edited here, so the box gets no key filter,
    // no focus colour and no place in the Enter order. load and SaveJigyoMas treat it separately.
    QLineEdit* syamei = edit("Syamei", fieldX, rowTop(0), 3600);
    syamei->setReadOnly(true);
    syamei->setMaxLength(20);
    // Tab passes the box by, while a click still allows its text to be selected and copied.
    syamei->setFocusPolicy(Qt::ClickFocus);
    QPalette p = syamei->palette();
    p.setColor(QPalette::Base, company::vbColor(kLabelColour));
    syamei->setPalette(p);

    fieldLabel(panel, QStringLiteral("郵便番号"), twRect(120, rowTop(1), labelW, h));
    edit("Yu1", fieldX, rowTop(1), 520);
    plainLabel(panel, QStringLiteral("-"), twRect(fieldX + 560, rowTop(1), 150, h));
    edit("Yu2", fieldX + 740, rowTop(1), 660);

    fieldLabel(panel, QStringLiteral("所  在  地"), twRect(120, rowTop(2), labelW, h));
    edit("Syozai", fieldX, rowTop(2), 4400);
    fieldLabel(panel, QStringLiteral("ビル名"), twRect(120, rowTop(3), labelW, h));
    edit("Bilmei", fieldX, rowTop(3), 4400);
    fieldLabel(panel, QStringLiteral("代表者名"), twRect(120, rowTop(4), labelW, h));
    edit("Daihyo", fieldX, rowTop(4), 2400);
    fieldLabel(panel, QStringLiteral("代表者役職"), twRect(4020, rowTop(4), 1300, h));
    edit("Daihyo_Yaku", 5400, rowTop(4), 2300);
    fieldLabel(panel, QStringLiteral("担当者名"), twRect(120, rowTop(5), labelW, h));
    edit("Tanto", fieldX, rowTop(5), 1900);
    fieldLabel(panel, QStringLiteral("電話番号"), twRect(120, rowTop(6), labelW, h));
    edit("Tel", fieldX, rowTop(6), 2000);
    fieldLabel(panel, QStringLiteral("FAX番号"), twRect(120, rowTop(7), labelW, h));
    edit("Fax", fieldX, rowTop(7), 2000);
    fieldLabel(panel, QStringLiteral("E-Mail"), twRect(120, rowTop(8), labelW, h));
    edit("EMail", fieldX, rowTop(8), 4400);

    // Period number inside "第　　 　期", the unit frame beside it.
    fieldLabel(panel, QStringLiteral("決  算  期"), twRect(120, rowTop(9), labelW, h));
    auto* lblKi =
        plainLabel(panel, QStringLiteral("第　　 　期"), twRect(fieldX, rowTop(9), 1400, h));
    lblKi->setObjectName(QStringLiteral("Lbl_Ki"));
    {
        // Measures the label's own font so that the box lies over the blank between the two
        // characters. It starts one pixel after the first character and is two pixels narrower
        // than the blank, but never narrower than tw(600). This replaces the geometry that edit
        // gave it.
        const QFontMetrics fm(lblKi->font());
        const int x = tw(fieldX) + fm.horizontalAdvance(QStringLiteral("第")) + 1;
        const int w = fm.horizontalAdvance(QStringLiteral("　　 　")) - 2;
        QLineEdit* ki = edit("Ks_ki", fieldX, rowTop(9), 600);
        ki->setGeometry(x, tw(rowTop(9)), std::max(w, tw(600)), tw(h));
    }
    auto* unit = new QFrame(panel);
    unit->setObjectName(QStringLiteral("Frame_Tani"));
    unit->setFrameShape(QFrame::Box);
    unit->setGeometry(twRect(3300, rowTop(9) - 30, 3600, h + 60));
    auto check = [unit](const char* name, const QString& caption, int x) {
        auto* c = new QCheckBox(caption, unit);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(twRect(x, 30, 1100, 330));
        return c;
    };
    en_ = check("En", QStringLiteral("円"), 120);
    sen_ = check("Sen", QStringLiteral("千円"), 1260);
    hyaku_ = check("Hyaku", QStringLiteral("百万円"), 2400);
    // Only ticking is acted on. Clearing the other boxes sends toggled(false), which is ignored
    // here, so the handlers do not set each other off.
    for (QCheckBox* c : {en_, sen_, hyaku_}) {
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            if (on) unitTicked(c);
        });
    }

    fieldLabel(panel, QStringLiteral("決算期間"), twRect(120, rowTop(10), labelW, h));
    {
        // x runs along the row, and each piece or date moves it on by its own width, so the calls
        // must stay in reading order. The start year lands at 1500 + 450 = 1950 and the end year
        // at 4400; widening one piece shifts all that follow.
        int x = fieldX;
        auto piece = [&](const QString& text, int width) {
            plainLabel(panel, text, twRect(x, rowTop(10), width, h));
            x += width;
        };
        auto date = [&](const char* name) {
            edit(name, x, rowTop(10), 420);
            x += 450;
        };
        piece(QStringLiteral("令和"), 450);
        date("Ksnen_St");
        piece(QStringLiteral("年"), 250);
        date("KsTuki_St");
        piece(QStringLiteral("月"), 250);
        date("KsHi_St");
        piece(QStringLiteral("日"), 300);
        piece(QStringLiteral("～"), 300);
        date("Ksnen_Ed");
        piece(QStringLiteral("年"), 250);
        date("KsTuki_Ed");
        piece(QStringLiteral("月"), 250);
        date("KsHi_Ed");
        piece(QStringLiteral("日"), 250);
    }

    fieldLabel(panel, QStringLiteral("法人・個人"), twRect(120, rowTop(11), labelW, h));
    edit("HoKo", fieldX, rowTop(11), 360);
    auto* hint = plainLabel(panel, QStringLiteral("・・・法人：1　個人：2　を入力してください。"),
                            twRect(fieldX + 420, rowTop(11), 5000, h));
    QPalette hp = hint->palette();
    hp.setColor(QPalette::WindowText, Qt::blue);
    hint->setPalette(hp);

    auto* note = new QLabel(QStringLiteral("決算期間の終了年月は必ず入力してください。"
                                           "決算期終了日により財務科目等の切替を行います。"),
                            this);
    note->setObjectName(QStringLiteral("Label_Note"));
    note->setWordWrap(true);
    note->setGeometry(twRect(120, 5880, 7830, 660));
    QPalette np = note->palette();
    np.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(np);

    // Needs all boxes to exist, so it stays below the last call of edit. Registering also paints
    // the boxes white.
    for (const Field& fd : kFields) {
        QLineEdit* e = box(fd.name);
        e->setMaxLength(fd.maxLength);
        e->setAlignment(fd.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        fields_->add(e, fd.filter, fd.inputMethod);
    }

    // Tab follows the same order as Enter, with the unit boxes after the
    // period number.
    QWidget* last = nullptr;
    // Each call links one pair, so last must be the widget placed just before. Around the period
    // this gives EMail, Ks_ki, En, Sen, Hyaku, Ksnen_St.
    for (const company::NavigationRow& row : kOrder) {
        QWidget* w = box(row.field);
        if (last) setTabOrder(last, w);
        last = w;
        if (QLatin1String(row.field) == QLatin1String("Ks_ki")) {
            for (QCheckBox* c : {en_, sen_, hyaku_}) {
                setTabOrder(last, c);
                last = c;
            }
        }
    }
}

void Frm_Jgmas::load() {
    db::Connection c = db::OpenMainDatabase();
    const auto row = company::LoadJigyoMas(c);
    // Without a row the boxes stay empty.
    if (!row) return;
    // A missing column and a Null both show as an empty box. The column names are UTF-8 literals,
    // hence fromUtf8.
    auto text = [&](const char* column) {
        const auto it = row->find(QString::fromUtf8(column));
        if (it == row->end() || !it->second.isValid() || it->second.isNull()) return QString();
        return it->second.toString();
    };
    box("Syamei")->setText(text("事業所名"));
    for (const Field& fd : kFields) box(fd.name)->setText(text(fd.column));
    const QString unit = text("単位");
    // A stored unit other than 1, 2 or 3 leaves all three boxes clear, and save then insists on a
    // choice.
    en_->setChecked(unit == QLatin1String("1"));
    sen_->setChecked(unit == QLatin1String("2"));
    hyaku_->setChecked(unit == QLatin1String("3"));
    // The text is kept to put the box back when a conversion is declined, the number to detect a
    // change. An empty value counts as 0, so entering 1 or 2 is then a change as well.
    loadedLegalFormText_ = text("法人個人識別");
    loadedLegalForm_ = loadedLegalFormText_.toInt();
    // The number the periods carry now, also when the field first gets the
    // focus by an activation of the window rather than from another box.
    periodOnEntry_ = text("処理決算期").toInt();
}

// Makes the check boxes exclusive without a button group, which leaves the user able to clear all
// of them.
void Frm_Jgmas::unitTicked(QCheckBox* ticked) {
    for (QCheckBox* c : {en_, sen_, hyaku_}) {
        if (c != ticked) c->setChecked(false);
    }
}

// Writes every box of the window, not just changed ones, over the caller's connection. The caller
// opens the transaction and commits it; false means there was no row to update.
bool Frm_Jgmas::SaveJigyoMas(db::Connection& c) {
    std::vector<std::pair<QString, db::Value>> values;
    const QString name = box("Syamei")->text();
    values.emplace_back(QStringLiteral("事業所名"), name.isEmpty() ? db::Value() : db::Value(name));
    for (const Field& fd : kFields) {
        const QString t = box(fd.name)->text();
        // Starts out as Null and stays so for an empty box. Numbers are stored without leading
        // zeros: "05" becomes 5.
        db::Value v;
        switch (fd.store) {
            case Store::TextOrNull:
                if (!t.isEmpty()) v = t;
                break;
            case Store::NumberOrNull:
            case Store::Number:
                if (!t.isEmpty()) v = t.toInt();
                break;
        }
        values.emplace_back(QString::fromUtf8(fd.column), v);
    }
    // The unit the user ticked is kept with the record, so the window shows
    // it again next time; with none ticked the stored unit stays.
    const int unit = en_->isChecked() ? 1 : sen_->isChecked() ? 2 : hyaku_->isChecked() ? 3 : 0;
    if (unit != 0) values.emplace_back(QStringLiteral("単位"), unit);
    if (!company::WriteJigyoMas(c, values)) return false;
    GLB.GLB_JigyoMei = name;
    emit companyNameChanged(GLB.GLB_JigyoMei);
    return true;
}

// Remembers the number the periods carry before editing; periodLeft uses it as the source of the
// renumbering and as the value to go back to.
void Frm_Jgmas::periodEntered() { periodOnEntry_ = box("Ks_ki")->text().toInt(); }

// A clicked button leaves the focus in the period box, so no left signal comes and the check is
// run by hand. If the focus is elsewhere, leaving the box has already run it. False tells the
// button to drop its own step.
bool Frm_Jgmas::leavePeriodField() { return focusWidget() != box("Ks_ki") || periodLeft(); }

// True means a button may go on: the number is unchanged, the renumbering was declined or it was
// carried out. False follows an empty box, a refusal or a failure, and also a call that arrives
// during a running check or while the window closes. The left signal ignores the result.
bool Frm_Jgmas::periodLeft() {
    if (inPeriodCheck_ || closing_) return false;
    inPeriodCheck_ = true;
    // Clears the flag on each way out, exceptions included; a flag left set would block later
    // checks and, with the focus in the period box, the buttons.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPeriodCheck_};

    QLineEdit* ki = box("Ks_ki");
    // The text goes first: if the focus had moved away, setFocus emits entered and periodEntered
    // reads the box at once. With the order reversed, it would take the rejected text as the old
    // number.
    auto restore = [&] {
        ki->setText(QString::number(periodOnEntry_));
        ki->setFocus(Qt::OtherFocusReason);
    };
    if (ki->text().isEmpty()) {
        platform::beep();
        platform::msgBox(QStringLiteral("決算期は省略できません。必須項目です。\r\r"
                                        "個人事業の場合も事業年度等として入力してください。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("決算期入力確認"));
        restore();
        return false;
    }
    const int typed = ki->text().toInt();
    // Compares numbers and not texts, so 012 in place of 12 is no change and raises no question.
    if (typed == periodOnEntry_) return true;
    try {
        db::Connection c = db::OpenMainDatabase();
        // The renumbering and the record that names the new period are
        // written together or not at all.
        db::Transaction t(c);
        // The call takes the old number, then the new one, such as 12 and 13. The two outcomes
        // that return from inside the switch leave before the commit.
        switch (RenumberPeriods(c, periodOnEntry_, typed)) {
            case company::RenumberOutcome::Renumbered:
                break;
            case company::RenumberOutcome::Declined:
                // The question was answered: a click that left the field
                // goes on, with the number the periods still carry.
                restore();
                return true;
            case company::RenumberOutcome::Refused:
                restore();
                return false;
        }
        platform::beep();
        platform::msgBox(QStringLiteral("編集中のデータを一旦保存します。"), platform::Buttons::Ok,
                         platform::Icon::Exclamation, QStringLiteral("保存確認"));
        // The period box already holds the new number, so the record written here names the
        // renumbered period. The other boxes are saved along with it, as the message has just
        // said.
        SaveJigyoMas(c);
        t.commit();
    } catch (const std::exception& e) {
        // The transaction and the connection have been destroyed by the time the handler runs, so
        // the message does not hold them open.
        company::showFailure(e);
        restore();
        return false;
    }
    // A click on a button keeps the focus in the field, so the field is not
    // entered anew: the new number is the one the periods carry from now on.
    periodOnEntry_ = typed;
    // The global state and the listeners learn of the new number only after the commit; a failed
    // attempt must not reach them.
    GLB.GLB_Kessanki = static_cast<int16_t>(typed);
    renumbered_ = true;
    emit periodChanged(typed);
    return true;
}

bool Frm_Jgmas::refuse(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, title);
    return false;
}

// Runs the checks first and returns at the first that fails, with the window still open and
// nothing written. Only then does it ask about a conversion, write in one transaction and close.
void Frm_Jgmas::save() {
    if (box("Ks_ki")->text().isEmpty()) {
        refuse(QStringLiteral("決算期が入力されていません。必須項目です。\r\r入力してください。"),
               QStringLiteral("決算期入力確認"));
        return;
    }
    if (box("HoKo")->text().isEmpty()) {
        refuse(QStringLiteral(
                   "法人・個人識別が入力されていません。必須項目です。\r\r入力してください。"),
               QStringLiteral("法人・個人識別入力確認"));
        return;
    }
    if (box("Ksnen_Ed")->text().isEmpty() || box("KsTuki_Ed")->text().isEmpty()) {
        refuse(
            QStringLiteral("決算期間の終了年月が入力されていません。Ｘ１の加点修正識別に必要です。"
                           "\r\r入力してください。"),
            QStringLiteral("決算期間終了入力確認"));
        return;
    }
    if (!en_->isChecked() && !sen_->isChecked() && !hyaku_->isChecked()) {
        refuse(QStringLiteral(
                   "処理単位が（円、千円、百万円）が指定されていません。\r\r指定してください。"),
               QStringLiteral("処理単位指定確認"));
        return;
    }
    // The record must name a period the file holds: a current period without
    // its Ks_Ki row opens as an empty period on the next start.
    const int period = box("Ks_ki")->text().toInt();
    // Reads the list on a connection of its own, which is closed before the writing below opens
    // another.
    try {
        db::Connection c = db::OpenMainDatabase();
        const std::vector<int> listed = company::periodList(c);
        if (std::find(listed.begin(), listed.end(), period) == listed.end()) {
            refuse(QStringLiteral("第%1期は登録されている決算期ではありません。\r\r"
                                  "決算期を確認してください。")
                       .arg(period),
                   QStringLiteral("決算期入力エラー"));
            return;
        }
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    const int form = box("HoKo")->text().toInt();
    // Compares with the form found by load: 1 loaded and 2 typed asks for a conversion, while 1
    // typed again does not.
    const bool convert = form != loadedLegalForm_;
    if (convert) {
        platform::beep();
        if (platform::msgBox(
                QStringLiteral("法人・個人識別が変更されました。既に入力されている全ての"
                               "データを消去します。よろしいですか？"),
                platform::Buttons::YesNo, platform::Icon::Exclamation,
                QStringLiteral("法人・個人変更確認"), 2) != platform::Answer::Yes) {
            // Puts back the text and not the number, so a form that was empty on loading becomes
            // empty again instead of showing 0.
            box("HoKo")->setText(loadedLegalFormText_);
            box("HoKo")->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    try {
        // Lives inside the try block, so the wait cursor is gone before an error message appears.
        company::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        // The conversion and the record with the new legal form stand or
        // fall together.
        db::Transaction t(c);
        if (convert) {
            // The key filter lets only 1 and 2 be typed and an empty box was refused above, so the
            // branch for other than a corporation means an individual.
            if (form != codes::kCorporation) {
                ConvertToKojin(c, 0);
            } else {
                ConvertToHojin(c, 0);
            }
        }
        SaveJigyoMas(c);
        t.commit();
    } catch (const std::exception& e) {
        company::showFailure(e);
        return;
    }
    // Set after the commit, so a failure above leaves the old legal form in force and the window
    // open for another try.
    GLB.GLB_HoKoKbn = form;
    saved_ = true;
    converted_ = convert;
    accept();
}

// Drops what is in the boxes. A renumbering that periodLeft has already committed, and the record
// saved with it, stay as they are.
void Frm_Jgmas::cancel() {
    platform::beep();
    if (platform::msgBox(QStringLiteral("編集中の自社情報を保存せずに終了します。よろしいですか？"),
                         platform::Buttons::YesNo, platform::Icon::Exclamation,
                         QStringLiteral("編集破棄確認"), 2) == platform::Answer::Yes) {
        reject();
    }
}

void Frm_Jgmas::keyPressEvent(QKeyEvent* event) {
    // QDialog would close at once on Escape; going through cancel asks first, as the button does.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both accept and reject end here. The flag must be set before QDialog hides the window, since
// hiding can move the focus and periodLeft would otherwise start its questions while the window
// closes.
void Frm_Jgmas::done(int result) {
    closing_ = true;
    QDialog::done(result);
}
