#include "state/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace app {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A blank around a key or a value: half-width, a tab, or the full-width
// blank the input method types for one ("User　＝　ftp-user" is the setting
// User=ftp-user: a full-width blank kept at the start of a value signed on
// as "　ftp-user", and in a password it cannot be seen). One in the middle
// of a value is part of it, and so is one inside the quotes that enclose a
// value.
bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(u'\u3000');
}

// Without the blanks around it.
QStringView withoutBlanks(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from))) ++from;
    while (to > from && blank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}
QString withoutBlanks(const QString& text) {
    const QStringView inner = withoutBlanks(QStringView(text));
    return inner.size() == text.size() ? text : inner.toString();
}

// A line or a value a box shows is at most this many characters long, or
// shown by its start, a mark and how long it is ("Period=２５５５…（全349,299
// 文字）"): a line of a megabyte (a key held down with the input method on)
// made a box Qt laid out for minutes, higher than the screen and its OK
// button below it. A setting's line is a few dozen characters.
constexpr qsizetype kShownChars = 80;
constexpr qsizetype kShownStart = 40;

// `text` as a box shows it (cutText()).
QString shortened(const QString& text) { return cutText(text, kShownStart, kShownChars); }

bool quoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
           value.endsWith(QLatin1Char('"'));
}

// Case is folded letter by letter, so names of other lengths differ: the
// lengths are compared first, which spares most comparisons of every check.
bool sameName(const QString& a, const QString& b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The keys of accounts' lines (the name one signs on with, a password) of
// any section of `layout`, each name once.
QStringList accountKeyNames(const SettingsLayout& layout) {
    QStringList names;
    for (const SettingsSection& s : layout) {
        for (const SettingKey& k : s.keys) {
            if ((k.account || k.kind == SettingKind::Secret) &&
                !names.contains(k.name, Qt::CaseInsensitive))
                names << k.name;
        }
    }
    return names;
}

bool isOneOf(const QStringList& names, const QString& key) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return sameName(name, key); });
}

const SettingsSection* sectionOf(const SettingsLayout& layout, const QString& name) {
    const auto it = std::find_if(layout.begin(), layout.end(),
                                 [&](const SettingsSection& s) { return sameName(s.name, name); });
    return it == layout.end() ? nullptr : &*it;
}

QString keysOf(const SettingsSection& section) {
    QStringList names;
    for (const SettingKey& k : section.keys) names << k.name;
    return QStringLiteral("[%1] の設定名：%2").arg(section.name, names.join(QStringLiteral("、")));
}

QString sectionsOf(const SettingsLayout& layout) {
    QStringList names;
    for (const SettingsSection& s : layout) names << QStringLiteral("[%1]").arg(s.name);
    return QStringLiteral("項目の見出し：%1").arg(names.join(QStringLiteral("、")));
}

bool startsNote(const QString& text) {
    return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

// Whether a key of `section` holds a secret.
bool holdsSecret(const SettingsSection& section) {
    return std::any_of(section.keys.begin(), section.keys.end(),
                       [](const SettingKey& k) { return k.kind == SettingKind::Secret; });
}

// Whether `name` is the name of a key of any section of `layout`.
bool keyName(const SettingsLayout& layout, const QString& name) {
    return std::any_of(layout.begin(), layout.end(),
                       [&](const SettingsSection& s) { return s.key(name) != nullptr; });
}

// The sections of `layout` that take the key `name`, in their order, but
// `except`.
std::vector<const SettingsSection*> sectionsTaking(const SettingsLayout& layout,
                                                   const QString& name,
                                                   const SettingsSection* except = nullptr) {
    std::vector<const SettingsSection*> found;
    for (const SettingsSection& s : layout) {
        if (&s != except && s.key(name)) found.push_back(&s);
    }
    return found;
}

// What a line of `raw` holds; a fault says why it holds nothing readable.
struct ParsedLine {
    enum Kind { Nothing, Section, Setting, Fault } kind = Nothing;
    QString name;  // the section's, or the key
    QString value;
    QString reason;
    QString advice;  // "%1" … for the lines of `adviceLines`
    QStringList adviceLines;
    bool keyUnclear = false;
};

ParsedLine fault(const QString& reason, const QString& advice, const QStringList& lines = {}) {
    ParsedLine p;
    p.kind = ParsedLine::Fault;
    p.reason = reason;
    p.advice = advice;
    p.adviceLines = lines;
    return p;
}

// The half-width heading of `name`, with the note `rest` kept as one:
// advice never turns a heading into a note, which would put the lines
// under it into the section above (a mail password into [GradingFtp]).
QString headingLine(const QString& name, const QString& rest) {
    const QString heading = QStringLiteral("[%1]").arg(name);
    if (rest.isEmpty()) return heading;
    return heading + (startsNote(rest) ? QStringLiteral(" ") : QStringLiteral(" ; ")) + rest;
}

ParsedLine otherBrackets(const QString& name, const QString& rest) {
    return fault(QStringLiteral("項目の見出しが、半角の「[」と「]」で囲まれていません。"),
                 QStringLiteral("見出しは半角の「[」と「]」で囲んで下さい（%1）。"),
                 {headingLine(name, rest)});
}

// The brackets that make a line a heading whatever follows them: the
// half-width one, and those the input method types for it.
constexpr char16_t kOpeners[] = u"[［【〔";

// Every bracket a heading may be typed in, as NFKC folds it ("［" is "[",
// "（" is "(", the half-width "｢" is "「"): what the input method types for
// "[" in each of its modes, and the pairs beside them.
constexpr char16_t kAnyOpeners[] = u"[({<「『【〔〈《〖〘⦅";
constexpr char16_t kAnyClosers[] = u"])}>」』】〕〉》〗〙⦆";

QChar folded(QChar c) {
    // Only these blocks hold brackets that fold into another: super- and
    // subscripts, the angle brackets of the technical block, the vertical
    // and small forms, the half- and full-width forms.
    const char16_t u = c.unicode();
    const bool folds = (u >= 0x2070 && u <= 0x209F) || u == 0x2329 || u == 0x232A ||
                       (u >= 0xFE10 && u <= 0xFE6F) || u >= 0xFF00;
    if (!folds) return c;
    const QString f = QString(c).normalized(QString::NormalizationForm_KC);
    return f.size() == 1 ? f.front() : c;
}
bool opener(QChar c) { return QStringView(kAnyOpeners).contains(folded(c)); }
bool closer(QChar c) { return QStringView(kAnyClosers).contains(folded(c)); }
// Double quotes as they are typed: half-width, full-width, curly.
bool quoteMark(QChar c) { return QStringView(u"\"＂“”").contains(c); }

// A heading's name as the parser reads it and the boxes mend it:
// full-width letters are its letters ("[Ｍａｉｌ]" is [Mail]), the blanks
// around it are no part of it.
QString headingName(const QString& written) {
    return written.normalized(QString::NormalizationForm_KC).trimmed();
}

// A name that a box may show and a heading may hold: no "=" (a setting's
// line in brackets could hold a password), no quote.
bool plainName(const QString& name) {
    return !name.isEmpty() && std::none_of(name.begin(), name.end(),
                                           [](QChar c) { return c == u'=' || quoteMark(c); });
}

// One word: letters and digits of any script ("メール" too), "_", "-", ".".
bool oneWord(const QString& name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"_-.").contains(c);
    });
}

// How far apart two names are, in either case: letters left out, added or
// changed, two next to each other swapped ("Mial" and "Mail" are 1 apart).
int nameDistance(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    if (std::abs(x.size() - y.size()) > 2) return 3;
    std::vector<std::vector<qsizetype>> d(size_t(x.size() + 1),
                                          std::vector<qsizetype>(size_t(y.size() + 1)));
    for (qsizetype i = 0; i <= x.size(); ++i) d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= y.size(); ++j) d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const size_t u = size_t(i);
            const size_t v = size_t(j);
            const qsizetype changed = x.at(i - 1) == y.at(j - 1) ? 0 : 1;
            d[u][v] = std::min({d[u - 1][v] + 1, d[u][v - 1] + 1, d[u - 1][v - 1] + changed});
            if (i > 1 && j > 1 && x.at(i - 1) == y.at(j - 2) && x.at(i - 2) == y.at(j - 1))
                d[u][v] = std::min(d[u][v], d[u - 2][v - 2] + 1);
        }
    }
    return int(d.back().back());
}

// The section of `layout` a heading named `name` was meant for: the one of
// that name (`exact`), else the one whose name it misspells by a letter (two
// in a name of six letters or more) or its blanks, where only one is that
// near. Nothing when none is: a section the program does not read.
struct MeantSection {
    const SettingsSection* section = nullptr;
    bool exact = false;
};
// A name without the blanks in it ("Ma il" is "Mail").
QString withoutSpaces(const QString& name) {
    QString joined;
    for (const QChar c : name) {
        if (!c.isSpace()) joined += c;
    }
    return joined;
}
MeantSection meantSection(const SettingsLayout& layout, const QString& name) {
    if (const SettingsSection* s = sectionOf(layout, name)) return {s, true};
    const QString joined = withoutSpaces(name);
    if (!plainName(joined)) return {};
    const SettingsSection* nearest = nullptr;
    int best = 3;
    bool tie = false;
    for (const SettingsSection& s : layout) {
        const int d = nameDistance(joined, s.name);
        if (d > (s.name.size() >= 6 ? 2 : 1)) continue;
        if (d < best) {
            nearest = &s;
            best = d;
            tie = false;
        } else if (d == best) {
            tie = true;
        }
    }
    return {tie ? nullptr : nearest, false};
}

// How a line that may be a heading is written: a name between brackets of
// any kind (one or more on either side, or on one side only), before a
// colon, in double quotes, or alone, then what follows.
struct HeadingShape {
    QString name;  // as written, without the blanks around it
    QString rest;  // after its marks: nothing, a note, or other text
    int opens = 0;
    int closes = 0;
    bool halfWidth = true;  // every bracket it has is "[" or "]"
    bool colon = false;
    bool quotes = false;
};
HeadingShape headingShape(const QString& text) {
    HeadingShape h;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n && opener(text.at(i)); ++i) {
        ++h.opens;
        h.halfWidth = h.halfWidth && text.at(i) == u'[';
    }
    if (h.opens == 0 && i < n && quoteMark(text.at(i))) {
        h.quotes = true;
        ++i;
    }
    // The name ends at a bracket that closes one it opens with ("[Mail
    // (送受信)]" is named "Mail (送受信)"), or at any, where none opens it.
    QString pairs;
    for (qsizetype o = 0; o < h.opens; ++o)
        pairs += kAnyClosers[QStringView(kAnyOpeners).indexOf(folded(text.at(o)))];
    auto ends = [&](QChar c) { return h.opens == 0 ? closer(c) : pairs.contains(folded(c)); };
    const qsizetype from = i;
    while (i < n && !ends(text.at(i)) && text.at(i) != u';' && text.at(i) != u'#' &&
           !(h.quotes && quoteMark(text.at(i))))
        ++i;
    h.name = text.mid(from, i - from).trimmed();
    if (h.quotes) {
        // Without its closing quote it is no name in quotes.
        if (i == n || !quoteMark(text.at(i))) h.quotes = false;
        if (h.quotes) ++i;
    }
    for (; i < n && closer(text.at(i)); ++i) {
        ++h.closes;
        h.halfWidth = h.halfWidth && text.at(i) == u']';
    }
    h.rest = text.mid(i).trimmed();
    if (h.opens == 0 && h.closes == 0 && !h.quotes &&
        (h.name.endsWith(u':') || h.name.endsWith(u'：'))) {
        h.colon = true;
        h.name.chop(1);
        h.name = h.name.trimmed();
    }
    return h;
}

// What a heading written as `h` (its name read as `name`) should be:
// the heading of the section it was meant for, its note kept, never a note.
ParsedLine headingFault(const HeadingShape& h, const QString& name, const MeantSection& meant,
                        const SettingsLayout* layout) {
    const QString mended = meant.section ? meant.section->name : name;
    const bool brackets = h.opens > 0 || h.closes > 0;
    ParsedLine p;
    if (h.opens == 1 && h.closes == 1 && h.halfWidth) {
        // "[Install] 北海道": a note without its ";", or a name cut short.
        p = fault(
            QStringLiteral("見出しの「]」の後ろに、メモではない文字があります。"),
            QStringLiteral("「]」の後ろの文字を削除するか（%1）、メモであれば「;」を"
                           "付けて下さい（%2）。"),
            {QStringLiteral("[%1]").arg(mended), QStringLiteral("[%1] ; %2").arg(mended, h.rest)});
    } else if (h.opens == 1 && h.closes == 0 && h.halfWidth) {
        // Left open: a note after the name belongs after the "]".
        const QString reason = QStringLiteral("「[」で始まる行が「]」で閉じられていません。");
        p = h.rest.isEmpty()
                ? fault(reason, QStringLiteral("行の終わりに「]」を付けて下さい（%1）。"),
                        {QStringLiteral("[%1]").arg(mended)})
                : fault(reason, QStringLiteral("見出しの名前の後ろに「]」を付けて下さい（%1）。"),
                        {QStringLiteral("[%1] %2").arg(mended, h.rest)});
    } else if (h.opens > 0 && h.closes > 0 && h.halfWidth) {
        p = fault(QStringLiteral("見出しの「[」や「]」が二重になっています。"),
                  QStringLiteral("見出しは「[」と「]」一つずつで囲んで下さい（%1）。"),
                  {headingLine(mended, h.rest)});
    } else if (!brackets && !h.colon && !h.quotes) {
        // A section's name alone on its line.
        p = fault(QStringLiteral("「設定名=値」の形になっていません。"),
                  QStringLiteral("項目の見出しであれば、半角の「[」と「]」で囲んで下さい（%1）。"),
                  {headingLine(mended, h.rest)});
        p.keyUnclear = true;
    } else {
        p = otherBrackets(mended, h.rest);
    }
    if (layout && !meant.section && plainName(name)) {
        // No section is near: every section the file takes is named, and
        // none is chosen for the user.
        p.reason += QStringLiteral("「%1」という項目はありません。").arg(shortened(name));
        p.advice =
            QStringLiteral("見出しは、半角の「[」と「]」で囲んだ次のどれかにして下さい。\r%1")
                .arg(sectionsOf(*layout));
        p.adviceLines.clear();
        p.keyUnclear = false;
    } else if (meant.section && !meant.exact) {
        p.reason += QStringLiteral("「%1」という項目はありません（[%2] の見出しと思われます）。")
                        .arg(shortened(name), meant.section->name);
    }
    return p;
}

