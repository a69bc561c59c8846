#include "platform/Fonts.h"

#include <QApplication>

namespace platform {

namespace {
struct Pair {
    const char* design;
    const char* installed;
};
constexpr Pair kPairs[] = {
    {kPGothic, "IPAPGothic"},
    {kGothic, "IPAGothic"},
    {kPMincho, "IPAPMincho"},
    {kMincho, "IPAMincho"},
};
}  // namespace

QString substituteFamily(const QString& designName) {
    for (const Pair& p : kPairs) {
        if (designName == QString::fromUtf8(p.design)) return QString::fromUtf8(p.installed);
    }
    return designName;
}

void installFontSubstitutions() {
    for (const Pair& p : kPairs) {
        QFont::insertSubstitution(QString::fromUtf8(p.design), QString::fromUtf8(p.installed));
    }
}

void installScreenFonts() {
    installFontSubstitutions();
    // The installed family by name: resolving the design name through the
    // substitution table costs every start a few milliseconds.
    QApplication::setFont(QFont(substituteFamily(QString::fromUtf8(kPGothic)), 9));
}

}  // namespace platform
