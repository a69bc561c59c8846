#include <QTest>

#include "print/PrintTarget.h"
#include "print/Prt_ModSet.h"

using print::PrintOp;
using print::PrintState;
using print::RecordingTarget;

namespace {

const QString kFont = QStringLiteral("ＭＳ Ｐ明朝");

PrintState state(float zoom, float offX, float offY, bool toPrinter) {
    PrintState s;
    s.zoom = zoom;
    s.offsetX = offX;
    s.offsetY = offY;
    s.toPrinter = toPrinter;
    return s;
}

}  // namespace

// The recording target measures with its fixed test metric: a half-width
// character is 10 twips per point wide, any other 20.
class TestPrintPrimitives : public QObject {
    Q_OBJECT
  private slots:
    void textPosition_data() {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");
        QTest::newRow("zoom 0.5, left margin 10")
            << 0.5f << 10.0f << 0.0f << 100.0f << 0.0f << 3402.0 << 0.0;
        QTest::newRow("zoom 1, left margin 10")
            << 1.0f << 10.0f << 0.0f << 100.0f << 0.0f << 6237.0 << 0.0;
        // Margins are not zoomed: 12.5 mm down and 20 mm right at any zoom.
        QTest::newRow("zoom 0.25, margins 20/12.5")
            << 0.25f << 20.0f << 12.5f << 0.0f << 0.0f << 1134.0 << 708.75;
        QTest::newRow("zoom 1.5, margins 20/12.5")
            << 1.5f << 20.0f << 12.5f << 0.0f << 0.0f << 1134.0 << 708.75;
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
        RecordingTarget t(state(zoom, left, top, false));
        Prt_Text(QStringLiteral("分類"), t, x, y, kFont, 9);
        QCOMPARE(t.ops().size(), size_t(1));
        const PrintOp& op = t.ops()[0];
        QVERIFY(qAbs(op.p1.x() - expectedX) < 0.01);
        QVERIFY(qAbs(op.p1.y() - expectedY) < 0.01);
        QCOMPARE(op.fontName, kFont);
        QCOMPARE(op.fontSize, 9.0f * zoom);
    }

    // "金額" at 9 pt is 360 twips wide at zoom 1 and 180 at zoom 0.5. Its end
    // (right) or centre falls exactly on the mark at every zoom: the preview
    // is the page of zoom 1 scaled.
    void alignedText_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<double>("expectedLeft");
        // mark 100 mm: 5670 twips at zoom 1, 2835 at zoom 0.5
        QTest::newRow("right, zoom 1") << true << 1.0f << 5670.0 - 360;
        QTest::newRow("right, zoom 0.5") << true << 0.5f << 2835.0 - 180;
        QTest::newRow("centre, zoom 1") << false << 1.0f << 5670.0 - 180;
        QTest::newRow("centre, zoom 0.5") << false << 0.5f << 2835.0 - 90;
    }
    void alignedText() {
        QFETCH(bool, right);
        QFETCH(float, zoom);
        QFETCH(double, expectedLeft);
        RecordingTarget t(state(zoom, 0, 0, zoom == 1.0f));
        if (right) {
            Prt_TextRight(QStringLiteral("金額"), t, 100, 20, kFont, 9);
        } else {
            Prt_TextCenter(QStringLiteral("金額"), t, 100, 20, kFont, 9);
        }
        QVERIFY2(qAbs(t.ops()[0].p1.x() - expectedLeft) < 0.05,
                 qPrintable(QString::number(t.ops()[0].p1.x())));
    }

    void emptyAlignedTextSitsAtTheMark() {
        RecordingTarget t(state(1, 0, 0, true));
        Prt_TextRight(QString(), t, 50, 10, kFont, 9);
        Prt_TextCenter(QString(), t, 50, 10, kFont, 9);
        QCOMPARE(t.ops().size(), size_t(2));
        QVERIFY(qAbs(t.ops()[0].p1.x() - 2835) < 0.01);
        QVERIFY(qAbs(t.ops()[1].p1.x() - 2835) < 0.01);
    }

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
        RecordingTarget t(state(1, 0, 0, true));
        Prt_TextSpread(text, t, x1, x2, 10, kFont, 9);
        QCOMPARE(t.ops().size(), size_t(startsMm.size()));
        for (int i = 0; i < startsMm.size(); ++i) {
            QCOMPARE(t.ops()[i].text, text.mid(i, 1));
            QVERIFY(qAbs(t.ops()[i].p1.x() - startsMm[i] * 56.7) < 0.01);
        }
    }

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
        RecordingTarget t(state(1, 0, 0, toPrinter));
        Prt_Line(t, 5, 15, 190, 15, uint8_t(given), 0);
        Prt_LineColor(t, 5, 15, 190, 15, uint8_t(given), 1, 0x0000FF);
        Prt_Box(t, 5, 15, 190, 30, uint8_t(given), 0);
        Prt_BoxFill(t, 5, 15, 190, 30, uint8_t(given), 0, 0xC0FFFF);
        QCOMPARE(t.ops().size(), size_t(4));
        for (const PrintOp& op : t.ops()) QCOMPARE(op.penWidth, drawn);
        QCOMPARE(t.ops()[1].penStyle, 1);
    }

    void colorsAreBgr() {
        RecordingTarget t(state(1, 0, 0, true));
        Prt_LineColor(t, 0, 0, 10, 10, 1, 0, 0x0000FF);  // &H0000FF is red
        Prt_BoxFill(t, 0, 0, 10, 10, 1, 0, 0xF8EFC9);
        QCOMPARE(t.ops()[0].color, QColor(255, 0, 0));
        QCOMPARE(t.ops()[1].color, QColor(0xC9, 0xEF, 0xF8));
        QCOMPARE(t.ops()[1].kind, PrintOp::Kind::BoxFill);
    }

    void circleKeepsThePenOfTheLastBox() {
        RecordingTarget t(state(0.5f, 10, 10, true));
        Prt_Box(t, 0, 0, 20, 20, 5, 0);
        Prt_Circle(t, 100, 50, 20, 0xFF0000);
        const PrintOp& c = t.ops()[1];
        QCOMPARE(c.kind, PrintOp::Kind::Circle);
        QCOMPARE(c.penWidth, 5);
        QVERIFY(qAbs(c.radius - 567.0) < 0.01);  // 0.5 × 20 × 56.7
        QVERIFY(qAbs(c.p1.x() - 3402.0) < 0.01);
        QCOMPARE(c.color, QColor(0, 0, 255));
    }
};

QTEST_MAIN(TestPrintPrimitives)
#include "test_print_primitives.moc"