// What line `text` (trimmed, neither blank nor a note) is as a heading:
// the heading the file takes ("[name]", a note or nothing after it), one
// written another way (the heading it should be), or nullopt: no heading.
// The one place that tells a heading: the parser reads by it, and the
// boxes show and mend by it. With `layout`, a name misspelt or in
// full-width letters is mended into its section's; a line that names a
// section alone, in quotes or with a colon ("Mail", "\"Mail\"", "Mail:"),
// or misspells it alone ("Mial"), is one too.
std::optional<ParsedLine> readHeading(const QString& text, const SettingsLayout* layout) {
    const HeadingShape h = headingShape(text);
    const QString name = headingName(h.name);
    const bool noteAfter = h.rest.isEmpty() || startsNote(h.rest);
    if (h.opens == 1 && h.closes == 1 && h.halfWidth && noteAfter) {
        ParsedLine p;
        p.kind = ParsedLine::Section;
        p.name = name;
        return p;
    }
    const MeantSection meant = layout ? meantSection(*layout, name) : MeantSection{};
    // A line that starts with a square bracket is a heading whatever
    // follows; any other only where nothing else is meant: a name alone
    // in brackets (a section's with text after it, kept as a note), a word
    // before a colon that is no key's name, a section's name in quotes, a
    // section's name alone or one word that misspells it and is no key's
    // name ("Mial", "Mail1", "Ma il" as "[Ma il]" is read; any other word
    // may be the half of a wrapped password).
    if (!QStringView(kOpeners).contains(text.front())) {
        if (h.opens > 0 || h.closes > 0) {
            if (!plainName(name) || (!noteAfter && !(h.closes > 0 && meant.section)))
                return std::nullopt;
        } else if (!noteAfter) {
            return std::nullopt;
        } else if (h.colon) {
            if (!oneWord(name) || (layout && !meant.section && keyName(*layout, name)))
                return std::nullopt;
        } else if (h.quotes) {
            if (!meant.section) return std::nullopt;
        } else if (!meant.exact && (!meant.section || !oneWord(withoutSpaces(name)) ||
                                    keyName(*layout, withoutSpaces(name)))) {
            return std::nullopt;
        }
    }
    return headingFault(h, name, meant, layout);
}

// How a box ends what it says, by when the file is checked.
QString cannotGoOn(SettingsCheck when) {
    return when == SettingsCheck::AtStart ? QStringLiteral("起動できません")
                                          : QStringLiteral("実行できません");
}
QString mendAndRetry(SettingsCheck when) {
    return QStringLiteral("データは何も変更していません。設定ファイルを直してから、%1下さい。")
        .arg(when == SettingsCheck::AtStart ? QStringLiteral("もう一度起動して")
                                            : QStringLiteral("もう一度実行して"));
}

// A box names at most this many lines of a file, and says how many more:
// Qt lays out the whole text of a box before it shows it, and a box that
// named every line of a damaged file of thousands was not drawn for
// minutes, its OK button then below the screen. An account's name and
// password are a line or two.
constexpr qsizetype kNamedLines = 10;

// What a box that names some of its `lines` says of the `more` it does not
// name: once those are mended, the file is read again and the next box
// names the next ones.
QString namedLater(qsizetype more, const QString& lines, SettingsCheck when) {
    if (more <= 0) return QString();
    return QStringLiteral(
               "このほかにも、%1が%2行あります。上に挙げた行を直してから%3と、続きをお知らせ"
               "します。")
        .arg(lines)
        .arg(more)
        .arg(when == SettingsCheck::AtStart ? QStringLiteral("もう一度起動する")
                                            : QStringLiteral("もう一度実行する"));
}

// The mark of the `k`th (from 0) of the parts of one step: ①, ②, … ㉟, then
// the number in parentheses.
QString circled(qsizetype k) {
    if (k < 20) return QChar(char16_t(0x2460 + k));
    if (k < 35) return QChar(char16_t(0x3251 + (k - 20)));
    return QStringLiteral("（%1）").arg(k + 1);
}

// `parts` as one step of a box, done in their order (each number in a part
// as the file stands when the part is reached); one part as it is.
QString together(const QStringList& parts) {
    if (parts.size() < 2) return parts.value(0);
    QString step =
        QStringLiteral("次の各行を、①から順に直す（どの行番号も、そこに来たときの番号です）：");
    for (qsizetype k = 0; k < parts.size(); ++k) {
        step += circled(k) + parts.at(k);
        if (!parts.at(k).endsWith(u'。')) step += u'。';
    }
    return step;
}

// What stands in a box for what is not shown: in the box's copy of the
// line, and in the lines of its advice.
struct Masks {
    QString secret;  // the value of a key that holds a secret
    QString value;   // the value of a key the section does not know
    QString line;    // a line whose key cannot be told
    // The quotes that enclose a value are kept (in advice, which shows
    // where a quote goes).
    bool quotes = false;
};
const Masks& lineMasks() {
    static const Masks masks{QStringLiteral("（パスワードのため表示しません）"),
                             QStringLiteral("（値は表示しません）"),
                             QStringLiteral("（この行は表示しません）"), false};
    return masks;
}
const Masks& adviceMasks() {
    static const Masks masks{QStringLiteral("…"), QStringLiteral("…"), QStringLiteral("…"), true};
    return masks;
}

// `value`, all that follows a key and its "=", behind `mask`; the blanks
// around it are kept, and with `quotes` the quotes that enclose it.
QString maskValue(const QString& value, const QString& mask, bool quotes) {
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && blank(value.at(from))) ++from;
    while (to > from && blank(value.at(to - 1))) --to;
    if (from == to) return value;
    const QString inner = value.mid(from, to - from);
    const bool opens = quotes && inner.startsWith(QLatin1Char('"'));
    const bool closes = opens && inner.size() >= 2 && inner.endsWith(QLatin1Char('"'));
    return value.left(from) + (opens ? QStringLiteral("\"") : QString()) + mask +
           (closes ? QStringLiteral("\"") : QString()) + value.mid(to);
}

// The line as a box shows it: a value only where `layout` knows its key,
// in the section `group`, as one that holds no secret. A password may
// stand under a key misspelt ("Pasword"), on a line that cannot be read
// ("Password pr,og"), or wrapped onto a line of its own: every value the
// table does not vouch for is masked. A heading holds no value and is
// shown. `guessed`: the line's key is only a guess (the line has no "="),
// so an unknown one is not shown either. Whole: shownLine() shortens it.
QString wholeShownLine(const QString& line, const QString& group, const SettingsLayout& layout,
                       const Masks& masks, bool guessed) {
    const SettingsSection* section = sectionOf(layout, group);
    auto keyOf = [&](const QString& name) {
        return section ? section->key(withoutBlanks(name)) : nullptr;
    };
    const QString text = withoutBlanks(line);
    if (text.isEmpty()) return line;
    if (startsNote(text)) {
        qsizetype at = line.indexOf(text.front()) + 1;
        while (at < line.size() && blank(line.at(at))) ++at;
        return line.left(at) + wholeShownLine(line.mid(at), group, layout, masks, guessed);
    }
    qsizetype eq = -1;
    for (const QChar mark : {QChar(u'='), QChar(u'＝')}) {
        const qsizetype i = line.indexOf(mark);
        if (i >= 0 && (eq < 0 || i < eq)) eq = i;
    }
    if (eq >= 0 && !withoutBlanks(line.left(eq)).isEmpty()) {
        const SettingKey* key = keyOf(line.left(eq));
        if (key && key->kind != SettingKind::Secret) return line;
        if (!key && guessed) return masks.line;
        return line.left(eq + 1) +
               maskValue(line.mid(eq + 1), key ? masks.secret : masks.value, masks.quotes);
    }
    // A heading, or a section's name in any brackets, holds no value.
    if (readHeading(text.trimmed(), &layout)) return line;
    // "Key value", "Key: value": a key the section knows, then its value.
    auto separator = [](QChar c) { return QStringView(u" \t　:：").contains(c); };
    qsizetype from = 0;
    while (from < line.size() && blank(line.at(from))) ++from;
    qsizetype end = from;
    while (end < line.size() && !separator(line.at(end))) ++end;
    const SettingKey* key = keyOf(line.mid(from, end - from));
    if (!key) return masks.line;
    if (key->kind != SettingKind::Secret) return line;
    qsizetype to = end;
    while (to < line.size() && separator(line.at(to))) ++to;
    return to < line.size() ? line.left(to) + masks.secret : line;
}
// The line as a box shows it (wholeShownLine()), no longer than fits.
QString shownLine(const QString& line, const QString& group, const SettingsLayout& layout,
                  const Masks& masks, bool guessed = false) {
    return shortened(wholeShownLine(line, group, layout, masks, guessed));
}

// `format` with "%1", "%2" … replaced by `parts` in one pass: a "%1" that a
// part holds stays as written.
QString fillIn(const QString& format, const QStringList& parts) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == u'%' && i + 1 < format.size()) {
            const int n = format.at(i + 1).digitValue();
            if (n >= 1 && n <= parts.size()) {
                out += parts.at(n - 1);
                ++i;
                continue;
            }
        }
        out += format.at(i);
    }
    return out;
}

qsizetype firstOf(const QString& text, QStringView marks, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (marks.contains(text.at(i))) return i;
    }
    return -1;
}

// The number a Number key reads `value` as, where it takes it.
std::optional<int> numberOf(const SettingKey& key, const QString& value) {
    const std::optional<int> n = settingsNumber(value);
    if (!n) return std::nullopt;
    const bool taken = key.only.isEmpty() ? *n >= key.min && *n <= key.max : key.only.contains(*n);
    return taken ? n : std::nullopt;
}

bool asciiDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Whether `key` takes `value` as its kind reads it: a number typed in
// full-width digits, with blanks around it, is the number.
bool takes(const SettingKey& key, const QString& value) {
    if (key.empty && value.trimmed().isEmpty()) return true;
    switch (key.kind) {
        case SettingKind::Text:
        case SettingKind::Secret:
            return true;
        case SettingKind::Number:
            return numberOf(key, value).has_value();
        case SettingKind::Digits: {
            const QString digits = halfWidthDigits(value.trimmed());
            return asciiDigits(digits) && key.only.contains(digits.size());
        }
    }
    return false;
}

// Line `number` (`text` as written), whose value `value` its key `key` of
// section `group` does not take: the line, the key and what it takes. A
// note after the value ("StartTls=1 ; 必須") is named as such, with the line
// that holds the value alone.
QString unusableValueText(int number, const QString& text, const QString& group,
                          const SettingKey& key, const QString& value,
                          const SettingsLayout& layout) {
    QString said = QStringLiteral(
                       "%1行目：%2　[%3] %4 の値「%5」は使えません。%4 には%6を書いて"
                       "下さい。")
                       .arg(QString::number(number), shownLine(text, group, layout, lineMasks()),
                            group, key.name, shortened(value), key.takes);
    const qsizetype note = firstOf(value, u";#");
    if (const QString before = withoutBlanks(value.left(note)); note > 0 && takes(key, before)) {
        said += QStringLiteral(
                    "値の後ろにメモは書けません。メモは別の行に、行の先頭に「;」を付けて"
                    "書いて下さい（%1=%2）。")
                    .arg(key.name, shortened(before));
    }
    return said;
}

// A line without "=" that is no heading: a setting written another way
// ("Mode 11", "RegionCode＝01000" with the input method on), or a note
// without its ";".
ParsedLine parseWithoutEquals(const QString& text) {
    const qsizetype wide = text.indexOf(u'＝');
    if (wide > 0 && !text.left(wide).trimmed().isEmpty()) {
        return fault(QStringLiteral("「=」が全角の「＝」で書かれています。"),
                     QStringLiteral("半角の「=」にして下さい（%1）。"),
                     {text.left(wide).trimmed() + u'=' + withoutBlanks(text.mid(wide + 1))});
    }
    // A key, then blanks or a colon, then a value: the setting it would be.
    auto separator = [](QChar c) { return QStringView(u" \t　:：").contains(c); };
    qsizetype from = 0;
    while (from < text.size() && !separator(text.at(from))) ++from;
    qsizetype to = from;
    while (to < text.size() && separator(text.at(to))) ++to;
    const QString reason = QStringLiteral("「設定名=値」の形になっていません。");
    const QString note = QStringLiteral("; ") + text;
    ParsedLine p =
        from > 0 && to < text.size()
            ? fault(reason,
                    QStringLiteral("設定であれば「設定名=値」の形に（%1）、メモであれば行の先頭に"
                                   "「;」を付けて下さい（%2）。"),
                    {text.left(from) + u'=' + text.mid(to), note})
            : fault(reason,
                    QStringLiteral("設定であれば「設定名=値」の形に、メモであれば行の先頭に「;」を"
                                   "付けて下さい（%1）。"),
                    {note});
    p.keyUnclear = true;
    return p;
}

// Whether `raw` is ASCII alone (its bytes looked at eight at a time: a line
// may be a megabyte).
bool asciiAlone(const QByteArray& raw) {
    const char* const bytes = raw.constData();
    quint64 seen = 0;
    qsizetype i = 0;
    for (; i + 8 <= raw.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        seen |= word;
    }
    if (i < raw.size() && raw.size() >= 8) {
        // (The last eight bytes, some of them looked at already.)
        quint64 word;
        std::memcpy(&word, bytes + raw.size() - 8, 8);
        seen |= word;
    } else {
        for (; i < raw.size(); ++i) seen |= uchar(bytes[i]);
    }
    return (seen & 0x8080808080808080ULL) == 0;
}

