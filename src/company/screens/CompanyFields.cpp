/*
 * Drives the entry boxes of two company screens from one table, which gives each field its box
 * name, record column, key filter, way of storing and a place per screen. buildCompanyFields turns
 * the places into labels and named boxes. showCompanyRecord and companyRecordValues find those
 * boxes again by name, to fill them from a record and to read them back, so the boxes must have
 * been built first, for the same screen. companyFieldOrder derives the key navigation from the
 * same table.
 */
#include "company/screens/CompanyFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "company/screens/WindowHelpers.h"
#include "platform/TextFit.h"

namespace company {

namespace {

using K = platform::KeyFilter;
using platform::NavigationRow;

// 自社情報: twelve rows 420 twips apart, boxes from 1500.
constexpr int sRow(int row) { return 120 + row * 420; }
// At 15 twips to the pixel a box is 22 pixels high and the rows are 28 apart, which leaves 6
// pixels between boxes. A greater height eats into that gap.
constexpr int sH = 330;
// 事業所情報: boxes from 1230, the period and date boxes 285 high.
constexpr int oH = 300;
// One pixel less than the other boxes of this screen: 19 instead of 20.
constexpr int oPeriodH = 285;

// The order of the entries matters: boxes are created, walked by the keys and returned for saving
// in this order. The first place of an entry is for 自社情報, the second for 事業所情報, and empty braces
// give a field no place there. The column text must match the key in the record exactly, while the
// box name must stay plain ASCII, since it is read as Latin-1. Keep the array size equal to the
// number of entries: a larger size would compile and append entries without a name.
constexpr std::array<CompanyField, 21> kFields{{
    {"JigyoCD",
     "管理No",
     K::Digits,
     false,
     false,
     false,
     Store::Number,
     {},
     {.maxLength = 6,
      .left = 1230,
      .top = 90,
      .width = 915,
      .height = oH,
      .label = "事業所番号",
      .labelLeft = 120,
      .hint = "・・・重複しないように入力してください。",
      .required = "事業所番号"}},
    {"Syamei",
     "事業所名",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 20,
      .left = 1500,
      .top = sRow(0),
      .width = 3600,
      .height = sH,
      .label = "会  社  名",
      .labelLeft = 120,
      .readOnly = true},
     {.maxLength = 25,
      .left = 1230,
      .top = 450,
      .width = 4110,
      .height = oH,
      .label = "事業所名",
      .labelLeft = 120,
      .required = "事業所名"}},
    {"SyaKana",
     "事業所カナ名",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {},
     {.maxLength = 10,
      .left = 1230,
      .top = 840,
      .width = 945,
      .height = oH,
      .label = "同　カナ名",
      .labelLeft = 120,
      .hint = "・・・先頭の１文字でも結構です。（事業所指定時の検索用です。）",
      .required = "事業所カナ名"}},
    {"Yu1",
     "郵便番号1",
     K::Digits,
     false,
     true,
     false,
     Store::TextOrNull,
     {.maxLength = 3,
      .left = 1500,
      .top = sRow(1),
      .width = 520,
      .height = sH,
      .label = "郵便番号",
      .labelLeft = 120},
     {.maxLength = 3,
      .left = 1230,
      .top = 1200,
      .width = 435,
      .height = oH,
      .label = "郵便番号",
      .labelLeft = 120}},
    {"Yu2",
     "郵便番号2",
     K::Digits,
     false,
     true,
     false,
     Store::TextOrNull,
     {.maxLength = 4, .left = 2240, .top = sRow(1), .width = 660, .height = sH},
     {.maxLength = 4, .left = 1815, .top = 1200, .width = 555, .height = oH}},
    {"Syozai",
     "所在地",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 25,
      .left = 1500,
      .top = sRow(2),
      .width = 4400,
      .height = sH,
      .label = "所  在  地",
      .labelLeft = 120},
     {.maxLength = 25,
      .left = 1230,
      .top = 1560,
      .width = 6360,
      .height = oH,
      .label = "所  在  地",
      .labelLeft = 120}},
    {"Bilmei",
     "ビル名",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 25,
      .left = 1500,
      .top = sRow(3),
      .width = 4400,
      .height = sH,
      .label = "ビル名",
      .labelLeft = 120},
     {.maxLength = 25,
      .left = 1230,
      .top = 1920,
      .width = 4110,
      .height = oH,
      .label = "ビル名",
      .labelLeft = 120}},
    {"Daihyo",
     "代表者名",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 25,
      .left = 1500,
      .top = sRow(4),
      .width = 2400,
      .height = sH,
      .label = "代表者名",
      .labelLeft = 120},
     {.maxLength = 25,
      .left = 1230,
      .top = 2280,
      .width = 2385,
      .height = oH,
      .label = "代表者名",
      .labelLeft = 120}},
    {"Daihyo_Yaku",
     "代表者役職",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 25,
      .left = 5400,
      .top = sRow(4),
      .width = 2300,
      .height = sH,
      .label = "代表者役職",
      .labelLeft = 4020},
     {.maxLength = 25,
      .left = 4800,
      .top = 2280,
      .width = 2355,
      .height = oH,
      .label = "代表者役職",
      .labelLeft = 3720}},
    {"Tanto",
     "担当者名",
     K::Any,
     true,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 10,
      .left = 1500,
      .top = sRow(5),
      .width = 1900,
      .height = sH,
      .label = "担当者名",
      .labelLeft = 120},
     {.maxLength = 25,
      .left = 1230,
      .top = 2640,
      .width = 2385,
      .height = oH,
      .label = "担当者名",
      .labelLeft = 120}},
    {"Tel",
     "電話番号",
     K::Any,
     false,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 13,
      .left = 1500,
      .top = sRow(6),
      .width = 2000,
      .height = sH,
      .label = "電話番号",
      .labelLeft = 120},
     {.maxLength = 13,
      .left = 1230,
      .top = 3000,
      .width = 1575,
      .height = oH,
      .label = "電話番号",
      .labelLeft = 120}},
    {"Fax",
     "Fax番号",
     K::Any,
     false,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 13,
      .left = 1500,
      .top = sRow(7),
      .width = 2000,
      .height = sH,
      .label = "FAX番号",
      .labelLeft = 120},
     {.maxLength = 13,
      .left = 1230,
      .top = 3360,
      .width = 1590,
      .height = oH,
      .label = "FAX番号",
      .labelLeft = 120}},
    {"EMail",
     "EMail",
     K::Any,
     false,
     false,
     false,
     Store::TextOrNull,
     {.maxLength = 30,
      .left = 1500,
      .top = sRow(8),
      .width = 4400,
      .height = sH,
      .label = "E-Mail",
      .labelLeft = 120},
     {.maxLength = 30,
      .left = 1230,
      .top = 3720,
      .width = 4350,
      .height = oH,
      .label = "E-Mail",
      .labelLeft = 120}},
    {"Ks_ki",
     "処理決算期",
     K::Digits,
     false,
     true,
     true,
     Store::Number,
     {.maxLength = 3,
      .left = 1500,
      .top = sRow(9),
      .width = 600,
      .height = sH,
      .label = "決  算  期",
      .labelLeft = 120},
     {.maxLength = 3,
      .left = 1515,
      .top = 4080,
      .width = 420,
      .height = oPeriodH,
      .label = "決  算  期",
      .labelLeft = 120,
      .required = "決算期"}},
    {"Ksnen_St",
     "決算期開始年",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2,
      .left = 1950,
      .top = sRow(10),
      .width = 420,
      .height = sH,
      .label = "決算期間",
      .labelLeft = 120},
     {.maxLength = 2,
      .left = 1710,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .label = "決算期間",
      .labelLeft = 120,
      .required = "決算期間始　年"}},
    {"KsTuki_St",
     "決算期開始月",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2, .left = 2650, .top = sRow(10), .width = 420, .height = sH},
     {.maxLength = 2,
      .left = 2430,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .required = "決算期間始　月"}},
    {"KsHi_St",
     "決算期開始日",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2, .left = 3350, .top = sRow(10), .width = 420, .height = sH},
     {.maxLength = 2,
      .left = 3105,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .required = "決算期間始　日"}},
    // Up from the end year of 自社情報 goes back to the start year.
    {"Ksnen_Ed",
     "決算期終了年",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2, .left = 4400, .top = sRow(10), .width = 420, .height = sH, .up = "Ksnen_St"},
     {.maxLength = 2,
      .left = 4020,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .required = "決算期間終　年"}},
    {"KsTuki_Ed",
     "決算期終了月",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2, .left = 5100, .top = sRow(10), .width = 420, .height = sH},
     {.maxLength = 2,
      .left = 4725,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .required = "決算期間終　月"}},
    {"KsHi_Ed",
     "決算期終了日",
     K::Digits,
     false,
     true,
     true,
     Store::NumberOrNull,
     {.maxLength = 2, .left = 5800, .top = sRow(10), .width = 420, .height = sH},
     {.maxLength = 2,
      .left = 5400,
      .top = 4425,
      .width = 330,
      .height = oPeriodH,
      .required = "決算期間終　日"}},
    {"HoKo",
     "法人個人識別",
     K::LegalForm,
     false,
     true,
     false,
     Store::Number,
     {.maxLength = 1,
      .left = 1500,
      .top = sRow(11),
      .width = 360,
      .height = sH,
      .label = "法人・個人",
      .labelLeft = 120,
      .hint = "・・・法人：1　個人：2　を入力してください。"},
     {.maxLength = 1,
      .left = 1230,
      .top = 4800,
      .width = 330,
      .height = oH,
      .label = "法人・個人",
      .labelLeft = 120,
      .hint = "・・・法人：1　個人：2　を入力してください。",
      .required = "法人・個人識別"}},
}};

