#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "database/Database.h"
#include "platform/EntryFields.h"

class QLineEdit;
class QWidget;

// The fields of the company record as the two company windows show them:
// 自社情報 (Frm_Jgmas, single-company mode) and 事業所情報 (Frm_JgNew, office
// mode). One row per box, in the order Enter walks them; what differs
// between the windows (which boxes they have, lengths, labels, places,
// what the office window requires) is the row's placement for that window.
namespace company {

enum class CompanyScreen { Single, Office };

// How a box's text is written into its column.
enum class Store {
    TextOrNull,    // empty box = Null
    NumberOrNull,  // empty box = Null, else the number typed
    Number,        // the number typed (the window refuses an empty box)
};

// A box on one window. Positions in twips, inside the window's field panel.
struct FieldPlace {
    int maxLength = 0;  // 0: the window has no such box
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char* label = nullptr;  // caption to the left of the box; nullptr: none
    int labelLeft = 0;
    const char* hint = nullptr;  // text to the right of the box
    bool readOnly = false;       // shown, not edited, not in the Enter order
    // Name of the box in the required-field message; nullptr: optional.
    const char* required = nullptr;
    // Where Up goes instead of the previous box; nullptr: the previous box.
    const char* up = nullptr;
};

struct CompanyField {
    const char* name;    // objectName of the box
    const char* column;  // column of jigyo_mas
    platform::KeyFilter filter;
    bool inputMethod;  // false: no Japanese input method in the box
    bool centred;
    bool period;  // the period number and the six date boxes
    Store store;
    FieldPlace single;
    FieldPlace office;

    const FieldPlace& on(CompanyScreen s) const {
        return s == CompanyScreen::Single ? single : office;
    }
    bool isOn(CompanyScreen s) const { return on(s).maxLength > 0; }
};

std::span<const CompanyField> companyFields();

// Enter/Down and Up between the editable boxes of a window, wrapping.
std::span<const platform::NavigationRow> companyFieldOrder(CompanyScreen s);

// Colours and sizes of the labels, which differ between the windows.
struct FieldStyle {
    int labelWidth = 0;        // twips
    unsigned labelColour = 0;  // &HBBGGRR
    unsigned requiredColour = 0;
    QColor hintColour;
    Qt::Alignment labelAlignment = Qt::AlignCenter;
};

// Creates the window's boxes with their labels and hints in `panel` and
// hands the editable ones to `entry` (key filter, input method, colours).
void buildCompanyFields(QWidget* panel, CompanyScreen s, platform::EntryFields* entry,
                        const FieldStyle& style);

// The box of a field in `window`; nullptr when the window has none.
QLineEdit* companyBox(const QWidget* window, const char* name);

// Fills the window's boxes from the company record, as text; Null stays empty.
// Columns named in `skip` are left alone.
void showCompanyRecord(QWidget* window, CompanyScreen s, const std::map<QString, db::Value>& record,
                       std::initializer_list<const char*> skip = {});

// The columns and values the window's editable and shown boxes write.
std::vector<std::pair<QString, db::Value>> companyRecordValues(const QWidget* window,
                                                               CompanyScreen s);

db::Value storedValue(const CompanyField& field, const QString& text);

}  // namespace company
