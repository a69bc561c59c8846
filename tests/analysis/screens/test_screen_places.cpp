// Captions and places of the current-state screens as a user reads them:
// fixed captions by control name, and captions no other control covers
// (the covering control's rectangle against the rectangle of the covered
// characters, measured with the caption's font).
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "analysis/WItemTestSupport.h"
#include "platform/Screens.h"

namespace {

// What the command panel would leave in GLB before showing a screen. The title is a UTF-8 literal
// and becomes a QString only in open.
struct Opening {
    int mode;
    int qno;
    const char* title;
};

// The screens as the command panel opens them.
Opening openingOf(const QString& screen) {
    // These names are compared whole because the Frm_KankoKaiz screens begin with the same letters
    // and need other modes.
    if (screen == QLatin1String("Frm_Kanko") || screen == QLatin1String("Frm_Kanko2"))
        return {1, 55, "現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"};
    // Must come before the next test: Frm_KankoKaiz3zen also matches the bare prefix and would
    // otherwise open in mode 2 instead of mode 4.
    if (screen.startsWith(QLatin1String("Frm_KankoKaiz")) && screen.endsWith(QLatin1String("zen")))
        return {4, 74, "前期比較－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"};
    if (screen.startsWith(QLatin1String("Frm_KankoKaiz")))
        return {2, 74, "改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"};
    if (screen == QLatin1String("Frm_Syokuta_2012"))
        return {1, 54, "現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）"};
    if (screen == QLatin1String("Frm_Keiei")) return {1, 53, "現状分析－経営状況（Ｙ）"};
    if (screen == QLatin1String("Frm_KeieiKz")) return {3, 53, "前期比較－経営状況（Ｙ）"};
    // Any name not matched above ends here, so a new screen needs its own branch or it opens with
    // this mode, number and title.
    return {1, 56, "現状分析－激変緩和措置比較"};  // Frm_Gekihen
}

struct Started : StartedProgram {
    Started() {
        // The company is built before start so that the program finds its data when it opens.
        witemtest::makeCompany(app, 4, QString());
        start();
    }
    QWidget* open(const QString& screen) {
        const Opening o = openingOf(screen);
        // GLB is filled before show, since the screen is built from these values. Mode and number
        // must fit in 8 bits, as the largest number here, 74, does.
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(o.mode);
        GLB.GLB_QNo = static_cast<uint8_t>(o.qno);
        GLB.GLB_GamenTitle = QString::fromUtf8(o.title);
        platform::screens::show(screen, 0, 3150, platform::screens::Modality::Modeless);
        // Lets posted events, such as pending layout work, run first, so that the rectangles
        // measured afterwards are the final ones.
        QCoreApplication::processEvents();
        return platform::screens::find(screen);
    }
};

// Where `chars` of the label's text stand, in the coordinates of `window`:
// the label's alignment and its lines as QLabel lays out plain text.
QRect charactersRect(QLabel* label, const QString& chars, QWidget* window) {
    // Walks down the text line by line and stops at the first line that holds the characters. It
    // has to use the label's own font, since every width and height below depends on it.
    const QFontMetrics fm(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const QRect area = label->contentsRect();
    // Leading lies between lines, not after the last one, so one leading is taken off. With a line
    // spacing of 15 and a leading of 2, two lines are 28 high, not 30.
    const int blockHeight = fm.lineSpacing() * int(lines.size()) - fm.leading();
    int top = area.top();
    // Text with neither flag starts at the top of the area. A 28 high block in an area 40 high
    // moves down by 6 when centred and by 12 when bottom-aligned.
    if (label->alignment() & Qt::AlignVCenter) top += (area.height() - blockHeight) / 2;
    if (label->alignment() & Qt::AlignBottom) top += area.height() - blockHeight;
    for (const QString& line : lines) {
        // Only the first occurrence in a line is found, so the characters given should be unique
        // in the caption or mean their first appearance.
        const qsizetype pos = line.indexOf(chars);
        if (pos >= 0) {
            const int width = fm.horizontalAdvance(line);
            int left = area.left();
            if (label->alignment() & Qt::AlignHCenter) left += (area.width() - width) / 2;
            if (label->alignment() & Qt::AlignRight) left += area.width() - width;
            const QRect r(left + fm.horizontalAdvance(line.left(pos)), top,
                          fm.horizontalAdvance(chars), fm.height());
            // mapTo needs the window to be an ancestor of the label. The caller gets the label
            // from findChild on that window, so it is.
            return r.translated(label->mapTo(window, QPoint(0, 0)));
        }
        // Advances by the full line spacing, leading included, although the rectangle itself is
        // only as high as the font.
        top += fm.lineSpacing();
    }
    // An empty rectangle tells the caller that no line holds the characters.
    return {};
}

}  // namespace

class TestScreenPlaces : public QObject {
    Q_OBJECT
  private slots:
    // The captions are compared character by character, so the leading blanks count, and so does
    // the difference between ASCII and full-width blanks.
    void captions_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Frm_Kanko その他") << "Frm_Kanko"
                                          << "Koshu_32"
                                          << "        その他";
        QTest::newRow("Frm_Kanko2 その他") << "Frm_Kanko2"
                                           << "Koshu_32"
                                           << "  　　 　その他";
        QTest::newRow("Frm_Kanko2 line 31") << "Frm_Kanko2"
                                            << "Koshu_31"
                                            << " 290  解体";
        // Makes five rows, for Lbl_W2X_3, 4, 9, 12 and 13. addRow is used because it formats the
        // row name, which keeps the five apart in the test output.
        for (int i : {3, 4, 9, 12, 13}) {
            QTest::addRow("Frm_Syokuta_2012 W check %d", i)
                << "Frm_Syokuta_2012" << QStringLiteral("Lbl_W2X_%1").arg(i) << "計算チェック→";
        }
        // The control's suffix is not the printed code: Lbl_Koshu_0 shows 010 and Lbl_Koshu_5
        // shows 050, but Lbl_Koshu_11 shows 100.
        QTest::newRow("Frm_Gekihen 050") << "Frm_Gekihen"
                                         << "Lbl_Koshu_5"
                                         << "050 とび・土工・ｺﾝｸﾘｰﾄ";
        QTest::newRow("Frm_Gekihen 100") << "Frm_Gekihen"
                                         << "Lbl_Koshu_11"
                                         << "100 ﾀｲﾙ・れんが・ﾌﾞﾛｯｸ";
        QTest::newRow("Frm_Gekihen 010") << "Frm_Gekihen"
                                         << "Lbl_Koshu_0"
                                         << "010 土木一式";
    }
    void captions() {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        // Each data row starts its own program, so no screen is left open from the row before.
        Started p;
        QWidget* w = p.open(screen);
        QVERIFY(w);
        auto* label = w->findChild<QLabel*>(control);
        // The message names the control, so a failure shows which lookup found nothing.
        QVERIFY2(label, qPrintable(control));
        QCOMPARE(label->text(), caption);
    }

