#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/Fonts.h"
#include "platform/TextFit.h"

namespace {

QFont gothic(double points) {
    QFont f(platform::substituteFamily(QString::fromUtf8(platform::kPGothic)));
    f.setPointSizeF(points);
    // Whole pixels: the same glyphs give the same ink wherever they stand.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The widget as it paints, on white.
QImage rendered(QWidget* w) {
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Dark pixels within the rectangle: the text's ink (the frames are lighter
// greys, the text is black).
int ink(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 64) ++n;
        }
    }
    return n;
}

std::unique_ptr<QLineEdit> numberBox(int width, const QFont& font) {
    auto box = std::make_unique<QLineEdit>();
    box->setFont(font);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setReadOnly(true);
    box->resize(width, 17);
    return box;
}

std::unique_ptr<QLabel> numberLabel(int width, const QFont& font) {
    auto label = std::make_unique<QLabel>();
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->resize(width, 17);
    return label;
}

template <class W>
void setText(W* w, const QString& text) {
    w->setText(text);
}

// The ink of `text` shown whole: in a box far wider than the text.
template <class Make>
int wholeInk(Make make, const QString& text, const QFont& font) {
    auto w = make(400, font);
    setText(w.get(), text);
    return ink(rendered(w.get()), w->rect().adjusted(1, 1, -1, -1));
}

