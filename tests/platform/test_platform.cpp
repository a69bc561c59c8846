#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>
#include <algorithm>

#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"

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

    // The words of Qt's own dialogs come in Japanese: the folder picker's
    // "Look in:" and "Choose", the buttons' "Cancel".
    void qtDialogsSpeakJapanese_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("Look in") << "QFileDialog" << "Look in:";
        QTest::newRow("Choose") << "QFileDialog" << "&Choose";
        QTest::newRow("Cancel") << "QPlatformTheme" << "Cancel";
    }
    void qtDialogsSpeakJapanese() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        platform::speakJapaneseInQtDialogs();
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(),
                                                          english.toLatin1().constData());
        QVERIFY2(shown != english, qPrintable(shown));
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x3000; }));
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

    // The face shows its colour as given (&HBBGGRR), at rest and pressed,
    // inside a border that stands apart from it.
    void commandButtonFaceShowsItsColour_data() {
        QTest::addColumn<uint>("face");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("rgb");
        QTest::newRow("in use") << 0xFFC0C0u << false << QColor(192, 192, 255);
        QTest::newRow("at rest") << 0xE0E0E0u << false << QColor(224, 224, 224);
        QTest::newRow("in use, pressed") << 0xFFC0C0u << true << QColor(192, 192, 255);
    }
    void commandButtonFaceShowsItsColour() {
        QFETCH(uint, face);
        QFETCH(bool, down);
        QFETCH(QColor, rgb);
        platform::CommandButton b(QStringLiteral("閉じる"));
        b.resize(90, 32);
        b.setFaceColor(face);
        b.setDown(down);
        const QImage image = b.grab().toImage();
        QCOMPARE(image.size(), QSize(90, 32));
        // Clear of the caption in the middle and of the bevel at the edges.
        for (const QPoint at : {QPoint(5, 5), QPoint(84, 26), QPoint(5, 16), QPoint(84, 5)}) {
            QCOMPARE(QColor(image.pixel(at)), rgb);
        }
        QVERIFY(QColor(image.pixel(0, 0)) != rgb);
        QVERIFY(QColor(image.pixel(89, 31)) != rgb);
    }

    // &HBBGGRR as written; &H800000nn the window system's colour nn from the
    // palette (the forms' rings, bars and panels), never a near-black
    // (nn, 0, 0).
    void vbColours_data() {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QColor>("rgb");
        const QPalette p = QGuiApplication::palette();
        QTest::newRow("blue") << 0xFF0000u << QColor(0, 0, 255);
        QTest::newRow("orange") << 0x0080FFu << QColor(255, 128, 0);
        QTest::newRow("navy, no system colour") << 0x800000u << QColor(0, 0, 128);
        QTest::newRow("inactive title bar")
            << 0x80000003u << p.color(QPalette::Inactive, QPalette::Highlight);
        QTest::newRow("window text") << 0x80000008u << p.color(QPalette::WindowText);
        QTest::newRow("caption text") << 0x80000009u << p.color(QPalette::HighlightedText);
        QTest::newRow("active border") << 0x8000000Au << p.color(QPalette::Mid);
        QTest::newRow("application workspace") << 0x8000000Cu << p.color(QPalette::Dark);
        QTest::newRow("button face") << 0x8000000Fu << p.color(QPalette::Button);
        QTest::newRow("unknown number") << 0x80000063u << p.color(QPalette::Window);
    }
    void vbColours() {
        QFETCH(uint, code);
        QFETCH(QColor, rgb);
        QCOMPARE(platform::vbColor(code), rgb);
        if (code >= 0x80000000u) QVERIFY(platform::vbColor(code) != QColor(int(code & 0xFF), 0, 0));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
