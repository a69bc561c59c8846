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

// What a line of `raw` holds; a fault says why it holds nothing readable.
struct ParsedLine {
    enum Kind { Nothing, Section, Setting, Fault } kind = Nothing;
    QString name;  // the section's, or the key
    QString value;
    QString reason;
    QString advice;
};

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
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
        return p;
    if (text.startsWith(QLatin1Char('['))) {
        if (text.endsWith(QLatin1Char(']'))) {
            p.kind = ParsedLine::Section;
            p.name = text.mid(1, text.size() - 2).trimmed();
            return p;
        }
        p.kind = ParsedLine::Fault;
        p.reason = QStringLiteral("「[」で始まる行が「]」で閉じられていません。");
        p.advice = QStringLiteral("行の終わりに「]」を付けて下さい（%1]）。").arg(text);
        return p;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        p.kind = ParsedLine::Fault;
        p.reason = QStringLiteral("「設定名=値」の形になっていません。");
        p.advice = QStringLiteral(
            "設定であれば「設定名=値」の形に、メモであれば行の先頭に「;」を付けて下さい。");
        return p;
    }
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty()) {
        p.kind = ParsedLine::Fault;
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
            const qsizetype close = value.lastIndexOf(QLatin1Char('"'));
            if (close > 0) {
                // A note after the closing quote, say: which was meant
                // cannot be told.
                p.reason = QStringLiteral("「\"」で囲んだ値の後ろに、ほかの文字があります。");
                p.advice = QStringLiteral(
                               "「\"」の後ろの文字を削除するか（%1=%2）、値全体を「\"」で"
                               "囲んで下さい（%1=\"%3\"）。")
                               .arg(key, hidden ? QStringLiteral("\"…\"") : value.left(close + 1),
                                    hidden ? QStringLiteral("…") : value);
            } else {
                p.reason =
                    QStringLiteral("値が「\"」で始まっていますが、「\"」で閉じられていません。");
                p.advice = QStringLiteral("値の終わりに「\"」を付けて下さい（%1=%2\"）。")
                               .arg(key, hidden ? QStringLiteral("\"…") : value);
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
        f.fault_ = SettingsFault{0, QString(),
                                 QStringLiteral("ファイルを開けません（読み取りの権限がないか、"
                                                "ファイルではありません）。"),
                                 QStringLiteral("ファイルの読み取り権限を確かめて下さい。")};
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
    QList<QByteArray> raws = content.split('\n');
    // The line end of the last line closes the file; it opens no line.
    if (!raws.isEmpty() && raws.back().isEmpty()) raws.removeLast();
    if (!raws.isEmpty() && raws.front().endsWith('\r')) f.lineEnd_ = "\r\n";
    QString group;
    for (qsizetype i = 0; i < raws.size(); ++i) {
        QByteArray raw = raws.at(i);
        if (raw.endsWith('\r')) raw.chop(1);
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
                if (!f.fault_)
                    f.fault_ =
                        SettingsFault{int(i) + 1, QString::fromUtf8(raw), p.reason, p.advice};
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
        if (!it->broken && !it->key.isEmpty() && it->group == group && it->key == key)
            return it->value;
    }
    return std::nullopt;
}

QString SettingsFile::value(const QString& group, const QString& key) const {
    return find(group, key).value_or(QString());
}

QStringList SettingsFile::keys(const QString& group) const {
    QStringList keys;
    for (const Line& l : lines_) {
        if (!l.broken && !l.key.isEmpty() && l.group == group && !keys.contains(l.key))
            keys << l.key;
    }
    return keys;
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
        if (l.group != group || (l.key.isEmpty() && !l.heading)) continue;
        if (l.key == key) {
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

QString settingsFaultMessage(const QString& file, const SettingsFault& fault) {
    QString text = fault.text;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0 && isPassword(text.left(eq).trimmed()))
        text = text.left(eq + 1) + QStringLiteral("（パスワードのため表示しません）");
    if (fault.line == 0) {
        return QStringLiteral(
                   "設定ファイル「%1」を読み込めないため、起動できません。\r\r%2%3\r\r"
                   "データは何も変更していません。設定ファイルを直してから、もう一度起動して"
                   "下さい。")
            .arg(QDir::toNativeSeparators(file), fault.reason, fault.advice);
    }
    return QStringLiteral(
               "設定ファイル「%1」の%2行目を読み込めないため、起動できません。\r\r"
               "%2行目：%3\r\r%4%5\r\r"
               "データは何も変更していません。設定ファイルを直してから、もう一度起動して"
               "下さい。")
        .arg(QDir::toNativeSeparators(file), QString::number(fault.line), text, fault.reason,
             fault.advice);
}

}  // namespace app
