// Every figure of every registered screen is readable at its widest legal
// value, and every fixed caption is shown whole: the walk builds each
// screen once per rule version and legal form, fills each number cell and
// number display with the widest texts its value may take (the cell's digit
// limit, a minus where the value may be negative, the separators), lets it
// paint, and fails naming the screen, the control and the text wherever the
// text is wider than the control's text room. Fixed captions are taken as
// the screen builds them; statement line names must show their start, and
// the longest one of the templates must show whole. A
// screen's title line holds the longest title the command panel gives it,
// and headings are held on their own lines, never wrapped into them.
//
// The widest values follow from the types and limits of the values the
// cells and displays show, written down here once per kind of control.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/ShellScreens.h"
#include "checks/screens/CheckRegistry.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"

namespace screens = platform::screens;

namespace {

// The widest value of a figure: `digits` digits (grouped by thousands
// unless `plain`), a "-" in front where `minus` (taking one of the digits
// where `minusInLength`: a box of so many characters), `decimals` places.
struct Figure {
    int digits = 0;
    bool minus = false;
    int decimals = 0;
    bool plain = false;
    bool minusInLength = false;
};

QString nines(int digits, bool grouped) {
    QString s;
    for (int i = 0; i < digits; ++i) {
        if (grouped && i > 0 && (digits - i) % 3 == 0) s += QLatin1Char(',');
        s += QLatin1Char('9');
    }
    return s;
}

QStringList widestTexts(const Figure& f) {
    QString fraction;
    if (f.decimals > 0) fraction = QLatin1Char('.') + QString(f.decimals, QLatin1Char('9'));
    QStringList texts{nines(f.digits, !f.plain) + fraction};
    if (f.minus) {
        const int digits = f.minusInLength ? f.digits - 1 : f.digits;
        texts << QLatin1Char('-') + nines(digits, !f.plain) + fraction;
    }
    return texts;
}

// The longest statement line name of the templates (data/).
constexpr const char* kLongestLineName = "　うち関係会社株式・関係会社出資金";

// Kinds of value and their widest texts.
constexpr Figure kYen15{15, true};  // statement amounts and sums: what a yen amount holds exactly
constexpr Figure kCell11{11, true, 0, false, true};  // a corporation's amount cell, 11 characters
constexpr Figure kCell15{15, true, 0, false, true};  // the cells of 15 characters
constexpr Figure kDigits15{15};     // an individual's amount cell: 15 digits, no minus
constexpr Figure kThousandYen{10};  // Long thousand yen, never negative (≤ 2,147,483,647)
constexpr Figure kThousandYenSigned{10, true};    // Long thousand yen that may be negative
constexpr Figure kThousandYenTotal{11};           // a column total of 34 Long amounts
constexpr Figure kScore{4};                       // P, X1, X2, Z, Z1, Z2, Y: four digits
constexpr Figure kPoints{4, true};                // W item points and W: may be negative
constexpr Figure kCount{5};                       // a staff count up to 32767
constexpr Figure kRatio{3, true, 3};              // a Y ratio, "0.000"
constexpr Figure kRate{3, false, 1};              // an achievement rate 0..100, "0.0"
constexpr Figure kValueA{1, true, 2};             // A, at most two decimals
constexpr Figure kPlainScore{4, false, 0, true};  // P as a plain integer
constexpr Figure kCode{1, false, 0, true};        // a one-digit code

enum class Kind {
    Figure,     // a number cell or display: its widest values must fit
    Name,       // a statement line name: shows its start
    NotShown,   // an empty frame or a mark, never a figure or a caption
    Text,       // a box of free text (a name, an address), no figure
    Caption,    // a right-aligned caption (units, bounds): fits as given
    MaxLength,  // a digit box: as many nines as its maxLength
};

struct Row {
    const char* screens;   // regular expression over the screen name
    const char* controls;  // regular expression over the objectName
    Kind kind;
    Figure figure = {};
    const char* text = nullptr;  // a figure written with words around it
};

// clang-format off
const Row kRows[] = {
    // Statement sheets, the change total, the previous periods, the Y trial.
    {"Frm_KsZaihyo", "Gaku_\\d+", Kind::Figure, kCell11},
    {"Frm_KsZaihyoKJ", "Gaku_\\d+", Kind::Figure, kDigits15},
    {"Frm_KsZaihyo(KJ)?", "(BsIp|bsIp|PLIp|Chk)_\\w+", Kind::Figure, kYen15},
    {"Frm_KsZaihyo(KJ)?|Frm_KsZaiUP(KJ)?|Frm_KsZenki(KJ)?|Frm_KsHendo", "Z?Kamk(_\\d+)?", Kind::Name},
    {"Frm_KsZaihyo(KJ)?|Frm_KsZaiUP(KJ)?", "sanka_\\d+", Kind::NotShown},
    {"Frm_KsHendo", "Gaku(_0)?", Kind::Figure, kCell15},
    {"Frm_KsZenki(KJ)?", "Z?Gaku_\\d+", Kind::Figure, kCell15},
    {"Frm_YSisan", "Yoso_\\d+", Kind::Figure, kThousandYenSigned},
    {"Frm_YSisan", "kekka\\d", Kind::Figure, kRatio},
    {"Frm_YSisan", "YTen", Kind::Figure, kValueA},
    {"Frm_YSisan", "Y", Kind::Figure, kScore},
    // Financial improvement and its balance check.
    {"Frm_KsZaiUP(KJ)?", "(Kari|Kasi)_\\d+", Kind::Figure, kCell11},
    {"Frm_KsZaiUP(KJ)?", "(Gaku|Zan)_\\d+", Kind::Figure, kYen15},
    {"Frm_UPCheck(KJ)?", "(BsIp|BsKs|bsIp|bsKs|PLIp|PLKs|Chk|ChkKs|chk|chkKs|ChkGo)_\\w+",
     Kind::Figure, kYen15},
    // Completed amounts and staff.
    {"Frm_Kanko2?", "(Zzki|Zki|Kijun|Zheikin|Nheikin)_\\d+", Kind::Figure, kThousandYen},
    {"Frm_Kanko2?", "(Zzki|Zki|Kijun|Zheikin|Nheikin)_Kei", Kind::Figure, kThousandYenTotal},
    {"Frm_Kanko2?", "\\w+_waku_32|sougou_32", Kind::NotShown},
    {"Frm_Kanko2?", "(P|X1|Z|ZA|ZB)_\\d+", Kind::Figure, kScore},
    {"Frm_Kanko2", "(Z1|Z2|Z22|Z3|Z4|Z5)_\\d+", Kind::Figure, kCount},
    {"Frm_Kanko2?", "Kanko_Avg", Kind::Figure, kCode},
    // The improvement views of the work-type rows.
    {"Frm_KankoKaiz[23]?(zen)?", "(Mae_)?(Zzki|Zki|Kijun|Zheikin|Nheikin)_\\d+", Kind::Figure, kThousandYen},
    {"Frm_KankoKaiz[23]?(zen)?", "(Zzki|Zki|Kijun|Zheikin|Nheikin)_Kei|Mae_(Zheikin|Nheikin)_waku", Kind::Figure, kThousandYenTotal},
    {"Frm_KankoKaiz[23]?(zen)?", "\\w+_waku_32|sougou_32|sougou_Go", Kind::NotShown},
    {"Frm_KankoKaiz[23]?(zen)?", "(Mae_P|Mae_Z|mae_Z|Mae_X1|P|X1|Z)_\\d+", Kind::Figure, kScore},
    {"Frm_KankoKaiz2(zen)?", "(Mae_)?(Z1|Z2|Z22|Z3|Z4|Z5)_\\d+", Kind::Figure, kCount},
    {"Frm_KankoKaiz[23]?(zen)?", "(Mae_)?Kanko_Avg", Kind::Figure, kCode},
    // The Y screens and the transitional comparison.
    {"Frm_Keiei|Frm_KeieiKz", "(Yoso|YosoGo)_\\d+", Kind::Figure, kThousandYenSigned},
    {"Frm_Keiei|Frm_KeieiKz", "(kekka\\d|Gekekka_\\d|Kzkekka_\\d)", Kind::Figure, kRatio},
    {"Frm_Keiei|Frm_KeieiKz", "(TRitu\\d|TRitu_\\d|GeTRitu_\\d)", Kind::Figure, kRate},
    {"Frm_Keiei|Frm_KeieiKz", "(Ge)?YTen", Kind::Figure, kValueA},
    {"Frm_Keiei|Frm_KeieiKz", "(Ge)?Y", Kind::Figure, kScore},
    {"Frm_KeieiKz", "Syamei", Kind::Text},
    {"Frm_Keiei|Frm_KeieiKz", "Lbl_Scale_\\d", Kind::Caption},
    {"Frm_Gekihen", "[abcd]_\\d+", Kind::Figure, kPlainScore},
    // The X2/W screens.
    {"Frm_Syokuta\\w*", "(Mae_?)?(Bkyotei|Horei|Saisei|keiri_kansa|Iso_\\d|Rf1_\\d|wlb_\\d|rireki_\\d|JikoS_0)|Hkg_5|Hkg_g_6|hkgaku_5|hkg_t_6",
     Kind::Figure, kCode},
    {"Frm_Syokuta\\w*", "(Mae_)?(Kjm_\\d|Kikai)", Kind::Figure, {3, false, 0, true}},
    {"Frm_Syokuta\\w*", "(Mae_)?Enen", Kind::Figure, {3, false, 0, true}},
    {"Frm_Syokuta\\w*", "(Mae_?)?(jyakunenK_\\d|jyakunenS_\\d|tishikiGJ_\\d|tishikiGN_\\d)", Kind::Figure,
     {5, false, 0, true}},
    {"Frm_Syokuta\\w*", "(Mae_)?Kihatu_\\d", Kind::Figure, kThousandYen},
    {"Frm_Syokuta\\w*", "(Mae_)?(JikoS|HeiRieki)_[12]", Kind::Figure, kThousandYenSigned},
    {"Frm_Syokuta\\w*", "(Mae_)?(Js_Ten|HeiRieki_Ten|X2)", Kind::Figure, kScore},
    {"Frm_Syokuta\\w*", "(Mae_)?keiri_kandaka", Kind::Figure, kThousandYenTotal},
    {"Frm_Syokuta\\w*", "(Mae_)?(jyakunenK_ritu|jyakunenS_ritu)", Kind::Figure, {3, false, 0, true}},
    {"Frm_Syokuta\\w*", "\\w+_(Ten|ten)|(Mae_)?W", Kind::Figure, kPoints},
    // The company screens: digit boxes.
    {"Frm_Jgmas|Frm_JgNew",
     "(Ks_ki|KsHi_St|KsHi_Ed|KsTuki_St|KsTuki_Ed|Ksnen_St|Ksnen_Ed|HoKo|Yu1|Yu2|JigyoCD)",
     Kind::MaxLength},
    {"Frm_Jgmas|Frm_JgNew", "(Syamei|SyaKana|Daihyo|Daihyo_Yaku|Tanto|Syozai|Bilmei|Tel|Fax|EMail)",
     Kind::Text},
    // The grading screen: entries, split amounts, bounds and scores.
    {"Frm_Kakuduke", "Max_Ten|Sp_Kandaka_\\d|Ku_Kandaka", Kind::Figure, kCell11},
    {"Frm_Kakuduke", "Fuyo_Ten", Kind::Figure, {6, true, 0, false, true}},
    {"Frm_Kakuduke", "Sp_Doboku|Sp_Tobiken|Kan_Kandaka", Kind::Figure, kThousandYenSigned},
    {"Frm_Kakuduke", "Kandaka_\\d", Kind::Figure, {11, true}},
    {"Frm_Kakuduke", "(KjJ|KjK|KjJ3|KjK3|KKTen|KKTen3)_\\d", Kind::Figure, {5, true}},
    {"Frm_Kakuduke", "(PTen|X1Ten|ZTen|PTen3|X1Ten3|ZTen3)_\\d|X2Ten3?|YTen3?", Kind::Figure, kScore},
    {"Frm_Kakuduke", "WTen3?", Kind::Figure, kPoints},
    // The command panel: the period, and the company's (and the office's)
    // name of 20 characters, the most 自社情報 takes.
    {"Frm_Command", "KsKi_Dsp", Kind::Figure, {}, "第999期"},
    {"Frm_Command", "Syamei|JimusyoMei", Kind::Figure, {}, "株式会社桜川土木建設工業ホールディングス"},
    {"Frm_KsSitei", "Ks_ki", Kind::Figure, {3, false, 0, true}},
    // Right-aligned captions.
    {".*", "Tani|Lbl_Tani|Label4|Label61|Lbl_Jogen_\\d|Lbl_Kagen_\\d|Lbl_W2X_\\d+|", Kind::Caption},
};
// clang-format on

// The longest title the command panel gives each family of screens.
struct Title {
    const char* screens;  // regular expression over the screen name
    const char* title;
};
const Title kTitles[] = {
    {"Frm_Kanko2?", "現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"},
    {"Frm_KankoKaiz[23]?(zen)?", "改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）"},
    {"Frm_Syokuta\\w*", "改善シミュレーション－自己資本額・平均利益額・その他（Ｘ２、Ｗ）"},
};

QString titleOf(const QString& screen) {
    for (const Title& t : kTitles) {
        const QRegularExpression re(
            QRegularExpression::anchoredPattern(QString::fromUtf8(t.screens)));
        if (re.match(screen).hasMatch()) return QString::fromUtf8(t.title);
    }
    return QString();
}

std::optional<Row> rowOf(const QString& screen, const QString& control) {
    struct Compiled {
        QRegularExpression screens, controls;
        const Row* row;
    };
    static const std::vector<Compiled> rows = [] {
        std::vector<Compiled> v;
        for (const Row& r : kRows) {
            v.push_back({QRegularExpression(
                             QRegularExpression::anchoredPattern(QString::fromUtf8(r.screens))),
                         QRegularExpression(
                             QRegularExpression::anchoredPattern(QString::fromUtf8(r.controls))),
                         &r});
        }
        return v;
    }();
    for (const Compiled& c : rows) {
        if (c.screens.match(screen).hasMatch() && c.controls.match(control).hasMatch())
            return *c.row;
    }
    return std::nullopt;
}

// The widget paints as it would on screen, its children with it.
void paint(QWidget* w) {
    QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    QPainter p(&image);
    w->render(&p);
}

QString textOf(QWidget* w) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return QString();
}

