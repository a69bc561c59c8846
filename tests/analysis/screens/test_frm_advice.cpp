// The advice screen: the sentences of the period, the two pages, a second
// show, a new period, and the hand-over of the sentences to the sheet.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>

#include "YScreenTestSupport.h"
#include "statements/StatementTotals.h"

using analysis::Frm_Advice;

namespace {

const QString kScreen = QStringLiteral("Frm_Advice");
const QString kUpper = QStringLiteral("上位にあります。");
const QString kLower = QStringLiteral("下位にあります。");
const QString kNoData = QStringLiteral("御社の数値が登録されていないため、判定できません。");

// X1 1.87 (at the standard), X4 0.5, X8 2.0 in period 2; X1 0 in period 1.
void indicators(db::Connection& c) {
    c.run(QStringLiteral("DELETE FROM XW_Yoso WHERE 要素CD BETWEEN 21 AND 32;"));
    c.run(
        QStringLiteral("INSERT INTO XW_Yoso (決算期, 要素CD, 現状) VALUES (2, 21, 1.87), "
                       "(2, 24, 0.5), (2, 28, 2.0), (1, 21, 0);"));
}

// A corporation typed by hand in period 2 (national layout), yen:
// 流動資産 20,000,000 (受取手形 2,000,000, 完成工事未収入金 6,000,000, 未成工事
// 支出金 5,000,000, 貸倒引当金 △200,000); 固定資産 10,000,000 (貸倒引当金
// △100,000); 流動負債 10,000,000 (支払手形 1,500,000, 工事未払金 3,000,000,
// 短期借入金 3,000,000, 未成工事受入金 1,000,000); 固定負債 8,000,000 (社債
// 2,000,000, 長期借入金 6,000,000); 資本金 10,000,000, so 自己資本 12,000,000
// and 総資本 30,000,000 (previous period 20,000,000). 売上高 120,000,000;
// 材料費 30,000,000, 労務費 20,000,000 (うち労務外注費 8,000,000), 外注費
// 40,000,000, 経費 5,000,000 (うち減価償却費 1,000,000); 販売費 19,000,000
// (減価償却費 600,000), so 営業利益 6,000,000; 受取利息 300,000, 支払利息
// 1,500,000, so 経常利益 4,800,000; 法人税等 1,500,000 + 調整額 100,000, so
// 当期純利益 3,200,000.
void typedCompany(db::Connection& c) {
    const std::pair<int, double> amounts[] = {
        {100, 7'000'000},   {101, 2'000'000},  {103, 6'000'000},  {106, 5'000'000},
        {107, 200'000},     {114, 200'000},    {139, 8'000'000},  {160, 2'100'000},
        {177, 100'000},     {200, 1'500'000},  {201, 3'000'000},  {203, 3'000'000},
        {205, 1'500'000},   {209, 1'000'000},  {230, 2'000'000},  {231, 6'000'000},
        {250, 10'000'000},  {830, 20'000'000}, {824, 150'000},    {825, 50'000},
        {400, 120'000'000}, {530, 30'000'000}, {531, 20'000'000}, {532, 8'000'000},
        {533, 40'000'000},  {534, 5'000'000},  {536, 1'000'000},  {421, 18'400'000},
        {436, 600'000},     {470, 300'000},    {480, 1'500'000},  {511, 1'500'000},
        {512, 100'000},     {724, 100'000},    {729, 300'000},
    };
    for (const auto& [code, v] : amounts) {
        if (c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=2 AND 建設科目CD=?;"),
                  {v, code}) != 1) {
            qFatal("line %d is not in the period", code);
        }
    }
}

Frm_Advice* openAdvice(ytest::Started& p) {
    platform::screens::show(kScreen, 1000, 3441, platform::screens::Modality::Modeless);
    QCoreApplication::processEvents();
    Q_UNUSED(p);
    return qobject_cast<Frm_Advice*>(platform::screens::find(kScreen));
}

}  // namespace

class TestFrmAdvice : public QObject {
    Q_OBJECT
  private slots:
    void sentencesOfThePeriod() {
        ytest::Started p(&indicators);
        Frm_Advice* w = openAdvice(p);
        QVERIFY(w);
        QVERIFY(w->Com[0]->text().endsWith(kUpper));
        QVERIFY(w->Com[3]->text().endsWith(kLower));
        QVERIFY(w->Com[7]->text().endsWith(kUpper));
        QVERIFY(w->Com[1]->text().endsWith(kNoData));
        for (std::size_t i = 0; i < 12; ++i) QCOMPARE(w->Com[i]->text(), w->sheet().sentences[i]);
        QCOMPARE(w->windowTitle(), QStringLiteral("経営状況（Ｙ）アドバイス"));
        QVERIFY(p.boxes.boxes().empty());
    }

