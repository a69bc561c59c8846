#include "checks/WCheckTables.h"

namespace checks::wtables {

int markedIndex(const QStringList& captions, int points) {
    const QString text = QString::number(points);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captions[i] == text) return int(i);
    }
    return -1;
}

}  // namespace checks::wtables
