// The individual business's statement sheet screen, opened from the command
// panel the way the user opens it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "StatementTestSupport.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "statements/screens/Frm_KsZaihyoKJ.h"

using platform::Answer;
using statements::Frm_KsZaihyoKJ;
using statementtest::enter;
using statementtest::setAmounts;
using statementtest::stored;
using statementtest::storedAmount;
using steps::baseColour;
using steps::focus;
using steps::shown;

namespace {

const QString kSheet = QStringLiteral("Frm_KsZaihyoKJ");
const QString kTrial = QStringLiteral("Frm_YSisan");

// An individual business in period 1 of a region, started as the program
// starts, with the statement screen registered by name as the shell
// registers it. The Y trial window is a plain stand-in: what is tested here
// is when the sheet opens it.
struct Fixture : statementtest::StartedCompany {
    explicit Fixture(const QString& region = QStringLiteral("13"),
                     const std::function<void(db::Connection&)>& prepare = {})
        : StartedCompany(2, region, prepare, [] {
              platform::screens::registerFactory(kSheet, [] { return new Frm_KsZaihyoKJ; });
              platform::screens::registerFactory(kTrial,
                                                 [] { return new platform::WorkScreen(kTrial); });
          }) {}

    // Presses a sheet button of the panel and returns the sheet it opened.
    Frm_KsZaihyoKJ* open(const QString& button) { return press<Frm_KsZaihyoKJ>(button, kSheet); }

    // Load and show events of a window, in order: "Load", "Show", "Unload"
    // (an unload of a loaded window).
    QStringList eventsOf(const QString& name) const {
        QStringList kinds;
        for (const ScreenLog::Event& e : log.events) {
            if (e.name != name) continue;
            if (e.kind == ScreenLog::Event::Load) kinds << QStringLiteral("Load");
            if (e.kind == ScreenLog::Event::Show) kinds << QStringLiteral("Show");
            if (e.kind == ScreenLog::Event::Unload && e.wasLoaded)
                kinds << QStringLiteral("Unload");
        }
        return kinds;
    }
};

unsigned textColour(QLabel* l) {
    return platform::toVbColor(l->palette().color(QPalette::WindowText));
}

}  // namespace

class TestFrmKsZaihyoKJ : public QObject {
    Q_OBJECT
  private slots:
    // The tangible-asset sheet as the panel hands it over. The summary
    // starts from the totals as last stored, with the totals step run over
    // them: 固定資産合計 and 資産合計 follow 無形固定資産計, while the
    // current assets entered since the last save are not summed up.
    void opening() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            setAmounts(c, {{100, 1000}, {159, 300}, {179, 999}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_1"));
        QCOMPARE(s->lastRow(), 16);
        QVERIFY(s->Gaku[16]->isVisibleTo(s));
        QVERIFY(!s->Gaku[17]->isVisibleTo(s));
        QCOMPARE(s->Lbl_SubTitle->text(),
                 QStringLiteral("貸借対照表－有形固定資産、減価償却累計額"));
        for (int row : {1, 4, 7, 14, 16}) {
            QVERIFY2(s->Gaku[size_t(row)]->isReadOnly(), qPrintable(QString::number(row)));
            QCOMPARE(baseColour(s->Gaku[size_t(row)]), 0xF8EFC9u);
        }
        for (int row : {0, 2, 12, 13, 15}) QVERIFY(!s->Gaku[size_t(row)]->isReadOnly());
        QCOMPARE(baseColour(s->Gaku[2]), 0xFFFFFFu);
        QCOMPARE(s->focusWidget(), s->Gaku[0]);

        QCOMPARE(shown(s, QStringLiteral("BsIp_Rds")), QStringLiteral("0"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_KtsKei")), QStringLiteral("300"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_SSKei")), QStringLiteral("300"));
        QCOMPARE(stored(129), QVariant());
        QCOMPARE(storedAmount(179), 999.0);
        QCOMPARE(GLB.GLB_Editing, app::kTrue);
    }

