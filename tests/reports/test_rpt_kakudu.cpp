// The grading result page from hand-made copies of what the grading screen
// shows: what each method puts in the element boxes and which result panel
// follows, the header, the comments' lines, the reached row in Gothic, and
// one printed page.

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>

#include "PrintedPages.h"
#include "TestAppFolder.h"
#include "platform/MessageBox.h"
#include "print/SystemPrinter.h"
#include "reports/DrawnTexts.h"
#include "reports/Rpt_Kakudu.h"
#include "state/GlobalState.h"

using grading::GradingReportData;
using reports::Rpt_Kakudu;

namespace {

// A body with three grades, the second reached.
GradingReportData page(int method) {
    // Every field is filled whatever the method, so a text missing from the page was left out by
    // the drawing and not by the data.
    GradingReportData d;
    d.method = method;
    d.before = true;
    d.bodyName = QStringLiteral("青葉市");
    d.className = QStringLiteral("土木一式");
    d.sewer = QStringLiteral("1,000");
    d.civilRest = QStringLiteral("4,000");
    d.tobiCivil = QStringLiteral("200");
    d.tobiBuilding = QStringLiteral("600");
    d.maxScore = QStringLiteral("1,000");
    d.granted = QStringLiteral("5");
    d.inside = true;
    d.objective = QStringLiteral("客観コメント");
    d.subjective = QStringLiteral("主観コメント");
    d.other = QStringLiteral("その他の注意");
    // Both panels get the same figures. The tests tell them apart by their column headings:
    // 完工高(X1) belongs to panel A and 完工高(千円) to panel B.
    for (grading::GradePanelText* p : {&d.panelA, &d.panelB}) {
        const char* names[] = {"Ａ", "Ｂ", "Ｃ"};
        const char* lower[] = {"900", "800", "700"};
        for (int i = 0; i < 3; ++i) {
            grading::GradeRowText& r = p->rows[i];
            r.visible = true;
            r.name = QString::fromUtf8(names[i]);
            r.lower = QString::fromLatin1(lower[i]);
            // The top grade has no upper bound. The others end one point below the grade above:
            // 999 - 100 = 899 under 900, then 799 under 800.
            r.upper = i == 0 ? QString() : QString::number(999 - 100 * i);
            r.lowerWordVisible = true;
            r.upperWordVisible = i != 0;
        }
        // Figures go into the second row alone, which makes it the reached one. P and the score
        // are both 812, so that text is expected twice on the row.
        p->rows[1].p = QStringLiteral("812");
        p->rows[1].amount = QStringLiteral("42,000");
        p->rows[1].x1 = QStringLiteral("650");
        p->rows[1].z = QStringLiteral("610");
        p->rows[1].score = QStringLiteral("812");
        p->x2 = QStringLiteral("760");
        p->w = QStringLiteral("700");
        p->y = QStringLiteral("735");
    }
    return d;
}

std::vector<drawn::Text> draw(const GradingReportData& d) {
    // drawPage is called without an instance, so the layout tests need neither a window nor a
    // company database.
    return drawn::drawnBy([&](print::PrintTarget& t) { Rpt_Kakudu::drawPage(d, t); });
}

bool has(const std::vector<drawn::Text>& all, const QString& s) {
    // The whole text must match, so a search for "5" does not find the 5 inside "650".
    return std::any_of(all.begin(), all.end(), [&](const drawn::Text& t) { return t.text == s; });
}

}  // namespace

class TestRptKakudu : public QObject {
    Q_OBJECT
  private slots:
    void init() { app_ = std::make_unique<TestAppFolder>(); }
    void cleanup() { app_.reset(); }
    void methodDecidesBoxesAndPanel_data();
    void methodDecidesBoxesAndPanel();
    void title_data();
    void title();
    void officeNameInOfficeModeOnly();
    void commentLines();
    void reachedRowInGothic();
    void printsOnePageAtZoomOne();

  private:
    std::unique_ptr<TestAppFolder> app_;
};

void TestRptKakudu::methodDecidesBoxesAndPanel_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("1: comments only, panel A")
        << 1 << QStringList{"客観コメント", "主観コメント", "経審(P)", "完工高(X1)", "X2:"}
        << QStringList{"最高点数", "付与点数", "市内・市外指定", "完工高(千円)", "下水道"};
    // The sewer and civil amounts and the area cell belong to this method. The highest score and
    // granted points are filled in the data too, but must not appear.
    QTest::newRow("101: amounts, area, panel B")
        << 101 << QStringList{"下水道",         "1,000",    "4,000",        "200",   "600",
                              "市内・市外指定", "【市内】", "完工高(千円)", "42,000"}
        << QStringList{"最高点数", "付与点数"};
    QTest::newRow("102: highest score and granted points, panel A")
        << 102 << QStringList{"最高点数", "付与点数", "5"} << QStringList{"下水道", "完工高(千円)"};
    QTest::newRow("411: comments only, panel B") << 411 << QStringList{"完工高(千円)", "42,000"}
                                                 << QStringList{"付与点数", "最高点数", "下水道"};
    // The panels are filled here as well, yet neither their heading nor a grade name may be drawn.
    QTest::newRow("4: the page ends with the other comments")
        << 4 << QStringList{"その他コメント", "その他の注意"}
        << QStringList{"格付シミュレーション結果", "X2:", "760", "経審(P)", "Ａ"};
}

