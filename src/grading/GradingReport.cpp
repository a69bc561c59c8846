#include "grading/GradingReport.h"

namespace grading {

QStringList SplitComment(const QString& text) {
    static const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    QString rest = text;
    bool open = true;  // the line being filled has not been closed yet
    while (!rest.isEmpty()) {
        const qsizetype br = rest.indexOf(crlf);
        // The first of: the CR LF, the end of the text, the 56th character.
        if (br >= 0 && br < 56) {
            lines << (br == 0 ? QStringLiteral(" ") : rest.left(br));
            rest.remove(0, br + 2);
            open = true;
            continue;
        }
        if (rest.size() <= 56) {
            lines << rest;
            open = false;
            break;
        }
        lines << rest.left(56);
        rest.remove(0, 56);
        open = true;
    }
    if (open) lines << QString();
    return lines;
}

}  // namespace grading