// Links the writable fields of a screen into a ring, in table order: each row holds a box, the one
// after it and the one that Up leads to. The row names are the table's own literals, so they
// outlive the local lists.
std::vector<NavigationRow> makeOrder(CompanyScreen s) {
    std::vector<const CompanyField*> walk;
    for (const CompanyField& f : kFields) {
        // A read-only box is left out before the neighbours are worked out, so the fields on
        // either side of it are linked directly and the keys do not stop at a locked box.
        if (f.isOn(s) && !f.on(s).readOnly) walk.push_back(&f);
    }
    std::vector<NavigationRow> order;
    const size_t n = walk.size();
    for (size_t i = 0; i < n; ++i) {
        const FieldPlace& p = walk[i]->on(s);
        // The remainder closes the ring. With n = 5, the last field (i = 4) goes on to (4 + 1) % 5
        // = 0, and the first goes up to (0 + 5 - 1) % 5 = 4. Adding n before taking 1 away keeps
        // the unsigned index from wrapping below zero. An `up` in the table wins over the
        // neighbour: from Ksnen_Ed it leads to Ksnen_St, where the ring alone would give KsHi_St.
        order.push_back(
            {walk[i]->name, walk[(i + 1) % n]->name, p.up ? p.up : walk[(i + n - 1) % n]->name});
    }
    return order;
}