    // Only digits get into an amount cell, up to fifteen of them; a stored
    // negative amount keeps its minus.
    void amountCells_data() {
        QTest::addColumn<double>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << 0.0 << "1234567"
                                << ""
                                << "1234567" << 0;
        QTest::newRow("minus") << 0.0 << "-"
                               << ""
                               << "" << 1;
        QTest::newRow("negative") << 0.0 << "-25"
                                  << ""
                                  << "25" << 1;
        QTest::newRow("letter") << 0.0 << "12x"
                                << ""
                                << "12" << 1;
        QTest::newRow("fifteen digits") << 0.0 << "123456789012345"
                                        << ""
                                        << "123456789012345" << 0;
        QTest::newRow("sixteenth digit") << 0.0 << "1234567890123456"
                                         << ""
                                         << "123456789012345" << 1;
        QTest::newRow("paste with separators") << 0.0 << ""
                                               << "1,234,567\n"
                                               << "1234567" << 0;
        QTest::newRow("paste of a negative") << 0.0 << ""
                                             << "-500"
                                             << "" << 1;
        QTest::newRow("stored negative") << -500.0 << "1"
                                         << ""
                                         << "-5001" << 0;
    }
    void amountCells() {
        QFETCH(double, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        Fixture f(QStringLiteral("13"), [&](db::Connection& c) {
            if (before != 0) setAmounts(c, {{100, before}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        platform::AmountCell* cell = s->Gaku[0];
        focus(cell);
        cell->end(false);
        steps::typeAndPaste(cell, typed, pasted);
        QCOMPARE(cell->text(), text);
        QCOMPARE(f.boxes.beeps(), beeps);
    }

    // Sheet 100 totals twelve lines into row 12, in both regions.
    void currentAssets_data() {
        QTest::addColumn<QString>("region");
        QTest::newRow("13") << QStringLiteral("13");
        QTest::newRow("01") << QStringLiteral("01");
    }
    void currentAssets() {
        QFETCH(QString, region);
        Fixture f(region);
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        QCOMPARE(s->lastRow(), 12);
        // Row 11 is the allowance for bad debts, subtracted.
        enter(s, 0, QStringLiteral("1000"));
        enter(s, 10, QStringLiteral("300"));
        enter(s, 11, QStringLiteral("66"));
        QCOMPARE(s->Gaku[12]->text(), QStringLiteral("1,234"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_Rds")), QStringLiteral("1,234"));
        QCOMPARE(s->model().lines[12].code, 129);
    }

    // 事業主利益 balances the balance sheet: 資産合計 10,000 less 負債合計
    // 6,000 less the capital of rows 0-2 (3,000, 事業主貸 subtracted).
    void capitalSheet() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            setAmounts(c, {{129, 4000}, {149, 6000}, {229, 6000}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_4"));
        QCOMPARE(s->lastRow(), 5);
        enter(s, 0, QStringLiteral("2000"));
        enter(s, 1, QStringLiteral("1500"));
        enter(s, 2, QStringLiteral("500"));
        QCOMPARE(s->Gaku[3]->text(), QStringLiteral("1,000"));
        QCOMPARE(s->Gaku[4]->text(), QStringLiteral("4,000"));
        QCOMPARE(s->Gaku[5]->text(), QStringLiteral("10,000"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_Shk")), QStringLiteral("3,000"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_Msr")), QStringLiteral("1,000"));
        QCOMPARE(shown(s, QStringLiteral("bsIp_SHKei")), QStringLiteral("4,000"));
        QCOMPARE(shown(s, QStringLiteral("BsIp_FSSKei")), QStringLiteral("10,000"));
    }

    // 事業主利益 of the balance sheet against that of the profit and loss
    // statement, to the yen.
    void check() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            setAmounts(c, {{100, 1001}, {400, 1000}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        QCOMPARE(s->Check->text(), QStringLiteral("チェック ⇒ Ｎｏ？"));
        QCOMPARE(textColour(s->Check), 0x0000FFu);
        QCOMPARE(shown(s, QStringLiteral("Chk_Tai")), QStringLiteral("1,001"));
        QCOMPARE(shown(s, QStringLiteral("Chk_Son")), QStringLiteral("1,000"));
        QCOMPARE(shown(s, QStringLiteral("Chk_Sa")), QStringLiteral("1"));
        enter(s, 0, QStringLiteral("1000"));
        QCOMPARE(s->Check->text(), QStringLiteral("チェック ⇒ ＯＫ！"));
        QCOMPARE(textColour(s->Check), 0xFF0000u);
        QCOMPARE(shown(s, QStringLiteral("Chk_Tai")), QStringLiteral("1,000"));
        QCOMPARE(shown(s, QStringLiteral("Chk_Sa")), QStringLiteral("0"));
    }

    void assetTriplet() {
        Fixture f;
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_1"));
        enter(s, 2, QStringLiteral("3200000"));
        enter(s, 0, QStringLiteral("5000000"));
        QCOMPARE(s->Gaku[1]->text(), QStringLiteral("1,800,000"));
        QCOMPARE(s->Gaku[16]->text(), QStringLiteral("1,800,000"));
        enter(s, 2, QString());
        QCOMPARE(s->Gaku[1]->text(), QStringLiteral("5,000,000"));
        enter(s, 0, QString());
        QCOMPARE(s->Gaku[1]->text(), QString());
        QCOMPARE(s->Gaku[16]->text(), QStringLiteral("0"));
        // The last triplet: rows 13 to 15.
        enter(s, 13, QStringLiteral("800"));
        enter(s, 15, QStringLiteral("300"));
        QCOMPARE(s->Gaku[14]->text(), QStringLiteral("500"));
        QCOMPARE(s->Gaku[16]->text(), QStringLiteral("500"));
    }

    void helpPage() {
        Fixture f;
        QVERIFY(QDir(f.app.path()).mkpath(QStringLiteral("manual")));
        QFile page(f.app.file(QStringLiteral("manual/chap2_01.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QStringList opened;
        platform::setOpenHook([&opened](const QString& t) { opened << t; });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        s->Cmd_help->click();
        platform::setOpenHook(nullptr);
        QCOMPARE(opened, QStringList{f.app.path() + QStringLiteral("/manual/chap2_01.htm")});
    }

    // The Y trial: 受取手形 200 is typed in first. Total capital, fixed
    // assets and sales must not be 0; the gross profit may be anything.
    void yTrial_data() {
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("tangible");
        QTest::addColumn<double>("sales");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("trial");
        const int yes = int(Answer::Yes);
        QTest::newRow("gross loss") << 1000.0 << 500.0 << 300.0 << yes << "編集保存確認" << true;
        QTest::newRow("No") << 1000.0 << 500.0 << 300.0 << int(Answer::No) << "編集保存確認"
                            << false;
        QTest::newRow("no total capital")
            << -700.0 << 500.0 << 300.0 << yes << "財務データエラー" << false;
        QTest::newRow("no fixed assets")
            << 1000.0 << 0.0 << 300.0 << yes << "財務データエラー" << false;
        QTest::newRow("costs but no sales")
            << 1000.0 << 500.0 << 0.0 << yes << "財務データエラー" << false;
    }
    void yTrial() {
        QFETCH(double, cash);
        QFETCH(double, tangible);
        QFETCH(double, sales);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(bool, trial);
        // Completed-works costs of 500 stored with their total.
        Fixture f(QStringLiteral("13"), [&](db::Connection& c) {
            setAmounts(c, {{100, cash}, {149, tangible}, {400, sales}, {530, 500}, {403, 500}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        statementtest::pressTrial(f, s, Answer(answer));

        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& b = f.boxes.boxes()[0];
        QCOMPARE(b.title, title);
        QVERIFY(b.beeped);
        statementtest::compareTrialBoxes(f.boxes);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(stored(101), trial ? QVariant(200.0) : QVariant());
        // The totals went with the rows.
        if (trial) QCOMPARE(storedAmount(199), cash + 200);
        const auto show = f.log.firstShow();
        QCOMPARE(show.has_value(), trial);
        if (trial) {
            QCOMPARE(show->name, kTrial);
            QCOMPARE(show->top, 200);
            QCOMPARE(show->left, 3250);
            QCOMPARE(show->modality, platform::screens::Modality::Modeless);
        }
        QCOMPARE(GLB.GLB_GenjoKaizen, uint8_t(4));
        QVERIFY(platform::screens::isLoaded(kSheet));
    }

    // A second trial starts the trial window afresh on the new figures; the
    // window stays when the sheet is closed.
    void yTrialAgain() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            setAmounts(c, {{100, 1000}, {149, 500}, {400, 300}});
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        f.boxes.answer(Answer::Yes);
        s->Y_Disp->click();
        enter(s, 1, QStringLiteral("200"));
        f.boxes.answer(Answer::Yes);
        s->Y_Disp->click();
        QCOMPARE(f.eventsOf(kTrial), (QStringList{"Load", "Show", "Unload", "Load", "Show"}));
        QCOMPARE(storedAmount(101), 200.0);

        s->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kSheet));
        QVERIFY(platform::screens::isLoaded(kTrial));
        QCOMPARE(f.eventsOf(kTrial).size(), 5);
    }

    // 閉じる saves the sheet; ｷｬﾝｾﾙ with Yes saves nothing. Either way the
    // improvement balances are brought up to date.
    void closing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("閉じる") << false;
        QTest::newRow("ｷｬﾝｾﾙ") << true;
    }
    void closing() {
        QFETCH(bool, cancel);
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            c.run(
                QStringLiteral("UPDATE Ks_Zaihyo SET 金額=1000, 改善後残高=999 WHERE "
                               "建設科目CD=100;"));
        });
        Frm_KsZaihyoKJ* s = f.open(QStringLiteral("Cmd_KsT_0"));
        enter(s, 0, QStringLiteral("5"));
        if (cancel) {
            f.boxes.answer(Answer::Yes);
            s->Canseru->click();
            QCOMPARE(f.boxes.boxes().size(), size_t(1));
            QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        } else {
            s->Tojiru->click();
            QCOMPARE(f.boxes.boxes().size(), size_t(0));
        }
        QVERIFY(!platform::screens::isLoaded(kSheet));
        const double kept = cancel ? 1000 : 5;
        QCOMPARE(storedAmount(100), kept);
        QCOMPARE(storedAmount(129), cancel ? 0.0 : 5.0);
        QCOMPARE(db::toNumber(stored(100, QStringLiteral("改善後残高"))), kept);
    }

    // Every line that takes an amount gets one of its own through the
    // screen, sheet by sheet; then every subtotal row and every summary
    // display must show what the statement totals stored for its line.
    void consistentWithStoredTotals_data() {
        QTest::addColumn<QString>("region");
        QTest::newRow("13") << QStringLiteral("13");
        QTest::newRow("01") << QStringLiteral("01");
    }
    void consistentWithStoredTotals() {
        QFETCH(QString, region);
        Fixture f(region);
        const QStringList sheets{"Cmd_KsT_0", "Cmd_KsT_1", "Cmd_KsT_2", "Cmd_KsT_3", "Cmd_KsT_4",
                                 "Cmd_KsS_0", "Cmd_KsS_1", "Cmd_KsS_2", "Cmd_KsS_4", "Cmd_KsS_5"};
        QVERIFY(statementtest::typeEveryLine(f, sheets) > 90);

        const bool regional = region == QLatin1String("01");
        const std::pair<const char*, const char*> displays[] = {
            {"BsIp_Rds", "129"},    {"BsIp_Yks", "149"},
            {"BsIp_Mks", "159"},    {"BsIp_Tst", "178"},
            {"BsIp_KtsKei", "179"}, {"BsIp_SSKei", "199"},
            {"BsIp_Rdf", "229"},    {"BsIp_Ktf", "248"},
            {"BsIp_FSiKei", "249"}, {"BsIp_Shk", "250+251-273"},
            {"BsIp_Msr", "281"},    {"bsIp_SHKei", "298"},
            {"BsIp_FSSKei", "299"}, {"PLIp_Ksr", regional ? "409" : "417"},
            {"PLIp_Kjr", "418"},    {"PLIp_Usr", "419"},
            {"PLIp_Hkr", "468"},    {"PLIp_EgrKei", "469"},
            {"PLIp_Egs", "479"},    {"PLIp_Egh", "488"},
            {"PLIp_KjrKei", "489"}, {"Chk_Tai", "281"},
            {"Chk_Son", "489"},
        };
        for (const QString& button : sheets) {
            Frm_KsZaihyoKJ* s = f.open(button);
            statementtest::compareSubtotalRows(s);
            if (QTest::currentTestFailed()) return;
            statementtest::compareDisplays(s, displays);
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(f.boxes.boxes().size(), size_t(0));
    }
};

QTEST_MAIN(TestFrmKsZaihyoKJ)
#include "test_frm_kszaihyokj.moc"
