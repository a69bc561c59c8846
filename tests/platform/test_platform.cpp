#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "platform/Fonts.h"
#include "platform/MessageBox.h"

class TestPlatform : public QObject {
    Q_OBJECT
  private slots:
    void recorderAnswersAndRecords() {
        platform::MessageRecorder rec;
        rec.answer(platform::Answer::Yes);
        platform::beep();
        QCOMPARE(
            platform::msgBox(QStringLiteral("一行目\r\r二行目\r\n三行目"), platform::Buttons::YesNo,
                             platform::Icon::Exclamation, QStringLiteral("確認"), 2),
            platform::Answer::Yes);
        // Unanswered: the default button (No here).
        QCOMPARE(platform::msgBox(QStringLiteral("消去しますか？"), platform::Buttons::YesNo,
                                  platform::Icon::Exclamation, QStringLiteral("確認"), 2),
                 platform::Answer::No);
        QCOMPARE(rec.boxes().size(), size_t(2));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("一行目\n\n二行目\n三行目"));
        QVERIFY(rec.boxes()[0].beeped);
        QVERIFY(!rec.boxes()[1].beeped);
        QCOMPARE(rec.beeps(), 1);
    }

    void designFontsResolveToIpaFonts_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("installed");
        QTest::newRow("P gothic") << QString::fromUtf8(platform::kPGothic) << "IPAPGothic";
        QTest::newRow("gothic") << QString::fromUtf8(platform::kGothic) << "IPAGothic";
        QTest::newRow("P mincho") << QString::fromUtf8(platform::kPMincho) << "IPAPMincho";
        QTest::newRow("mincho") << QString::fromUtf8(platform::kMincho) << "IPAMincho";
    }
    void designFontsResolveToIpaFonts() {
        QFETCH(QString, design);
        QFETCH(QString, installed);
        platform::installFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(design, 12)).family(), installed);
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
