#include "print/ReportFrame.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolButton>

#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "print/Frm_PrtSET.h"
#include "print/PrintErrors.h"
#include "print/SystemPrinter.h"
#include "state/GlobalState.h"

namespace print {

namespace {

// Twips of the window layout.
int px(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

constexpr int kButtonWidth = 964;
constexpr int kButtonHeight = 386;
constexpr int kButtonPitch = 975;
constexpr int kPageLeft = 165;
constexpr int kPageTop = 585;
// Pixels: the window as it first opens; a note beside the buttons wraps
// within it.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// The window whose print state the shared state holds, by its number.
quint64 gLastLender = 0;
quint64 gNextLender = 0;

// An A4 page in twips, in a report's orientation.
struct A4Page {
    int height;
    int width;
};
A4Page a4Page(int orientation) {
    if (orientation == codes::kLandscape) return {codes::kA4ShortTwips, codes::kA4LongTwips};
    return {codes::kA4LongTwips, codes::kA4ShortTwips};
}

enum class Picture { PageSetup, Print, ZoomIn, ZoomOut, Close };

// The picture of a frame button: a small symbol and its word.
QIcon buttonPicture(Picture which) {
    const QSize size(px(kButtonWidth) - 6, px(kButtonHeight) - 6);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x30, 0x60);
    p.setPen(QPen(ink, 1.4));
    const QRectF sym(2, 2, size.height() - 4, size.height() - 4);
    auto magnifier = [&](bool plus) {
        const QRectF lens(sym.left(), sym.top(), sym.width() * 0.7, sym.height() * 0.7);
        p.drawEllipse(lens);
        p.drawLine(lens.bottomRight() - QPointF(2, 2), sym.bottomRight());
        const QPointF c = lens.center();
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        if (plus) p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    };
    QString word;
    switch (which) {
        case Picture::PageSetup:
            p.drawRect(sym.adjusted(3, 0, -3, 0));
            for (int i = 1; i <= 3; ++i) {
                const double y = sym.top() + i * sym.height() / 4;
                p.drawLine(QPointF(sym.left() + 5, y), QPointF(sym.right() - 5, y));
            }
            word = QStringLiteral("頁設定");
            break;
        case Picture::Print:
            p.drawRect(QRectF(sym.left(), sym.top() + sym.height() * 0.35, sym.width(),
                              sym.height() * 0.4));
            p.drawRect(QRectF(sym.left() + 3, sym.top(), sym.width() - 6, sym.height() * 0.35));
            p.drawRect(QRectF(sym.left() + 3, sym.top() + sym.height() * 0.75, sym.width() - 6,
                              sym.height() * 0.25));
            word = QStringLiteral("印刷");
            break;
        case Picture::ZoomIn:
            magnifier(true);
            word = QStringLiteral("拡大");
            break;
        case Picture::ZoomOut:
            magnifier(false);
            word = QStringLiteral("縮小");
            break;
        case Picture::Close:
            p.drawRect(sym.adjusted(3, 0, -3, 0));
            p.drawLine(sym.topLeft() + QPointF(6, 4), sym.bottomRight() - QPointF(6, 4));
            p.drawLine(QPointF(sym.right() - 6, sym.top() + 4),
                       QPointF(sym.left() + 6, sym.bottom() - 4));
            word = QStringLiteral("閉じる");
            break;
    }
    QFont f(QString::fromUtf8(platform::kPGothic));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(sym.right() + 3, 0, size.width() - sym.right() - 3, size.height()),
               Qt::AlignCenter, word);
    p.end();
    return QIcon(pm);
}

}  // namespace

const QString ReportFrame::FontPMincho = QString::fromUtf8(platform::kPMincho);
const QString ReportFrame::FontMincho = QString::fromUtf8(platform::kMincho);
const QString ReportFrame::FontPGothic = QString::fromUtf8(platform::kPGothic);
const QString ReportFrame::FontGothic = QString::fromUtf8(platform::kGothic);

// ------------------------------------------------------------ PagePicture

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Yousi"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void PagePicture::setImage(const QImage& image) {
    image_ = image;
    resize(image_.size());
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture paints all of itself: what the page does not cover (all
    // of it when there is no page) shows the workspace, never what the
    // screen held there before.
    if (!QRect(QPoint(0, 0), image_.size()).contains(rect())) {
        p.fillRect(rect(), vbColor(kAppWorkspaceColor));
    }
    p.drawImage(0, 0, image_);
}