// What line `raw` holds. With `layout`, a line is read as a heading of its
// sections where it names one (readHeading()).
ParsedLine parseLine(const QByteArray& raw, const SettingsLayout* layout = nullptr) {
    ParsedLine p;
    auto unreadable = [] {
        return fault(QStringLiteral("UTF-8 の文字として読めない部分があります（Shift_JIS など、"
                                    "ほかの文字コードで保存されたと思われます）。"),
                     QStringLiteral("設定ファイルを文字コード UTF-8 で保存し直して下さい。"));
    };
    // A blank line, a note, and a line of ASCII alone that is a setting
    // whose value is not in quotes (most lines of any file) are read from
    // their bytes, as they would be from their text: a file of a megabyte
    // is read at every start and use, and a copy of each line as text was a
    // third of that. (The blanks of ASCII are those QString::trimmed()
    // takes; a line that opens with a full-width blank is read as text.)
    const char* const bytes = raw.constData();
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype from = 0;
    while (from < raw.size() && space(bytes[from])) ++from;
    if (from == raw.size() || bytes[from] == ';' || bytes[from] == '#')
        return QUtf8StringView(raw).isValidUtf8() ? p : unreadable();
    // (A heading, "[", is read as text.)
    const bool plain = uchar(bytes[from]) < 0x80 && bytes[from] != '[' && asciiAlone(raw);
    if (const qsizetype eq = plain ? raw.indexOf('=') : -1; eq > from) {
        qsizetype keyTo = eq;
        while (keyTo > from && space(bytes[keyTo - 1])) --keyTo;
        auto layoutBlank = [](char c) { return c == ' ' || c == '\t'; };
        qsizetype valueFrom = eq + 1;
        qsizetype valueTo = raw.size();
        while (valueFrom < valueTo && layoutBlank(bytes[valueFrom])) ++valueFrom;
        while (valueTo > valueFrom && layoutBlank(bytes[valueTo - 1])) --valueTo;
        if (valueFrom == valueTo || bytes[valueFrom] != '"') {
            p.kind = ParsedLine::Setting;
            p.name = QString::fromLatin1(bytes + from, keyTo - from);
            p.value = QString::fromLatin1(bytes + valueFrom, valueTo - valueFrom);
            return p;
        }
    }
    if (!QUtf8StringView(raw).isValidUtf8()) return unreadable();
    const QString line = QString::fromUtf8(raw);
    const QString text = line.trimmed();
    if (text.isEmpty() || startsNote(text)) return p;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || QStringView(kOpeners).contains(text.front())) {
        if (std::optional<ParsedLine> heading = readHeading(text, layout)) return *heading;
    }
    if (eq < 0) return parseWithoutEquals(text);
    // (Each read from the line's text as it is: one copy of it apiece.)
    const QString key = QStringView(line).left(eq).trimmed().toString();
    if (key.isEmpty()) {
        p = fault(QStringLiteral("「=」の前に設定名がありません。"),
                  QStringLiteral("「設定名=値」の形にするか、要らない行であれば削除して下さい。"));
        p.keyUnclear = true;
        return p;
    }
    QString value = withoutBlanks(QStringView(line).mid(eq + 1)).toString();
    if (value.startsWith(QLatin1Char('"'))) {
        if (!quoted(value)) {
            // The advice shows the line as mended (a password as "…").
            const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
            if (close > 0) {
                // A note after the closing quote, say: which was meant
                // cannot be told.
                p = fault(QStringLiteral("「\"」で囲んだ値の後ろに、ほかの文字があります。"),
                          QStringLiteral("「\"」の後ろの文字を削除するか（%1）、値全体を「\"」"
                                         "で囲んで下さい（%2）。"),
                          {key + u'=' + value.left(close + 1), key + u'=' + u'"' + value + u'"'});
            } else {
                p = fault(
                    QStringLiteral("値が「\"」で始まっていますが、「\"」で閉じられていません。"),
                    QStringLiteral("値の終わりに「\"」を付けて下さい（%1）。"),
                    {key + u'=' + value + u'"'});
            }
            p.name = key;  // the line to replace when the value is set
            return p;
        }
        value = value.mid(1, value.size() - 2);
    }
    p.kind = ParsedLine::Setting;
    p.name = key;
    p.value = value;
    return p;
}

// The value as a line holds it: in quotes where the reading would
// otherwise take blanks off its ends or a quote that opens it for one that
// encloses it.
QString lineValue(const QString& value) {
    if (value.isEmpty()) return value;
    const bool enclose =
        value.startsWith(QLatin1Char('"')) || blank(value.front()) || blank(value.back());
    return enclose ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool oneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

// The key of the hash the check of lines written again takes each line by:
// drawn once a run from the system's source of randomness, so that no one
// who writes a settings file can make its lines share one hash.
size_t lineSeed() {
    static const size_t seed = size_t(QRandomGenerator::system()->generate64()) | 1;
    return seed;
}

}  // namespace

PlainFile readPlainFile(const QString& path, qint64 limit) {
    PlainFile f;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened: opening a device may do something.
    if (::stat(name.constData(), &st) != 0) {
        f.state = errno == ENOENT || errno == ENOTDIR ? PlainFile::Missing : PlainFile::Unreadable;
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.state = PlainFile::NotPlain;
        return f;
    }
    // Without waiting: a pipe put in its place meanwhile opens at once, and
    // is refused as what it is.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        f.state = errno == ENOENT || errno == ENOTDIR ? PlainFile::Missing : PlainFile::Unreadable;
        return f;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.state = PlainFile::NotPlain;
    } else {
        // One byte past the limit tells a file larger than it.
        f.bytes.resize(
            qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(st.st_size + 1, 4096))));
        qsizetype got = 0;
        for (;;) {
            if (got == f.bytes.size()) {
                if (got > limit) break;
                f.bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(got) * 2)));
            }
            const ssize_t n = ::read(fd, f.bytes.data() + got, size_t(f.bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                f.state = PlainFile::Unreadable;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        if (f.state == PlainFile::Read && got > limit) {
            f.state = PlainFile::TooLarge;
            got = qsizetype(limit);
        }
        f.bytes.truncate(got);
    }
    ::close(fd);
    if (f.state == PlainFile::Unreadable || f.state == PlainFile::NotPlain) f.bytes.clear();
    return f;
}

std::optional<QByteArray> readPlainFileStart(const QString& path, qint64 limit) {
    PlainFile file = readPlainFile(path, limit);
    if (file.state != PlainFile::Read && file.state != PlainFile::TooLarge) return std::nullopt;
    return std::move(file.bytes);
}

SettingsFile SettingsFile::read(const QString& path) {
    const PlainFile file = readPlainFile(path, kSettingsFileMaxBytes);
    if (file.state == PlainFile::Missing) return {};
    if (file.state == PlainFile::Read) return parse(file.bytes);
    // One that is there but cannot be read would pass for one without
    // settings: the defaults would be used, a first start would store them.
    SettingsFile f;
    f.fault_ = SettingsFault{};
    switch (file.state) {
        case PlainFile::NotPlain:
            f.fault_->reason = QStringLiteral(
                "通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなど、"
                "またはそれを指すリンクです）。");
            f.fault_->advice = QStringLiteral(
                "設定ファイルは、UTF-8 で保存した通常のテキストファイルにして下さい。");
            break;
        case PlainFile::TooLarge:
            f.fault_->reason =
                QStringLiteral(
                    "ファイルが大きすぎます（%1 KB を超えています）。設定ファイルでは"
                    "ないファイルかもしれません。")
                    .arg(kSettingsFileMaxBytes / 1024);
            f.fault_->advice = QStringLiteral(
                "設定ファイルの中身を確かめて下さい（設定ファイルは、ふつう数 KB です）。");
            break;
        default:
            f.fault_->reason = QStringLiteral(
                "ファイルを開けません（読み取りの権限がないか、読み取りに失敗しました）。");
            f.fault_->advice = QStringLiteral("ファイルの読み取り権限を確かめて下さい。");
            break;
    }
    return f;
}

SettingsFile SettingsFile::parse(const QByteArray& bytes) {
    SettingsFile f;
    QByteArray content = bytes;
    if (content.startsWith(kByteOrderMark)) {
        f.bom_ = true;
        content.remove(0, 3);
    }
    // A line ends in LF, CR LF or a CR alone; the line end of the last line
    // closes the file and opens no line. Lines written later end as the
    // first one does.
    QList<QByteArray> raws;
    bool endSeen = false;
    qsizetype from = 0;
    // (Each end found by a search of its own, which takes the bytes many at
    // a time: a file of a megabyte is read at every start and use.)
    auto next = [&](char end, qsizetype after) {
        const qsizetype at = content.indexOf(end, after);
        return at < 0 ? content.size() : at;
    };
    qsizetype lf = -1;
    qsizetype cr = -1;
    for (qsizetype at = 0;; ++at) {
        if (lf < at) lf = next('\n', at);
        if (cr < at) cr = next('\r', at);
        at = std::min(lf, cr);
        if (at >= content.size()) break;
        const char c = content.at(at);
        raws << content.mid(from, at - from);
        const bool crLf = c == '\r' && at + 1 < content.size() && content.at(at + 1) == '\n';
        if (!endSeen) f.lineEnd_ = crLf ? "\r\n" : QByteArray(1, c);
        endSeen = true;
        if (crLf) ++at;
        from = at + 1;
    }
    if (from < content.size()) raws << content.mid(from);
    QString group;
    // (Made once at its size: a file of many short lines would have the
    // lines moved again and again as they grow.)
    f.lines_.reserve(size_t(raws.size()));
    for (qsizetype i = 0; i < raws.size(); ++i) {
        const QByteArray& raw = raws.at(i);
        const ParsedLine p = parseLine(raw);
        Line line{raw, group, {}, {}, false, false};
        switch (p.kind) {
            case ParsedLine::Section:
                group = p.name;
                line.group = group;
                line.heading = true;
                break;
            case ParsedLine::Setting:
                line.key = p.name;
                line.value = p.value;
                break;
            case ParsedLine::Fault:
                line.key = p.name;
                line.broken = true;
                if (!f.fault_) {
                    f.fault_ = SettingsFault{int(i) + 1,  QString::fromUtf8(raw), p.reason,
                                             p.advice,    p.adviceLines,          group,
                                             p.keyUnclear};
                }
                break;
            case ParsedLine::Nothing:
                break;
        }
        f.lines_.push_back(std::move(line));
    }
    return f;
}

std::optional<QString> SettingsFile::find(const QString& group, const QString& key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (!it->broken && !it->key.isEmpty() && sameName(it->group, group) &&
            sameName(it->key, key))
            return it->value;
    }
    return std::nullopt;
}

QString SettingsFile::value(const QString& group, const QString& key) const {
    return find(group, key).value_or(QString());
}

