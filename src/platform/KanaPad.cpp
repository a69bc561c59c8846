/*
 * Builds a grid of push buttons from one constant table and turns a click into the half-width
 * beginnings to search for. buildKanaPad walks the table once, placing each button by its row and
 * column and storing its prefixes in the click handler. kanaButtons and prefixesOf give callers
 * the same table and the same unpacking. The pad owns the buttons as their parent.
 */
#include "platform/KanaPad.h"

#include <QFont>
#include <QPushButton>

#include "platform/WorkScreen.h"

namespace platform {

namespace {

// clang-format off
constexpr KanaButton kKanaButtons[] = {
    {"FgA",  "ア", 0, 0, {"ｱ"}},
    {"FgI",  "イ", 0, 1, {"ｲ"}},
    {"FgU",  "ウ", 0, 2, {"ｳ"}},
    {"FgE",  "エ", 0, 3, {"ｴ"}},
    {"FgO",  "オ", 0, 4, {"ｵ"}},
    {"FgKa", "カ", 1, 0, {"ｶ", "ｶﾞ"}},
    {"FgKi", "キ", 1, 1, {"ｷ", "ｷﾞ"}},
    {"FgKu", "ク", 1, 2, {"ｸ", "ｸﾞ"}},
    {"FgKe", "ケ", 1, 3, {"ｹ", "ｹﾞ"}},
    {"FgKo", "コ", 1, 4, {"ｺ", "ｺﾞ"}},
    {"FgSa", "サ", 2, 0, {"ｻ", "ｻﾞ"}},
    {"FgSi", "シ", 2, 1, {"ｼ", "ｼﾞ"}},
    {"FgSu", "ス", 2, 2, {"ｽ", "ｽﾞ"}},
    {"FgSe", "セ", 2, 3, {"ｾ", "ｾﾞ"}},
    {"FgSo", "ソ", 2, 4, {"ｿ", "ｿﾞ"}},
    {"FgTa", "タ", 3, 0, {"ﾀ", "ﾀﾞ"}},
    {"FgTi", "チ", 3, 1, {"ﾁ", "ﾁﾞ"}},
    {"FgTu", "ツ", 3, 2, {"ﾂ", "ﾂﾞ"}},
    {"FgTe", "テ", 3, 3, {"ﾃ", "ﾃﾞ"}},
    {"FgTo", "ト", 3, 4, {"ﾄ", "ﾄﾞ"}},
    {"FgNa", "ナ", 4, 0, {"ﾅ"}},
    {"FgNi", "ニ", 4, 1, {"ﾆ"}},
    {"FgNu", "ヌ", 4, 2, {"ﾇ"}},
    {"FgNe", "ネ", 4, 3, {"ﾈ"}},
    {"FgNo", "ノ", 4, 4, {"ﾉ"}},
    {"FgHa", "ハ", 5, 0, {"ﾊ", "ﾊﾞ", "ﾊﾟ"}},
    {"FgHi", "ヒ", 5, 1, {"ﾋ", "ﾋﾞ", "ﾋﾟ"}},
    {"FgHu", "フ", 5, 2, {"ﾌ", "ﾌﾞ", "ﾌﾟ"}},
    {"FgHe", "ヘ", 5, 3, {"ﾍ", "ﾍﾞ", "ﾍﾟ"}},
    {"FgHo", "ホ", 5, 4, {"ﾎ", "ﾎﾞ", "ﾎﾟ"}},
    {"FgMa", "マ", 6, 0, {"ﾏ"}},
    {"FgMi", "ミ", 6, 1, {"ﾐ"}},
    {"FgMu", "ム", 6, 2, {"ﾑ"}},
    {"FgMe", "メ", 6, 3, {"ﾒ"}},
    {"FgMo", "モ", 6, 4, {"ﾓ"}},
    {"FgYa", "ヤ", 7, 0, {"ﾔ"}},
    {"FgYu", "ユ", 7, 2, {"ﾕ"}},
    {"FgYo", "ヨ", 7, 4, {"ﾖ"}},
    {"FgRa", "ラ", 8, 0, {"ﾗ"}},
    {"FgRi", "リ", 8, 1, {"ﾘ"}},
    {"FgRu", "ル", 8, 2, {"ﾙ"}},
    {"FgRe", "レ", 8, 3, {"ﾚ"}},
    {"FgRo", "ロ", 8, 4, {"ﾛ"}},
    {"FgWa", "ワ", 9, 0, {"ﾜ"}},
};
// clang-format on

QPushButton* padButton(QWidget* pad, const char* name, const QString& caption, int left, int top,
                       int width) {
    auto* b = new QPushButton(caption, pad);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(tw(left), tw(top), tw(width), tw(390));
    // In a dialog, Qt makes push buttons auto-default, and Enter could then press a pad button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

std::span<const KanaButton> kanaButtons() { return kKanaButtons; }

QStringList prefixesOf(const KanaButton& k) {
    QStringList out;
    for (const char* p : k.prefixes) {
        // Unused places in the fixed array of three are null: "ア" yields one prefix, "カ" two, "ハ"
        // three.
        if (p) out << QString::fromUtf8(p);
    }
    return out;
}

void buildKanaPad(QWidget* pad, const QString& allCaption, const KanaPadLayout& layout,
                  std::function<void()> onAll,
                  std::function<void(const QStringList& prefixes)> onKana) {
    QPushButton* all = padButton(pad, "FgZen", allCaption, 90, layout.allTop, 2535);
    // With the pad as context, the connection ends when the pad is destroyed. The callback is
    // copied, but whatever it refers to must live as long as the pad.
    QObject::connect(all, &QPushButton::clicked, pad, [onAll] { onAll(); });
    for (const KanaButton& k : kKanaButtons) {
        // "ユ" at row 7, column 2 stands at left 90 + 1020 = 1110 and 2730 below the first row. A
        // width of 500 in steps of 510 leaves a gap of 10.
        QPushButton* b = padButton(pad, k.name, QString::fromUtf8(k.caption), 90 + 510 * k.column,
                                   layout.firstRowTop + 390 * k.row, 500);
        if (layout.fontPoints > 0) {
            QFont f = b->font();
            f.setPointSizeF(layout.fontPoints);
            b->setFont(f);
        }
        const QStringList prefixes = prefixesOf(k);
        QObject::connect(b, &QPushButton::clicked, pad, [onKana, prefixes] { onKana(prefixes); });
    }
}

}  // namespace platform
