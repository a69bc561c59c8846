/*
 * Draws with the Prt_ functions into two kinds of target and checks what arrives there. A
 * RecordingTarget keeps the operations, so a test can read positions in twips, pen widths and
 * colours from ops() and compare them with sums done by hand. A PreviewTarget paints a picture,
 * and verifyScaled() holds the picture at some zoom against the same drawing at zoom 1. Both start
 * from a PrintState made by state(), which carries the margins and the printer flag. The _data()
 * slots supply the rows that the test of the same name fetches.
 */
#include <QTest>
#include <functional>

#include "PageInk.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "print/Prt_ModSet.h"

using print::PrintOp;
using print::PrintState;
using print::RecordingTarget;

namespace {

const QString kFont = QStringLiteral("ＭＳ Ｐ明朝");

// The offsets are the left and top margins in millimetres, the same unit as the coordinates given
// to the Prt_ functions: offset 10 and x 100 land at 110 × 56.7 = 6237 twips.
PrintState state(float offX, float offY, bool toPrinter) {
    PrintState s;
    s.offsetX = offX;
    s.offsetY = offY;
    s.toPrinter = toPrinter;
    return s;
}

// The ink of a drawing on an A4 preview page at a zoom.
pageink::Edges previewInk(const PrintState& s, double zoom,
                          const std::function<void(print::PrintTarget&)>& draw) {
    // The page size is in twips and stays that of the unscaled sheet; the zoom is a separate
    // argument, so a drawing uses the same coordinates at any zoom.
    print::PreviewTarget t(s, 11907, 16840, print::vbColor(print::kWhite), zoom);
    draw(t);
    const QImage page = t.image();
    return pageink::inkEdges(page, page.rect());
}

// The preview at `zoom` is the page of zoom 1 scaled, margins and all:
// every edge of the ink within a pixel of the zoom times its place at 1.
void verifyScaled(const PrintState& s, double zoom,
                  const std::function<void(print::PrintTarget&)>& draw) {
    // The drawing runs twice, once for each picture, so `draw` must give the same result when it
    // is repeated.
    const pageink::Edges one = previewInk(s, 1, draw);
    const pageink::Edges zoomed = previewInk(s, zoom, draw);
    // Without ink the edges mean nothing, so a blank page has to fail here before the comparison.
    // A failed check returns from this helper only, which is why the tests call it as their last
    // step.
    QVERIFY(one.found() && zoomed.found());
    const double at[] = {zoomed.left, zoomed.top, zoomed.right, zoomed.bottom};
    const double want[] = {one.left, one.top, one.right, one.bottom};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(
            qAbs(at[i] - zoom * want[i]) <= 1.0,
            qPrintable(
                QStringLiteral("edge %1 at %2, not %3").arg(i).arg(at[i]).arg(zoom * want[i])));
    }
}

}  // namespace

