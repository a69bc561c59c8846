// The Y trial window: what it shows of the engine's run on the stored
// statements, and when it computes. Expected figures come from the review's
// worked examples (the ratio bounds with A 6.05 / Y 1595 and A -4.72 / Y 0)
// and the ratio table's values for a zero denominator.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>

#include "BoundStatements.h"
#include "ScreenSteps.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "statements/screens/Frm_YSisan.h"

using bounds::kBetterStatements;
using bounds::kWorseStatements;
using bounds::Lines;
using statements::Frm_YSisan;
using steps::shown;

namespace {

const QString kWindow = QStringLiteral("Frm_YSisan");

// Fixed assets of 1,234,567 yen and retained earnings of -2,500,999 yen;
// no sales and no total capital.
const Lines kSmallStatements{{179, 1234567.0}, {289, -2500999.0}};

// A company of period 1 with its statement amounts in 金額.
struct Fixture {
    TestAppFolder app;
    platform::MessageRecorder boxes;

    explicit Fixture(int legalForm, const Lines& lines) {
        app.createCompany(legalForm, 1);
        GLB.GLB_KiSelect = 1;
        GLB.GLB_GenjoKaizen = 1;
        setAmounts(lines);
        platform::screens::registerFactory(kWindow, [] { return new Frm_YSisan; });
    }
    ~Fixture() {
        platform::screens::unloadAll();
        platform::screens::setModalRunner(nullptr);
    }

    static void setAmounts(const Lines& lines) {
        db::Connection c = db::OpenMainDatabase();
        bounds::setLines(c, 1, QStringLiteral("金額"), lines);
    }
};

QString ratiosShown(QWidget* w) {
    QStringList texts;
    for (int i = 1; i <= 8; ++i) texts << shown(w, QStringLiteral("kekka%1").arg(i));
    return texts.join(QLatin1Char(' '));
}

}  // namespace

class TestFrmYSisan : public QObject {
    Q_OBJECT
  private slots:
    // Thousand yen cut toward zero, with separators and the sign; the
    // ratios of zero denominators and a small negative x8 to three places.
    void amountsAndRatios() {
        Fixture f(1, kSmallStatements);
        auto* w = platform::screens::get<Frm_YSisan>(kWindow);
        QCOMPARE(shown(w, QStringLiteral("Yoso_0")), QStringLiteral("1,234"));
        QCOMPARE(shown(w, QStringLiteral("Yoso_3")), QStringLiteral("-2,500"));
        QCOMPARE(shown(w, QStringLiteral("Yoso_5")), QStringLiteral("0"));
        QCOMPARE(shown(w, QStringLiteral("Yoso_13")), QStringLiteral("0"));
        // Sales 0: x1 5.1, x2 18, x4 -8.5; x3 at its lower bound; equity 0
        // over fixed assets: x5 0; total capital 0: x6 0; no cash flow;
        // x8 -2,500 thousand yen is -0.025 hundred million.
        QCOMPARE(ratiosShown(w),
                 QStringLiteral("5.100 18.000 6.500 -8.500 0.000 0.000 0.000 -0.025"));
        QVERIFY(f.boxes.boxes().empty());
    }

    void boundExamples_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<bool>("better");
        QTest::addColumn<QString>("ratios");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("y");
        QTest::newRow("better bounds")
            << 1 << true << "-0.300 0.900 63.600 5.100 350.000 68.500 15.000 100.000"
            << "6.05"
            << "1595";
        QTest::newRow("worse bounds, Y floored")
            << 2 << false << "5.100 18.000 6.500 -8.500 -76.500 -68.600 -10.000 -3.000"
            << "-4.72"
            << "0";
    }
    void boundExamples() {
        QFETCH(int, legalForm);
        QFETCH(bool, better);
        QFETCH(QString, ratios);
        QFETCH(QString, a);
        QFETCH(QString, y);
        Fixture f(legalForm, better ? kBetterStatements : kWorseStatements);
        auto* w = platform::screens::get<Frm_YSisan>(kWindow);
        QCOMPARE(ratiosShown(w), ratios);
        QCOMPARE(w->YTen->text(), a);
        QCOMPARE(w->Y->text(), y);
    }

    // Modal from the corporation sheet, modeless from the individual one: it
    // computes when it opens and not again until it is unloaded.
    void computesWhenOpened() {
        Fixture f(1, kSmallStatements);
        QString modalText;
        platform::screens::setModalRunner([&](QWidget* w) {
            modalText = shown(w, QStringLiteral("Yoso_0"));
            w->findChild<QPushButton*>(QStringLiteral("Tojiru"))->click();
        });
        platform::screens::show(kWindow, 2000, 3250, platform::screens::Modality::Modal);
        QCOMPARE(modalText, QStringLiteral("1,234"));
        QVERIFY(!platform::screens::isLoaded(kWindow));

        Fixture::setAmounts({{179, 5000000.0}});
        platform::screens::show(kWindow, 200, 3250, platform::screens::Modality::Modeless);
        QWidget* w = platform::screens::find(kWindow);
        QVERIFY(w && w->isVisible());
        QCOMPARE(shown(w, QStringLiteral("Yoso_0")), QStringLiteral("5,000"));
        // Open, it keeps its figures.
        Fixture::setAmounts({{179, 7000000.0}});
        platform::screens::show(kWindow, 200, 3250, platform::screens::Modality::Modeless);
        QCOMPARE(platform::screens::find(kWindow), w);
        QCOMPARE(shown(w, QStringLiteral("Yoso_0")), QStringLiteral("5,000"));
        // Closed and opened again, it computes afresh.
        qobject_cast<Frm_YSisan*>(w)->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kWindow));
        platform::screens::show(kWindow, 200, 3250, platform::screens::Modality::Modeless);
        QCOMPARE(shown(platform::screens::find(kWindow), QStringLiteral("Yoso_0")),
                 QStringLiteral("7,000"));
    }
};

QTEST_MAIN(TestFrmYSisan)
#include "test_frm_ysisan.moc"