// The panel becomes the parent and deletes the label with itself, so callers need not keep the
// pointer.
QLabel* makeLabel(QWidget* panel, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, panel);
    l->setGeometry(r);
    return l;
}

void fillBackground(QLabel* l, unsigned colour) {
    // A label does not paint its own background unless this is set; the palette colour alone would
    // not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, vbColor(colour));
    l->setPalette(p);
}

}  // namespace

std::span<const CompanyField> companyFields() { return kFields; }

// Both orders are built once, at the first call for either screen, and are not changed afterwards.
// The span points into these static lists and therefore stays valid after the return; a list local
// to the call would not.
std::span<const platform::NavigationRow> companyFieldOrder(CompanyScreen s) {
    static const std::vector<NavigationRow> single = makeOrder(CompanyScreen::Single);
    static const std::vector<NavigationRow> office = makeOrder(CompanyScreen::Office);
    return s == CompanyScreen::Single ? single : office;
}

// Creates the label, box and hint of each field that the screen has. The box takes the field's
// name as its object name, which is how companyBox finds it later. Only writable boxes are handed
// to `entry`. The panel needs its final width beforehand, because the hints are sized from it here
// and are not adjusted later.
void buildCompanyFields(QWidget* panel, CompanyScreen s, platform::EntryFields* entry,
                        const FieldStyle& style) {
    for (const CompanyField& f : kFields) {
        if (!f.isOn(s)) continue;
        const FieldPlace& p = f.on(s);
        const QString name = QString::fromLatin1(f.name);
        if (p.label) {
            QLabel* l = makeLabel(panel, QString::fromUtf8(p.label),
                                  twRect(p.labelLeft, p.top, style.labelWidth, p.height));
            // The prefix keeps the label's object name apart from that of its box.
            l->setObjectName(QStringLiteral("Lbl_") + name);
            l->setAlignment(style.labelAlignment);
            // The required colour shows only on a field that has a label. The month and day boxes
            // have none, so the label of Ksnen_St stands for the whole date row.
            fillBackground(l, p.required ? style.requiredColour : style.labelColour);
        }
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        e->setGeometry(twRect(p.left, p.top, p.width, p.height));
        e->setMaxLength(p.maxLength);
        e->setAlignment(f.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // A digit box shows its figure whole, locked or not.
        if (f.filter != K::Any) platform::fitNumber(e);
        if (p.hint) {
            // The hint starts 60 twips (4 pixels) right of the box and takes the rest of the
            // panel. For HoKo on 事業所情報 that is 1230 + 330 + 60 = 1620 twips, or pixel 108.
            const int left = p.left + p.width + 60;
            QLabel* h =
                makeLabel(panel, QString::fromUtf8(p.hint),
                          QRect(tw(left), tw(p.top), panel->width() - tw(left), tw(p.height)));
            h->setObjectName(QStringLiteral("Lbl_Hint_") + name);
            h->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
            QPalette hp = h->palette();
            hp.setColor(QPalette::WindowText, style.hintColour);
            h->setPalette(hp);
        }
        if (p.readOnly) {
            e->setReadOnly(true);
            // Tab passes the locked box by, but a click still gives it the focus, so its text can
            // be selected and copied.
            e->setFocusPolicy(Qt::ClickFocus);
            // A locked name (the company's, 20 characters) is read, never
            // typed: shown whole where a smaller font holds it, else from
            // its start, not from the end a text box scrolls to.
            if (f.filter == K::Any) platform::showStart(e);
            QPalette bp = e->palette();
            // The label's colour in place of the usual entry background marks the box as locked.
            bp.setColor(QPalette::Base, vbColor(style.labelColour));
            e->setPalette(bp);
        } else {
            // Only here does a box get its key filter and input method setting; a locked box needs
            // neither.
            entry->add(e, f.filter, f.inputMethod);
        }
    }
}

// Searches all levels below `window`, so either the panel itself or a window around it will do.
// The result is null when no box has that name, for example when the field is not on the screen
// that was built.
QLineEdit* companyBox(const QWidget* window, const char* name) {
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Copies the record's values into the boxes. `skip` lists record columns, not box names: 処理決算期
// leaves out the period, Ks_ki would match nothing.
void showCompanyRecord(QWidget* window, CompanyScreen s, const std::map<QString, db::Value>& record,
                       std::initializer_list<const char*> skip) {
    for (const CompanyField& f : kFields) {
        if (!f.isOn(s)) continue;
        bool skipped = false;
        for (const char* column : skip) skipped = skipped || qstrcmp(column, f.column) == 0;
        if (skipped) continue;
        const auto it = record.find(QString::fromUtf8(f.column));
        // A column that is absent or Null leaves its box untouched and does not clear it. A caller
        // that shows a second record in the same window has to empty the boxes first.
        if (it == record.end() || !it->second.isValid() || it->second.isNull()) continue;
        platform::setWholeText(companyBox(window, f.name), it->second.toString());
    }
}

// Turns the text of a box into what the record stores. Empty text becomes Null for every kind of
// field, Number included, so a caller that needs a figure has to check for it beforehand.
db::Value storedValue(const CompanyField& field, const QString& text) {
    if (text.isEmpty()) return db::Value();
    switch (field.store) {
        case Store::TextOrNull:
            // Kept as typed, without trimming. The postcode boxes take digits but are stored this
            // way because a number would lose leading zeros: "060" would come back as 60.
            return text;
        case Store::NumberOrNull:
        case Store::Number:
            // Text that is not a number gives 0, not Null. The key filter and the short maximum
            // lengths (at most 6 digits) keep typed figures within range.
            return text.toInt();
    }
    // Reached only by a value outside the cases above; it gives every path a result.
    return db::Value();
}

// Returns column and value pairs in table order for the fields of the screen. Read-only boxes are
// included, so a locked name is returned as it is displayed. Nothing is checked here: an empty
// required field simply comes out as Null.
std::vector<std::pair<QString, db::Value>> companyRecordValues(const QWidget* window,
                                                               CompanyScreen s) {
    std::vector<std::pair<QString, db::Value>> values;
    for (const CompanyField& f : kFields) {
        if (!f.isOn(s)) continue;
        values.emplace_back(QString::fromUtf8(f.column),
                            storedValue(f, companyBox(window, f.name)->text()));
    }
    return values;
}

}  // namespace company
