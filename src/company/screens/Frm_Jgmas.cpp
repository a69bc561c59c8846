#include "company/screens/Frm_Jgmas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "company/CompanyRecord.h"
#include "company/Failures.h"
#include "company/LegalFormConversion.h"
#include "company/Office.h"
#include "company/PeriodOps.h"
#include "company/screens/CompanyFields.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "platform/EntryFields.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

using company::CompanyScreen;
using company::tw;
using company::twRect;

namespace {

const unsigned kLabelColour = 0xFBEDDB;

QLabel* plainLabel(QWidget* parent, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

}  // namespace

Frm_Jgmas::Frm_Jgmas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_Jgmas"));
    setWindowTitle(QStringLiteral("自社情報"));
    setProperty("helpTopic", 750);
    setFixedSize(tw(8070), tw(6675));
    fields_ = new platform::EntryFields(this, company::companyFieldOrder(CompanyScreen::Single));
    buildLayout();
    connect(fields_, &platform::EntryFields::entered, this, [this](QLineEdit* b) {
        if (b == box("Ks_ki")) periodEntered();
    });
    connect(fields_, &platform::EntryFields::left, this, [this](QLineEdit* b) {
        if (b == box("Ks_ki")) periodLeft();
    });
    load();
    box("Yu1")->setFocus(Qt::OtherFocusReason);
}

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
    connect(help_, &QPushButton::clicked, this, [this] { company::sendHelpKey(this); });

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(twRect(120, 600, 7830, 5220));

    company::FieldStyle style;
    style.labelWidth = 1300;
    style.labelColour = kLabelColour;
    style.requiredColour = kLabelColour;
    style.hintColour = Qt::blue;
    company::buildCompanyFields(panel, CompanyScreen::Single, fields_, style);

    // The text between and around the boxes: the postcode's "-", the period
    // number inside "第　　 　期" with the unit frame beside it, the dates.
    const auto at = [](const char* name) {
        for (const company::CompanyField& f : company::companyFields()) {
            if (qstrcmp(f.name, name) == 0) return f.single;
        }
        return company::FieldPlace{};
    };
    const company::FieldPlace yu1 = at("Yu1");
    plainLabel(panel, QStringLiteral("-"), twRect(yu1.left + 560, yu1.top, 150, yu1.height));

    const company::FieldPlace kiAt = at("Ks_ki");
    auto* lblKi = plainLabel(panel, QStringLiteral("第　　 　期"),
                             twRect(kiAt.left, kiAt.top, 1400, kiAt.height));
    lblKi->setObjectName(QStringLiteral("Lbl_Ki"));
    lblKi->lower();
    {
        const QFontMetrics fm(lblKi->font());
        const int x = tw(kiAt.left) + fm.horizontalAdvance(QStringLiteral("第")) + 1;
        const int w = fm.horizontalAdvance(QStringLiteral("　　 　")) - 2;
        box("Ks_ki")->setGeometry(x, tw(kiAt.top), std::max(w, tw(kiAt.width)), tw(kiAt.height));
    }
    auto* unit = new QFrame(panel);
    unit->setObjectName(QStringLiteral("Frame_Tani"));
    unit->setFrameShape(QFrame::Box);
    unit->setGeometry(twRect(3300, kiAt.top - 30, 3600, kiAt.height + 60));
    auto check = [unit](const char* name, const QString& caption, int x) {
        auto* c = new QCheckBox(caption, unit);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(twRect(x, 30, 1100, 330));
        return c;
    };
    en_ = check("En", QStringLiteral("円"), 120);
    sen_ = check("Sen", QStringLiteral("千円"), 1260);
    hyaku_ = check("Hyaku", QStringLiteral("百万円"), 2400);
    for (QCheckBox* c : {en_, sen_, hyaku_}) {
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            if (on) unitTicked(c);
        });
    }

    const company::FieldPlace dateAt = at("Ksnen_St");
    struct Piece {
        const char* text;
        int left;
        int width;
    };
    for (const Piece& p : {Piece{"令和", 1500, 450}, Piece{"年", 2400, 250}, Piece{"月", 3100, 250},
                           Piece{"日", 3800, 300}, Piece{"～", 4100, 300}, Piece{"年", 4850, 250},
                           Piece{"月", 5550, 250}, Piece{"日", 6250, 250}}) {
        plainLabel(panel, QString::fromUtf8(p.text),
                   twRect(p.left, dateAt.top, p.width, dateAt.height));
    }

    auto* note = new QLabel(QStringLiteral("決算期間の終了年月は必ず入力してください。"
                                           "決算期終了日により財務科目等の切替を行います。"),
                            this);
    note->setObjectName(QStringLiteral("Label_Note"));
    note->setWordWrap(true);
    note->setGeometry(twRect(120, 5880, 7830, 660));
    QPalette np = note->palette();
    np.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(np);

    // Tab follows the same order as Enter, with the unit boxes after the
    // period number.
    QWidget* last = nullptr;
    for (const platform::NavigationRow& row : company::companyFieldOrder(CompanyScreen::Single)) {
        QWidget* w = findChild<QLineEdit*>(row.field);
        if (last) setTabOrder(last, w);
        last = w;
        if (row.field == QLatin1String("Ks_ki")) {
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
    if (!row) return;
    auto text = [&](const char* column) {
        const auto it = row->find(QString::fromUtf8(column));
        if (it == row->end() || !it->second.isValid() || it->second.isNull()) return QString();
        return it->second.toString();
    };
    company::showCompanyRecord(this, CompanyScreen::Single, *row);
    const QString unit = text("単位");
    en_->setChecked(unit == QLatin1String("1"));
    sen_->setChecked(unit == QLatin1String("2"));
    hyaku_->setChecked(unit == QLatin1String("3"));
    loadedLegalFormText_ = text("法人個人識別");
    loadedLegalForm_ = loadedLegalFormText_.toInt();
    // The number the periods carry now, also when the field first gets the
    // focus by an activation of the window rather than from another box.
    periodOnEntry_ = text("処理決算期").toInt();
}

void Frm_Jgmas::unitTicked(QCheckBox* ticked) {
    for (QCheckBox* c : {en_, sen_, hyaku_}) {
        if (c != ticked) c->setChecked(false);
    }
}

bool Frm_Jgmas::SaveJigyoMas(db::Connection& c) {
    auto values = company::companyRecordValues(this, CompanyScreen::Single);
    const QString name = box("Syamei")->text();
    // The unit the user ticked is kept with the record, so the window shows
    // it again next time; with none ticked the stored unit stays.
    const int unit = en_->isChecked() ? 1 : sen_->isChecked() ? 2 : hyaku_->isChecked() ? 3 : 0;
    if (unit != 0) values.emplace_back(QStringLiteral("単位"), unit);
    if (!company::WriteJigyoMas(c, values)) return false;
    GLB.GLB_JigyoMei = name;
    emit companyNameChanged(GLB.GLB_JigyoMei);
    return true;
}

void Frm_Jgmas::periodEntered() { periodOnEntry_ = box("Ks_ki")->text().toInt(); }

bool Frm_Jgmas::leavePeriodField() { return focusWidget() != box("Ks_ki") || periodLeft(); }

bool Frm_Jgmas::periodLeft() {
    if (inPeriodCheck_ || closing_) return false;
    inPeriodCheck_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPeriodCheck_};

    QLineEdit* ki = box("Ks_ki");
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
    if (typed == periodOnEntry_) return true;
    try {
        db::Connection c = db::OpenMainDatabase();
        switch (ConfirmRenumberPeriods(c, periodOnEntry_, typed)) {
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
        // A work screen left open would save its period's values under the
        // number that another period carries after the move.
        if (!company::unloadWorkScreens({objectName()})) {
            restore();
            return false;
        }
        // The renumbering and the record that names the new period are
        // written together or not at all.
        db::Transaction t(c);
        MovePeriods(c, periodOnEntry_, typed);
        platform::beep();
        platform::msgBox(QStringLiteral("編集中のデータを一旦保存します。"), platform::Buttons::Ok,
                         platform::Icon::Exclamation, QStringLiteral("保存確認"));
        SaveJigyoMas(c);
        t.commit();
    } catch (const std::exception& e) {
        company::showFailure(e);
        restore();
        return false;
    }
    // A click on a button keeps the focus in the field, so the field is not
    // entered anew: the new number is the one the periods carry from now on.
    periodOnEntry_ = typed;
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
    const bool convert = form != loadedLegalForm_;
    if (convert) {
        platform::beep();
        if (platform::msgBox(
                QStringLiteral("法人・個人識別が変更されました。既に入力されている全ての"
                               "データを消去します。よろしいですか？"),
                platform::Buttons::YesNo, platform::Icon::Exclamation,
                QStringLiteral("法人・個人変更確認"), 2) != platform::Answer::Yes) {
            box("HoKo")->setText(loadedLegalFormText_);
            box("HoKo")->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The conversion deletes every other period and empties this one: no
        // work screen may write its values back afterwards.
        if (!company::unloadWorkScreens({objectName()})) return;
    }
    try {
        company::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        // The conversion and the record with the new legal form stand or
        // fall together.
        db::Transaction t(c);
        if (convert) {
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
    GLB.GLB_HoKoKbn = form;
    saved_ = true;
    converted_ = convert;
    accept();
}

void Frm_Jgmas::cancel() {
    platform::beep();
    if (platform::msgBox(QStringLiteral("編集中の自社情報を保存せずに終了します。よろしいですか？"),
                         platform::Buttons::YesNo, platform::Icon::Exclamation,
                         QStringLiteral("編集破棄確認"), 2) == platform::Answer::Yes) {
        reject();
    }
}

void Frm_Jgmas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Jgmas::done(int result) {
    closing_ = true;
    QDialog::done(result);
}