// The recording target measures with its fixed test metric: a half-width
// character is 10 twips per point wide, any other 20.
class TestPrintPrimitives : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    // A text lands on the page at (x + margin) × 56.7 twips, whatever the
    // zoom of the preview, which scales that page: the margins with it.
    void textPosition_data() {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");
        QTest::newRow("zoom 0.5, left margin 10")
            << 0.5f << 10.0f << 0.0f << 100.0f << 0.0f << 6237.0 << 0.0;
        QTest::newRow("zoom 1, left margin 10")
            << 1.0f << 10.0f << 0.0f << 100.0f << 0.0f << 6237.0 << 0.0;
        // 20 × 56.7 = 1134 and 12.5 × 56.7 = 708.75; the next row expects the same twips at
        // another zoom.
        QTest::newRow("zoom 0.25, margins 20/12.5")
            << 0.25f << 20.0f << 12.5f << 0.0f << 0.0f << 1134.0 << 708.75;
        QTest::newRow("zoom 1.5, margins 20/12.5")
            << 1.5f << 20.0f << 12.5f << 0.0f << 0.0f << 1134.0 << 708.75;
        // The offset may be below zero and is simply added: (8 − 2) × 56.7 = 340.2.
        QTest::newRow("negative offset (report 12)")
            << 1.0f << -2.0f << 0.0f << 8.0f << 16.5f << 340.2 << 935.55;
    }
    void textPosition() {
        QFETCH(float, zoom);
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(double, expectedX);
        QFETCH(double, expectedY);
        const auto draw = [&](print::PrintTarget& t) {
            Prt_Text(QStringLiteral("分類"), t, x, y, kFont, 9);
        };
        // The recording target gets no zoom: the expected twips hold for the page itself, and the
        // zoom of the row matters only to verifyScaled() at the end.
        RecordingTarget t(state(left, top, false));
        draw(t);
        QCOMPARE(t.ops().size(), size_t(1));
        const PrintOp& op = t.ops()[0];
        QVERIFY(qAbs(op.p1.x() - expectedX) < 0.01);
        QVERIFY(qAbs(op.p1.y() - expectedY) < 0.01);
        QCOMPARE(op.fontName, kFont);
        QCOMPARE(op.fontSize, 9.0f);
        verifyScaled(state(left, top, false), zoom, draw);
    }

    // "金額" at 9 pt is 360 twips wide. Its end (right) or centre falls
    // exactly on the mark, and the preview at any zoom is that page scaled.
    void alignedText_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<double>("expectedLeft");
        // mark 100 mm: 5670 twips
        QTest::newRow("right, zoom 1") << true << 1.0f << 5670.0 - 360;
        // Two full-width characters at 9 points take 2 × 20 × 9 = 360 twips, so right alignment
        // starts at 5670 − 360 = 5310 and centring, by half of that, at 5490.
        QTest::newRow("right, zoom 0.5") << true << 0.5f << 5670.0 - 360;
        QTest::newRow("right, zoom 1.5") << true << 1.5f << 5670.0 - 360;
        QTest::newRow("centre, zoom 1") << false << 1.0f << 5670.0 - 180;
        QTest::newRow("centre, zoom 0.5") << false << 0.5f << 5670.0 - 180;
    }
    void alignedText() {
        QFETCH(bool, right);
        QFETCH(float, zoom);
        QFETCH(double, expectedLeft);
        const auto draw = [&](print::PrintTarget& t) {
            if (right) {
                Prt_TextRight(QStringLiteral("金額"), t, 100, 20, kFont, 9);
            } else {
                Prt_TextCenter(QStringLiteral("金額"), t, 100, 20, kFont, 9);
            }
        };
        // The rows at zoom 1 record with the printer flag on and the others with it off; the
        // expected start is the same for both, so alignment may not depend on the flag.
        RecordingTarget t(state(0, 0, zoom == 1.0f));
        draw(t);
        QVERIFY2(qAbs(t.ops()[0].p1.x() - expectedLeft) < 0.05,
                 qPrintable(QString::number(t.ops()[0].p1.x())));
        // The margins are 10 here, unlike above, so that the scaled picture has margins to scale
        // as well.
        verifyScaled(state(10, 10, false), zoom, draw);
    }

    // An empty text has no width, so right and centre both start at the mark itself, 50 × 56.7 =
    // 2835. An operation is still recorded for each call, whereas Prt_TextSpread records none for
    // an empty text.
    void emptyAlignedTextSitsAtTheMark() {
        RecordingTarget t(state(0, 0, true));
        Prt_TextRight(QString(), t, 50, 10, kFont, 9);
        Prt_TextCenter(QString(), t, 50, 10, kFont, 9);
        QCOMPARE(t.ops().size(), size_t(2));
        QVERIFY(qAbs(t.ops()[0].p1.x() - 2835) < 0.01);
        QVERIFY(qAbs(t.ops()[1].p1.x() - 2835) < 0.01);
    }

    // The starts of the characters are spread evenly with the first at x1 and the last at x2: four
    // characters over 20 to 50 stand (50 − 20) / 3 = 10 mm apart. A single character has no gap to
    // divide and starts at the middle, (20 + 40) / 2 = 30.
    void spread_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("x1");
        QTest::addColumn<float>("x2");
        QTest::addColumn<QList<double>>("startsMm");
        QTest::newRow("four characters 20-50")
            << QStringLiteral("資本金計") << 20.0f << 50.0f << QList<double>{20, 30, 40, 50};
        QTest::newRow("one character starts half-way")
            << QStringLiteral("計") << 20.0f << 40.0f << QList<double>{30};
        QTest::newRow("empty draws nothing") << QString() << 20.0f << 40.0f << QList<double>{};
    }
    void spread() {
        QFETCH(QString, text);
        QFETCH(float, x1);
        QFETCH(float, x2);
        QFETCH(QList<double>, startsMm);
        RecordingTarget t(state(0, 0, true));
        Prt_TextSpread(text, t, x1, x2, 10, kFont, 9);
        // The count is checked first because the loop below indexes ops() by the expected starts.
        QCOMPARE(t.ops().size(), size_t(startsMm.size()));
        for (int i = 0; i < startsMm.size(); ++i) {
            QCOMPARE(t.ops()[i].text, text.mid(i, 1));
            QVERIFY(qAbs(t.ops()[i].p1.x() - startsMm[i] * 56.7) < 0.01);
        }
    }

    // In the preview a width is halved and rounded down, but a pen that was not 0 stays at least
    // 1: 5 gives 2, 1 gives 1, 0 stays 0. The printer gets the width as given.
    void penWidth_data() {
        QTest::addColumn<bool>("toPrinter");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("drawn");
        QTest::newRow("preview 3") << false << 3 << 1;
        QTest::newRow("preview 5") << false << 5 << 2;
        QTest::newRow("preview 1") << false << 1 << 1;
        QTest::newRow("preview 2") << false << 2 << 1;
        QTest::newRow("preview 4") << false << 4 << 2;
        QTest::newRow("preview 0") << false << 0 << 0;
        QTest::newRow("printer 3") << true << 3 << 3;
        QTest::newRow("printer 5") << true << 5 << 5;
        QTest::newRow("printer 2") << true << 2 << 2;
    }
    void penWidth() {
        QFETCH(bool, toPrinter);
        QFETCH(int, given);
        QFETCH(int, drawn);
        RecordingTarget t(state(0, 0, toPrinter));
        Prt_Line(t, 5, 15, 190, 15, uint8_t(given), 0);
        Prt_LineColor(t, 5, 15, 190, 15, uint8_t(given), 1, 0x0000FF);
        Prt_Box(t, 5, 15, 190, 30, uint8_t(given), 0);
        Prt_BoxFill(t, 5, 15, 190, 30, uint8_t(given), 0, 0xC0FFFF);
        QCOMPARE(t.ops().size(), size_t(4));
        for (const PrintOp& op : t.ops()) QCOMPARE(op.penWidth, drawn);
        QCOMPARE(t.ops()[1].penStyle, 1);
    }

    // The lowest byte is red and the highest blue, so 0xF8EFC9 has red C9, green EF and blue F8.
    void colorsAreBgr() {
        RecordingTarget t(state(0, 0, true));
        Prt_LineColor(t, 0, 0, 10, 10, 1, 0, 0x0000FF);  // &H0000FF is red
        Prt_BoxFill(t, 0, 0, 10, 10, 1, 0, 0xF8EFC9);
        QCOMPARE(t.ops()[0].color, QColor(255, 0, 0));
        QCOMPARE(t.ops()[1].color, QColor(0xC9, 0xEF, 0xF8));
        QCOMPARE(t.ops()[1].kind, PrintOp::Kind::BoxFill);
    }

    // Prt_Circle takes no pen width of its own, so the 5 must come from the box drawn before it;
    // the order of the two calls is what is tested. The centre gets the margin, (100 + 10) × 56.7
    // = 6237, while the radius is scaled without it.
    void circleKeepsThePenOfTheLastBox() {
        RecordingTarget t(state(10, 10, true));
        Prt_Box(t, 0, 0, 20, 20, 5, 0);
        Prt_Circle(t, 100, 50, 20, 0xFF0000);
        const PrintOp& c = t.ops()[1];
        QCOMPARE(c.kind, PrintOp::Kind::Circle);
        QCOMPARE(c.penWidth, 5);
        QVERIFY(qAbs(c.radius - 1134.0) < 0.01);  // 20 × 56.7
        QVERIFY(qAbs(c.p1.x() - 6237.0) < 0.01);
        QCOMPARE(c.color, QColor(0, 0, 255));
    }
};

QTEST_MAIN(TestPrintPrimitives)
#include "test_print_primitives.moc"
