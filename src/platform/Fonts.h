#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The four Japanese fonts the screens and reports are designed with, and
// the IPA fonts that stand in for them.
inline constexpr char kPGothic[] = "ＭＳ Ｐゴシック";
inline constexpr char kGothic[] = "ＭＳ ゴシック";
inline constexpr char kPMincho[] = "ＭＳ Ｐ明朝";
inline constexpr char kMincho[] = "ＭＳ 明朝";

// Registers the substitutions once at start; later QFont("ＭＳ ゴシック")
// resolves to IPAGothic.
void installFontSubstitutions();

// The substitutions, and ＭＳ Ｐゴシック 9 pt (by the installed family that
// stands in for it) as the application font the screens are designed with.
void installScreenFonts();

// The installed family that stands in for a design font name.
QString substituteFamily(const QString& designName);

}  // namespace platform