void setTextOf(QWidget* w, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(text);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
}

bool rightAligned(QWidget* w) {
    Qt::Alignment a;
    if (auto* box = qobject_cast<QLineEdit*>(w)) a = box->alignment();
    if (auto* label = qobject_cast<QLabel*>(w)) a = label->alignment();
    return (a & Qt::AlignRight) != 0;
}

QString describe(const QString& screen, int form, int rule, QWidget* w, const QString& text) {
    const QFontMetricsF fm(w->font());
    return QStringLiteral("%1 (legal form %2, rule version %3) %4 \"%5\": %6 px in %7 px at %8 pt")
        .arg(screen)
        .arg(form)
        .arg(rule)
        .arg(w->objectName(), text)
        .arg(fm.horizontalAdvance(text), 0, 'f', 1)
        .arg(platform::textRoom(w))
        .arg(w->font().pointSizeF());
}

// Where a one-line label draws its text, across: its text room, narrowed to
// the text's advance on the side the label does not align to.
std::pair<int, int> textSpan(QLabel* l) {
    const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text());
    const int room = platform::textRoom(l);
    const QRect cr = l->contentsRect();
    int left = l->x() + cr.left() + (cr.width() - room) / 2;
    if (l->alignment() & Qt::AlignRight) left = l->x() + cr.right() - room + 1;
    int from = left;
    if (l->alignment() & Qt::AlignRight) from = left + room - advance;
    if (l->alignment() & Qt::AlignHCenter) from = left + (room - advance) / 2;
    return {from, from + advance};
}

