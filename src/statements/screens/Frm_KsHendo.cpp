#include "statements/screens/Frm_KsHendo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <stdexcept>

#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "platform/AmountCell.h"
#include "platform/MessageBox.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"
#include "statements/SheetModel.h"
#include "statements/screens/EntryCells.h"

namespace statements {

using company::makeButton;
using company::twRect;

namespace {

constexpr int kLine = codes::kTotalChangeInEquityLine;

// The second sentence starts on the label's second line: 19 full-width
// blanks carry it there.
const QString kInstruction =
    QStringLiteral("資本等変動計算書の当期変動額合計を入力してください。") +
    QStringLiteral("財務データ入力画面のチェック欄に転記されます。") + QString(19, QChar(0x3000)) +
    QStringLiteral("（この金額は、点数計算には関係しません。）");

// The amount the cell holds, read as every statement cell is read (separators
// ignored); an empty cell or a lone minus is 0. Any other text is refused,
// never stored as 0 over the amount.
double cellAmount(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    if (t.isEmpty() || t == QLatin1String("-")) return 0.0;
    if (const std::optional<double> v = amountOf(text.toStdString())) return *v;
    throw std::runtime_error("当期変動額合計が数値ではありません。");
}

}  // namespace

// --- data ---------------------------------------------------------------------

db::Value LoadHendoAmount(db::Connection& c, int period) {
    db::Value amount;
    bool found = false;
    {
        db::Statement s = c.prepare(
            QStringLiteral("SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=?;"));
        s.bindAll(period, kLine);
        if (s.next()) {
            found = true;
            if (!s.isNull(0)) amount = s.value(0);
        }
    }
    if (!found) CreateHendoRow(c, period);
    return amount;
}

void CreateHendoRow(db::Connection& c, int period) {
    // The flags and wordings of the line as a new period gets it from the
    // templates, so that it stays out of every sheet, sum and print, also
    // after a change of legal form; only the name is this window's own.
    c.run(QStringLiteral(
              "INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 建設科目名, 科目分類No, 内部処理正負, "
              "集計識別, 科目編集識別, 金額編集識別, 貸借正負, 非表示識別, 非印刷識別, "
              "個人科目名, 個人非表示識別, 個人非印刷識別, 法人科目名, 法人非表示識別, "
              "法人非印刷識別) VALUES (?, ?, ?, 0, 0, 0, 0, 1, 2, 1, 1, ?, 1, 1, ?, 1, 1);"),
          {period, kLine, QStringLiteral("変動計算書　剰余金の配当"),
           QStringLiteral("当期変動額合計"), QStringLiteral("当期変動額合計")});
}

bool SaveHendoAmount(db::Connection& c, int period, double amount) {
    return c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=? AND 建設科目CD=?;"),
                 {amount, period, kLine}) > 0;
}

// --- window -------------------------------------------------------------------

Frm_KsHendo::Frm_KsHendo(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_KsHendo"), parent) {
    setWindowTitle(QStringLiteral("変動計算書"));
    setHelpTopic(kHelpTopic);
    buildLayout();
    load();
}

void Frm_KsHendo::buildLayout() {
    setClientSizeTwips(9360, 2700);

    Label1 = new QLabel(kInstruction, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twRect(180, 120, 9000, 600));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* tani = new QLabel(QStringLiteral("単位：円"), this);
    tani->setObjectName(QStringLiteral("Label4"));
    tani->setGeometry(twRect(3180, 840, 2400, 255));
    tani->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    makeColumnHead(this, QStringLiteral("Label2"), QStringLiteral("勘定科目名"),
                   twRect(180, 1110, 3000, 300));
    makeColumnHead(this, QStringLiteral("Label3"), QStringLiteral("金　　額"),
                   twRect(3180, 1110, 2400, 300));

    Kamk = new QLineEdit(QStringLiteral("当期変動額合計"), this);
    Kamk->setObjectName(QStringLiteral("Kamk_0"));
    Kamk->setGeometry(twRect(180, 1410, 3000, 330));
    Kamk->setReadOnly(true);
    Kamk->setFocusPolicy(Qt::NoFocus);
    platform::showStart(Kamk);

    // Unlike the corporation sheet, this cell sets no length of its own:
    // only what a yen amount can hold exactly.
    Gaku = new platform::AmountCell(this, true, platform::AmountCell::kMaxExactDigits);
    Gaku->setObjectName(QStringLiteral("Gaku_0"));
    Gaku->setGeometry(twRect(3180, 1410, 2400, 330));
    Gaku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Gaku->installEventFilter(this);
    paintCell(Gaku, kCellColour);

    Tojiru = makeButton(this, "Tojiru", QStringLiteral("閉じる"), twRect(5460, 2040, 1200, 450));
    Canseru = makeButton(this, "Canseru", QStringLiteral("ｷｬﾝｾﾙ"), twRect(6780, 2040, 1200, 450));
    Cmd_help = makeButton(this, "Cmd_help", QStringLiteral("？"), twRect(8100, 2040, 600, 450));
    // Enter in the cell leads to 閉じる; Enter there presses it.
    Tojiru->setAutoDefault(true);
    connect(Tojiru, &QPushButton::clicked, this, &Frm_KsHendo::Tojiru_Click);
    connect(Canseru, &QPushButton::clicked, this, &Frm_KsHendo::Canseru_Click);
    connect(Cmd_help, &QPushButton::clicked, this, &Frm_KsHendo::Cmd_help_Click);

    setTabOrder(Gaku, Tojiru);
    setTabOrder(Tojiru, Canseru);
    setTabOrder(Canseru, Cmd_help);
}