    void uncovered_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("covering");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("chars");  // empty: the whole caption
        QTest::newRow("Frm_Kanko Q&A, title") << "Frm_Kanko"
                                              << "Cmd_QandA"
                                              << "Title"
                                              << "現状";
        // The same two controls appear in two rows because charactersRect measures one run of
        // characters at a time.
        QTest::newRow("Frm_Kanko basis, （") << "Frm_Kanko"
                                             << "Kanko_Avg"
                                             << "Lbl_Kanko"
                                             << "（";
        QTest::newRow("Frm_Kanko basis, 年") << "Frm_Kanko"
                                             << "Kanko_Avg"
                                             << "Lbl_Kanko"
                                             << "年";
        QTest::newRow("Frm_Kanko2 basis, （") << "Frm_Kanko2"
                                              << "Kanko_Avg"
                                              << "Lbl_Moto"
                                              << "（";
        QTest::newRow("Frm_Kanko2 basis, 年") << "Frm_Kanko2"
                                              << "Kanko_Avg"
                                              << "Lbl_Moto"
                                              << "年";
        QTest::newRow("Frm_KankoKaiz3zen basis, 年") << "Frm_KankoKaiz3zen"
                                                     << "Mae_Kanko_Avg"
                                                     << "Lbl_Kanko_Mae"
                                                     << "年";
        QTest::newRow("Frm_KankoKaiz3 basis, 年") << "Frm_KankoKaiz3"
                                                  << "Kanko_Avg"
                                                  << "Lbl_Kanko_Go"
                                                  << "年";
        // The scale marks stand clear of the header captions either side.
        QTest::newRow("Frm_Keiei 0, 達成率") << "Frm_Keiei"
                                             << "Lbl_Scale_0"
                                             << "Lbl_Ritu"
                                             << "";
        QTest::newRow("Frm_Keiei 100, 計 算") << "Frm_Keiei"
                                              << "Lbl_Scale_5"
                                              << "Lbl_Check"
                                              << "";
        QTest::newRow("Frm_KeieiKz 0, 達成率") << "Frm_KeieiKz"
                                               << "Lbl_Scale_0"
                                               << "Lbl_Ritu"
                                               << "";
    }
    void uncovered() {
        QFETCH(QString, screen);
        QFETCH(QString, covering);
        QFETCH(QString, caption);
        QFETCH(QString, chars);
        Started p;
        QWidget* w = p.open(screen);
        QVERIFY(w);
        auto* over = w->findChild<QWidget*>(covering);
        auto* label = w->findChild<QLabel*>(caption);
        // One check covers both lookups, so the message gives both names.
        QVERIFY2(over && label, qPrintable(covering + QLatin1Char(' ') + caption));
        // No characters named: the whole caption.
        const QRect covered = chars.isEmpty() ? QRect(label->mapTo(w, QPoint(0, 0)), label->size())
                                              : charactersRect(label, chars, w);
        // An empty rectangle intersects nothing, so without this check characters absent from the
        // caption would pass as uncovered.
        QVERIFY2(!covered.isEmpty(), qPrintable(label->text()));
        // Both rectangles are in the coordinates of the screen w; otherwise controls with
        // different parents could not be compared.
        const QRect cover(over->mapTo(w, QPoint(0, 0)), over->size());
        // Touching is allowed. A control at x 0 with width 100 ends at pixel 99, so it clears a
        // caption starting at 100 but covers one starting at 99.
        QVERIFY2(!cover.intersects(covered),
                 qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) over %6 (%7,%8 %9x%10)")
                                .arg(covering)
                                .arg(cover.x())
                                .arg(cover.y())
                                .arg(cover.width())
                                .arg(cover.height())
                                .arg(chars)
                                .arg(covered.x())
                                .arg(covered.y())
                                .arg(covered.width())
                                .arg(covered.height())));
    }
};

QTEST_MAIN(TestScreenPlaces)
#include "test_screen_places.moc"
