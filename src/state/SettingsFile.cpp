#include "state/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QUtf8StringView>
#include <algorithm>

namespace app {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool halfWidthBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Without the half-width blanks and tabs around it: a full-width blank
// that opens or closes a name is the user's, not layout.
QString withoutBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && halfWidthBlank(text.at(from))) ++from;
    while (to > from && halfWidthBlank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}

bool quoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
           value.endsWith(QLatin1Char('"'));
}

bool isPassword(const QString& key) {
    return key.startsWith(QLatin1String("Password"), Qt::CaseInsensitive);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const SettingsSection* sectionOf(const SettingsLayout& layout, const QString& name) {
    const auto it = std::find_if(layout.begin(), layout.end(),
                                 [&](const SettingsSection& s) { return sameName(s.name, name); });
    return it == layout.end() ? nullptr : &*it;
}

QString keysOf(const SettingsSection& section) {
    return QStringLiteral("[%1] の設定名：%2")
        .arg(section.name, section.keys.join(QStringLiteral("、")));
}

QString sectionsOf(const SettingsLayout& layout) {
    QStringList names;
    for (const SettingsSection& s : layout) names << QStringLiteral("[%1]").arg(s.name);
    return QStringLiteral("項目の見出し：%1").arg(names.join(QStringLiteral("、")));
}

constexpr char16_t kHiddenPassword[] = u"（パスワードのため表示しません）";
constexpr char16_t kHiddenInAdvice[] = u"…";

// The line with all that follows the name of a password hidden behind
// `mask`: a password may stand on any line, also on one that cannot be read
// as a setting ("Password pr,og", a heading left open before it).
QString hidePasswords(const QString& line, const QString& mask) {
    qsizetype at = -1;
    qsizetype end = 0;
    for (const QString& name : {QStringLiteral("password"), QStringLiteral("パスワード")}) {
        const qsizetype i = line.indexOf(name, 0, Qt::CaseInsensitive);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            end = i + name.size();
        }
    }
    if (at < 0) return line;
    // The rest of the key's name ("Password1"), then a blank and "=" or ":".
    auto ascii = [](QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_'); };
    while (end < line.size() && ascii(line.at(end))) ++end;
    while (end < line.size() && (halfWidthBlank(line.at(end)) || line.at(end) == u'　')) ++end;
    if (end < line.size() && QStringView(u"=＝:：").contains(line.at(end))) ++end;
    return end < line.size() ? line.left(end) + mask : line;
}

QString inAdvice(const QString& line) {
    return hidePasswords(line, QString::fromUtf16(kHiddenInAdvice));
}

// What a line of `raw` holds; a fault says why it holds nothing readable.
struct ParsedLine {
    enum Kind { Nothing, Section, Setting, Fault } kind = Nothing;
    QString name;  // the section's, or the key
    QString value;
    QString reason;
    QString advice;
    bool keyUnclear = false;
};

bool startsNote(const QString& text) {
    return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

// "[name]", "[name] ; note", and what a heading that is neither should be.
ParsedLine parseHeading(const QString& text) {
    ParsedLine p;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close > 0) {
        const QString name = text.mid(1, close - 1).trimmed();
        const QString rest = text.mid(close + 1).trimmed();
        if (rest.isEmpty() || startsNote(rest)) {
            p.kind = ParsedLine::Section;
            p.name = name;
            return p;
        }
        // "[Install] 北海道": a note without its ";", or a name cut short.
        p.kind = ParsedLine::Fault;
        p.reason = QStringLiteral("見出しの「]」の後ろに、メモではない文字があります。");
        p.advice = QStringLiteral(
                       "「]」の後ろの文字を削除するか（%1）、メモであれば「;」を付けて下さい"
                       "（%2）。")
                       .arg(inAdvice(QStringLiteral("[%1]").arg(name)),
                            inAdvice(QStringLiteral("[%1] ; %2").arg(name, rest)));
        return p;
    }
    // Left open: a note after the name belongs after the "]".
    qsizetype note = -1;
    for (const QChar mark : {QLatin1Char(';'), QLatin1Char('#')}) {
        const qsizetype i = text.indexOf(mark);
        if (i > 0 && (note < 0 || i < note)) note = i;
    }
    p.kind = ParsedLine::Fault;
    p.reason = QStringLiteral("「[」で始まる行が「]」で閉じられていません。");
    if (note < 0) {
        p.advice =
            QStringLiteral("行の終わりに「]」を付けて下さい（%1）。").arg(inAdvice(text + u']'));
    } else {
        p.advice = QStringLiteral("見出しの名前の後ろに「]」を付けて下さい（%1）。")
                       .arg(inAdvice(QStringLiteral("[%1] %2").arg(text.mid(1, note - 1).trimmed(),
                                                                   text.mid(note))));
    }
    return p;
}

// A line without "=": a setting written another way ("Mode 11",
// "RegionCode＝01000" with the input method on) or a note without its ";".
ParsedLine parseWithoutEquals(const QString& text) {
    ParsedLine p;
    p.kind = ParsedLine::Fault;
    const qsizetype wide = text.indexOf(u'＝');
    if (wide > 0 && !text.left(wide).trimmed().isEmpty()) {
        p.reason = QStringLiteral("「=」が全角の「＝」で書かれています。");
        p.advice = QStringLiteral("半角の「=」にして下さい（%1）。")
                       .arg(inAdvice(text.left(wide).trimmed() + u'=' +
                                     withoutBlanks(text.mid(wide + 1))));
        return p;
    }
    p.keyUnclear = true;
    p.reason = QStringLiteral("「設定名=値」の形になっていません。");
    // A key, then blanks or a colon, then a value: the setting it would be.
    auto separator = [](QChar c) { return QStringView(u" \t　:：").contains(c); };
    qsizetype from = 0;
    while (from < text.size() && !separator(text.at(from))) ++from;
    qsizetype to = from;
    while (to < text.size() && separator(text.at(to))) ++to;
    const QString note = inAdvice(QStringLiteral("; ") + text);
    if (from > 0 && to < text.size()) {
        p.advice = QStringLiteral(
                       "設定であれば「設定名=値」の形に（%1）、メモであれば行の先頭に「;」を"
                       "付けて下さい（%2）。")
                       .arg(inAdvice(text.left(from) + u'=' + text.mid(to)), note);
    } else {
        p.advice = QStringLiteral(
                       "設定であれば「設定名=値」の形に、メモであれば行の先頭に「;」を付けて"
                       "下さい（%1）。")
                       .arg(note);
    }
    return p;
}

ParsedLine parseLine(const QByteArray& raw) {
    ParsedLine p;
    if (!QUtf8StringView(raw).isValidUtf8()) {
        p.kind = ParsedLine::Fault;
        p.reason = QStringLiteral(
            "UTF-8 の文字として読めない部分があります（Shift_JIS など、ほかの文字コードで"
            "保存されたと思われます）。");
        p.advice = QStringLiteral("設定ファイルを文字コード UTF-8 で保存し直して下さい。");
        return p;
    }
    const QString line = QString::fromUtf8(raw);
    const QString text = line.trimmed();
    if (text.isEmpty() || startsNote(text)) return p;
    if (text.startsWith(QLatin1Char('['))) return parseHeading(text);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return parseWithoutEquals(text);
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty()) {
        p.kind = ParsedLine::Fault;
        p.keyUnclear = true;
        p.reason = QStringLiteral("「=」の前に設定名がありません。");
        p.advice = QStringLiteral("「設定名=値」の形にするか、要らない行であれば削除して下さい。");
        return p;
    }
    QString value = withoutBlanks(line.mid(eq + 1));
    if (value.startsWith(QLatin1Char('"'))) {
        if (!quoted(value)) {
            p.kind = ParsedLine::Fault;
            p.name = key;  // the line to replace when the value is set
            // The advice shows the line as mended; a password is not shown.
            const bool hidden = isPassword(key);
            auto mended = [&](const QString& v) {
                return hidden ? key + QStringLiteral("=\"…\"") : inAdvice(key + u'=' + v);
            };
            const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
            if (close > 0) {
                // A note after the closing quote, say: which was meant
                // cannot be told.
                p.reason = QStringLiteral("「\"」で囲んだ値の後ろに、ほかの文字があります。");
                p.advice = QStringLiteral(
                               "「\"」の後ろの文字を削除するか（%1）、値全体を「\"」で"
                               "囲んで下さい（%2）。")
                               .arg(mended(value.left(close + 1)), mended(u'"' + value + u'"'));
            } else {
                p.reason =
                    QStringLiteral("値が「\"」で始まっていますが、「\"」で閉じられていません。");
                p.advice = QStringLiteral("値の終わりに「\"」を付けて下さい（%1）。")
                               .arg(mended(value + u'"'));
            }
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
    const bool enclose = value.startsWith(QLatin1Char('"')) || halfWidthBlank(value.front()) ||
                         halfWidthBlank(value.back());
    return enclose ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool oneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

}  // namespace

SettingsFile SettingsFile::read(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    // One that is there but cannot be read would pass for one without
    // settings: the defaults would be used, a first start would store them.
    if (!file.open(QIODevice::ReadOnly)) {
        SettingsFile f;
        f.fault_ = SettingsFault{};
        f.fault_->reason = QStringLiteral(
            "ファイルを開けません（読み取りの権限がないか、ファイルではありません）。");
        f.fault_->advice = QStringLiteral("ファイルの読み取り権限を確かめて下さい。");
        return f;
    }
    return parse(file.readAll());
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
    for (qsizetype at = 0; at < content.size(); ++at) {
        const char c = content.at(at);
        if (c != '\n' && c != '\r') continue;
        raws << content.mid(from, at - from);
        const bool crLf = c == '\r' && at + 1 < content.size() && content.at(at + 1) == '\n';
        if (!endSeen) f.lineEnd_ = crLf ? "\r\n" : QByteArray(1, c);
        endSeen = true;
        if (crLf) ++at;
        from = at + 1;
    }
    if (from < content.size()) raws << content.mid(from);
    QString group;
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
                    f.fault_ = SettingsFault{int(i) + 1, QString::fromUtf8(raw),
                                             p.reason,   p.advice,
                                             group,      p.keyUnclear};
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

QString SettingsFile::unusedLines(const QString& file, const SettingsLayout& layout) const {
    // Each line by its section and key only: a value, a password's too,
    // is never shown.
    if (layout.empty()) return QString();
    QStringList named;
    QStringList listed;
    bool sections = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const QString number = QString::number(i + 1);
        if (l.broken || (!l.heading && l.key.isEmpty())) continue;
        const SettingsSection* section = sectionOf(layout, l.group);
        if (l.heading) {
            if (section) continue;
            named << QStringLiteral("%1行目：[%2] という項目はありません。").arg(number, l.group);
            sections = true;
        } else if (l.group.isEmpty()) {
            named << QStringLiteral("%1行目：%2 は、項目の見出し（[%3] など）より前にあります。")
                         .arg(number, l.key, layout.front().name);
            sections = true;
        } else if (section && !section->keys.contains(l.key, Qt::CaseInsensitive)) {
            // (The keys under a heading that is no section's are named
            // with their heading.)
            named << QStringLiteral("%1行目：[%2] %3 という設定はありません。")
                         .arg(number, l.group, l.key);
            if (!listed.contains(keysOf(*section))) listed << keysOf(*section);
        }
    }
    if (named.isEmpty()) return QString();
    if (sections) listed << sectionsOf(layout);
    return QStringLiteral(
               "設定ファイル「%1」に、使われない行があるため、起動できません。\r\r%2\r\r%3\r\r"
               "項目名と設定名を確かめて直して下さい（大文字と小文字の違いは問いません）。"
               "要らない行は、削除するか、行の先頭に「;」を付けてメモにして下さい。\r\r"
               "データは何も変更していません。設定ファイルを直してから、もう一度起動して"
               "下さい。")
        .arg(QDir::toNativeSeparators(file), named.join(QStringLiteral("\r")),
             listed.join(QStringLiteral("\r")));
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
                             const SettingsLayout& layout) {
    if (fault.line == 0) {
        return QStringLiteral(
                   "設定ファイル「%1」を読み込めないため、起動できません。\r\r%2%3\r\r"
                   "データは何も変更していません。設定ファイルを直してから、もう一度起動して"
                   "下さい。")
            .arg(QDir::toNativeSeparators(file), fault.reason, fault.advice);
    }
    QString advice = fault.advice;
    if (const SettingsSection* section = sectionOf(layout, fault.group);
        section && fault.keyUnclear)
        advice += QStringLiteral("\r") + keysOf(*section);
    return QStringLiteral(
               "設定ファイル「%1」の%2行目を読み込めないため、起動できません。\r\r"
               "%2行目：%3\r\r%4%5\r\r"
               "データは何も変更していません。設定ファイルを直してから、もう一度起動して"
               "下さい。")
        .arg(QDir::toNativeSeparators(file), QString::number(fault.line),
             hidePasswords(fault.text, QString::fromUtf16(kHiddenPassword)), fault.reason, advice);
}

QString settingsFileProblem(const QString& file, const SettingsFile& ini,
                            const SettingsLayout& layout) {
    if (ini.fault()) return settingsFaultMessage(file, *ini.fault(), layout);
    return ini.unusedLines(file, layout);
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