void Frm_KsHendo::load() {
    try {
        db::Connection c = db::OpenMainDatabase();
        Gaku->setText(FormatComma(LoadHendoAmount(c, GLB.GLB_Kessanki)));
        loaded_ = true;
    } catch (const std::exception& e) {
        // Nothing is written back over an amount that could not be read.
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
    }
    Gaku->setFocus(Qt::OtherFocusReason);
}

// --- the amount cell --------------------------------------------------------

bool Frm_KsHendo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Gaku) return platform::WorkScreen::eventFilter(watched, event);
    auto key = [this](const QKeyEvent* k) {
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier ||
            (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Down)) {
            return false;
        }
        Tojiru->setFocus(Qt::TabFocusReason);
        return true;
    };
    // Entered also when the window comes up with the focus in the cell: the
    // user types over the bare number, never into separators.
    return dispatchCellEvent(
        event, key, [this] { enterAmount(); }, [this] { leaveAmount(); });
}

void Frm_KsHendo::enterAmount() {
    paintCell(Gaku, kFocusColour);
    // The user edits the bare number.
    QString t = Gaku->text();
    t.remove(QLatin1Char(','));
    Gaku->setText(t);
}

void Frm_KsHendo::leaveAmount() {
    QString t = Gaku->text();
    t.remove(QLatin1Char(','));
    // A lone minus is no amount.
    if (t == QLatin1String("-")) t.clear();
    Gaku->setText(FormatComma(t));
    paintCell(Gaku, kCellColour);
}

// --- closing ------------------------------------------------------------------

bool Frm_KsHendo::saveAndScore() {
    if (!loaded_) return true;
    try {
        db::Connection c = db::OpenMainDatabase();
        {
            db::Transaction t(c);
            SaveHendoAmount(c, GLB.GLB_Kessanki, cellAmount(Gaku->text()));
            t.commit();
        }
        // The score results stand as after any close of the statements:
        // the last run is the one on the improvement balances.
        CalcYScore(c, 1);
        CalcYScore(c, 2);
        return true;
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return false;
    }
}

void Frm_KsHendo::Tojiru_Click() {
    if (done_) return;
    if (!saveAndScore()) return;
    done_ = true;
    unloadSelf();
}

void Frm_KsHendo::Canseru_Click() {
    platform::beep();
    const platform::Answer a = platform::msgBox(
        QStringLiteral("編集内容は保存されません。よろしいですか？"), platform::Buttons::YesNo,
        platform::Icon::Exclamation, QStringLiteral("編集破棄確認"), 2, this);
    if (a != platform::Answer::Yes) return;
    done_ = true;
    unloadSelf();
}

void Frm_KsHendo::Cmd_help_Click() { company::sendHelpKey(this); }

void Frm_KsHendo::closeEvent(QCloseEvent* event) {
    // The close box closes as 閉じる does; the window stays when that fails.
    if (!done_) {
        if (!saveAndScore()) {
            event->ignore();
            return;
        }
        done_ = true;
    }
    platform::WorkScreen::closeEvent(event);
}

bool Frm_KsHendo::saveStep() {
    // A modal window the caller has already hidden: a failure is shown and
    // the window goes.
    if (done_) return true;
    done_ = true;
    saveAndScore();
    return true;
}

}  // namespace statements
