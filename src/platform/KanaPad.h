#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <span>

class QWidget;

namespace platform {

// The kana pad of the lists searched by a half-width reading (the client
// list, the ordering bodies): one button per first kana, placed by the row
// of the syllabary and the column of its vowel, and a button above them
// that lists everything again. A button lists the half-width beginnings it
// finds; the voiced and semi-voiced forms are listed on their own, as the
// readings are written with a separate sound mark.
struct KanaButton {
    const char* name;
    const char* caption;
    int row;
    int column;
    std::array<const char*, 3> prefixes;
};

std::span<const KanaButton> kanaButtons();
QStringList prefixesOf(const KanaButton& k);

// Where the pad's buttons stand inside it, in twips.
struct KanaPadLayout {
    int allTop = 0;         // the show-all button "FgZen", at Left 90, 2535 x 390
    int firstRowTop = 0;    // the ア row; each row 390 lower, each column 510 right
    double fontPoints = 0;  // the kana buttons' size; 0 keeps the pad's font
};

// Puts the show-all button and the 44 kana buttons into `pad`.
void buildKanaPad(QWidget* pad, const QString& allCaption, const KanaPadLayout& layout,
                  std::function<void()> onAll,
                  std::function<void(const QStringList& prefixes)> onKana);

}  // namespace platform
