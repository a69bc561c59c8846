/*
 * Checks how numbers become display text: whole numbers with thousands separators, floats with a
 * fixed or limited number of places, percentages, and floats at seven significant digits. Each
 * _data slot lists inputs with the exact text expected, and the slot of the same name compares the
 * two. Many inputs sit on a rounding half, which a float often cannot hold exactly, so the rows
 * settle which way such values go. Nothing is shared between the slots, and their order does not
 * matter.
 */
#include <QtTest>

#include "database/NumberText.h"

using namespace db;

class TestNumberText : public QObject {
    Q_OBJECT
  private slots:
    void commaOrBlank_data() {
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<QString>("expected");
        // Zero gives an empty text here, whereas the float formats below write it out.
        QTest::newRow("zero is blank") << 0LL << "";
        QTest::newRow("small") << 812LL << "812";
        QTest::newRow("grouped") << 1595LL << "1,595";
        QTest::newRow("negative") << -1234LL << "-1,234";
        // Above 2,147,483,647, so the value must stay 64 bits wide all the way through.
        QTest::newRow("beyond 32 bits") << 3000000000LL << "3,000,000,000";
    }
    void commaOrBlank() {
        QFETCH(qlonglong, value);
        QFETCH(QString, expected);
        QCOMPARE(db::commaOrBlank(value), expected);
    }

    void fixed_data() {
        // The columns are float, and Qt Test requires the exact type, so the literals need their f
        // suffix; a plain 0.05 would be a double.
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bound -0.3") << -0.3f << 3 << false << "-0.300";
        QTest::newRow("18") << 18.0f << 3 << false << "18.000";
        QTest::newRow("half away from zero") << 12.3455f << 3 << false << "12.346";
        QTest::newRow("negative half") << -12.3455f << 3 << false << "-12.346";
        // Held just below 2.0005, which is what the engine's value reads as.
        QTest::newRow("decimal half") << 2.0005f << 3 << false << "2.001";
        // −0.0625 is held exactly and is a true tie at three places; rounding half to even would
        // give −0.062.
        QTest::newRow("binary half") << -0.0625f << 3 << false << "-0.063";
        QTest::newRow("negative zero") << -0.0f << 3 << false << "0.000";
        QTest::newRow("rounds up a digit") << 12.3456f << 3 << false << "12.346";
        // Rounding the third place carries through all the nines and adds a digit before the
        // point.
        QTest::newRow("carry into integer") << 9.9996f << 3 << false << "10.000";
        QTest::newRow("below half") << 1.2344f << 3 << false << "1.234";
        QTest::newRow("bound -68.6") << -68.6f << 3 << false << "-68.600";
        QTest::newRow("binary half up") << 0.0625f << 3 << false << "0.063";
        QTest::newRow("leading zero") << 0.05f << 3 << false << "0.050";
        // The sign is decided after rounding: −0.0004 becomes zero at three places and must not
        // show as "-0.000".
        QTest::newRow("tiny negative is unsigned zero") << -0.0004f << 3 << false << "0.000";
        QTest::newRow("rate 100") << 100.0f << 1 << false << "100.0";
        QTest::newRow("rate half") << 57.15f << 1 << false << "57.2";
        QTest::newRow("zero") << 0.0f << 1 << false << "0.0";
        QTest::newRow("grouped") << 1234.5f << 3 << true << "1,234.500";
        QTest::newRow("grouped negative") << -123456.5f << 3 << true << "-123,456.500";
    }
    void fixed() {
        QFETCH(float, value);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        QCOMPARE(fixedText(value, decimals, grouped), expected);
    }

    // The value A of the trial screen: two places at most.
    void trimmed_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two places") << 6.05f << "6.05";
        QTest::newRow("negative") << -4.72f << "-4.72";
        QTest::newRow("one place") << 6.1f << "6.1";
        // Trailing zeros go, and the decimal point goes with them.
        QTest::newRow("whole") << 6.0f << "6";
        QTest::newRow("below one") << 0.19f << "0.19";
        QTest::newRow("rounded") << 6.055f << "6.06";
    }
    void trimmed() {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(fixedTextTrimmed(value, 2), expected);
    }

    void percent_data() {
        QTest::addColumn<float>("fraction");
        QTest::addColumn<QString>("expected");
        // The input is a fraction, so it is scaled by 100 before rounding to one place: 0.571234
        // becomes 57.1.
        QTest::newRow("57.1234") << 57.1234f / 100.0f << "57.1%";
        QTest::newRow("45.67") << 45.67f / 100.0f << "45.7%";
        QTest::newRow("100") << 1.0f << "100.0%";
        // Zero keeps its decimal place and is not left blank.
        QTest::newRow("0") << 0.0f << "0.0%";
        QTest::newRow("half") << 0.5715f << "57.2%";
    }
    void percent() {
        QFETCH(float, fraction);
        QFETCH(QString, expected);
        QCOMPARE(percentText(fraction), expected);
    }

    void single_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.86") << 0.86f << "0.86";
        QTest::newRow("1.2") << 1.2f << "1.2";
        QTest::newRow("-0.05") << -0.05f << "-0.05";
        QTest::newRow("-0.25") << -0.25f << "-0.25";
        QTest::newRow("6.05") << 6.05f << "6.05";
        QTest::newRow("whole") << 2.0f << "2";
        QTest::newRow("x1 1.235") << 1.235f << "1.235";
        QTest::newRow("lower bound of x1") << -0.3f << "-0.3";
        QTest::newRow("A") << -4.72f << "-4.72";
        QTest::newRow("18") << 18.0f << "18";
        QTest::newRow("x5 bound") << 350.0f << "350";
        QTest::newRow("thousandth") << 0.001f << "0.001";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("negative zero") << -0.0f << "0";
        // Seven significant digits, not seven places: 1.2345678 keeps one digit before the point
        // and six after it.
        QTest::newRow("seven digits") << 1.2345678f << "1.234568";
        QTest::newRow("large") << 123456.7f << "123456.7";
        // The zero before the point does not count as a significant digit, so seven 3s follow it.
        QTest::newRow("one third") << (1.0f / 3.0f) << "0.3333333";
        QTest::newRow("rounded up to seven") << 5.0f / 3.0f << "1.666667";
        // Eight digits to tell it apart: seven of the held value 440.64904785...
        QTest::newRow("seven of the value itself") << 440.649048f << "440.649";
    }
    void single() {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(singleText(value), expected);
    }
};

// Runs without an application object, as these conversions need none.
QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