QString SettingsFile::unusedLines(const QString& file, const SettingsLayout& layout,
                                  SettingsCheck when) const {
    // Each line by its section and key only: a value, a password's too,
    // is never shown.
    if (layout.empty()) return QString();
    QStringList listed;
    bool sections = false;
    bool placing = false;
    // The settings above every heading that a section takes: each is given
    // its section's heading, which takes every line below it up to the next
    // heading. So that it takes none the box does not name, they are named
    // from the lowest up: where more stand than a box lists, the lowest.
    std::vector<size_t> placed;
    std::vector<size_t> settings;  // every setting above every heading
    for (size_t i = 0; i < lines_.size() && !lines_[i].heading; ++i) {
        if (lines_[i].broken || lines_[i].key.isEmpty()) continue;
        settings.push_back(i);
        if (keyName(layout, lines_[i].key)) placed.push_back(i);
    }
    const size_t from = !placed.empty() && qsizetype(settings.size()) > kNamedLines
                            ? settings[settings.size() - size_t(kNamedLines)]
                            : 0;
    // The sections that take the key of line `i`.
    auto takers = [&](size_t i) { return sectionsTaking(layout, lines_[i].key); };
    // Of the lines above every heading, the one whose heading takes line
    // `i` as well: the nearest line above it that a section takes, where
    // that section alone takes the keys of both (the heading of the first
    // of [Install]'s lines takes the others). `i` itself where it is the
    // first of them, or where the lines around it do not tell.
    auto headed = [&](size_t i) {
        const std::vector<const SettingsSection*> own = takers(i);
        size_t top = i;
        for (auto it = std::find(placed.begin(), placed.end(), i);
             it != placed.begin() && *(it - 1) >= from; --it) {
            if (own.size() != 1 || takers(*(it - 1)) != own) break;
            top = *(it - 1);
        }
        return top;
    };
    // Every such line is counted; the first from the top are named, each
    // with what to do with it. The lines above every heading that the
    // heading written before the first of them takes are one step: named
    // alone, a line of them had nothing to do.
    qsizetype count = 0;
    qsizetype shown = 0;
    struct Step {
        size_t from, to;   // its lines
        QString text;      // what follows "N行目："
        QStringList keys;  // of the lines above every heading
        QString headings;
    };
    std::vector<Step> steps;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.broken || (!l.heading && l.key.isEmpty())) continue;
        const SettingsSection* section = sectionOf(layout, l.group);
        // (The keys under a heading that is no section's are named with
        // their heading.)
        const bool unused =
            l.heading ? !section : l.group.isEmpty() || (section && !section->key(l.key));
        if (!unused) continue;
        ++count;
        if (i < from) continue;
        if (l.heading) {
            if (shown == kNamedLines) continue;
            ++shown;
            // Named as written ("[Ｍｉａｌ]"); one that misspells a section's
            // name is mended into it, its note kept.
            const HeadingShape h = headingShape(QString::fromUtf8(l.raw).trimmed());
            QString said = QStringLiteral("[%1] という項目はありません。").arg(shortened(h.name));
            if (const MeantSection meant = meantSection(layout, l.group); meant.section) {
                said += QStringLiteral("[%1] の見出しであれば、名前を直す（%2）。")
                            .arg(meant.section->name,
                                 shortened(headingLine(meant.section->name, h.rest)));
            }
            said += QStringLiteral(
                "ほかの項目の見出しであれば、名前を直す。要らない項目であれば、見出しとその下の"
                "行をまとめて削除するか、すべてメモにする。");
            steps.push_back({i, i, said, {}, {}});
            sections = true;
        } else if (l.group.isEmpty()) {
            // A key no section knows may be the half of a password as well.
            if (!keyName(layout, l.key)) {
                if (shown == kNamedLines) continue;
                ++shown;
                steps.push_back(
                    {i,
                     i,
                     QStringLiteral("項目の見出し（[%1] など）より前に、設定の行があります（設定"
                                    "名は表示しません）。設定名を直して、その項目の見出しを前に"
                                    "書くか、要らない行であれば削除する。")
                         .arg(layout.front().name),
                     {},
                     {}});
                sections = true;
                continue;
            }
            // Under the heading written before the line of its step.
            if (const size_t top = headed(i); top != i) {
                const auto step = std::find_if(steps.begin(), steps.end(),
                                               [&](const Step& s) { return s.from == top; });
                if (step != steps.end()) {
                    step->to = i;
                    step->keys << l.key;
                    ++shown;
                    continue;
                }
            }
            if (shown == kNamedLines) continue;
            ++shown;
            // The heading of each section that may be its own, before it.
            QStringList headings;
            for (const SettingsSection* s : takers(i))
                headings << QStringLiteral("[%1] の設定であれば、%2行目の前に [%1] の見出しを書く")
                                .arg(s->name)
                                .arg(i + 1);
            steps.push_back({i, i, {}, {l.key}, headings.join(QStringLiteral("／"))});
            sections = true;
            placing = true;
        } else {
            if (shown == kNamedLines) continue;
            ++shown;
            // Where the section holds a password, a key no section knows
            // may be the second half of one wrapped after its "="
            // ("MjR4eA=="); one that another section holds ("Password"
            // under [Ftp]) is a key put in the wrong place.
            steps.push_back(
                {i,
                 i,
                 (holdsSecret(*section) && !keyName(layout, l.key)
                      ? QStringLiteral("[%1] にない設定名の行があります（パスワードの一部かもしれ"
                                       "ないため、設定名は表示しません）。")
                            .arg(section->name)
                      : QStringLiteral("[%1] %2 という設定はありません。")
                            .arg(l.group, shortened(l.key))) +
                     QStringLiteral("設定名を直すか、要らない行であれば削除する。"),
                 {},
                 {}});
            if (!listed.contains(keysOf(*section))) listed << keysOf(*section);
        }
    }
    if (steps.empty()) return QString();
    // From the last line up: a line deleted, or a heading written before
    // one, moves only the lines below it, already done.
    QStringList named;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Step& step = *it;
        const QString lines =
            step.from == step.to
                ? QStringLiteral("%1行目").arg(step.from + 1)
                : QStringLiteral("%1行目～%2行目").arg(step.from + 1).arg(step.to + 1);
        named << QStringLiteral("・%1：%2")
                     .arg(lines,
                          step.keys.isEmpty()
                              ? step.text
                              : QStringLiteral("%1 は、項目の見出し（[%2] など）より前にあります。"
                                               "　［%3］")
                                    .arg(step.keys.join(QStringLiteral("、")), layout.front().name,
                                         step.headings));
    }
    if (sections) listed << sectionsOf(layout);
    // A heading put away alone would put the lines under it into the
    // section above: a mail password would become the FTP server's.
    const QString away =
        sections ? QStringLiteral(
                       "見出しだけを削除したりメモにしたりすると、その下の行は上の項目の設定に"
                       "なります。")
                 : QString();
    // A setting above every heading is of no section: given the heading
    // of its own, it is read; deleted, it is lost.
    const QString place =
        placing ? QStringLiteral(
                      "見出しより前の行は、どの項目の設定にもなりません。［］の中は、その行が"
                      "その項目の設定であったときに書き足す見出しです（半角の「[」と「]」で"
                      "囲みます）。")
                : QString();
    return QStringLiteral(
               "設定ファイル「%1」に、使われない行があるため、%2。\r\r"
               "項目名と設定名を確かめて、次のとおりに直して下さい（大文字と小文字の違いは問い"
               "ません）。%3%4%5\r%6\r\r%7\r\r%8%9")
        .arg(QDir::toNativeSeparators(file), cannotGoOn(when), place, away,
             named.size() > 1
                 ? QStringLiteral("ファイルの下の行から順に並べているため、上から順に直せば、"
                                  "どの行番号も、そこに来たときの番号のままです。")
                 : QString(),
             named.join(QStringLiteral("\r")), listed.join(QStringLiteral("\r")),
             namedLater(count - shown, QStringLiteral("使われない行"), when).isEmpty()
                 ? QString()
                 : namedLater(count - shown, QStringLiteral("使われない行"), when) +
                       QStringLiteral("\r\r"),
             mendAndRetry(when));
}

