/*
 * Turns a name into half-width text one character at a time and stops before the length limit
 * would be passed. Each character is looked up in one table of katakana and signs, which hiragana
 * reach by being shifted onto katakana first. What the table lacks is tried as full-width ASCII,
 * then as the wide space, and otherwise passes through unchanged.
 */
#include "company/KanaText.h"

#include <array>

namespace company {

namespace {

// `half` is a string, not a character, because a voiced kana becomes two: ガ gives ｶ and ﾞ.
struct KanaPair {
    char16_t full;
    const char16_t* half;
};

// Full-width katakana and the signs of a kana name, by their half-width
// forms. Katakana without a half-width form take the nearest one (ヮ → ﾜ,
// ヰ → ｲ, ヵ → ｶ).
constexpr std::array<KanaPair, 98> kKana{{
    {u'ァ', u"ｧ"},  {u'ア', u"ｱ"},     {u'ィ', u"ｨ"},     {u'イ', u"ｲ"},  {u'ゥ', u"ｩ"},
    {u'ウ', u"ｳ"},  {u'ェ', u"ｪ"},     {u'エ', u"ｴ"},     {u'ォ', u"ｫ"},  {u'オ', u"ｵ"},
    {u'カ', u"ｶ"},  {u'ガ', u"ｶﾞ"},    {u'キ', u"ｷ"},     {u'ギ', u"ｷﾞ"}, {u'ク', u"ｸ"},
    {u'グ', u"ｸﾞ"}, {u'ケ', u"ｹ"},     {u'ゲ', u"ｹﾞ"},    {u'コ', u"ｺ"},  {u'ゴ', u"ｺﾞ"},
    {u'サ', u"ｻ"},  {u'ザ', u"ｻﾞ"},    {u'シ', u"ｼ"},     {u'ジ', u"ｼﾞ"}, {u'ス', u"ｽ"},
    {u'ズ', u"ｽﾞ"}, {u'セ', u"ｾ"},     {u'ゼ', u"ｾﾞ"},    {u'ソ', u"ｿ"},  {u'ゾ', u"ｿﾞ"},
    {u'タ', u"ﾀ"},  {u'ダ', u"ﾀﾞ"},    {u'チ', u"ﾁ"},     {u'ヂ', u"ﾁﾞ"}, {u'ッ', u"ｯ"},
    {u'ツ', u"ﾂ"},  {u'ヅ', u"ﾂﾞ"},    {u'テ', u"ﾃ"},     {u'デ', u"ﾃﾞ"}, {u'ト', u"ﾄ"},
    {u'ド', u"ﾄﾞ"}, {u'ナ', u"ﾅ"},     {u'ニ', u"ﾆ"},     {u'ヌ', u"ﾇ"},  {u'ネ', u"ﾈ"},
    {u'ノ', u"ﾉ"},  {u'ハ', u"ﾊ"},     {u'バ', u"ﾊﾞ"},    {u'パ', u"ﾊﾟ"}, {u'ヒ', u"ﾋ"},
    {u'ビ', u"ﾋﾞ"}, {u'ピ', u"ﾋﾟ"},    {u'フ', u"ﾌ"},     {u'ブ', u"ﾌﾞ"}, {u'プ', u"ﾌﾟ"},
    {u'ヘ', u"ﾍ"},  {u'ベ', u"ﾍﾞ"},    {u'ペ', u"ﾍﾟ"},    {u'ホ', u"ﾎ"},  {u'ボ', u"ﾎﾞ"},
    {u'ポ', u"ﾎﾟ"}, {u'マ', u"ﾏ"},     {u'ミ', u"ﾐ"},     {u'ム', u"ﾑ"},  {u'メ', u"ﾒ"},
    {u'モ', u"ﾓ"},  {u'ャ', u"ｬ"},     {u'ヤ', u"ﾔ"},     {u'ュ', u"ｭ"},  {u'ユ', u"ﾕ"},
    {u'ョ', u"ｮ"},  {u'ヨ', u"ﾖ"},     {u'ラ', u"ﾗ"},     {u'リ', u"ﾘ"},  {u'ル', u"ﾙ"},
    {u'レ', u"ﾚ"},  {u'ロ', u"ﾛ"},     {u'ヮ', u"ﾜ"},     {u'ワ', u"ﾜ"},  {u'ヰ', u"ｲ"},
    {u'ヱ', u"ｴ"},  {u'ヲ', u"ｦ"},     {u'ン', u"ﾝ"},     {u'ヴ', u"ｳﾞ"}, {u'ヵ', u"ｶ"},
    {u'ヶ', u"ｹ"},  {u'ヷ', u"ﾜﾞ"},    {u'ヺ', u"ｦﾞ"},    {u'ー', u"ｰ"},  {u'・', u"･"},
    {u'、', u"､"},  {u'。', u"｡"},     {u'「', u"｢"},     {u'」', u"｣"},  {u'゛', u"ﾞ"},
    {u'゜', u"ﾟ"},  {u'\u3099', u"ﾞ"}, {u'\u309A', u"ﾟ"},
}};

constexpr char16_t kFirstHiragana = u'ぁ';
constexpr char16_t kLastHiragana = u'ゖ';
// Both blocks run in the same order, 0x60 apart: が (U+304C) becomes ガ (U+30AC).
constexpr char16_t kHiraganaToKatakana = u'ァ' - u'ぁ';
constexpr char16_t kFirstFullWidthAscii = u'！';
constexpr char16_t kLastFullWidthAscii = u'～';
// The distance is 0xFEE0: Ａ (U+FF21) becomes A (U+0041).
constexpr char16_t kFullWidthToAscii = u'！' - u'!';

// The half-width form of one character, or the character itself.
QString halfWidth(QChar ch) {
    char16_t c = ch.unicode();
    // Shifted before the search, so the table needs no hiragana entries.
    if (c >= kFirstHiragana && c <= kLastHiragana) c += kHiraganaToKatakana;
    for (const KanaPair& p : kKana) {
        if (p.full == c) return QString::fromUtf16(p.half);
    }
    if (c >= kFirstFullWidthAscii && c <= kLastFullWidthAscii) {
        return QChar(char16_t(c - kFullWidthToAscii));
    }
    // U+3000 lies outside the range ！ to ～, so the subtraction above cannot reach it.
    if (c == u'\u3000') return QStringLiteral(" ");
    return ch;
}

}  // namespace

// The loop ends at the first piece that does not fit, even if a later, shorter one would: with a
// limit of 10 and nine characters written, ガ ends the result at nine. A limit of 0 gives an empty
// string.
QString toHalfWidthKana(const QString& text, int maxLength) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString piece;
        // A character outside the BMP takes two code units, which are copied together so that the
        // cut cannot split them. A lone surrogate goes through halfWidth unchanged.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            piece = text.mid(i, 2);
            ++i;
        } else {
            piece = halfWidth(text.at(i));
        }
        // A voiced kana is two characters now: both go, or neither.
        if (out.size() + piece.size() > maxLength) break;
        out += piece;
    }
    return out;
}

}  // namespace company
