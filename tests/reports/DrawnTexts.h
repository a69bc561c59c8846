#pragma once

// Reading recorded report pages in millimetres: the texts as drawn at zoom 1
// without margins, with their right edges as the target measured them (the
// recording target's fixed test metric: half-width characters half the font
// size, others the full).

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "PrintedPages.h"
#include "print/PrintTarget.h"
#include "print/SystemPrinter.h"

namespace drawn {

constexpr double kTw = 56.7;

struct Text {
    QString text;
    double left = 0;
    double right = 0;
    double top = 0;
    QString font;
    float size = 0;
};

inline double halves(const QString& s) {
    double n = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        n += (u < 0x100 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return n;
}

inline std::vector<Text> texts(const std::vector<print::PrintOp>& ops) {
    std::vector<Text> out;
    for (const print::PrintOp& op : ops) {
        if (op.kind != print::PrintOp::Kind::Text) continue;
        // As the target measured it (a narrowed text is narrower).
        const double width = op.width > 0 ? op.width : halves(op.text) * op.fontSize * 10;
        out.push_back({op.text, op.p1.x() / kTw, (op.p1.x() + width) / kTw, op.p1.y() / kTw,
                       op.fontName, op.fontSize});
    }
    return out;
}

// Positions land on whole twips: within half a twip.
inline bool near(double a, double b, double tol = 0.01) { return qAbs(a - b) < tol; }

// The texts equal to `s` whose top is at y.
inline std::vector<Text> at(const std::vector<Text>& all, const QString& s, double y) {
    std::vector<Text> out;
    for (const Text& d : all) {
        if (d.text == s && near(d.top, y)) out.push_back(d);
    }
    return out;
}

// Every text whose top is at y and whose left edge lies in [fromX, toX).
inline std::vector<Text> anyAt(const std::vector<Text>& all, double y, double fromX, double toX) {
    std::vector<Text> out;
    for (const Text& d : all) {
        if (near(d.top, y) && d.left >= fromX && d.left < toX) out.push_back(d);
    }
    return out;
}

// True when exactly one text `s` stands at (x, y), x being its left edge
// or, with `right`, its right edge.
inline bool one(const std::vector<Text>& all, const QString& s, double x, double y,
                bool right = false) {
    const auto found = at(all, s, y);
    return std::count_if(found.begin(), found.end(),
                         [&](const Text& d) { return near(right ? d.right : d.left, x); }) == 1;
}

// `want` written "text@x@y" stands once with its left edge at x,
// "text@>x@y" once with its right edge at x.
inline bool shows(const std::vector<Text>& all, const QString& want) {
    const QStringList f = want.split(QLatin1Char('@'));
    const bool right = f[1].startsWith(QLatin1Char('>'));
    return one(all, f[0], f[1].mid(right ? 1 : 0).toDouble(), f[2].toDouble(), right);
}

// The texts a drawing routine leaves on a recording target at zoom 1
// without margins.
template <class Draw>
std::vector<Text> drawnBy(Draw&& draw) {
    print::RecordingTarget t(print::PrintState{});
    draw(t);
    return texts(t.ops());
}

// Presses the report's print button: the text of the one landscape PDF
// page it sent, or "" when it sent anything else.
inline QString printedText(QWidget* report, const print::PrintJobRecorder& jobs) {
    const size_t before = jobs.jobs().size();
    if (auto* b = report->findChild<QAbstractButton*>(QStringLiteral("Prt_Exe"))) b->click();
    if (jobs.jobs().size() != before + 1 || jobs.jobs().back().orientation != 2) return QString();
    return printed::pdfText(jobs.jobs().back().file, QStringLiteral("-layout"));
}

}  // namespace drawn