QString SettingsFile::missingHeadings(const QString& file, const SettingsLayout& layout,
                                      SettingsCheck when) const {
    auto setting = [&](size_t j) { return lines_[j].setting(); };
    auto takers = [&](const QString& key) { return sectionsTaking(layout, key); };
    // A line under the heading of a section that does not take its key,
    // where another section takes it: that section's heading is missing
    // above it. Lines before every heading, or under a heading the layout
    // does not hold, are unusedLines()'s.
    auto misplaced = [&](size_t j, const SettingsSection* section) {
        return section && setting(j) && !section->key(lines_[j].key) &&
               !takers(lines_[j].key).empty();
    };
    // One box names one heading, the first from the top: once it is written
    // the file is read again, so that no place depends on the order the
    // places are written in, nor on a line's number before another heading.
    const SettingsSection* under = nullptr;
    size_t p = 0;
    {
        const SettingsSection* section = nullptr;
        for (size_t j = 0; j < lines_.size() && !under; ++j) {
            if (lines_[j].heading) {
                section = sectionOf(layout, lines_[j].group);
            } else if (misplaced(j, section)) {
                p = j;
                under = section;
            }
        }
    }
    if (!under) return QString();

    // What a line's key tells of its section: one section's for certain,
    // or an account's (a key two sections take, or a password's), whose
    // section the lines around it do not tell. A line that is no setting,
    // or whose key no section takes, tells nothing.
    struct Kind {
        const SettingsSection* certain = nullptr;
        bool account = false;
        bool stops = false;  // a heading (or a line that cannot be read)
    };
    auto kindOf = [&](size_t j) {
        Kind k;
        const Line& l = lines_[j];
        k.stops = l.heading || l.broken;
        if (!setting(j)) return k;
        const std::vector<const SettingsSection*> t = takers(l.key);
        const bool secret = std::any_of(t.begin(), t.end(), [&](const SettingsSection* s) {
            return s->key(l.key)->kind == SettingKind::Secret;
        });
        if (t.size() > 1 || secret) {
            k.account = true;
        } else if (!t.empty()) {
            k.certain = t.front();
        }
        return k;
    };
    // Whether account lines `run` can be one account: no key twice, and a
    // section that takes every key.
    auto oneAccount = [&](const std::vector<size_t>& run) {
        for (size_t a = 0; a < run.size(); ++a) {
            for (size_t b = a + 1; b < run.size(); ++b) {
                if (sameName(lines_[run[a]].key, lines_[run[b]].key)) return false;
            }
        }
        return std::any_of(layout.begin(), layout.end(), [&](const SettingsSection& s) {
            return std::all_of(run.begin(), run.end(),
                               [&](size_t j) { return s.key(lines_[j].key) != nullptr; });
        });
    };
    // The account lines right above line `below` whose keys `fits` takes
    // (and the heading's section does), up to a line of one section: the
    // missing heading may stand above them or below. Right under their
    // heading, with nothing between but such lines, the heading tells whose
    // they are, unless a key met again among them says that another account
    // stands there (the FTP account right above the mail account, the
    // heading between them lost): then every account line of them is asked
    // about, up to a line of one section or a heading, since one account
    // may hold a key twice as well (a password written again, old and new).
    auto accountsAbove = [&](size_t below, const std::function<bool(const QString&)>& fits) {
        std::vector<size_t> found;
        auto next = [&](size_t j) {
            const Kind k = kindOf(j);
            if (k.stops || k.certain) return false;
            return !k.account || (under->key(lines_[j].key) && fits(lines_[j].key));
        };
        for (size_t j = below; j-- > 0;) {
            if (kindOf(j).stops) return std::vector<size_t>{};
            if (!next(j)) break;
            if (!kindOf(j).account) continue;
            found.push_back(j);
            if (!oneAccount(found)) {
                for (size_t i = j; i-- > 0 && next(i);) {
                    if (kindOf(i).account) found.push_back(i);
                }
                break;
            }
        }
        std::reverse(found.begin(), found.end());
        return found;
    };

    // The sections line `j` may be of: those that take its key; with
    // `mistyped`, `under` too where it takes none of that name but holds
    // passwords of its own, and the key is a password's ("Password" under
    // [Ftp], one of its own mistyped): the answer is its key mended.
    auto mistypedHere = [&](size_t j) {
        const QString& key = lines_[j].key;
        return !under->key(key) && holdsSecret(*under) &&
               std::any_of(layout.begin(), layout.end(), [&](const SettingsSection& s) {
                   const SettingKey* k = s.key(key);
                   return k && k->kind == SettingKind::Secret;
               });
    };
    auto sectionsFor = [&](size_t j, bool mistyped) {
        std::vector<const SettingsSection*> found;
        for (const SettingsSection& s : layout) {
            if (s.key(lines_[j].key) || (mistyped && &s == under && mistypedHere(j)))
                found.push_back(&s);
        }
        return found;
    };
    auto holds = [](const std::vector<const SettingsSection*>& v, const SettingsSection* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // `c`: the first line certainly of the section (`owner`) whose heading
    // is missing; `top`: the account lines where that heading may stand
    // above it. A misplaced account line starts `top` itself: the section
    // whose heading was lost may be either of those that take it.
    const Kind first = kindOf(p);
    const SettingsSection* owner = first.certain;
    std::vector<size_t> top;
    size_t c = p;
    // (A password only one section takes, under one that holds none, is
    // that section's.)
    if (!owner && sectionsFor(p, true).size() == 1) owner = sectionsFor(p, true).front();
    if (!owner) {
        const std::vector<const SettingsSection*> others = takers(lines_[p].key);
        top = accountsAbove(p, [&](const QString& key) {
            return std::any_of(others.begin(), others.end(),
                               [&](const SettingsSection* s) { return s != under && s->key(key); });
        });
        for (c = p; c < lines_.size(); ++c) {
            const Kind k = kindOf(c);
            if (k.stops || k.certain) break;
            if (k.account) top.push_back(c);
        }
        // The section of the lines below them is one they may be of, when
        // it takes one of their keys and is not the heading's.
        const Kind next = c < lines_.size() ? kindOf(c) : Kind{};
        if (next.certain && next.certain != under &&
            std::any_of(top.begin(), top.end(),
                        [&](size_t j) { return next.certain->key(lines_[j].key) != nullptr; }))
            owner = next.certain;
    } else {
        top = accountsAbove(p, [&](const QString& key) { return owner->key(key) != nullptr; });
    }

    auto silent = [&](size_t j) { return lines_[j].silent(); };
    // The first line after `j` and before `stop` that says something and
    // is no heading; lines_.size() when there is none.
    auto nextSaying = [&](size_t j, size_t stop) {
        for (++j; j < stop && silent(j); ++j) {
        }
        return j < stop && j < lines_.size() && !lines_[j].heading ? j : lines_.size();
    };

    // The lines of `owner` from `c` down to `last`, with the account lines
    // that its heading would put under it (`among`): between its lines, and
    // after them up to a line it does not take. `y`: the first line below
    // them that says something; the owner's heading would take it and the
    // lines under it too, so that its section's heading is written again
    // before it.
    size_t last = c;
    std::vector<size_t> among;
    if (owner) {
        for (size_t j = c + 1; j < lines_.size(); ++j) {
            const Kind k = kindOf(j);
            if (k.stops || (k.certain && k.certain != owner) ||
                (k.account && !owner->key(lines_[j].key)))
                break;
            if (k.certain) {
                last = j;
            } else if (k.account) {
                among.push_back(j);
            }
        }
    }
    const size_t y =
        owner ? nextSaying(among.empty() ? last : std::max(last, among.back()), lines_.size())
              : lines_.size();

    // The lines asked about, each on its own: account lines that may be of
    // more than one section. Of two accounts whose lines meet, any line may
    // be either's (the mail account's User pasted between the FTP account's
    // User and Password): a question about several lines at once had no
    // true answer.
    std::vector<size_t> below;  // among the owner's lines
    for (const size_t j : among) {
        if (sectionsFor(j, false).size() > 1) below.push_back(j);
    }
    std::vector<size_t> above;  // above `c`, where its heading goes
    for (const size_t j : top) {
        if (sectionsFor(j, true).size() > 1) above.push_back(j);
    }
    // Right after the owner's lines (from `y` on), the account lines its
    // heading stops before: the heading of `under` written again above
    // them would decide whose they are, and the lines of an account next
    // to each other may be either's (the FTP password after the [Network]
    // lines whose heading was lost stayed under [Mail], for the mail
    // server). Each is asked about.
    std::vector<size_t> tail;
    for (size_t j = y; owner && j < lines_.size(); ++j) {
        if (silent(j)) continue;
        if (!kindOf(j).account || !under->key(lines_[j].key) || sectionsFor(j, false).size() < 2)
            break;
        tail.push_back(j);
    }
    // A box asks about at most kNamedLines lines. Where more stand among
    // the owner's lines, it asks about the lowest and gives each its own
    // heading; the owner's heading follows in a later box, so that the
    // others are still asked about.
    const bool partial = qsizetype(below.size()) > kNamedLines;
    if (partial) {
        below.erase(below.begin(), below.end() - kNamedLines);
        above.clear();
        tail.clear();
    } else if (qsizetype(below.size() + tail.size() + above.size()) > kNamedLines) {
        // (Those of the lines after the owner's a box cannot list stay in
        // the section they are read in: there, an account written on more
        // lines than a box lists is named as keys written twice.)
        tail.resize(size_t(
            std::min<qsizetype>(qsizetype(tail.size()), kNamedLines - qsizetype(below.size()))));
        above.erase(above.begin(),
                    above.end() - std::max<qsizetype>(
                                      0, kNamedLines - qsizetype(below.size() + tail.size())));
    }

    // The number of line `j` as the steps after the first find the file:
    // the first step's headings are written by then (`shift`).
    std::function<size_t(size_t)> shift = [](size_t) { return size_t(0); };
    auto number = [&](size_t j) { return QString::number(j + 1 + shift(j)); };
    // Line `j` as a box quotes it, read as section `group` reads it (a
    // password as "…").
    auto shownAt = [&](size_t j, const QString& group) {
        return shownLine(withoutBlanks(QString::fromUtf8(lines_[j].raw)), group, layout,
                         adviceMasks());
    };
    // The headings `hs` written, in that order, before line `j` (past the
    // last line: at the end of the file), quoted as the last of them reads
    // it; `again`: the last is that of the section it is read in.
    auto headingsBefore = [&](size_t j, const std::vector<const SettingsSection*>& hs, bool again) {
        QStringList names;
        QString written;
        for (const SettingsSection* s : hs) {
            names << QStringLiteral("[%1]").arg(s->name);
            written += QStringLiteral("（[%1]）").arg(s->name);
        }
        const QString where =
            j < lines_.size()
                ? QStringLiteral("%1行目「%2」の前に").arg(number(j), shownAt(j, hs.back()->name))
                : QStringLiteral("ファイルの終わりに");
        const QString lastOne =
            QStringLiteral("%1 の見出しを%2")
                .arg(names.takeLast(), again ? QStringLiteral("もう一度") : QString());
        if (names.isEmpty()) return QStringLiteral("%1、%2書く%3").arg(where, lastOne, written);
        return QStringLiteral("%1、%2 の見出しと、%3、この順に書く%4")
            .arg(where, names.join(QStringLiteral("、")), lastOne, written);
    };
    // Line `j` given the heading of `to` before it, and, where something
    // follows it before `stop`, that of `back` again after it: the lines
    // below stay where they are. The later place first, so that the
    // earlier keeps its number.
    bool again = false;
    auto ownHeading = [&](size_t j, const SettingsSection* to, const SettingsSection* back,
                          size_t stop) {
        QString said;
        if (const size_t after = nextSaying(j, stop); back && after < lines_.size()) {
            said = headingsBefore(after, {back}, back == under) + QStringLiteral("、それから");
            again = again || back == under;
        }
        return said + headingsBefore(j, {to}, false);
    };
    auto moveUnder = [&](size_t j, const SettingsSection* to) {
        return QStringLiteral("%1行目をその下の [%2] の見出しのすぐ下へ移す")
            .arg(number(j), to->name);
    };
    auto stay = [] { return QStringLiteral("そのままにする"); };
    // The key of line `j` mended into each password's key of `under`.
    auto mended = [&](size_t j) {
        const QString line = QString::fromUtf8(lines_[j].raw);
        const QString value = line.mid(line.indexOf(QLatin1Char('=')));
        QStringList into;
        for (const SettingKey& k : under->keys) {
            if (k.kind == SettingKind::Secret)
                into << QStringLiteral("（%1）").arg(
                    shownLine(k.name + value, under->name, layout, adviceMasks()));
        }
        return QStringLiteral("設定名を直す%1").arg(into.join(QStringLiteral("か")));
    };
    // The question about line `j`, whose answers are `sections`, each with
    // what to do.
    auto question = [&](size_t j, const std::vector<const SettingsSection*>& sections,
                        const std::function<QString(const SettingsSection*)>& answer) {
        QStringList names;
        bool account = true;
        for (const SettingsSection* s : sections) {
            names << QStringLiteral("[%1]").arg(s->name);
            const SettingKey* k = s->key(lines_[j].key);
            account = account && (!k || k->account || k->kind == SettingKind::Secret);
        }
        const QString among =
            names.size() == 2
                ? QStringLiteral("%1 と %2 のどちらの").arg(names.front(), names.back())
                : QStringLiteral("%1 のどの").arg(names.join(QStringLiteral("、")));
        const auto reader = std::find_if(
            sections.begin(), sections.end(),
            [&](const SettingsSection* s) { return s->key(lines_[j].key) != nullptr; });
        QString said =
            QStringLiteral("%1行目「%2」は、%3%4か：")
                .arg(number(j),
                     shownAt(j, reader != sections.end() ? (*reader)->name : lines_[j].group),
                     among, account ? QStringLiteral("アカウントのもの") : QStringLiteral("設定"));
        for (const SettingsSection* s : sections)
            said += QStringLiteral("[%1] のものであれば、%2。").arg(s->name, answer(s));
        return said;
    };

    // The steps, from the bottom of the file up: each changes lines at or
    // below its own, so that every number a later step names is as the file
    // then stands.
    QStringList steps;
    QStringList ofOne;  // lines of one section that its heading above them takes
    if (partial) {
        // Each line its own heading, and the lines below it their section's
        // again: the owner's lines stay under `under` until the box of its
        // heading, and the lines not asked about are asked about next.
        size_t stop = lines_.size();
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            const size_t j = *it;
            steps << question(j, sectionsFor(j, false), [&](const SettingsSection* s) {
                return ownHeading(j, s, s == under ? nullptr : under, stop);
            });
            stop = j;
        }
    } else {
        // The first step writes the headings that put the lines whose
        // heading is missing under it and leave every other line where it
        // is: before them, the headings their lines go under (the owner's
        // last, right above its lines; with no owner, `under` again, so that
        // `c` and the lines below it stay where they are); after them, the
        // heading of `under` again, so that the lines that follow stay under
        // it, and where a line among them may go under it. Done alone, as
        // the first step a box on a small screen shows, it moves no line the
        // box does not name, and the file is read again. The other steps
        // follow it, from the bottom of the file up, by the numbers the file
        // then has: the questions, whose answers may leave a line as it is,
        // and the lines moved under the headings it wrote.
        const bool toUnder = std::any_of(below.begin(), below.end(), [&](size_t j) {
            return holds(sectionsFor(j, false), under);
        });
        // The first line after the owner's lines that is no blank line or
        // note (a heading too).
        size_t firstAfter = lines_.size();
        if (owner) {
            for (firstAfter = (among.empty() ? last : std::max(last, among.back())) + 1;
                 firstAfter < lines_.size() && silent(firstAfter); ++firstAfter) {
            }
        }
        const bool reused = firstAfter < lines_.size() && lines_[firstAfter].heading &&
                            sectionOf(layout, lines_[firstAfter].group) == under;
        const bool prep = owner && (y < lines_.size() || (toUnder && !reused));
        const size_t prepAt = y < lines_.size() ? y : firstAfter;

        // Above them: the lines stay in the section they are read in, or
        // go under the heading the box has written below them. Where they
        // cannot be of `under`, a heading of one of their sections is
        // written above them last. A line among them that only one other
        // section takes goes under its heading without a question.
        std::vector<size_t> alone;
        for (const size_t j : top) {
            const std::vector<const SettingsSection*> sections = sectionsFor(j, true);
            if (sections.size() == 1 && sections.front() != under &&
                (above.empty() || j > above.front()))
                alone.push_back(j);
        }
        const bool keep = std::all_of(above.begin(), above.end(),
                                      [&](size_t j) { return holds(sectionsFor(j, true), under); });
        std::vector<const SettingsSection*> targets;
        for (const SettingsSection& s : layout) {
            if (&s == under || &s == owner) continue;
            auto takes = [&](size_t j) { return holds(sectionsFor(j, true), &s); };
            if (std::any_of(above.begin(), above.end(), takes) ||
                std::any_of(alone.begin(), alone.end(), takes))
                targets.push_back(&s);
        }
        const SettingsSection* cHeading =
            c < lines_.size() && lines_[c].heading ? sectionOf(layout, lines_[c].group) : nullptr;
        const SettingsSection* stayIn = under;
        if (!keep && !above.empty()) {
            // Written above them last; not the one right below them.
            std::vector<const SettingsSection*> ofAsked;
            for (const SettingsSection* s : targets) {
                if (std::any_of(above.begin(), above.end(),
                                [&](size_t j) { return holds(sectionsFor(j, true), s); }))
                    ofAsked.push_back(s);
            }
            const auto other =
                std::find_if(ofAsked.begin(), ofAsked.end(),
                             [&](const SettingsSection* s) { return s != cHeading; });
            if (!ofAsked.empty()) {
                stayIn = other != ofAsked.end() ? *other : ofAsked.front();
                targets.erase(std::find(targets.begin(), targets.end(), stayIn));
            }
        }
        // One line right above the lines below it, with no section of its
        // own below: its heading before it, and the section's again after
        // it.
        const bool single = !owner && above.size() == 1 && alone.empty() &&
                            nextSaying(above.front(), c) == lines_.size();
        std::vector<const SettingsSection*> block;
        if (!single && (owner || !targets.empty())) {
            for (const SettingsSection* s : targets) {
                if (s != cHeading) block.push_back(s);
            }
            if (owner) {
                block.push_back(owner);
            } else if (c < lines_.size() && !lines_[c].heading) {
                block.push_back(under);
                again = true;
            }
        }
        // The first step: the lower place first, so that the upper keeps
        // its number.
        {
            QStringList first;
            if (prep) {
                first << headingsBefore(prepAt, {under}, true);
                again = again || prepAt < lines_.size();
            }
            if (!block.empty()) first << headingsBefore(c, block, !owner && block.back() == under);
            if (!first.isEmpty()) steps << first.join(QStringLiteral("、それから"));
            const size_t prepLines = prep ? 1 : 0;
            const size_t blockLines = block.size();
            shift = [=](size_t j) {
                return (prep && j >= prepAt ? prepLines : 0) + (j >= c ? blockLines : 0);
            };
        }
        // The account lines right after the owner's lines, under the
        // heading of `under` written again before them.
        for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
            const size_t j = *it;
            steps << question(j, sectionsFor(j, false), [&](const SettingsSection* s) {
                return s == under ? stay() : ownHeading(j, s, under, lines_.size());
            });
        }
        const bool underBelow = toUnder && (owner != nullptr);
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            const size_t j = *it;
            steps << question(j, sectionsFor(j, false), [&](const SettingsSection* s) {
                if (s == owner) return stay();
                if (s == under && underBelow) return moveUnder(j, under);
                return ownHeading(j, s, owner, y);
            });
        }
        std::vector<size_t> named = above;
        named.insert(named.end(), alone.begin(), alone.end());
        std::sort(named.begin(), named.end());
        for (auto it = named.rbegin(); it != named.rend(); ++it) {
            const size_t j = *it;
            const std::vector<const SettingsSection*> sections = sectionsFor(j, true);
            if (sections.size() == 1) {
                if (sections.front() != stayIn) {
                    steps << QStringLiteral("%1行目「%2」を、その下の [%3] の見出しのすぐ下へ移す")
                                 .arg(number(j), shownAt(j, sections.front()->name),
                                      sections.front()->name);
                } else {
                    ofOne.prepend(
                        QStringLiteral("%1行目の %2 は [%3] の設定名で、最後に書く [%3] の"
                                       "見出しの下に入ります。")
                            .arg(QString::number(j + 1), lines_[j].key, stayIn->name));
                }
                continue;
            }
            steps << question(j, sections, [&](const SettingsSection* s) {
                if (s == under) return under->key(lines_[j].key) ? stay() : mended(j);
                if (single) return ownHeading(j, s, under, lines_.size());
                if (s == stayIn) return stay();
                if (s == owner || s == cHeading || holds(targets, s)) return moveUnder(j, s);
                return ownHeading(j, s, stayIn, c);
            });
        }
        if (stayIn != under && !single && !above.empty()) {
            steps << QStringLiteral(
                         "最後に、%1行目（今そこにある行）の前に、[%2] の見出しを書く（[%2]）")
                         .arg(number(above.front()), stayIn->name);
        }
        above.insert(above.end(), alone.begin(), alone.end());
        // All of it is one step, its parts in that order: done alone, the
        // headings would put the lines asked about under the owner's heading
        // or part them from the owner's lines, and nothing would tell again
        // whose they are; asked alone, first, the line that must change
        // might never be shown.
        steps = QStringList{together(steps)};
    }

    // What the box says of the lines whose heading is missing: as the
    // file stands.
    shift = [](size_t) { return size_t(0); };
    QStringList keys;
    QStringList foreign;
    auto keysOf = [&](const std::vector<size_t>& lines, const SettingsSection* s) {
        for (const size_t j : lines) {
            if (!setting(j) || (s && !s->key(lines_[j].key)) ||
                keys.contains(lines_[j].key, Qt::CaseInsensitive))
                continue;
            keys << lines_[j].key;
            if (!under->key(lines_[j].key)) foreign << lines_[j].key;
        }
    };
    auto lines = [&](size_t from, size_t to) {
        return from == to ? QStringLiteral("%1行目").arg(number(from))
                          : QStringLiteral("%1行目～%2行目").arg(number(from), number(to));
    };
    QString said;
    // (Down to the last line its heading takes.)
    const size_t end = among.empty() ? last : std::max(last, among.back());
    if (owner) {
        std::vector<size_t> own;
        for (size_t j = c; j <= end; ++j) own.push_back(j);
        keysOf(own, owner);
        said = QStringLiteral(
                   "%1：%2 は、[%3] の設定名です（%4 は [%5] にはありません）。[%3] の見出しが"
                   "抜けているか、メモにされたため、[%5] の設定として読まれています。")
                   .arg(lines(c, end), keys.join(QStringLiteral("、")), owner->name,
                        foreign.join(QStringLiteral("、")), under->name);
    } else {
        // The lines `under` does not take.
        std::vector<size_t> strays;
        for (const size_t j : above) {
            if (!under->key(lines_[j].key)) strays.push_back(j);
        }
        if (strays.empty()) strays = above;
        keysOf(strays, nullptr);
        QStringList headings;
        for (const SettingsSection& s : layout) {
            if (&s != under && std::any_of(strays.begin(), strays.end(), [&](size_t j) {
                    return s.key(lines_[j].key) != nullptr;
                }))
                headings << QStringLiteral("[%1]").arg(s.name);
        }
        said = QStringLiteral(
                   "%1：%2 は、%3 の設定名です（%4 は [%5] にはありません）。%3 の見出しが抜けて"
                   "いるか、メモにされたため、[%5] の設定として読まれています。")
                   .arg(lines(strays.front(), strays.back()), keys.join(QStringLiteral("、")),
                        headings.join(QStringLiteral(" か ")), foreign.join(QStringLiteral("、")),
                        under->name);
    }
    said += ofOne.join(QString());
    const bool asks = !below.empty() || !above.empty() || !tail.empty();
    const QString how =
        (steps.size() > 1
             ? QStringLiteral("次のとおりに、上から順に直して下さい（どの行番号も、そこに"
                              "来たときのファイルでの番号です）。")
             : QStringLiteral("次のとおりに直して下さい。")) +
        (asks ? QStringLiteral("「どちらの…か」とある行が、どの項目のものかは、この設定ファイル"
                               "からは分かりません。確かめて、当てはまる方のとおりにして下さい。")
              : QString());

    // Other lines a heading is missing above: named once these are
    // mended, as the file then stands.
    bool more = partial;
    {
        std::vector<size_t> named = below;
        named.insert(named.end(), among.begin(), among.end());
        named.insert(named.end(), above.begin(), above.end());
        named.insert(named.end(), tail.begin(), tail.end());
        const SettingsSection* section = nullptr;
        for (size_t j = 0; j < lines_.size() && !more; ++j) {
            if (lines_[j].heading) section = sectionOf(layout, lines_[j].group);
            const bool mine = (owner && j >= c && j <= end) ||
                              std::find(named.begin(), named.end(), j) != named.end();
            more = j >= p && !mine && misplaced(j, section);
        }
    }
    for (QString& step : steps) step.prepend(QStringLiteral("・"));
    return QStringLiteral(
               "設定ファイル「%1」に、ほかの項目の設定が、その項目の見出しのないまま書かれて"
               "いるため、%2。\r\r%3\r\r%4\r%5\r\r"
               "見出しのない行は、その上の項目の設定として読まれます。パスワードやアカウントが"
               "ほかのサーバーに送られないよう、見出しを書くまで、この設定ファイルは使いません。"
               "書き足す見出しは、ここに挙げた行のほかは、どの行の項目も変えません%6。%7\r\r%8")
        .arg(QDir::toNativeSeparators(file), cannotGoOn(when), said, how,
             steps.join(QStringLiteral("\r")),
             again ? QStringLiteral("（「もう一度書く」見出しは、その下の行を元の項目のままにする"
                                    "ためのものです）")
                   : QString(),
             more ? QStringLiteral(
                        "ほかにも見出しの抜けた所があります。一つ直すごとに、次の所をお知らせし"
                        "ます。")
                  : QString(),
             mendAndRetry(when));
}

