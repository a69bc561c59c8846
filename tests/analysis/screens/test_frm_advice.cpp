// The advice screen: the sentences of the period, the two pages, a second
// show, a new period, and the hand-over of the sentences to the sheet.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "YScreenTestSupport.h"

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