// ------------------------------------------------------------ ReportFrame

ReportFrame::ReportFrame(const ReportTraits& traits, QWidget* parent)
    : QDialog(parent), traits_(traits), lenderId_(++gNextLender) {
    setWindowTitle(QStringLiteral(" 印刷プレビュー"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, vbColor(kAppWorkspaceColor));
        setPalette(p);
    }

    Yousi = new PagePicture(this);
    Yousi->move(px(kPageLeft), px(kPageTop));
    Yousi->installEventFilter(this);

    struct ButtonDef {
        QToolButton** button;
        const char* name;
        Picture picture;
        void (ReportFrame::*slot)();
    };
    const ButtonDef buttons[] = {
        {&Pg_Set, "Pg_Set", Picture::PageSetup, &ReportFrame::Pg_Set_Click},
        {&Prt_Exe, "Prt_Exe", Picture::Print, &ReportFrame::Prt_Exe_Click},
        {&Kakudai, "Kakudai", Picture::ZoomIn, &ReportFrame::Kakudai_Click},
        {&SyukuSyo, "SyukuSyo", Picture::ZoomOut, &ReportFrame::SyukuSyo_Click},
        {&Tojiru, "Tojiru", Picture::Close, &ReportFrame::Tojiru_Click},
    };
    int i = 0;
    for (const ButtonDef& s : buttons) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(s.name));
        b->setGeometry(px(i * kButtonPitch), 0, px(kButtonWidth), px(kButtonHeight));
        b->setIcon(buttonPicture(s.picture));
        b->setIconSize(QSize(px(kButtonWidth) - 6, px(kButtonHeight) - 6));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, s.slot);
        *s.button = b;
        ++i;
    }
    resize(kWindowWidth, kWindowHeight);
}

ReportFrame::~ReportFrame() = default;

const QImage& ReportFrame::pageImage() const { return Yousi->image(); }

void ReportFrame::setNote(const QString& text) {
    note_ = text;
    showNote();
}

void ReportFrame::showNote() {
    const QString text = edgeWarning_.isEmpty() ? note_
                         : note_.isEmpty()      ? edgeWarning_
                                                : note_ + QLatin1Char('\n') + edgeWarning_;
    if (!Lbl_Note) {
        Lbl_Note = new QLabel(this);
        Lbl_Note->setObjectName(QStringLiteral("Lbl_Note"));
        // Beside the buttons and whatever a report put beside them (the
        // work-type list).
        int left = px(5 * kButtonPitch + 60);
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w != Yousi && w->y() < px(kButtonHeight)) {
                left = std::max(left, w->geometry().right() + px(60));
            }
        }
        Lbl_Note->setGeometry(left, 0, std::min(px(9000), kWindowWidth - left - px(60)),
                              px(kPageTop));
        Lbl_Note->setWordWrap(true);
        QPalette p = Lbl_Note->palette();
        p.setColor(QPalette::WindowText, vbColor(kWhite));
        Lbl_Note->setPalette(p);
    }
    Lbl_Note->setText(text);
    Lbl_Note->setVisible(!text.isEmpty());
}

void ReportFrame::lendPrintState() {
    if (gLastLender == lenderId_) return;
    GLB.GLB_PrtZoom = own_.zoom;
    GLB.GLB_TopMargin = own_.topMargin;
    GLB.GLB_LeftMargin = own_.leftMargin;
    GLB.GLB_PrtOffsetX = own_.offsetX;
    GLB.GLB_PrtOffsetY = own_.offsetY;
    GLB.GLB_PaperSize = own_.paperSize;
    GLB.GLB_PaperOrient = own_.paperOrient;
    GLB.GLB_Copies = own_.copies;
    GLB.GLB_PageRangeOn = own_.pageRangeOn ? app::kTrue : app::kFalse;
    gLastLender = lenderId_;
}

void ReportFrame::keepPrintState() {
    own_.zoom = GLB.GLB_PrtZoom;
    own_.topMargin = GLB.GLB_TopMargin;
    own_.leftMargin = GLB.GLB_LeftMargin;
    own_.offsetX = GLB.GLB_PrtOffsetX;
    own_.offsetY = GLB.GLB_PrtOffsetY;
    own_.paperSize = GLB.GLB_PaperSize;
    own_.paperOrient = GLB.GLB_PaperOrient;
    own_.copies = GLB.GLB_Copies;
    own_.pageRangeOn = GLB.GLB_PageRangeOn != app::kFalse;
    gLastLender = lenderId_;
}

