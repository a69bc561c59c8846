#pragma once

// Printed pages in the tests: a print recorder with its own folder for the
// PDFs a report sends, and the poppler tools read over those files.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

#include "print/SystemPrinter.h"

namespace printed {

inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace detail {
struct Folder {
    QTemporaryDir folder;
};
}  // namespace detail

// Every print job of the test lands as a PDF in a folder of its own, gone
// with the recorder.
class PrintJobs : private detail::Folder, public print::PrintJobRecorder {
  public:
    PrintJobs() : print::PrintJobRecorder(folder.path()) {}
};

// pdftotext of a file: "-layout" for the page as laid out, "-bbox" for
// every word with its box; no mode for the plain text.
inline QString pdfText(const QString& pdf, const QString& mode = QString()) {
    QStringList args;
    if (!mode.isEmpty()) args << mode;
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

// The plain text of each page of a PDF, in order; none for a file that is
// not there.
inline QStringList pageTexts(const QString& pdf) {
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// True when pdffonts lists every family as embedded; the listing goes to
// `listing` for the failure message.
inline bool fontsEmbedded(const QString& pdf, std::initializer_list<const char*> families,
                          QString* listing = nullptr) {
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    if (listing) *listing = fonts;
    for (const char* family : families) {
        const QRegularExpression embedded(
            QStringLiteral("%1\\s.*\\syes\\s").arg(QString::fromLatin1(family)));
        if (!embedded.match(fonts).hasMatch()) return false;
    }
    return true;
}

// Where the first word of a pdftotext -bbox page equal to `word` lies, in
// points; top -1 when it is not there.
struct WordBox {
    double left = -1;
    double top = -1;
    double right = -1;
    double bottom = -1;
    double middle() const { return top < 0 ? -1 : (top + bottom) / 2; }
};
inline WordBox wordBox(const QString& bbox, const QString& word) {
    const QRegularExpression re(
        QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re")
            .arg(QRegularExpression::escape(word)));
    const auto m = re.match(bbox);
    if (!m.hasMatch()) return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble()};
}

}  // namespace printed