void TestRptKakudu::methodDecidesBoxesAndPanel() {
    QFETCH(int, method);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const std::vector<drawn::Text> all = draw(page(method));
    for (const QString& s : present) QVERIFY2(has(all, s), qPrintable(s));
    for (const QString& s : absent) QVERIFY2(!has(all, s), qPrintable(s));
    // Checking the absent words alone would miss stray texts, so nothing at all may start at 176
    // mm or below.
    if (method == 4) {
        for (const drawn::Text& t : all) QVERIFY2(t.top < 176, qPrintable(t.text));
    }
    if (method == 101) {
        // The amount column ends at 118 on the reached row.
        QVERIFY(drawn::one(all, QStringLiteral("42,000"), 118, 218, true));
        // The area cell is worded from the inside flag that page() sets; the data has no such
        // text.
        QVERIFY(drawn::one(all, QStringLiteral("【市内】"), 70, 88.9));
    }
}

void TestRptKakudu::title_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("title");
    QTest::newRow("改善前") << true << false << "改善前　格付シミュレーション";
    QTest::newRow("改善後") << false << true << "改善後　格付シミュレーション";
    // With neither flag the prefix goes, and the wide space after it goes too.
    QTest::newRow("neither") << false << false << "格付シミュレーション";
}

void TestRptKakudu::title() {
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(QString, title);
    GradingReportData d = page(1);
    d.before = before;
    d.after = after;
    const std::vector<drawn::Text> all = draw(d);
    // Spread one character at a time from 60 to 124 at y 15, each in its
    // place: the font steps down from 18 pt until none runs into the next.
    std::vector<drawn::Text> chars;
    for (const drawn::Text& t : all) {
        // Picks out the title by its height on the page and leaves out anything larger than the
        // starting size of 18 pt.
        if (drawn::near(t.top, 15) && t.size <= 18) chars.push_back(t);
    }
    const double pitch = 64.0 / double(title.size() - 1);
    for (const drawn::Text& t : chars) QVERIFY(t.right - t.left <= pitch + 0.01);
    QString joined;
    for (const drawn::Text& t : chars) joined += t.text;
    // The texts are joined in drawing order, so this also checks the order and that the wide space
    // is drawn as a character of its own. If nothing was collected, the test stops here, before
    // front() and back() are called on an empty vector.
    QCOMPARE(joined, title);
    QVERIFY(drawn::near(chars.front().left, 60));
    QVERIFY(drawn::near(chars.back().left, 124));
}

void TestRptKakudu::officeNameInOfficeModeOnly() {
    GLB.GLB_JimusyoMei = QStringLiteral("山田会計事務所");
    // The name stays set in both halves of the test, so the change from 1 to 11 alone decides
    // whether it is drawn.
    GLB.GLB_Kanrisya = 1;
    QVERIFY(!has(draw(page(1)), GLB.GLB_JimusyoMei));
    GLB.GLB_Kanrisya = 11;
    const std::vector<drawn::Text> all = draw(page(1));
    QVERIFY(drawn::one(all, GLB.GLB_JimusyoMei, 189.5, 16, true));
}

void TestRptKakudu::commentLines() {
    GradingReportData d = page(1);
    const QString a56(56, QChar(0x3042));
    // The text has one line break but takes three lines: 56 wide characters at 51, a line with a
    // single space at 55, and うえ at 59. The break after a line of this length adds the blank one.
    d.objective = a56 + QStringLiteral("\r\nうえ");
    QStringList forty;
    for (int i = 1; i <= 40; ++i) forty << QStringLiteral("行%1").arg(i);
    d.other = forty.join(QStringLiteral("\r\n"));
    const std::vector<drawn::Text> all = draw(d);
    QVERIFY(drawn::one(all, a56, 14, 51));
    QVERIFY(drawn::one(all, QStringLiteral(" "), 14, 55));
    QVERIFY(drawn::one(all, QStringLiteral("うえ"), 14, 59));
    // Forty lines whole, the last at 134 + 160, and the panel still drawn.
    QVERIFY(drawn::one(all, QStringLiteral("行40"), 14, 294));
    // A long comment may run down over the panel's area, but it does not suppress the panel as
    // method 4 does.
    QVERIFY(has(all, QStringLiteral("格付シミュレーション結果")));
}

