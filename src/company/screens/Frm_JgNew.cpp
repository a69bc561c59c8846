#include "company/screens/Frm_JgNew.h"

#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "company/ClientFiles.h"
#include "company/CompanyDataSet.h"
#include "company/CompanyRecord.h"
#include "company/Failures.h"
#include "company/KanaText.h"
#include "company/LegalFormConversion.h"
#include "company/Office.h"
#include "company/PeriodOps.h"
#include "company/screens/CompanyFields.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "platform/EntryFields.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

using company::CompanyScreen;
using company::tw;
using company::twRect;

namespace {

const unsigned kBackColour = 0xC0C0C0;
const unsigned kLabelColour = 0xFBEDDB;
const unsigned kRequiredColour = 0xC0E0FF;
const unsigned kTitleColour = 0xC00000;

using platform::paintBack;

QLabel* text(QWidget* parent, const QString& s, const QRect& r,
             Qt::Alignment a = Qt::AlignVCenter | Qt::AlignLeft) {
    auto* l = new QLabel(s, parent);
    l->setGeometry(r);
    l->setAlignment(a);
    return l;
}

// A period date as the company record keeps it: the year of the Reiwa era
// (1 = 2019), month and day.
bool isReiwaDate(const QString& year, const QString& month, const QString& day) {
    const int y = year.toInt();
    return y >= 1 && QDate::isValid(y + 2018, month.toInt(), day.toInt());
}

void info(const QString& text, const QString& title) {
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, title);
}

bool askYesNo(const QString& text, const QString& title) {
    platform::beep();
    return platform::msgBox(text, platform::Buttons::YesNo, platform::Icon::Exclamation, title,
                            2) == platform::Answer::Yes;
}

}  // namespace

Frm_JgNew::Frm_JgNew(QWidget* parent) : platform::WorkScreen(QStringLiteral("Frm_JgNew"), parent) {
    setWindowTitle(QStringLiteral("事業所情報"));
    setHelpTopic(750);
    setClientSizeTwips(8070, 6465);
    setFixedSize(tw(8070), tw(6465));
    paintBack(this, kBackColour);
    QFont f(platform::substituteFamily(QString::fromUtf8(platform::kPGothic)));
    f.setPointSizeF(9.75);
    setFont(f);
    newMode_ = GLB.GLB_JgNewMode != app::kFalse;
    fields_ = new platform::EntryFields(this, company::companyFieldOrder(CompanyScreen::Office));
    buildLayout();
    connect(fields_, &platform::EntryFields::left, this, [this](QLineEdit* b) {
        if (b == box("SyaKana")) kanaLeft();
    });
    if (!newMode_) LoadCompanyInfo();
    box("JigyoCD")->setFocus(Qt::OtherFocusReason);
}

QLineEdit* Frm_JgNew::box(const char* name) const { return company::companyBox(this, name); }

void Frm_JgNew::buildLayout() {
    auto* title =
        text(this, newMode_ ? QStringLiteral("事業所新規登録") : QStringLiteral("事業所情報編集"),
             twRect(1680, 150, 2850, 450));
    title->setObjectName(QStringLiteral("Label_Title"));
    QFont tf(platform::substituteFamily(QString::fromUtf8(platform::kPMincho)));
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, company::vbColor(kTitleColour));
    title->setPalette(tp);

    excute_ = company::makeButton(this, "Cmd_Excute", QStringLiteral("保存終了"),
                                  twRect(4830, 135, 1215, 375));
    cancel_ = company::makeButton(this, "Cmd_Cancel", QStringLiteral("キャンセル"),
                                  twRect(6090, 135, 1170, 375));
    help_ =
        company::makeButton(this, "Cmd_help", QStringLiteral("？"), twRect(7395, 135, 435, 375));
    // A click leaves the focus in the box it was in, as in 自社情報; the kana
    // box is converted by the save itself.
    for (QPushButton* b : {excute_, cancel_, help_}) b->setFocusPolicy(Qt::TabFocus);
    connect(excute_, &QPushButton::clicked, this, [this] { SaveCompanyInfo(); });
    connect(cancel_, &QPushButton::clicked, this, &Frm_JgNew::cancel);
    connect(help_, &QPushButton::clicked, this, [this] { company::sendHelpKey(this); });
    setCancelButton(cancel_);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(twRect(150, 690, 7785, 5250));
    paintBack(panel, kBackColour);

    company::FieldStyle style;
    style.labelWidth = 1050;
    style.labelColour = kLabelColour;
    style.requiredColour = kRequiredColour;
    style.hintColour = Qt::black;
    company::buildCompanyFields(panel, CompanyScreen::Office, fields_, style);

    QFont large = font();
    large.setPointSizeF(11.25);
    for (const company::CompanyField& fd : company::companyFields()) {
        if (fd.period) box(fd.name)->setFont(large);
    }

    // The text around the postcode, the period number and the dates.
    text(panel, QStringLiteral("-"), twRect(1665, 1200, 150, 300), Qt::AlignCenter);
    text(panel, QStringLiteral("第"), twRect(1260, 4080, 255, 285), Qt::AlignCenter);
    text(panel, QStringLiteral("期"), twRect(1965, 4080, 300, 285));
    struct Piece {
        const char* text;
        int left;
    };
    for (const Piece& p :
         {Piece{"令和", 1260}, Piece{"年", 2085}, Piece{"月", 2805}, Piece{"日", 3480},
          Piece{"～", 3750}, Piece{"年", 4395}, Piece{"月", 5100}, Piece{"日", 5775}}) {
        text(panel, QString::fromUtf8(p.text), twRect(p.left, 4425, 420, 285));
    }

    auto* colour = new QLabel(this);
    colour->setObjectName(QStringLiteral("Label_Required"));
    colour->setGeometry(twRect(225, 6075, 420, 270));
    paintBack(colour, kRequiredColour);
    auto* note = text(this, QStringLiteral("色の項目は必ず入力してください。"),
                      twRect(690, 6075, 4500, 270));
    note->setObjectName(QStringLiteral("Label_Note"));
    QPalette np = note->palette();
    np.setColor(QPalette::WindowText, company::vbColor(0xFF));
    note->setPalette(np);

    QWidget* last = nullptr;
    for (const platform::NavigationRow& row : company::companyFieldOrder(CompanyScreen::Office)) {
        QWidget* w = findChild<QLineEdit*>(row.field);
        if (last) setTabOrder(last, w);
        last = w;
    }
}