QString SettingsFile::copiedLines(const QString& file, const SettingsLayout& layout,
                                  SettingsCheck when) const {
    // A block written three times or more in a row: a paste repeated by a
    // key held down, or an editor's macro. Blocks of at most this many lines
    // are looked for at every length; longer ones by the lines that stand
    // in them once (the settings of a section, its heading), which are one
    // block apart in every copy.
    constexpr size_t kShortBlock = 32;
    const size_t n = lines_.size();
    if (n < 3) return QString();
    // Compared by a hash first, and byte by byte only where the hashes are
    // equal: the check runs on every start and use. The hash is keyed anew
    // at each run of the program: anyone in an office may write the file,
    // and lines made to share an unkeyed hash held every start for minutes.
    std::vector<size_t> hashes(n);
    for (size_t i = 0; i < n; ++i)
        hashes[i] = qHashBits(lines_[i].raw.constData(), size_t(lines_[i].raw.size()), lineSeed());
    // How far above each line the nearest one of its hash stands (0: none),
    // by the last line of each hash: lines that differ share a keyed hash
    // only by chance, so that no one can fill the table with one.
    std::vector<quint32> nearest(n, 0);
    {
        // (A table of twice as many places as lines, each the last line of
        // one hash plus one, 0 for none, found from the hash's low bits.)
        size_t places = 2;
        while (places < 2 * n) places *= 2;
        std::vector<quint32> last(places, 0);
        for (size_t x = 0; x < n; ++x) {
            size_t at = hashes[x] & (places - 1);
            while (last[at] && hashes[last[at] - 1] != hashes[x]) at = (at + 1) & (places - 1);
            if (last[at]) nearest[x] = quint32(x + 1 - last[at]);
            last[at] = quint32(x + 1);
        }
    }
    // A copy is the same line in the same section: deleted, it takes away
    // nothing that the lines before it do not say.
    auto same = [&](size_t x, size_t period) {
        const Line& a = lines_[x];
        const Line& b = lines_[x - period];
        return a.raw == b.raw && (a.group.constData() == b.group.constData() || a.group == b.group);
    };
    auto says = [&](size_t i) {
        return lines_[i].heading || lines_[i].broken || !lines_[i].key.isEmpty();
    };
    struct Run {
        size_t from;    // the first line of the copies
        size_t to;      // past their last line
        size_t period;  // the lines of the block right above them
        size_t cut;     // of them, the lines of a copy cut short at their end
    };
    std::vector<Run> runs;
    std::vector<char> taken(n, 0);
    auto copyOf = [&](size_t x, size_t period) {
        return !taken[x] && !taken[x - period] && hashes[x] == hashes[x - period] &&
               same(x, period);
    };
    // The lines [from, x), each the line one block above it, as a run of
    // whole copies where they are two or more.
    auto take = [&](size_t from, size_t x, size_t period) {
        // The copies start where the lines are the block's as written,
        // whatever section they are read in: a block that begins with the
        // FTP password and ends with the [Mail] heading, pasted again, has
        // its copies of the password read under [Mail]. Named from there,
        // the block kept is the one written first, and the copies of the
        // password go with the rest; the lines below are still under the
        // heading they were under (the block's headings are in every copy).
        while (from > period && !taken[from - 1] && !taken[from - 1 - period] &&
               hashes[from - 1] == hashes[from - 1 - period] &&
               lines_[from - 1].raw == lines_[from - 1 - period].raw)
            --from;
        // Whole copies of the block only: the lines of a copy cut short
        // stand under the heading of the block's lines, which the lines
        // below them follow; deleted with the copies before them, they
        // would leave those lines under another heading (the FTP password
        // under [Mail]). Left, they are asked about, or named as keys
        // written twice.
        const size_t copies = (x - from) / period;
        if (copies < 2) return size_t(0);
        size_t to = from + copies * period;
        const size_t block = from - period;
        bool saying = false;
        for (size_t i = block; i < from && !saying; ++i) saying = says(i);
        if (!saying) return size_t(0);
        // A copy cut short right below them goes with them where it is read
        // as the block is and says only what the block says before its own
        // lines of the same keys: no heading, no line in another section
        // than the one it copies (those are asked about), and none whose
        // key a later line of the block writes otherwise (it holds now).
        // Left, it stood between the lines around it (the FTP User moved to
        // the end of [Mail] and its password below it), and a box that asks
        // about one asked about it alone.
        size_t cut = 0;
        for (; cut < period && to + cut < n && !taken[to + cut] &&
               hashes[to + cut] == hashes[block + cut] &&
               lines_[to + cut].raw == lines_[block + cut].raw;
             ++cut) {
            const Line& l = lines_[to + cut];
            if (l.heading || l.broken || !sameName(l.group, lines_[block + cut].group)) break;
        }
        bool holds = cut > 0;
        if (holds) {
            auto keyOf = [&](const Line& l) {
                return l.group.toCaseFolded() + u'\n' + l.key.toCaseFolded();
            };
            QHash<QString, size_t> last;  // the block's last line of each key
            for (size_t i = block; i < from; ++i) {
                if (lines_[i].setting()) last.insert(keyOf(lines_[i]), i);
            }
            for (size_t k = 0; holds && k < cut; ++k) {
                const Line& l = lines_[block + k];
                holds = !l.setting() || last.value(keyOf(l)) == block + k;
            }
        }
        if (!holds) cut = 0;
        to += cut;
        for (size_t i = block; i < to; ++i) taken[i] = 1;
        runs.push_back({from, to, period, cut});
        return to - block;
    };
    // The length of the shorter block that the `period` lines from `block`
    // are written again and again of (by the lengths of their longest
    // starts that are also their ends); `period` where they are none.
    auto root = [&](size_t block, size_t period) {
        auto sameLine = [&](size_t a, size_t b) {
            return hashes[a] == hashes[b] && lines_[a].raw == lines_[b].raw &&
                   lines_[a].group == lines_[b].group;
        };
        std::vector<quint32> border(period, 0);
        for (size_t i = 1; i < period; ++i) {
            size_t k = border[i - 1];
            while (k > 0 && !sameLine(block + i, block + k)) k = border[k - 1];
            if (sameLine(block + i, block + k)) ++k;
            border[i] = quint32(k);
        }
        const size_t shortest = period - border[period - 1];
        return period % shortest == 0 ? shortest : period;
    };
    // Longer blocks first, so that the copies of a block that holds lines
    // written again within it (pasted again and again as it is) are named
    // as one range, not each of those within its copies: each length that
    // names how far above a line the nearest line of its hash stands past
    // kShortBlock lines, the shortest first, from the lines that name it (a block whose every line
    // stands again within it, a part of lines written again and again pasted again, names its
    // length too). The lines around such a line are looked at while each is the line one block
    // above it, once for each length; all of it bounded by a few times the file's lines, so that no
    // file holds the check (lines left are named as keys written twice).
    {
        // (The lines of one hash in their order, each with the last of them
        // more than kShortBlock lines above it, that of the line of its hash
        // before it moved on: each line is passed once.)
        std::vector<quint32> far(n, 0);
        size_t farthest = 0;
        {
            // (Side by side: each line's are read and written together.)
            struct Chain {
                quint32 next = 0;   // the next line of its hash, plus one
                quint32 first = 0;  // the first line of its hash
                quint32 below = 0;  // that last line, plus one; 0: none
            };
            std::vector<Chain> chain(n);
            for (size_t x = 0; x < n; ++x) {
                if (!nearest[x]) {
                    chain[x].first = quint32(x);
                    continue;
                }
                const size_t y = x - nearest[x];
                chain[y].next = quint32(x + 1);
                chain[x].first = chain[y].first;
                if (x <= kShortBlock) continue;
                size_t at = chain[y].below ? chain[y].below - 1 : chain[x].first;
                if (at >= x - kShortBlock) continue;
                while (chain[at].next && chain[at].next - 1 < x - kShortBlock)
                    at = chain[at].next - 1;
                chain[x].below = quint32(at + 1);
                far[x] = quint32(x - at);
                farthest = std::max(farthest, x - at);
            }
        }
        // (The first line of each stretch of lines that name one length,
        // by that length, in one pass each way: in a run of copies every
        // line names the block's length, and the stretch is walked from its
        // first line.)
        auto opens = [&](size_t x) { return far[x] && (x == 0 || far[x - 1] != far[x]); };
        std::vector<quint32> start(farthest + 2, 0);
        for (size_t x = 0; x < n; ++x) {
            if (opens(x)) ++start[far[x] + 1];
        }
        for (size_t p = 1; p <= farthest; ++p) start[p + 1] += start[p];
        std::vector<quint32> seeds(start[farthest + 1]);
        {
            std::vector<quint32> at(start.begin(), start.end() - 1);
            for (size_t x = 0; x < n; ++x) {
                if (opens(x)) seeds[at[far[x]]++] = quint32(x);
            }
        }
        size_t work = 0;
        const size_t bound = 16 * n + 64;
        for (size_t period = kShortBlock + 1; period <= std::min(n / 3, farthest) && work < bound;
             ++period) {
            size_t scanned = 0;
            for (size_t k = start[period]; k < start[period + 1] && work < bound; ++k) {
                // (Lines already looked at for this length are passed over.)
                for (size_t x = std::max<size_t>(seeds[k], scanned);
                     x < n && far[x] == period && work < bound; ++x) {
                    ++work;
                    if (x < scanned) x = scanned;
                    if (x >= n || far[x] != period) break;
                    if (taken[x] || !copyOf(x, period)) continue;
                    // (A block that is a shorter block written again and again is
                    // named as that one: its lines are taken below. Where the line
                    // and the one above it stand again as near above them, the
                    // block is looked at first, and the lines of the shorter one
                    // are passed over at once.)
                    if (nearest[x] <= kShortBlock && nearest[x - 1] == nearest[x]) {
                        work += period;
                        if (const size_t shorter = root(x - period, period); shorter < period) {
                            for (scanned = x; scanned < n && nearest[scanned] == shorter; ++scanned)
                                ++work;
                            continue;
                        }
                    }
                    size_t from = x;
                    while (from > period && copyOf(from - 1, period)) {
                        --from;
                        ++work;
                    }
                    size_t to = x;
                    while (to < n && copyOf(to, period)) {
                        ++to;
                        ++work;
                    }
                    scanned = to;
                    // (Lines fewer than a block are no run.)
                    if (to - from < period) continue;
                    work += period;
                    if (root(from - period, period) == period) take(from, to, period);
                }
            }
        }
    }
    // The nearest line of its hash within kShortBlock lines above each line
    // (0: none). Every line of a copy of a short block has one: copies lie
    // within the stretches of such lines, and the distance of most of their
    // lines is the length of the block.
    auto above = [&](size_t x) { return nearest[x] <= kShortBlock ? nearest[x] : 0; };
    for (size_t s = 0; s < n;) {
        if (!above(s)) {
            ++s;
            continue;
        }
        size_t e = s;
        quint64 seen = 0;  // the distances in the stretch
        for (; e < n && above(e); ++e) seen |= quint64(1) << above(e);
        size_t open = e - s;  // lines of the stretch no run holds yet
        // The runs of one block length: the shortest block first, so that a
        // line written again and again is one line repeated, not a pair of
        // lines. (Lines a shorter block's run holds are passed over.) Each
        // line of the stretch is looked at once: a run ends at the first
        // line that is not the line one block above it.
        auto runsOf = [&](size_t period) {
            for (size_t x = std::max(s, period); x < e;) {
                if (!copyOf(x, period)) {
                    ++x;
                    continue;
                }
                const size_t from = x;
                while (x < e && copyOf(x, period)) ++x;
                const size_t held = take(from, x, period);
                open -= std::min(open, held);
            }
        };
        // The lengths the distances name first; the others only where
        // lines are left (a block whose lines all stand twice in it).
        for (size_t period = 1; period <= kShortBlock && 2 * period <= e - s; ++period) {
            if (seen & (quint64(1) << period)) runsOf(period);
        }
        for (size_t period = 1; period <= kShortBlock && 2 * period <= e - s && 4 * open > e - s;
             ++period) {
            if (!(seen & (quint64(1) << period))) runsOf(period);
        }
        s = e;
    }
    if (runs.empty()) return QString();
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
    const qsizetype found = qsizetype(runs.size());
    if (found > kNamedLines) runs.resize(size_t(kNamedLines));
    // A copy cut short right below the copies (the paste begun again and
    // stopped) stays, and its lines are read where the block's lines are:
    // an account's line of it read in another section than the line it
    // copies (the FTP password pasted with the [Mail] heading, the last
    // time without it) is the very line of that section's account. With
    // the whole copies deleted, nothing else would tell it from a password
    // the two accounts share: it is asked about in the step that deletes
    // them, by its number once they are deleted.
    const QStringList accountKeys = accountKeyNames(layout);
    auto accountLine = [&](size_t i) {
        return lines_[i].setting() && isOneOf(accountKeys, lines_[i].key);
    };
    // Each named as one range to delete, the first ten from the top, put
    // from the last line up: a range deleted moves only the lines below
    // it, already done.
    QStringList steps;
    qsizetype asked = 0;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const Run& run = *it;
        const size_t block = run.from - run.period;
        const QString source = run.period == 1
                                   ? QStringLiteral("%1行目").arg(block + 1)
                                   : QStringLiteral("%1行目～%2行目").arg(block + 1).arg(run.from);
        QStringList parts{
            QStringLiteral("%1行目～%2行目（%3行）を削除する：すぐ上の%4と同じ行の繰り返しです%5。")
                .arg(run.from + 1)
                .arg(run.to)
                .arg(run.to - run.from)
                .arg(source,
                     run.cut ? QStringLiteral("（最後の繰り返しは途中までです）") : QString())};
        std::vector<size_t> cut;
        for (size_t k = 0; run.cut + k < run.period && run.to + k < n && !taken[run.to + k] &&
                           lines_[run.to + k].raw == lines_[block + run.cut + k].raw;
             ++k)
            cut.push_back(k);
        for (auto k = cut.rbegin(); k != cut.rend(); ++k) {
            const size_t t = run.to + *k;
            const size_t c = block + run.cut + *k;
            const SettingsSection* read = sectionOf(layout, lines_[t].group);
            const SettingsSection* copied = sectionOf(layout, lines_[c].group);
            if (!accountLine(t) || !read || !copied || read == copied ||
                !read->key(lines_[t].key) || !copied->key(lines_[t].key))
                continue;
            parts << QStringLiteral(
                         "%1行目「%2」は、[%3] と [%4] のどちらのアカウントのものか：[%3] の"
                         "ものであれば、削除する（%5行目と同じ行で、その繰り返しです）。[%4] の"
                         "ものであれば、そのままにする。")
                         .arg(QString::number(t + 1 - (run.to - run.from)),
                              shownLine(withoutBlanks(QString::fromUtf8(lines_[t].raw)), read->name,
                                        layout, adviceMasks()),
                              copied->name, read->name, QString::number(c + 1));
            ++asked;
        }
        steps << QStringLiteral("・") + together(parts);
    }
    const QString later =
        found > kNamedLines
            ? QStringLiteral(
                  "このほかにも、同じ行の繰り返しが%1か所あります。上に挙げた所を"
                  "直してから%2と、続きをお知らせします。\r\r")
                  .arg(found - kNamedLines)
                  .arg(when == SettingsCheck::AtStart ? QStringLiteral("もう一度起動する")
                                                      : QStringLiteral("もう一度実行する"))
            : QString();
    const QString how =
        (steps.size() > 1 ? QStringLiteral("次のとおりに、上から順に直して下さい（ファイルの下の所"
                                           "から順に並べているため、どの行番号も、そこに来たとき"
                                           "の番号のままです）。")
                          : QStringLiteral("次のとおりに直して下さい。")) +
        (asked ? QStringLiteral(
                     "「どちらの…か」とある行は、繰り返しの続きか、その項目に書いた行か、この"
                     "設定ファイルからは分かりません。確かめて、当てはまる方のとおりにして"
                     "下さい。")
               : QString());
    return QStringLiteral(
               "設定ファイル「%1」に、同じ行を続けて何度も書いた所があるため、%2。\r\r"
               "同じ行を続けて何度書いても、一度書いたのと同じです。繰り返しの所はまとめて"
               "削除し、すぐ上の、元の行を残します。%3\r%4\r\r%5%6")
        .arg(QDir::toNativeSeparators(file), cannotGoOn(when), how,
             steps.join(QStringLiteral("\r")), later, mendAndRetry(when));
}

