// The advice sheet: where each sentence is cut and printed, the heading, the
// copy of the open screen's sentences, one PDF, and a data file that cannot
// be read.
#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "DrawnTexts.h"
#include "PrintedPages.h"
#include "TestAppFolder.h"
#include "analysis/AdviceSheet.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/Rpt_Advice.h"
#include "state/GlobalState.h"

using reports::AdvicePage;

namespace {

AdvicePage page(int kind, bool office = false) {
    // kind 0 上位, 1 下位, 2 no data: a value on the better or worse side.
    std::array<std::optional<float>, 12> values{};
    for (std::size_t i = 0; i < 12; ++i) {
        const auto& ind = analysis::kAdviceIndicators[i];
        const float better = ind.higherIsBetter ? ind.standard + 1 : ind.standard - 1;
        const float worse = ind.higherIsBetter ? ind.standard - 1 : ind.standard + 1;
        if (kind == 0) values[i] = better;
        if (kind == 1) values[i] = worse;
    }
    AdvicePage p;
    p.sheet = analysis::AdviceSheet::compose(5, values);
    p.header.jigyoMei = QStringLiteral("ドルヴァン建設");
    p.header.kessanki = 5;
    p.header.officeMode = office;
    p.header.jimusyoMei = QStringLiteral("山田会計事務所");
    p.header.printDate = QStringLiteral("2026/12/12");
    return p;
}

std::vector<drawn::Text> draw(const AdvicePage& p) {
    return drawn::drawnBy([&](print::RecordingTarget& t) { reports::drawAdvicePage(p, t); });
}

}  // namespace

