/*
 * Feeds typed text to company::toHalfWidthKana and compares the result with the half-width form to
 * be stored. Each row covers one kind of character or the limit on length, which counts characters
 * of the result and not those typed.
 */
#include <QTest>

#include "company/KanaText.h"

class TestKanaText : public QObject {
    Q_OBJECT
  private slots:
    void halfWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain katakana") << "カ"
                                        << "ｶ";
        // One typed character becomes two, the kana and its voicing mark, so text can grow on
        // conversion.
        QTest::newRow("voiced") << "ガ"
                                << "ｶﾞ";
        QTest::newRow("semi-voiced") << "パ"
                                     << "ﾊﾟ";
        QTest::newRow("small a") << "ァ"
                                 << "ｧ";
        QTest::newRow("small tsu and ya") << "ッャュョ"
                                          << "ｯｬｭｮ";
        QTest::newRow("long vowel") << "ー"
                                    << "ｰ";
        // Hiragana goes straight to half-width katakana; four characters become five here.
        QTest::newRow("hiragana") << "がっこう"
                                  << "ｶﾞｯｺｳ";
        QTest::newRow("vu") << "ヴ"
                            << "ｳﾞ";
        // Only the width changes; upper and lower case stay as typed.
        QTest::newRow("full-width letter") << "Ａｂ"
                                           << "Ab";
        QTest::newRow("full-width digit") << "１"
                                          << "1";
        QTest::newRow("full-width space") << "ア　イ"
                                          << "ｱ ｲ";
        QTest::newRow("half-width stays") << "ｶﾞ1"
                                          << "ｶﾞ1";
        QTest::newRow("kanji stays") << "建設"
                                     << "建設";
        // Ten characters at most, and a voicing mark never parted from its kana.
        QTest::newRow("cut at ten") << "ガガガガガガ"
                                    << "ｶﾞｶﾞｶﾞｶﾞｶﾞ";
        // ア takes one character and each ガ two, so four pairs make 9. A fifth would need 11, and
        // the result stops at 9 instead of filling the tenth place with a bare ｶ.
        QTest::newRow("cut before a pair") << "アガガガガガ"
                                           << "ｱｶﾞｶﾞｶﾞｶﾞ";
    }
    void halfWidth() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(company::toHalfWidthKana(typed), stored);
    }
};

QTEST_MAIN(TestKanaText)
#include "test_kana_text.moc"