void TestRptKakudu::reachedRowInGothic() {
    const std::vector<drawn::Text> all = draw(page(1));
    // The rows are 8 mm apart: Ａ at 209.5, Ｂ at 217.5. The size is compared first so that
    // reached[0] exists when its font is read.
    const auto reached = drawn::at(all, QStringLiteral("Ｂ"), 217.5);
    QCOMPARE(reached.size(), size_t(1));
    QCOMPARE(reached[0].font, print::ReportFrame::FontPGothic);
    const auto plain = drawn::at(all, QStringLiteral("Ａ"), 209.5);
    QCOMPARE(plain.size(), size_t(1));
    QCOMPARE(plain[0].font, print::ReportFrame::FontPMincho);
    QVERIFY(drawn::one(all, QStringLiteral("800"), 44, 217.6, true));
    QVERIFY(drawn::one(all, QStringLiteral("812"), 94, 218, true));
    // The same figure in two columns: P ends at 94 and the score at 180.
    QVERIFY(drawn::one(all, QStringLiteral("812"), 180, 218, true));
    // Grade 1 shows no upper bound word; rows 3 and 4 stay empty.
    QVERIFY(drawn::at(all, QStringLiteral("以下"), 210).empty());
    for (const drawn::Text& t : all) {
        // Continuing the 8 mm step, the rows with index 3 and 4 start at 233.5 and 241.5, inside
        // this band, while Ｃ at 225.5 stays above it. Texts may be drawn there if they are empty.
        if (t.top > 232 && t.top < 247) QVERIFY2(t.text.isEmpty(), qPrintable(t.text));
    }
}

void TestRptKakudu::printsOnePageAtZoomOne() {
    // This test opens the report window, so it creates a company; the others draw straight from
    // the data.
    app_->createCompany();
    platform::MessageRecorder boxes;
    printed::PrintJobs jobs;
    GLB.GLB_PrtToPrinter = app::kTrue;
    Rpt_Kakudu r;
    // The data is handed over before openReport, which builds the preview from it.
    r.setData(page(1));
    r.openReport();
    // The grading screen left GLB_PrtToPrinter set: the preview's frames keep
    // their width 2, as on paper.
    const auto& ops = r.previewOps();
    QVERIFY(std::any_of(ops.begin(), ops.end(), [](const print::PrintOp& op) {
        return op.kind == print::PrintOp::Kind::Box && op.penWidth == 2;
    }));
    // Measures where the word 発注機関 starts in a printed PDF. A page printed at another scale would
    // move it.
    auto leftOf = [&](size_t job) {
        const QString bbox = printed::pdfText(jobs.jobs()[job].file, QStringLiteral("-bbox"));
        return printed::wordBox(bbox, QStringLiteral("発注機関")).left;
    };
    r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
    QCOMPARE(jobs.jobs().size(), size_t(1));
    // The first print is made before any zooming and serves as the reference for the second.
    const double atOne = leftOf(0);
    QVERIFY(atOne > 0);

    // Printed from a preview at 1.25, the page is the same; the preview keeps
    // its zoom.
    r.findChild<QAbstractButton*>(QStringLiteral("Kakudai"))->click();
    QCOMPARE(GLB.GLB_PrtZoom, 1.25);
    r.findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))->click();
    QCOMPARE(jobs.jobs().size(), size_t(2));
    QCOMPARE(jobs.jobs()[1].orientation, 1);
    // If the zoom of 1.25 reached the paper, the left edge would move by a quarter of atOne, far
    // more than this tolerance.
    QVERIFY(qAbs(leftOf(1) - atOne) < 0.5);
    // Printing has to leave both globals as it found them: the zoom the user chose and the printer
    // flag set at the start.
    QCOMPARE(GLB.GLB_PrtZoom, 1.25);
    QCOMPARE(GLB.GLB_PrtToPrinter, app::kTrue);
    const QString text = printed::pdfText(jobs.jobs()[1].file, QStringLiteral("-layout"));
    for (const char* s : {"青葉市", "土木一式", "812", "格付点数"}) {
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    }
    // The title, spread one character at a time.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "改\\s*善\\s*前\\s*格\\s*付\\s*シ\\s*ミ\\s*ュ\\s*レ\\s*ー\\s*シ\\s*ョ\\s*ン"))),
             qPrintable(text));
    // Neither opening, zooming nor printing may have raised a message.
    QCOMPARE(boxes.boxes().size(), size_t(0));
}

QTEST_MAIN(TestRptKakudu)
#include "test_rpt_kakudu.moc"