    // Statements typed by hand: once their totals are recomputed the screen
    // judges all twelve indicators (no "not registered" sentence).
    void verdictsFromTheStatements() {
        ytest::Started p(&typedCompany);
        statements::CalcZaihyoTotals(statements::kZaiColumnKingaku);
        Frm_Advice* w = openAdvice(p);
        QVERIFY(w);
        // By hand: X1 5.0 ≥ 1.870; X2 4,800,000 ÷ 25,000,000 = 19.2 ≥ 3.076;
        // X3 (3,200,000 + 2,000,000 + 100,000 + 100,000) ÷ 120,000,000 = 4.5
        // ≥ 1.259; X4 7,500,000 ÷ 10,000,000 = 0.75 > 0.412; X5 12,000,000 ÷
        // 125,000,000 = 9.6 ≤ 15.177; X6 0.8 ≤ 1.805; X7 40 ≥ 21.445; X8 1.1
        // months (its side is the advice table's); X9 1.0 > 0.474; X10 120 ≥
        // 67.16; X11 200 ≥ 144.391; X12 420 ≥ 173.904.
        const std::array<const QString*, 12> verdicts{&kUpper, &kUpper, &kUpper, &kLower,
                                                      &kUpper, &kUpper, &kUpper, nullptr,
                                                      &kLower, &kUpper, &kUpper, &kUpper};
        for (std::size_t i = 0; i < 12; ++i) {
            const QString sentence = w->Com[i]->text();
            QVERIFY2(!sentence.endsWith(kNoData), qPrintable(sentence));
            if (verdicts[i]) {
                QVERIFY2(sentence.endsWith(*verdicts[i]), qPrintable(sentence));
            } else {
                QVERIFY(sentence.endsWith(kUpper) || sentence.endsWith(kLower));
            }
        }
    }

    void pages() {
        ytest::Started p(&indicators);
        Frm_Advice* w = openAdvice(p);
        const auto opening = [w] {
            return w->Coment_12->isVisibleTo(w) && !w->Advice->isVisibleTo(w) &&
                   !w->Cmd_12com->isEnabled() && w->Cmd_Advice->isEnabled();
        };
        QVERIFY(opening());
        w->Cmd_Advice->click();
        QVERIFY(!w->Coment_12->isVisibleTo(w) && w->Advice->isVisibleTo(w));
        QVERIFY(w->Cmd_12com->isEnabled() && !w->Cmd_Advice->isEnabled());
        QVERIFY(w->Label2[1]->text().contains(QStringLiteral("売上高と　 した方が")));
        w->Cmd_12com->click();
        QVERIFY(opening());
    }

    // A second show brings the open screen forward without reading again;
    // opened anew after a change of period it reads the new period.
    void secondShowAndNewPeriod() {
        ytest::Started p(&indicators);
        Frm_Advice* w = openAdvice(p);
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE XW_Yoso SET 現状=0 WHERE 決算期=2 AND 要素CD=21;"));
        QCOMPARE(openAdvice(p), w);
        QVERIFY(w->Com[0]->text().endsWith(kUpper));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kScreen));
        GLB.GLB_Kessanki = 1;
        w = openAdvice(p);
        QVERIFY(w->Com[0]->text().endsWith(kLower));
        QVERIFY(w->Com[3]->text().endsWith(kNoData));
    }

    void printHandsOverTheSentences() {
        ytest::Started p(&indicators);
        const QString before = ytest::dump();
        Frm_Advice* w = openAdvice(p);
        const analysis::AdviceSheet* handed = nullptr;
        p.log.onModal = [&](QWidget*) { handed = analysis::openAdviceSheet(); };
        w->Prt->click();
        QVERIFY(p.log.shown(QStringLiteral("Rpt_Advice"), platform::screens::Modality::Modal));
        QCOMPARE(handed, &w->sheet());
        w->Tojiru->click();
        QCOMPARE(analysis::openAdviceSheet(), nullptr);
        QCOMPARE(ytest::dump(), before);
    }

    // A data file that cannot be read: the failure is shown, the screen goes
    // and its sheet has no sentences to print.
    void loadFailure() {
        ytest::Started p(&indicators);
        db::OpenMainDatabase().exec(QStringLiteral("ALTER TABLE XW_Yoso RENAME TO XW_old;"));
        QVERIFY(!openAdvice(p));
        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        QVERIFY(p.boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(analysis::openAdviceSheet(), nullptr);
    }
};

QTEST_MAIN(TestFrmAdvice)
#include "test_frm_advice.moc"
