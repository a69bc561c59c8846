#pragma once

#include <QString>

namespace company {

// The kana name of a client company is kept in half-width katakana, which
// the company list filters by its first character. Hiragana and full-width
// katakana become half-width katakana (ガ → ｶﾞ, パ → ﾊﾟ, small kana stay
// small, ー → ｰ), full-width Latin letters, digits, signs and the
// full-width space become their half-width forms; anything else (kanji,
// half-width text) stays as it is. The result is cut to `maxLength`
// characters, never between a kana and its voicing mark.
QString toHalfWidthKana(const QString& text, int maxLength = 10);

}  // namespace company