QString SettingsFile::repeatedKeys(const QString& file, const SettingsLayout& layout,
                                   SettingsCheck when) const {
    // The lines of each key of the table, by its section, in the order
    // of their first line.
    struct Repeated {
        const SettingsSection* section;
        const SettingKey* key;
        std::vector<size_t> lines;
    };
    std::vector<Repeated> keys;
    std::vector<int> keyOf(lines_.size(), -1);  // each line's in `keys`, -1: none
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.broken || l.key.isEmpty()) continue;
        const SettingsSection* section = sectionOf(layout, l.group);
        const SettingKey* key = section ? section->key(l.key) : nullptr;
        if (!key) continue;
        const auto it =
            std::find_if(keys.begin(), keys.end(), [&](const Repeated& r) { return r.key == key; });
        keyOf[i] = int(it - keys.begin());
        if (it == keys.end()) {
            keys.push_back({section, key, {i}});
        } else {
            it->lines.push_back(i);
        }
    }
    QStringList written;
    qsizetype count = 0;
    for (const Repeated& r : keys) {
        if (r.lines.size() < 2) continue;
        count += qsizetype(r.lines.size());
        written << QStringLiteral("[%1] %2（%3行）")
                       .arg(r.section->name, r.key->name)
                       .arg(r.lines.size());
    }
    if (written.isEmpty()) return QString();
    // The other sections that take `key`, of section `own`.
    auto others = [&](const SettingsSection* own, const QString& key) {
        return sectionsTaking(layout, key, own);
    };
    // An account's line: the name it signs on with, or a password, of any
    // section. (The names are gathered once: the lines beside a line may
    // be the whole file.)
    const QStringList accountKeys = accountKeyNames(layout);
    auto account = [&](size_t i) {
        const Line& l = lines_[i];
        return l.setting() && isOneOf(accountKeys, l.key);
    };
    auto silent = [&](size_t i) { return lines_[i].silent(); };
    // The lines of the account beside line `i` that another section may
    // take and that are written once: the lines of accounts next to it, with
    // blank lines and notes between and no heading (the password pasted or
    // moved with a User). A line a box gives another section's headings
    // takes only itself there: the rest of its account, asked about
    // nowhere, would stay in the section it is read in (the FTP password
    // beside the FTP User moved under [Mail] went to the mail server).
    // The same for every line of one run of such lines (a line asked about
    // beside is never of a key written twice): each run is looked at once,
    // however many of its lines a box names.
    struct Run {
        size_t from, to;  // its first line and past its last
        std::vector<size_t> found;
    };
    std::vector<Run> runs;
    auto beside = [&](size_t i) {
        for (const Run& r : runs) {
            if (r.from <= i && i < r.to) return r.found;
        }
        Run run{i, i + 1, {}};
        auto take = [&](size_t j) {
            if (silent(j)) return true;
            if (!account(j)) return false;
            if (const int k = keyOf[j]; k >= 0 && keys[size_t(k)].lines.size() < 2 &&
                                        !others(keys[size_t(k)].section, lines_[j].key).empty())
                run.found.push_back(j);
            return true;
        };
        for (; run.from > 0 && take(run.from - 1); --run.from) {
        }
        for (; run.to < lines_.size() && take(run.to); ++run.to) {
        }
        std::sort(run.found.begin(), run.found.end());
        runs.push_back(std::move(run));
        return runs.back().found;
    };
    // The lines named: of each key written twice, the lines before the last
    // (which is the one that holds), and the last too where another section
    // takes the key (it may be that section's line); a key after another in
    // the order of their first lines, the keys of accounts first, with the
    // lines asked about beside them, while they are at most kNamedLines. A
    // key of more lines than fit is named by its first, two of its lines
    // left for the next box where another section takes it (so that what
    // is left of it is still written twice, and named there).
    struct Named {
        size_t line;
        const Repeated* of = nullptr;  // nullptr: a line beside `by`
        size_t nth = 0;
        size_t by = 0;
        bool same = false;  // not beside `by`: the very line of another section
    };
    std::vector<Named> named;
    // First, an account line written once that is the very line of another
    // section's account (its key and value): the paste that wrote keys
    // twice may have brought it too (the FTP password pasted with the lines
    // of [Mail], where no mail password is written, read as the mail's).
    for (const Repeated& r : keys) {
        const size_t i = r.lines.front();
        if (r.lines.size() > 1 || !account(i)) continue;
        const QByteArray written = lines_[i].raw.trimmed();
        const size_t* other = nullptr;
        for (const Repeated& o : keys) {
            if (o.section == r.section || o.section->key(r.key->name) != o.key) continue;
            const auto it = std::find_if(o.lines.begin(), o.lines.end(), [&](size_t j) {
                return lines_[j].raw.trimmed() == written;
            });
            if (it != o.lines.end()) other = &*it;
        }
        if (other) named.push_back({i, nullptr, 0, *other, true});
    }
    std::sort(named.begin(), named.end(),
              [](const Named& a, const Named& b) { return a.line < b.line; });
    // (Room is left for the lines of a key written twice: each box names
    // some, and the file is mended box after box.)
    if (qsizetype(named.size()) > kNamedLines - 4) named.resize(size_t(kNamedLines - 4));
    std::vector<const Repeated*> twice;
    for (const Repeated& r : keys) {
        if (r.lines.size() > 1) twice.push_back(&r);
    }
    std::stable_partition(twice.begin(), twice.end(),
                          [&](const Repeated* r) { return account(r->lines.front()); });
    qsizetype listed = 0;  // the lines of keys written twice a step names
    bool keyNamed = false;
    for (const Repeated* rp : twice) {
        const Repeated& r = *rp;
        const bool elsewhere = !others(r.section, r.key->name).empty();
        // The lines `k` of the key (by their places in it), with the lines
        // asked about beside them.
        auto with = [&](const std::vector<size_t>& k) {
            std::vector<Named> found;
            for (const size_t at : k) found.push_back({r.lines[at], &r, at + 1, 0});
            for (const size_t at : k) {
                const size_t i = r.lines[at];
                if (!account(i) || !elsewhere) continue;
                for (const size_t j : beside(i)) {
                    const auto seen = [&](const Named& n) { return n.line == j; };
                    if (std::none_of(named.begin(), named.end(), seen) &&
                        std::none_of(found.begin(), found.end(), seen))
                        found.push_back({j, nullptr, 0, i});
                }
            }
            return found;
        };
        auto fits = [&](const std::vector<Named>& found) {
            return named.size() + found.size() <= size_t(kNamedLines);
        };
        // (Its lines alone may be more than fit: those of a key written
        // thousands of times are not all looked beside.)
        if (r.lines.size() < 4 || named.size() + r.lines.size() <= size_t(kNamedLines)) {
            std::vector<size_t> all(r.lines.size());
            std::iota(all.begin(), all.end(), size_t(0));
            if (std::vector<Named> found = with(all); fits(found) || r.lines.size() < 4) {
                listed += qsizetype(r.lines.size());
                named.insert(named.end(), found.begin(), found.end());
                keyNamed = true;
                continue;
            }
        }
        // The next box names it, unless it comes first: then more of its
        // lines than a box lists, named by its first and its last (the one
        // that holds, which may be another section's), two at least of the
        // others left for the next box, with what is asked beside them.
        if (keyNamed) break;
        for (size_t keep = std::min(r.lines.size() - 3, size_t(kNamedLines)); keep >= 1; --keep) {
            std::vector<size_t> some(keep);
            std::iota(some.begin(), some.end(), size_t(0));
            some.push_back(r.lines.size() - 1);
            std::vector<Named> found = with(some);
            if (!fits(found) && keep > 1) continue;
            listed += qsizetype(some.size());
            named.insert(named.end(), found.begin(), found.end());
            break;
        }
        break;
    }
    std::sort(named.begin(), named.end(),
              [](const Named& a, const Named& b) { return a.line < b.line; });

    // The steps, one for each key. None adds a line above the end of the
    // file or takes one away: a line put away is made a note, a line of
    // another section is made a note and written again at the end of the
    // file under its section's heading. So every number stays as it is,
    // whatever a step's answer, and the steps go in any order. Each step
    // changes the file whoever's its lines are (of two lines or more of a
    // key, all but one of its section's go, and every other section's),
    // and takes with the key the lines asked about beside it (and the
    // first, the very lines of another section): done alone, as the first
    // step a box on a small screen shows, it leaves none of them where
    // nothing would tell again that it may be another section's.
    auto shown = [&](size_t i) {
        return shownLine(withoutBlanks(QString::fromUtf8(lines_[i].raw)), lines_[i].group, layout,
                         adviceMasks());
    };
    auto number = [](size_t i) { return QString::number(i + 1); };
    auto listOf = [&](const std::vector<size_t>& lines) {
        QStringList said;
        for (const size_t i : lines)
            said << QStringLiteral("%1行目「%2」").arg(number(i), shown(i));
        return said.join(QStringLiteral("、"));
    };
    QStringList steps;
    bool anyBeside = false;
    bool anyOther = false;
    {
        // The keys, in the order of their first lines.
        std::vector<const Repeated*> order;
        for (const Named& n : named) {
            if (n.of && std::find(order.begin(), order.end(), n.of) == order.end())
                order.push_back(n.of);
        }
        std::sort(order.begin(), order.end(), [](const Repeated* a, const Repeated* b) {
            return a->lines.front() < b->lines.front();
        });
        for (const Repeated* r : order) {
            std::vector<size_t> own;
            std::vector<size_t> besides;
            std::vector<size_t> same;
            for (const Named& n : named) {
                if (n.of == r) {
                    own.push_back(n.line);
                } else if (!n.of && !n.same &&
                           std::find(r->lines.begin(), r->lines.end(), n.by) != r->lines.end()) {
                    besides.push_back(n.line);
                } else if (n.same && r == order.front()) {
                    same.push_back(n.line);
                }
            }
            // (Its last line is named with the others: the one that holds.)
            QString step =
                QStringLiteral("・[%1] %2 の%3（%4行目が使われています）")
                    .arg(r->section->name, r->key->name, listOf(own), number(r->lines.back()));
            if (!besides.empty()) step += QStringLiteral("と、並ぶ%1").arg(listOf(besides));
            if (!same.empty()) {
                step += QStringLiteral("と、ほかの項目のアカウントと同じ%1").arg(listOf(same));
            }
            // The sections its lines may be of, but the one each is in.
            QStringList elsewhere;
            auto add = [&](size_t i) {
                const SettingsSection* in = sectionOf(layout, lines_[i].group);
                for (const SettingsSection* s : others(in, lines_[i].key)) {
                    if (!elsewhere.contains(QStringLiteral("[%1]").arg(s->name)))
                        elsewhere << QStringLiteral("[%1]").arg(s->name);
                }
            };
            for (const size_t i : own) add(i);
            for (const size_t i : besides) add(i);
            for (const size_t i : same) add(i);
            if (elsewhere.isEmpty()) {
                step += QStringLiteral(
                            "：[%1] の設定の行は、使う一行を残して、ほかは行の先頭に「;」を付けて"
                            "メモにする。")
                            .arg(r->section->name);
            } else {
                step +=
                    QStringLiteral(
                        "：どの行も、その行の項目の中にあれば、そのままにする（[%1] %2 の行は、"
                        "使う一行を残して、ほかは行の先頭に「;」を付けてメモにする）。ほかの"
                        "項目の中にあれば、行の先頭に「;」を付けてメモにし、ファイルの終わりに、"
                        "その項目の見出し（%3）とその行を書く。")
                        .arg(r->section->name, r->key->name,
                             elsewhere.join(QStringLiteral(" か ")));
                anyOther = true;
            }
            anyBeside = anyBeside || !besides.empty() || !same.empty();
            steps << step;
        }
    }
    QString how = QStringLiteral(
        "次のとおりに直して下さい。どの手順も、ファイルの途中の行を増やしたり減らしたりしない"
        "ため、どの行番号も変わりません。");
    if (anyOther || anyBeside) {
        how += QStringLiteral(
            "二つ目からの行は、ほかの項目の見出しが抜けたか、メモにされたため、この項目に入って"
            "しまった行かもしれません。どの項目の設定か確かめて、当てはまる方のとおりにして"
            "下さい。");
    }
    if (anyBeside) {
        QStringList which;
        if (std::any_of(named.begin(), named.end(),
                        [](const Named& n) { return !n.of && !n.same; }))
            which << QStringLiteral("「並ぶ行」は、二度以上書かれた行と並ぶアカウントの行");
        if (std::any_of(named.begin(), named.end(), [](const Named& n) { return n.same; }))
            which << QStringLiteral("「同じ行」は、ほかの項目のアカウントと同じ行");
        how += which.join(QStringLiteral("、")) +
               QStringLiteral(
                   "です。一緒に貼り付けられたり移されたりした、ほかの項目のアカウントの行かも"
                   "しれません。");
    }
    const QString later =
        namedLater(count - listed, QStringLiteral("二度以上書かれた設定の行"), when);
    return QStringLiteral(
               "設定ファイル「%1」に、一つの項目の中で二度以上書かれた設定があるため、%2。"
               "\r\r二度以上書かれた設定：%3\r\r一つの項目に同じ設定名の行が二つ以上あると、最後の"
               "行だけが使われます。%4\r%5\r\r%6%7")
        .arg(QDir::toNativeSeparators(file), cannotGoOn(when), written.join(QStringLiteral("、")),
             how, steps.join(QStringLiteral("\r")),
             later.isEmpty() ? QString() : later + QStringLiteral("\r\r"), mendAndRetry(when));
}