void Frm_JgNew::LoadCompanyInfo() {
    loadedCode_ = GLB.GLB_KanriNo;
    box("JigyoCD")->setText(QString::number(loadedCode_));
    // Without a period in the record the current period is the one the
    // periods carry now.
    loadedPeriod_ = GLB.GLB_Kessanki;
    try {
        db::Connection c = db::OpenMainDatabase();
        const auto row = company::LoadJigyoMas(c);
        if (!row) return;
        company::showCompanyRecord(this, CompanyScreen::Office, *row, {"管理No"});
        const auto value = [&](const char* column) {
            const auto it = row->find(QString::fromUtf8(column));
            return it == row->end() ? db::Value() : it->second;
        };
        const db::Value period = value("処理決算期");
        if (period.isValid() && !period.isNull()) loadedPeriod_ = period.toInt();
        const db::Value form = value("法人個人識別");
        if (form.isValid() && !form.isNull()) loadedForm_ = form.toString();
    } catch (const std::exception& e) {
        company::showFailure(e);
    }
    loadedValues_ = company::companyRecordValues(this, CompanyScreen::Office);
}

void Frm_JgNew::kanaLeft() {
    QLineEdit* kana = box("SyaKana");
    const QString converted =
        company::toHalfWidthKana(kana->text(), platform::characterLimit(kana));
    if (converted != kana->text()) kana->setText(converted);
}