// textFits() says whole exactly when the widget shows the whole text: at
// every width from far too narrow to ample, with the design margins and
// with the trimmed ones, at 9 and 7 points.
template <class Make>
void roomMatchesPainting(Make make, bool trimmed) {
    const QString texts[] = {QStringLiteral("9,999,999,999"), QStringLiteral("-123,456,789"),
                             QStringLiteral("1,439")};
    for (double points : {9.0, 7.0}) {
        const QFont font = gothic(points);
        for (const QString& text : texts) {
            const int whole = wholeInk(make, text, font);
            QVERIFY(whole > 0);
            int slack = 0;
            for (int width = 20; width <= 110; ++width) {
                auto w = make(width, font);
                setText(w.get(), text);
                if (trimmed) {
                    if (auto* box = qobject_cast<QLineEdit*>(w.get()))
                        box->setTextMargins(-1, 0, -2, 0);
                    if (auto* label = qobject_cast<QLabel*>(w.get())) label->setIndent(0);
                }
                const bool fits = platform::textFits(w.get(), text);
                const int shown = ink(rendered(w.get()), w->rect().adjusted(1, 1, -1, -1));
                if (fits) {
                    QVERIFY2(shown == whole,
                             qPrintable(QStringLiteral("%1 at %2 px, %3 pt: %4 of %5")
                                            .arg(text)
                                            .arg(width)
                                            .arg(points)
                                            .arg(shown)
                                            .arg(whole)));
                } else if (shown == whole) {
                    ++slack;
                }
            }
            // Said not to fit while still shown whole: the blank bearings of the
            // outer glyphs, a few pixels at most.
            QVERIFY2(
                slack <= 4,
                qPrintable(QStringLiteral("%1 at %2 pt: %3").arg(text).arg(points).arg(slack)));
        }
    }
}

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    void textBoxRoomIsWhatItPaints() {
        roomMatchesPainting(&numberBox, false);
        roomMatchesPainting(&numberBox, true);
    }

    void labelRoomIsWhatItPaints() {
        roomMatchesPainting(&numberLabel, false);
        roomMatchesPainting(&numberLabel, true);
    }

    // A number that fits keeps the design; a longer one takes the margins,
    // then the largest size step that holds it, then at 7 points the least
    // narrowing.
    void aNumberShrinksOnlyAsFarAsItMust() {
        auto box = numberBox(57, gothic(9));
        platform::fitNumber(box.get());
        box->setText(QStringLiteral("1,234"));
        rendered(box.get());
        QCOMPARE(box->font().pointSizeF(), 9.0);
        QCOMPARE(box->textMargins(), QMargins());

        box->setText(QStringLiteral("12,345,678"));
        QImage image = rendered(box.get());
        QVERIFY(platform::textFits(box.get(), box->text()));
        const double p = box->font().pointSizeF();
        QVERIFY(p < 9.0 && p >= platform::kSmallestPointSize);
        QVERIFY(box->font().stretch() == QFont::AnyStretch ||
                box->font().stretch() == QFont::Unstretched);
        auto bigger = numberBox(57, gothic(p + platform::kPointStep));
        bigger->setTextMargins(box->textMargins());
        QVERIFY(!platform::textFits(bigger.get(), box->text()));
        QCOMPARE(ink(image, box->rect().adjusted(1, 1, -1, -1)),
                 wholeInk(&numberBox, box->text(), box->font()));

        box->setText(QStringLiteral("9,999,999,999"));
        image = rendered(box.get());
        QVERIFY(platform::textFits(box.get(), box->text()));
        QCOMPARE(box->font().pointSizeF(), platform::kSmallestPointSize);
        const int stretch = box->font().stretch();
        QVERIFY(stretch > 0 && stretch < 100 && stretch >= platform::kNarrowestStretch);
        QFont wider = box->font();
        wider.setStretch(stretch + platform::kStretchStep);
        auto widerBox = numberBox(57, wider);
        widerBox->setTextMargins(box->textMargins());
        QVERIFY(!platform::textFits(widerBox.get(), box->text()));
        QCOMPARE(ink(image, box->rect().adjusted(1, 1, -1, -1)),
                 wholeInk(&numberBox, box->text(), box->font()));

        // Back to a short number: back to the design.
        box->setText(QStringLiteral("12"));
        rendered(box.get());
        QCOMPARE(box->font(), gothic(9));
        QCOMPARE(box->textMargins(), QMargins());
    }

    // A font the screen sets later is the design from then on.
    void theScreensFontIsTheDesign() {
        QLabel label;
        label.resize(40, 17);
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::fitNumber(&label);
        label.setFont(gothic(8));
        label.setText(QStringLiteral("1,234,567"));
        rendered(&label);
        QVERIFY(label.font().pointSizeF() < 8.0);
        QVERIFY(platform::textFits(&label, label.text()));
        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
        label.setText(QStringLiteral("1"));
        rendered(&label);
        QCOMPARE(label.font().pointSizeF(), 8.0);
        QVERIFY(label.font().bold());
    }

    // A caption wraps within its height before its font gets smaller.
    void aCaptionWrapsWithinItsHeight() {
        QLabel label(QStringLiteral("( 1全ての建設工事で実施 2全ての公共工事で実施 )　"));
        label.setFont(gothic(9));
        label.resize(180, 34);
        platform::fitCaption(&label);
        QVERIFY(!platform::textFits(&label, label.text()));
        rendered(&label);
        QVERIFY(label.wordWrap());
        QCOMPARE(label.font().pointSizeF(), 9.0);
        QVERIFY(platform::textFits(&label, label.text()));
        // Too low for two lines at 9 points: smaller.
        label.resize(180, 19);
        rendered(&label);
        QVERIFY(platform::textFits(&label, label.text()));
        QVERIFY(label.font().pointSizeF() < 9.0);
    }

    // A caption breaks at its blanks, never inside a word that a line
    // holds; a word longer than a line breaks before its bracket.
    void captionLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("wordsWhole");
        QTest::newRow("at the blank, not inside 保存")
            << "  改善後複写 保存･呼出" << QStringList{"  改善後複写", "保存･呼出"} << true;
        QTest::newRow("at the blanks between the codes")
            << "( 0無  1経理処理の適正を確認した旨の書類の提出  2会計参与の設置 )"
            << QStringList{"( 0無  1経理処理の適正を確認した旨の書類の提出", "2会計参与の設置 )"}
            << true;
        QTest::newRow("a line break of the text stays")
            << "貸借対照表\n資産の部" << QStringList{"貸借対照表", "資産の部"} << true;
        QTest::newRow("a word longer than the line, before its bracket")
            << "完工高･技術者（Ｐ、Ｘ１、Ｚ）" << QStringList{"完工高･技術者", "（Ｐ、Ｘ１、Ｚ）"}
            << false;
    }
    void captionLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, wordsWhole);
        const QFontMetrics fm(gothic(9));
        int width = 0;
        for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        bool whole = !wordsWhole;
        QCOMPARE(platform::wrapCaption(text, fm, width, &whole), lines);
        QCOMPARE(whole, wordsWhole);
    }

    // A fitted caption paints the lines wrapCaption gives, not Qt's own
    // breaks between any two ideographs.
    void aCaptionPaintsItsWordLines() {
        const QString text =
            QStringLiteral("監査 ( 0無  1経理処理の適正を確認した旨の書類の提出  2会計参与の設置)");
        QLabel label(text);
        label.setFont(gothic(9));
        label.resize(250, 40);
        platform::fitCaption(&label);
        const QImage painted = rendered(&label);
        QVERIFY(label.wordWrap());
        QCOMPARE(label.font().pointSizeF(), 9.0);
        const QStringList lines =
            platform::wrapCaption(text, QFontMetrics(label.font()), platform::textRoom(&label));
        // Parted at blanks only: the words come out whole.
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                 text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        QLabel asLines(lines.join(QLatin1Char('\n')));
        asLines.setFont(label.font());
        asLines.setMargin(label.margin());
        asLines.setIndent(label.indent());
        asLines.resize(label.size());
        QCOMPARE(painted, rendered(&asLines));
    }

    // A name cell shows the start of a long name when it is not edited.
    void aNameCellShowsItsStart() {
        QLineEdit box;
        box.resize(60, 17);
        platform::showStart(&box);
        box.setText(QStringLiteral("有形固定資産減価償却累計額"));
        rendered(&box);
        QCOMPARE(box.cursorPosition(), 0);
    }

    // A name that a smaller font holds is shown whole.
    void aNameCellFitsANameItCanHold() {
        QLineEdit box;
        box.setFont(gothic(9));
        const QString name = QStringLiteral("　うち関係会社株式・関係会社出資金");
        box.resize(QFontMetrics(gothic(9)).horizontalAdvance(name) * 9 / 10, 17);
        platform::showStart(&box);
        box.setText(name);
        QVERIFY(!platform::textFits(&box, name));
        rendered(&box);
        QVERIFY(platform::textFits(&box, name));
        QVERIFY(box.font().pointSizeF() < 9.0);
    }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