QString SettingsFile::unusableValues(const QString& file, const SettingsLayout& layout,
                                     SettingsCheck when) const {
    QStringList named;
    qsizetype count = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.broken || l.key.isEmpty()) continue;
        const SettingsSection* section = sectionOf(layout, l.group);
        const SettingKey* key = section ? section->key(l.key) : nullptr;
        // The line that holds is the one used; an earlier one of its key
        // is not read.
        if (!key || takes(*key, l.value) || lineOf(l.group, l.key) != int(i) + 1) continue;
        if (++count > kNamedLines) continue;
        named << unusableValueText(int(i) + 1, QString::fromUtf8(l.raw), section->name, *key,
                                   l.value, layout);
    }
    if (named.isEmpty()) return QString();
    // A value is mended in its line: no line moves, and the lines are
    // named from the top.
    const QString later = namedLater(count - kNamedLines, QStringLiteral("使えない値の行"), when);
    return QStringLiteral(
               "設定ファイル「%1」に、設定名が受け付けない値があるため、%2。\r\r"
               "次の行の値を直して下さい。\r・%3\r\r%4%5")
        .arg(QDir::toNativeSeparators(file), cannotGoOn(when), named.join(QStringLiteral("\r・")),
             later.isEmpty() ? QString() : later + QStringLiteral("\r\r"), mendAndRetry(when));
}

QString SettingsFile::lineText(int line) const {
    return line >= 1 && size_t(line) <= lines_.size()
               ? QString::fromUtf8(lines_[size_t(line) - 1].raw)
               : QString();
}

int SettingsFile::lineOf(const QString& group, const QString& key) const {
    for (size_t i = lines_.size(); i-- > 0;) {
        const Line& l = lines_[i];
        if (!l.broken && !l.key.isEmpty() && sameName(l.group, group) && sameName(l.key, key))
            return int(i) + 1;
    }
    return 0;
}

QStringList SettingsFile::list(const QString& group, const QString& key, QChar separator) const {
    QStringList items;
    for (const QString& item : value(group, key).split(separator)) {
        const QString text = withoutBlanks(item);
        if (!text.isEmpty()) items << text;
    }
    return items;
}

bool SettingsFile::setValue(const QString& group, const QString& key, const QString& value) {
    const QString line = key + QLatin1Char('=') + lineValue(value);
    // The line must read back as this key and this value, in this section.
    const ParsedLine check = parseLine(line.toUtf8());
    if (!oneLine(line) || !oneLine(group) || group.contains(QLatin1Char(']')) ||
        group != group.trimmed() || check.kind != ParsedLine::Setting || check.name != key ||
        check.value != value)
        return false;
    const Line entry{line.toUtf8(), group, key, value, false, false};
    // The key's line, else after the last line of its section.
    std::optional<size_t> after;
    for (size_t i = lines_.size(); i-- > 0;) {
        const Line& l = lines_[i];
        if (!sameName(l.group, group) || (l.key.isEmpty() && !l.heading)) continue;
        if (!l.heading && sameName(l.key, key)) {
            lines_[i] = entry;
            return true;
        }
        if (!after) after = i;
    }
    if (after) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(*after + 1), entry);
    } else if (group.isEmpty()) {
        // Settings outside every section stand before the first heading.
        lines_.insert(lines_.begin(), entry);
    } else {
        if (!lines_.empty() && !lines_.back().raw.trimmed().isEmpty()) lines_.push_back(Line{});
        lines_.push_back(Line{"[" + group.toUtf8() + ']', group, {}, {}, true, false});
        lines_.push_back(entry);
    }
    return true;
}

QByteArray SettingsFile::bytes() const {
    QByteArray out;
    if (bom_) out += kByteOrderMark;
    for (const Line& l : lines_) out += l.raw + lineEnd_;
    return out;
}

QString settingsFaultMessage(const QString& file, const SettingsFault& fault,
                             const SettingsLayout& layout, SettingsCheck when) {
    if (fault.line == 0) {
        return QStringLiteral("設定ファイル「%1」を読み込めないため、%2。\r\r%3\r・%4\r\r%5")
            .arg(QDir::toNativeSeparators(file), cannotGoOn(when), fault.reason, fault.advice,
                 mendAndRetry(when));
    }
    QString reason = fault.reason;
    QString advice = fault.advice;
    QStringList lines = fault.adviceLines;
    bool keys = fault.keyUnclear;
    // The line read again with the sections of `layout`: a heading in other
    // brackets, misspelt, or a section's name alone ("「Mial」", "Mail:") is
    // advised as the heading it was meant to be, never as a note that
    // would put the lines under it into the section above. (A line that is
    // not UTF-8 keeps what was said of it.)
    if (!fault.text.contains(QChar::ReplacementCharacter)) {
        if (const ParsedLine p = parseLine(fault.text.toUtf8(), &layout);
            p.kind == ParsedLine::Fault) {
            reason = p.reason;
            advice = p.advice;
            lines = p.adviceLines;
            keys = p.keyUnclear;
        }
    }
    for (QString& line : lines) line = shownLine(line, fault.group, layout, adviceMasks(), keys);
    advice = fillIn(advice, lines);
    // The advice is the box's one step; what it lists (the sections, the
    // keys of the line's section) follows it, right below it as before.
    QString list;
    if (const qsizetype cr = advice.indexOf(QLatin1Char('\r')); cr >= 0) {
        list = advice.mid(cr + 1);
        advice.truncate(cr);
    }
    if (const SettingsSection* section = sectionOf(layout, fault.group); section && keys)
        list += (list.isEmpty() ? QString() : QStringLiteral("\r")) + keysOf(*section);
    return QStringLiteral(
               "設定ファイル「%1」の%2行目を読み込めないため、%3。\r\r"
               "%2行目：%4\r\r%5\r・%6\r%7\r%8")
        .arg(QDir::toNativeSeparators(file), QString::number(fault.line), cannotGoOn(when),
             shownLine(fault.text, fault.group, layout, lineMasks()), reason, advice,
             list.isEmpty() ? QString() : list + QStringLiteral("\r"), mendAndRetry(when));
}

QString settingsFileProblem(const QString& file, const SettingsFile& ini,
                            const SettingsLayout& layout, SettingsCheck when) {
    // A block pasted again and again is named as one range, before what
    // each of its lines would be named for, box after box.
    if (const QString copied = ini.copiedLines(file, layout, when); !copied.isEmpty())
        return copied;
    if (ini.fault()) return settingsFaultMessage(file, *ini.fault(), layout, when);
    // Lines of one section under the heading of another: its heading is
    // to be given back above them, before anything else is said of them.
    if (const QString missing = ini.missingHeadings(file, layout, when); !missing.isEmpty())
        return missing;
    // A key written twice before a line nothing reads: where a heading
    // went missing, the keys of both sections meet in one, and the lines
    // of the lost section are to be given back their heading, not put away.
    if (const QString twice = ini.repeatedKeys(file, layout, when); !twice.isEmpty()) return twice;
    if (const QString unused = ini.unusedLines(file, layout, when); !unused.isEmpty())
        return unused;
    return ini.unusableValues(file, layout, when);
}

std::optional<int> settingNumber(const SettingsFile& ini, const QString& file,
                                 const SettingsLayout& layout, const QString& group,
                                 const QString& key, QString* problem) {
    const std::optional<QString> value = ini.find(group, key);
    if (!value) return std::nullopt;
    const SettingsSection* section = sectionOf(layout, group);
    const SettingKey* known = section ? section->key(key) : nullptr;
    // A key the table does not hold is read as a number of any size.
    const SettingKey any{key,
                         SettingKind::Number,
                         std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(),
                         {},
                         QStringLiteral("整数")};
    const SettingKey& k = known && known->kind == SettingKind::Number ? *known : any;
    if (const std::optional<int> n = numberOf(k, *value)) return n;
    if (k.empty && value->trimmed().isEmpty()) return std::nullopt;
    if (problem && problem->isEmpty()) {
        const int line = ini.lineOf(group, key);
        *problem = QStringLiteral(
                       "設定ファイル「%1」の値を使えません。次の行の値を直して下さい。\r・%2\r\r"
                       "設定ファイルを直してから、もう一度実行して下さい。")
                       .arg(QDir::toNativeSeparators(file),
                            unusableValueText(line, ini.lineText(line),
                                              section ? section->name : group, k, *value, layout));
    }
    return std::nullopt;
}

const SettingKey* SettingsSection::key(const QString& name) const {
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const SettingKey& k) { return sameName(k.name, name); });
    return it == keys.end() ? nullptr : &*it;
}

QString cutText(const QString& text, qsizetype keep, qsizetype longest) {
    if (text.size() <= longest) return text;
    // Counted in characters: the second unit of a pair (𠮷) counts none.
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype seconds = 0;
    qsizetype i = 0;
    // Four units a word (a text of a megabyte is counted at every start): a
    // lane is the second of a pair where its six top bits are 110111.
    for (; i + 4 <= text.size(); i += 4) {
        quint64 word;
        std::memcpy(&word, units + i, 8);
        const quint64 other = (word & 0xFC00FC00FC00FC00ull) ^ 0xDC00DC00DC00DC00ull;
        const quint64 low = 0x7FFF7FFF7FFF7FFFull;
        // (The lanes' top bits, one for each second, summed by a multiply.)
        const quint64 tops = ~(((other & low) + low) | other | low) >> 15;
        seconds += qsizetype((tops * 0x0001000100010001ull) >> 48);
    }
    for (; i < text.size(); ++i) seconds += (units[i] & 0xFC00) == 0xDC00;
    const qsizetype chars = text.size() - seconds;
    if (chars <= longest) return text;
    qsizetype cut = 0;
    for (qsizetype kept = 0; kept < keep && cut < text.size(); ++kept) {
        const bool pair = QChar::isHighSurrogate(units[cut]) && cut + 1 < text.size() &&
                          QChar::isLowSurrogate(units[cut + 1]);
        cut += pair ? 2 : 1;
    }
    return text.left(cut) + cutMark(chars);
}

QString cutMark(qsizetype chars) {
    return QStringLiteral("…（全%1文字）").arg(QLocale(QLocale::Japanese).toString(chars));
}

QString halfWidthDigits(const QString& text) {
    QString digits = text;
    for (QChar& c : digits) {
        if (c >= u'０' && c <= u'９') c = QChar(char16_t(u'0' + (c.unicode() - u'０')));
    }
    return digits;
}

std::optional<int> settingsNumber(const QString& text) {
    bool ok = false;
    const int n = halfWidthDigits(text).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace app