bool Frm_JgNew::CheckRequiredField(QLineEdit* field, const QString& label) {
    if (!field->text().isEmpty()) return true;
    platform::beep();
    platform::msgBox(
        label + QStringLiteral("が入力されていません。必須項目です。\r\r入力してください。"),
        platform::Buttons::Ok, platform::Icon::Exclamation, label + QStringLiteral("入力確認"));
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Frm_JgNew::checkDates() {
    const auto t = [this](const char* name) { return box(name)->text(); };
    QString message;
    if (!isReiwaDate(t("Ksnen_St"), t("KsTuki_St"), t("KsHi_St"))) {
        message = QStringLiteral("決算期始まりの日付が不正です。確認修正してください。");
    } else if (!isReiwaDate(t("Ksnen_Ed"), t("KsTuki_Ed"), t("KsHi_Ed"))) {
        message = QStringLiteral("決算期終わりの日付が不正です。確認修正してください。");
    } else {
        return true;
    }
    info(message, QStringLiteral("決算期日付エラー"));
    box("Ksnen_St")->setFocus(Qt::OtherFocusReason);
    return false;
}

// 0 means that no client company is selected and 999999 is the normal-end
// mark of "kidou.ini": neither can name a client.
bool Frm_JgNew::checkCodeRange(int code) {
    if (company::isClientCode(code)) return true;
    info(QStringLiteral("事業所番号に 0 と 999999 は使用できません。確認修正してください。"),
         QStringLiteral("事業所番号エラー"));
    box("JigyoCD")->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Frm_JgNew::checkCodeFree(int code) {
    bool used = false;
    try {
        used = company::IsCompanyCodeUsed(code);
    } catch (const std::exception& e) {
        company::showFailure(e);
        return false;
    }
    if (used) {
        info(QStringLiteral("事業所番号が重複しています。確認修正してください。"),
             QStringLiteral("事業所番号重複エラー"));
    } else if (!company::refuseUnlistedClientFile(code)) {
        return true;
    }
    box("JigyoCD")->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Frm_JgNew::checkBoxes() {
    // The kana box may still hold the focus: the name is stored as the list
    // searches it.
    kanaLeft();
    for (const company::CompanyField& fd : company::companyFields()) {
        const char* label = fd.office.required;
        if (label && !CheckRequiredField(box(fd.name), QString::fromUtf8(label))) return false;
    }
    return checkDates();
}

bool Frm_JgNew::SaveCompanyInfo() {
    if (!checkBoxes()) return false;
    const int code = box("JigyoCD")->text().toInt();
    const int period = box("Ks_ki")->text().toInt();
    const int form = box("HoKo")->text().toInt();
    const bool saved =
        newMode_ ? registerCompany(code, period, form) : editCompany(code, period, form);
    if (!saved) return false;

    GLB.GLB_KanriNo = code;
    GLB.GLB_JigyoMei = box("Syamei")->text();
    GLB.GLB_JgNewMode = app::kFalse;
    emit companySaved();
    platform::screens::unload(QStringLiteral("Frm_JGSitei"));
    finish();
    return true;
}

void Frm_JgNew::writeRecord(db::Connection& c) {
    const auto values = company::companyRecordValues(this, CompanyScreen::Office);
    if (company::WriteJigyoMas(c, values)) return;
    // A new data set has no company record yet.
    QStringList columns;
    QStringList marks;
    for (const auto& v : values) {
        columns << v.first;
        marks << QStringLiteral("?");
    }
    db::Statement s =
        c.prepare(QStringLiteral("INSERT INTO jigyo_mas (%1) VALUES (%2);")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    int i = 0;
    for (const auto& v : values) s.bind(++i, v.second);
    s.run();
}

bool Frm_JgNew::registerCompany(int code, int period, int form) {
    if (!checkCodeRange(code) || !checkCodeFree(code)) return false;
    // The list's new button put the company being processed away; one chosen
    // in the list since then goes into its own file before the working file
    // is replaced.
    if (GLB.GLB_KanriNo != 0) {
        if (!company::SaveAndDeselectClient()) return false;
        emit companyDeselected();
    }
    // Work screens opened on the scratch data go before the working file
    // is replaced: afterwards they would write into the new company.
    if (!company::unloadWorkScreens({objectName()})) return false;
    if (!CreateCompanyDataSet(form, period)) return false;
    int ruleVersion = 0;
    try {
        db::Connection c = db::OpenMainDatabase();
        db::Transaction t(c);
        writeRecord(c);
        t.commit();
        ruleVersion = GetRuleVersion(c, period);
    } catch (const std::exception& e) {
        company::showFailure(e);
        return false;
    }
    if (!company::StoreClient(0, code, box("Syamei")->text(), box("SyaKana")->text())) {
        return false;
    }
    GLB.GLB_Kessanki = static_cast<int16_t>(period);
    GLB.GLB_HoKoKbn = form;
    GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    return true;
}

bool Frm_JgNew::editCompany(int code, int period, int form) {
    // The window holds the record of the company and the period it was opened
    // for. After a switch in the list the working file holds another company;
    // after another period was chosen, added or deleted in 決算期処理 the
    // number it shows may name another year by now, or none, and its save
    // would make that the current period again.
    const bool companyChanged = GLB.GLB_KanriNo != loadedCode_;
    if (companyChanged || GLB.GLB_Kessanki != loadedPeriod_) {
        platform::beep();
        platform::msgBox((companyChanged ? QStringLiteral("指定中の事業所が変わりました。")
                                         : QStringLiteral("処理中の決算期が変わりました。")) +
                             QStringLiteral("\r\r事業所情報を開き直してください。"),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("事業所情報エラー"));
        return false;
    }
    QLineEdit* codeBox = box("JigyoCD");
    if (code != loadedCode_) {
        if (!checkCodeRange(code) || !checkCodeFree(code)) return false;
        if (!askYesNo(QStringLiteral("事業所番号が変更されました。既に入力されている全ての"
                                     "データを変更します。よろしいですか？"),
                      QStringLiteral("事業所番号変更確認"))) {
            codeBox->setText(QString::number(loadedCode_));
            codeBox->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // The conversion keeps the current period: the one the periods carry
    // inside this save, put back when the save does not complete.
    const int16_t currentBefore = GLB.GLB_Kessanki;
    bool committed = false;
    struct RestorePeriod {
        int16_t value;
        const bool& committed;
        ~RestorePeriod() {
            if (!committed) GLB.GLB_Kessanki = value;
        }
    } restore{currentBefore, committed};
    QLineEdit* ki = box("Ks_ki");
    QLineEdit* hoKo = box("HoKo");
    const bool convert = form != loadedForm_.toInt();
    bool move = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        // Every question is answered before anything is written: a No to a
        // later one leaves the file as it was.
        if (period != loadedPeriod_) {
            switch (ConfirmRenumberPeriods(c, loadedPeriod_, period)) {
                case company::RenumberOutcome::Renumbered:
                    move = true;
                    break;
                case company::RenumberOutcome::Declined:
                    ki->setText(QString::number(loadedPeriod_));
                    ki->setFocus(Qt::OtherFocusReason);
                    return false;
                case company::RenumberOutcome::Refused:
                    ki->setText(QString::number(loadedPeriod_));
                    period = loadedPeriod_;
                    break;
            }
        }
        if (convert &&
            !askYesNo(QStringLiteral("法人・個人識別が変更されました。既に入力されている全ての"
                                     "データを消去します。よろしいですか？"),
                      QStringLiteral("法人・個人変更確認"))) {
            hoKo->setText(loadedForm_);
            hoKo->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The open work screens save under the periods they were opened for
        // and go before the periods move or are deleted.
        if ((move || convert) && !company::unloadWorkScreens({objectName()})) return false;
        // The renumbering, the conversion and the record stand or fall
        // together.
        db::Transaction t(c);
        if (move) MovePeriods(c, loadedPeriod_, period);
        if (convert) {
            company::WaitCursor wait;
            GLB.GLB_Kessanki = static_cast<int16_t>(period);
            if (form != codes::kCorporation) {
                ConvertToKojin(c, 0);
            } else {
                ConvertToHojin(c, 0);
            }
        }
        writeRecord(c);
        t.commit();
        committed = true;
    } catch (const std::exception& e) {
        company::showFailure(e);
        return false;
    }
    // The working file now carries these; a later attempt compares with them.
    loadedPeriod_ = period;
    loadedForm_ = QString::number(form);
    GLB.GLB_Kessanki = static_cast<int16_t>(period);
    GLB.GLB_HoKoKbn = form;
    return company::StoreClient(loadedCode_, code, box("Syamei")->text(), box("SyaKana")->text());
}

bool Frm_JgNew::saveStep() {
    // Gone by 保存終了 or キャンセル, or nothing of a company typed: nothing
    // to keep. (A registration is unloaded only with the program.)
    if (closing_ || newMode_) return true;
    if (company::companyRecordValues(this, CompanyScreen::Office) == loadedValues_) return true;
    if (!checkBoxes()) return false;
    const int code = box("JigyoCD")->text().toInt();
    const int period = box("Ks_ki")->text().toInt();
    const int form = box("HoKo")->text().toInt();
    // Each of these asks first and moves the company's data; asked in the
    // middle of another operation (a period being chosen), the answer could
    // pull its data from under it.
    QStringList asked;
    if (code != loadedCode_) asked << QStringLiteral("事業所番号");
    if (period != loadedPeriod_) asked << QStringLiteral("決算期");
    if (form != loadedForm_.toInt()) asked << QStringLiteral("法人・個人識別");
    if (!asked.isEmpty()) {
        platform::beep();
        platform::msgBox(QStringLiteral("事業所情報の%1が変更されています。\r\r"
                                        "事業所情報を［保存終了］で保存するか、［キャンセル］で"
                                        "閉じてから、もう一度実行してください。")
                             .arg(asked.join(QStringLiteral("、"))),
                         platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("事業所情報エラー"));
        return false;
    }
    if (!editCompany(code, period, form)) return false;
    emit companySaved();
    return true;
}

bool Frm_JgNew::confirmCancel() {
    return askYesNo(QStringLiteral("編集中の事業所情報を保存せずに終了します。よろしいですか？"),
                    QStringLiteral("編集破棄確認"));
}

void Frm_JgNew::cancel() {
    if (!confirmCancel()) return;
    GLB.GLB_JgNewMode = app::kFalse;
    finish();
}

void Frm_JgNew::finish() {
    closing_ = true;
    close();
}

void Frm_JgNew::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        if (!confirmCancel()) {
            event->ignore();
            return;
        }
        closing_ = true;
        GLB.GLB_JgNewMode = app::kFalse;
    }
    platform::WorkScreen::closeEvent(event);
}