class TestRptAdvice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;
    std::unique_ptr<printed::PrintJobs> jobs_;

  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }
    void init() {
        app_ = std::make_unique<TestAppFolder>();
        fixture::buildPeriods(*app_, 1, 2);
        jobs_ = std::make_unique<printed::PrintJobs>();
    }
    void cleanup() {
        analysis::setOpenAdviceSheet(nullptr);
        jobs_.reset();
        app_.reset();
    }

    void firstLineOfX1() {
        const auto texts = draw(page(0));
        const auto found = drawn::at(
            texts,
            QStringLiteral("売上高に対して、企業本来の営業活動の成果である営業利益がどれだけ"),
            35.5);
        QCOMPARE(found.size(), size_t(1));
        QVERIFY(drawn::near(found[0].left, 83));
        QCOMPARE(found[0].font, QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(found[0].size, 9.0f);
    }

    // Rows whose cut differs from the common one of 32 characters a line,
    // and the rest of X12 on a third line.
    void linePlaces_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("line");
        QTest::newRow("X6 second line to 65")
            << 125.5 << "指標です。御社の場合、標準値１．８０５ヶ月に対し、上位にあります。";
        QTest::newRow("X7 first line of 31")
            << 158.0 << "総資本に対する自己資本の割合を表す指標です。御社の場合、標準値";
        QTest::newRow("X8 first line of 33")
            << 170.0 << "有利子負債（借入金・割引手形等）が月商の何倍あるかを表す指標です。";
        QTest::newRow("X9 third line") << 188.5 << "あります。";
        QTest::newRow("X12 third line") << 249.1 << "ます。";
    }
    void linePlaces() {
        QFETCH(double, y);
        QFETCH(QString, line);
        const auto found = drawn::at(draw(page(0)), line, y);
        QCOMPARE(found.size(), size_t(1));
        QVERIFY(drawn::near(found[0].left, 83));
    }

    // The three lines of X12 stand in its row, one under the other: no line
    // runs into the next, and the last ends above the thick rule at 252.5
    // that closes the group. A line is as high as its font size.
    void x12LinesClearOfEachOtherAndTheRule_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("上位") << 0;
        QTest::newRow("下位") << 1;
    }
    void x12LinesClearOfEachOtherAndTheRule() {
        QFETCH(int, kind);
        std::vector<drawn::Text> lines;
        for (const drawn::Text& t : draw(page(kind))) {
            if (drawn::near(t.left, 83) && t.top > 240.5 && t.top < 252.5) lines.push_back(t);
        }
        std::sort(lines.begin(), lines.end(),
                  [](const drawn::Text& a, const drawn::Text& b) { return a.top < b.top; });
        QCOMPARE(lines.size(), size_t(3));
        QVERIFY(drawn::near(lines[0].top, 242.5));
        const double pointMm = 25.4 / 72;
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            QVERIFY2(lines[k].top + lines[k].size * pointMm <= lines[k + 1].top,
                     qPrintable(lines[k].text));
        }
        QVERIFY(lines[2].top + lines[2].size * pointMm < 252.5);
    }

    // For every row and each kind of sentence, the printed lines joined are
    // the sentence: nothing cut off, nothing printed twice.
    void linesJoinedAreTheSentence_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("上位") << 0;
        QTest::newRow("下位") << 1;
        QTest::newRow("no data") << 2;
    }
    void linesJoinedAreTheSentence() {
        QFETCH(int, kind);
        const AdvicePage p = page(kind);
        const auto texts = draw(p);
        for (int i = 0; i < 12; ++i) {
            const reports::SentenceCut& cut = reports::adviceSentenceCut(i);
            QString joined;
            for (int k = 0; k < cut.count; ++k) {
                for (const drawn::Text& t :
                     drawn::anyAt(texts, cut.lines[size_t(k)].y, 82.9, 83.1)) {
                    joined += t.text;
                }
            }
            QCOMPARE(joined, p.sheet.sentences[size_t(i)]);
        }
    }

    void heading_data() {
        QTest::addColumn<bool>("office");
        QTest::newRow("office edition") << true;
        QTest::newRow("single company") << false;
    }
    void heading() {
        QFETCH(bool, office);
        const auto texts = draw(page(0, office));
        QCOMPARE(drawn::one(texts, QStringLiteral("山田会計事務所"), 187, 25.5, true), office);
        QVERIFY(
            drawn::one(texts, QStringLiteral("事業所名：ドルヴァン建設 （第5期決算）"), 19, 30));
        QVERIFY(drawn::one(texts, QStringLiteral("経営状況（Ｙ）アドバイス"), 74, 17));
        // The advice with two lines: the rest indented under the first.
        QVERIFY(drawn::one(texts, QStringLiteral("た方が経常利益は増加します。"), 32.3, 83.5));
    }

    // The sheet prints the open screen's sentences, once, on one PDF page;
    // the office name in the office edition (GLB_Kanrisya 11) only.
    void copiesTheScreenAndPrints() {
        GLB.GLB_Kanrisya = 11;
        GLB.GLB_JimusyoMei = QStringLiteral("山田会計事務所");
        analysis::AdviceSheet sheet = page(1).sheet;
        analysis::setOpenAdviceSheet(&sheet);
        reports::Rpt_Advice r;
        r.openReport();
        sheet.sentences.fill(QString());  // later changes are not the sheet's
        QCOMPARE(r.page().sheet.sentences[7], page(1).sheet.sentences[7]);
        QVERIFY(r.page().header.officeMode);
        GLB.GLB_Kanrisya = 1;
        QVERIFY(!reports::ReportHeader::load().officeMode);
        r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
        QCOMPARE(jobs_->jobs().size(), size_t(1));
        QCOMPARE(jobs_->jobs()[0].orientation, 1);
        const QString text = printed::pdfText(jobs_->jobs()[0].file);
        QVERIFY2(text.contains(QStringLiteral("経営状況（Ｙ）アドバイス")), qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("有利子負債（借入金・割引手形等）が月商の何倍あるかを")),
            qPrintable(text));
    }

    // Opened without the screen and the data file fails: the failure is
    // shown, no page is drawn and nothing is printed.
    void loadFailure() {
        db::OpenMainDatabase().exec(QStringLiteral("ALTER TABLE XW_Yoso RENAME TO XW_old;"));
        platform::MessageRecorder boxes;
        reports::Rpt_Advice r;
        r.openReport();
        QVERIFY(r.loadFailed());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QVERIFY(r.previewOps().empty());
        r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
        QVERIFY(jobs_->jobs().empty());
    }
};

QTEST_MAIN(TestRptAdvice)
#include "test_rpt_advice.moc"