// The windows placed only by their load for one kind or item (the check
// windows and point tables): built, they hold nothing laid out to measure.
bool placedByLoad(const QString& name) {
    for (const checks::CheckWindowEntry& e : checks::checkWindowTable()) {
        if (e.name == name) return true;
    }
    return false;
}

}  // namespace

class TestScreenWidths : public QObject {
    Q_OBJECT

    QStringList failures_;
    QSet<QString> seen_;

    struct Control {
        QWidget* w;
        Kind kind;
        QStringList texts;  // the widest values of a figure; the name of a name cell
    };

    void walk(int form, int rule) {
        TestAppFolder app;
        app.createCompany(form, 1);
        addCompanyRecord(1, QStringLiteral("ドルヴァン建設"), form, 1);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=1 AND 要素CD=210;"),
                  {rule});
        }
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        GLB.GLB_HoKoKbn = form;
        GLB.GLB_GenjoKaizen = 1;
        platform::MessageRecorder boxes;
        ScreenLog log;
        app::registerAllScreens();
        for (const QString& name : screens::registered()) {
            if (placedByLoad(name)) continue;
            walkScreen(name, form, rule);
            // The screen goes without its save step: what the walk filled in
            // is no data of the company's.
            QCoreApplication::sendPostedEvents();
            delete screens::find(name);
        }
    }

    void walkScreen(const QString& name, int form, int rule) {
        GLB.GLB_GamenTitle = titleOf(name);
        QWidget* screen = screens::get(name);
        std::vector<Control> controls;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QLabel*>(w)) continue;
            const std::optional<Row> row = rowOf(name, w->objectName());
            Kind kind = Kind::Caption;
            if (row) {
                kind = row->kind;
            } else if (qobject_cast<QLineEdit*>(w) || rightAligned(w)) {
                fail(QStringLiteral("%1 %2: no widest value is known (%3)")
                         .arg(name, w->objectName(),
                              QString::fromLatin1(w->metaObject()->className())));
                continue;
            }
            Control c{w, kind, {}};
            switch (kind) {
                case Kind::Figure:
                    c.texts = row->text ? QStringList{QString::fromUtf8(row->text)}
                                        : widestTexts(row->figure);
                    // Of a positive and a negative widest value, the one
                    // that is wider in the control's font.
                    std::sort(c.texts.begin(), c.texts.end(),
                              [fm = QFontMetricsF(w->font())](const QString& a, const QString& b) {
                                  return fm.horizontalAdvance(a) > fm.horizontalAdvance(b);
                              });
                    c.texts.resize(1);
                    break;
                case Kind::MaxLength:
                    c.texts << QString(static_cast<QLineEdit*>(w)->maxLength(), QLatin1Char('9'));
                    c.kind = Kind::Figure;
                    break;
                case Kind::Name:
                    // A name longer than any line's shows its start; the
                    // longest name of the statement templates shows whole.
                    c.texts << QStringLiteral(
                                   "有形固定資産減価償却累計額（建物・構築物・機械装置）")
                            << QString::fromUtf8(kLongestLineName);
                    break;
                case Kind::Caption:
                    // A fixed caption as the screen builds it.
                    if (textOf(w).isEmpty()) continue;
                    c.texts << textOf(w);
                    break;
                case Kind::NotShown:
                case Kind::Text:
                    continue;
            }
            controls.push_back(c);
        }
        qsizetype passes = 1;
        for (const Control& c : controls) passes = std::max(passes, c.texts.size());
        for (qsizetype pass = 0; pass < passes; ++pass) {
            // Every control at once with its text of this pass, shown as
            // the screen would show it, then painted in one go.
            for (const Control& c : controls) {
                const QString& text = c.texts[std::min(pass, c.texts.size() - 1)];
                if (textOf(c.w) != text) setTextOf(c.w, text);
                if (c.w->isHidden()) c.w->show();
            }
            paint(screen);
            if (pass == 0) checkCovered(name, form, rule, controls);
            for (const Control& c : controls) {
                // A control whose container stays hidden paints on its own.
                if (!c.w->isVisibleTo(screen)) paint(c.w);
                const QString& text = c.texts[std::min(pass, c.texts.size() - 1)];
                if (platform::textFits(c.w, text)) continue;
                switch (c.kind) {
                    case Kind::Figure:
                        fail(describe(name, form, rule, c.w, text));
                        break;
                    case Kind::Caption:
                        fail(QStringLiteral("caption ") + describe(name, form, rule, c.w, text));
                        break;
                    case Kind::Name:
                        if (text == QString::fromUtf8(kLongestLineName)) {
                            fail(QStringLiteral("name cut: ") +
                                 describe(name, form, rule, c.w, text));
                        } else if (static_cast<QLineEdit*>(c.w)->cursorPosition() != 0) {
                            fail(QStringLiteral("name shows its end: ") +
                                 describe(name, form, rule, c.w, text));
                        }
                        break;
                    default:
                        break;
                }
            }
        }
    }

    // A fixed caption is not covered by a label standing on it (a hint on
    // its row's caption): its text stays clear of the ground of every later
    // sibling label that fills it, and of the text of every other.
    void checkCovered(const QString& screen, int form, int rule,
                      const std::vector<Control>& controls) {
        for (const Control& c : controls) {
            auto* below = qobject_cast<QLabel*>(c.w);
            if (c.kind != Kind::Caption || !below || below->wordWrap() ||
                below->text().contains(QLatin1Char('\n')))
                continue;
            const QObjectList siblings = below->parent()->children();
            const qsizetype at = siblings.indexOf(below);
            const auto [from, to] = textSpan(below);
            for (qsizetype i = at + 1; i < siblings.size(); ++i) {
                auto* above = qobject_cast<QLabel*>(siblings[i]);
                if (!above || above->text().isEmpty() || above->isHidden()) continue;
                // The text's line, down the label as the label aligns it.
                const QRect g = above->geometry();
                const int line = QFontMetrics(below->font()).height();
                const QRect cr = below->contentsRect().translated(below->pos());
                int top = cr.top() + (cr.height() - line) / 2;
                if (below->alignment() & Qt::AlignTop) top = cr.top();
                if (below->alignment() & Qt::AlignBottom) top = cr.bottom() + 1 - line;
                if (g.bottom() < top + 2 || g.top() > top + line - 3) continue;
                // A label that fills its ground hides what it stands on; one
                // that does not, only with its own text.
                int left = g.left();
                int right = g.right() + 1;
                if (!above->autoFillBackground()) std::tie(left, right) = textSpan(above);
                if (left < to && right > from) {
                    fail(QStringLiteral("caption %1 (legal form %2, rule version %3) %4 \"%5\" "
                                        "is covered by %6")
                             .arg(screen)
                             .arg(form)
                             .arg(rule)
                             .arg(below->objectName(), below->text(), above->objectName()));
                }
            }
        }
    }

    // One line per screen, control and text, with the first legal form and
    // rule version it was seen in.
    void fail(const QString& what) {
        QString key = what;
        key.remove(QRegularExpression(QStringLiteral(" \\(legal form \\d, rule version \\d\\)")));
        if (!seen_.contains(key)) {
            seen_.insert(key);
            failures_ << what;
        }
    }

  private slots:
    void initTestCase() { platform::installScreenFonts(); }

    void everyFigureFitsAtItsWidest() {
        for (int form : {1, 2}) {
            for (int rule = 1; rule <= 4; ++rule) walk(form, rule);
        }
        if (!failures_.isEmpty()) {
            qWarning().noquote() << failures_.size() << "controls do not hold their text:\n"
                                 << failures_.join(QLatin1Char('\n'));
            QFAIL(qPrintable(failures_.first()));
        }
    }
};

QTEST_MAIN(TestScreenWidths)
#include "test_screen_widths.moc"