void ReportFrame::useSeedSettings() {
    // 10 and 10 where the template has no row or cannot be read.
    const ReportMargins m = TemplateReportMargins(traits_.reportNo).value_or(ReportMargins{10, 10});
    GLB.GLB_TopMargin = m.top;
    GLB.GLB_LeftMargin = m.left;
    GLB.GLB_PaperSize = codes::kPaperA4;
    GLB.GLB_PaperOrient = static_cast<int16_t>(traits_.orientation);
    const A4Page a4 = a4Page(traits_.orientation);
    pageHeight_ = float(a4.height);
    pageWidth_ = float(a4.width);
}

void ReportFrame::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    openReport();
}

void ReportFrame::openReport() {
    if (opened_) return;
    opened_ = true;
    dragging_ = false;
    // What the opening sets is this window's own from here on.
    const auto keep = qScopeGuard([this] { keepPrintState(); });
    readSettings();
    GLB.GLB_Copies = 1;
    GLB.GLB_PageRangeOn = app::kFalse;
    applyOffsets();

    // From here on a failing step is passed over: the preview opens with
    // whatever could be done (no printer installed, for instance).
    auto tryStep = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    tryStep([this] { SystemPrinter::setPaper(traits_.orientation); });
    GLB.GLB_PrtZoom = 1;
    setPrinting(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    // A data step that fails shows why, and no page: a page of zeros would
    // pass for the company's figures.
    if (!loadFailed_) {
        try {
            LoadReportData();
        } catch (const std::exception& e) {
            loadFailed_ = true;
            showDrawingError(e, this);
        }
    }
    if (loadFailed_) {
        showNoPage();
        return;
    }
    tryStep([this] { redraw(); });
}

void ReportFrame::readSettings() {
    try {
        db::Connection c = db::OpenMainDatabase();
        const QString select = QStringLiteral(
            "SELECT 上余白, 左余白, 用紙サイズ, 用紙向き, 用紙高, 用紙幅 FROM Report_Info "
            "WHERE レポートNo=?;");
        db::Statement s = c.prepare(select);
        s.bindAll(traits_.reportNo);
        bool found = s.next();
        if (!found && traits_.missingRow) {
            const NewReportRow& row = *traits_.missingRow;
            const A4Page a4 = a4Page(traits_.orientation);
            c.run(QStringLiteral("INSERT INTO Report_Info (レポートNo, 書式名称, オブジェクト名, "
                                 "上余白, 左余白, 用紙サイズ, 用紙向き, 用紙高, 用紙幅) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                  {traits_.reportNo, QString::fromUtf8(row.name), QString::fromUtf8(row.objectName),
                   row.topMargin, row.leftMargin, codes::kPaperA4, traits_.orientation, a4.height,
                   a4.width});
            s = c.prepare(select);
            s.bindAll(traits_.reportNo);
            found = s.next();
        }
        hasRow_ = found;
        if (!found) {
            // No row: an A4 page with the margins the data set is made with;
            // closing writes nothing.
            useSeedSettings();
            return;
        }
        auto single = [&](int col) { return static_cast<float>(db::toNumber(s.value(col))); };
        GLB.GLB_TopMargin = single(0);
        GLB.GLB_LeftMargin = single(1);
        GLB.GLB_PaperSize = static_cast<int16_t>(db::toNumber(s.value(2)));
        GLB.GLB_PaperOrient = static_cast<int16_t>(db::toNumber(s.value(3)));
        pageHeight_ = single(4);
        pageWidth_ = single(5);
    } catch (const std::exception& e) {
        // An unreadable data file: the window says why once and shows no
        // page; its data step would fail on the same file.
        hasRow_ = false;
        useSeedSettings();
        loadFailed_ = true;
        showDrawingError(e, this);
    }
}

void ReportFrame::writeSettings() {
    if (!hasRow_) return;
    db::Connection c = db::OpenMainDatabase();
    db::Transaction t(c);
    if (IsPatchPending(c, kSysInfoReportMargins)) {
        MoveEarlierTemplateMargins(c, MarginMove::Always);
    }
    if (traits_.writesPaperCodes) {
        c.run(QStringLiteral("UPDATE Report_Info SET 上余白=?, 左余白=?, 用紙サイズ=?, 用紙向き=? "
                             "WHERE レポートNo=?;"),
              {GLB.GLB_TopMargin, GLB.GLB_LeftMargin, int(GLB.GLB_PaperSize),
               int(GLB.GLB_PaperOrient), traits_.reportNo});
    } else {
        c.run(QStringLiteral("UPDATE Report_Info SET 上余白=?, 左余白=? WHERE レポートNo=?;"),
              {GLB.GLB_TopMargin, GLB.GLB_LeftMargin, traits_.reportNo});
    }
    t.commit();
}

void ReportFrame::applyOffsets() {
    GLB.GLB_PrtOffsetY = static_cast<float>(GLB.GLB_TopMargin);
    GLB.GLB_PrtOffsetX = static_cast<float>(GLB.GLB_LeftMargin) - traits_.leftShiftMm;
}

void ReportFrame::setPrinting(bool on) {
    if (traits_.keepsOwnPrintFlag) {
        ownPrinting_ = on;
    } else {
        GLB.GLB_PrtToPrinter = on ? app::kTrue : app::kFalse;
    }
}

bool ReportFrame::runDrawing(const std::function<void()>& draw) {
    try {
        draw();
        return true;
    } catch (const std::exception& e) {
        showDrawingError(e, this);
    } catch (...) {
        showDrawingError(std::runtime_error("不明なエラー"), this);
    }
    return false;
}

void ReportFrame::showNoPage() {
    previewOps_.clear();
    Yousi->setImage(QImage());
}

void ReportFrame::redraw() {
    if (loadFailed_) return;
    PreviewTarget page(PrintState::fromGlobals(), pageWidth_, pageHeight_, previewBackground(),
                       GLB.GLB_PrtZoom);
    runDrawing([&] { DrawPreviewPage(page); });
    previewOps_ = page.ops();
    Yousi->setImage(page.image());
    warnOfInkOffPrintableArea();
}

void ReportFrame::warnOfInkOffPrintableArea() {
    // The page's ink in millimetres of the paper: the preview keeps the
    // calls as the printer gets them, whatever its zoom.
    const QRectF ink = inkBounds(previewOps_);
    QString warning;
    if (!ink.isNull()) {
        const auto paperX = [&](double twips) { return twips / kTwipsPerMm; };
        const auto paperY = [&](double twips) { return twips / kTwipsPerMm; };
        QMarginsF edge;
        try {
            edge = SystemPrinter::unprintableEdge();
        } catch (const std::exception&) {
        }
        const double width = pageWidth_ / kTwipsPerMm;
        const double height = pageHeight_ / kTwipsPerMm;
        // A tenth of a millimetre for the rounding of positions to twips.
        constexpr double kSlack = 0.1;
        const auto inside = [&](const QMarginsF& m) {
            return paperX(ink.left()) >= m.left() - kSlack &&
                   paperY(ink.top()) >= m.top() - kSlack &&
                   paperX(ink.right()) <= width - m.right() + kSlack &&
                   paperY(ink.bottom()) <= height - m.bottom() + kSlack;
        };
        // Many printers leave out more of the edge than they report, some
        // report nothing at all: ink within 5 mm of the edge is warned of
        // whatever the printer says.
        constexpr double kClearMm = 5;
        if (!inside(edge)) {
            warning = QStringLiteral("余白の設定で、印刷できる範囲からはみ出す部分があります。");
        } else if (!inside(QMarginsF(kClearMm, kClearMm, kClearMm, kClearMm))) {
            warning =
                QStringLiteral("余白の設定で、用紙の端から5mm以内に印刷される部分があります。");
        }
        if (!warning.isEmpty()) warning += QStringLiteral("［頁設定］で余白を調整してください。");
    }
    if (warning == edgeWarning_) return;
    edgeWarning_ = warning;
    showNote();
}

// ----------------------------------------------------------- the buttons

void ReportFrame::Pg_Set_Click() {
    lendPrintState();
    const auto keep = qScopeGuard([this] { keepPrintState(); });
    {
        Frm_PrtSET dialog(this);
        dialog.exec();
    }
    // Also after a cancelled dialog: the printer is set again and the page
    // redrawn with the margins as they are.
    if (!retryStep([this] { SystemPrinter::setPaper(traits_.orientation); })) return;
    applyOffsets();
    redraw();
}

void ReportFrame::Prt_Exe_Click() {
    if (loadFailed_) {
        platform::beep();
        return;
    }
    lendPrintState();
    const auto keep = qScopeGuard([this] { keepPrintState(); });
    // Every way out of the print, finished or cancelled at any step, leaves
    // the preview as it was: its zoom and the preview flag.
    const double savedZoom = GLB.GLB_PrtZoom;
    const auto restore = qScopeGuard([this, savedZoom] {
        GLB.GLB_PrtZoom = savedZoom;
        setPrinting(false);
    });
    // Output to a file (chosen in the setup dialog) replaces what is there:
    // a file kept under that name is replaced only when the user says so.
    // A name that is a link stands for the file it leads to, found once:
    // the file asked about is the file written, the link stays. Only a
    // plain file, or nothing, takes a print: a name that is or leads to a
    // device, a pipe or a folder is refused before anything is drawn.
    const QString chosen = SystemPrinter::outputFile();
    QString file;
    if (!chosen.isEmpty()) {
        if (!retryFileOutput([&] { file = SystemPrinter::fileBehind(chosen); }, this)) return;
        if (QFileInfo(file).isFile() && !confirmWriteOver(chosen, file, this)) return;
    }
    if (!retryStep([this] { SystemPrinter::setPaper(traits_.orientation); })) return;
    setPrinting(true);
    if (!retryStep([] { SystemPrinter::setCopies(GLB.GLB_Copies); })) return;
    GLB.GLB_PrtZoom = 1;

    // On a printer each job goes out as soon as it is drawn. A file gets
    // the pages of all of them at the end, in one piece, so that what was
    // printed before a cancel never passes for the whole print.
    std::vector<std::vector<PrintOp>> pages;
    const int jobs = printJobCount();
    for (int job = 0; job < jobs; ++job) {
        if (!retryStep([this, job] { preparePrintJob(job); })) return;
        PrinterTarget page(PrintState::fromGlobals(), &SystemPrinter::printer());
        // A page whose drawing failed is not sent: the job is dropped after
        // the error message, and the next one (if any) goes on.
        if (!runDrawing([&] { DrawReport(page); })) continue;
        if (!file.isEmpty()) {
            pages.push_back(page.ops());
            continue;
        }
        if (!retryStep([&page] { SystemPrinter::printPage(page.ops()); })) return;
    }
    if (pages.empty()) return;
    retryFileOutput([&] { SystemPrinter::printToFile(pages, file); }, this);
}

void ReportFrame::Kakudai_Click() {
    lendPrintState();
    const auto keep = qScopeGuard([this] { keepPrintState(); });
    if (GLB.GLB_PrtZoom == 1.5) {
        platform::beep();
        return;
    }
    GLB.GLB_PrtZoom += 0.25;
    redraw();
}

void ReportFrame::SyukuSyo_Click() {
    lendPrintState();
    const auto keep = qScopeGuard([this] { keepPrintState(); });
    if (GLB.GLB_PrtZoom == 0.25) {
        platform::beep();
        return;
    }
    GLB.GLB_PrtZoom -= 0.25;
    redraw();
}

void ReportFrame::Tojiru_Click() {
    // Only this button keeps the page setup: the margins (and for some
    // reports the paper codes) go back into the report's row, if it has one.
    lendPrintState();
    try {
        writeSettings();
    } catch (const std::exception& e) {
        showDrawingError(e, this);
    }
    releaseReportData();
    accept();
}

// ------------------------------------------------------------- dragging

bool ReportFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched != Yousi) return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        if (!dragging_) {
            dragStart_ = me->position().toPoint();
            dragging_ = true;
            Yousi->setCursor(Qt::ClosedHandCursor);
        }
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !dragging_) return false;
        const QPoint pos = me->position().toPoint();
        dropAt(Yousi->mapToParent(pos), Yousi->rect().contains(pos), pos);
        Yousi->setCursor(Qt::OpenHandCursor);
        return true;
    }
    return false;
}

void ReportFrame::dropAt(QPoint windowPos, bool onPage, QPoint pagePos) {
    if (onPage) {
        // Dropped on the page itself: the grabbed point follows the mouse.
        Yousi->move(Yousi->x() - (dragStart_.x() - pagePos.x()),
                    Yousi->y() - (dragStart_.y() - pagePos.y()));
    } else if (rect().contains(windowPos)) {
        // Dropped on the window beside the page: the page's corner goes
        // there. A drop on a button moves nothing.
        QWidget* under = childAt(windowPos);
        if (!under || under == Yousi) Yousi->move(windowPos);
    }
    dragging_ = false;
}

}  // namespace print
