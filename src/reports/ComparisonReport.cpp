/*
 * Builds the settings of six comparison windows, loads their columns and draws them. A settings
 * record pairs a sheet layout with an ordered list of column sources and a rule for how many to
 * use. Loading turns that record and the database into one data object, which the window keeps and
 * drawing then reads together with the selected work type.
 */
#include "reports/ComparisonReport.h"

#include <algorithm>

#include "database/Database.h"
#include "database/Openers.h"

namespace reports {

namespace {

// Only the layout's address is kept, so the layout must outlive the settings and any window made
// from them.
ComparisonReportSettings improvementSettings(const char* name, const ComparisonLayout& layout) {
    ComparisonReportSettings s;
    s.name = QString::fromUtf8(name);
    s.layout = &layout;
    for (int k = 1; k <= 5; ++k) s.sources.push_back({0, k});
    s.countRule = ComparisonCountRule::ImprovementSlots;
    return s;
}

ComparisonReportSettings previousPeriodSettings(const char* name, const ComparisonLayout& layout) {
    ComparisonReportSettings s;
    s.name = QString::fromLatin1(name);
    s.layout = &layout;
    // The order fixes the columns: the period before (-1) comes first, matching the sheet's
    // headings 前期 and 当期.
    s.sources = {{-1, 1}, {0, 1}};
    s.countRule = ComparisonCountRule::Fixed;
    s.fixedCount = 2;
    return s;
}

}  // namespace

ComparisonReportSettings kaizenHK2008Settings() {
    return improvementSettings("Rpt_KaizenHK", kaizen2008Layout());
}

ComparisonReportSettings kaizenHK2011Settings() {
    return improvementSettings("Rpt_KaizenHK_2011", kaizen2011Layout());
}

ComparisonReportSettings kaizenHK2012Settings() {
    return improvementSettings("Rpt_KaizenHK_2012", kaizen2012Layout());
}

ComparisonReportSettings kaizenHKzenSettings() {
    return previousPeriodSettings("Rpt_KaizenHKzen", previousPeriod2008Layout());
}

ComparisonReportSettings kaizenzenHK2011Settings() {
    return previousPeriodSettings("Rpt_KaizenzenHK_2011", previousPeriod2011Layout());
}

ComparisonReportSettings kaizenzenHK2012Settings() {
    return previousPeriodSettings("Rpt_KaizenzenHK_2012", previousPeriod2012Layout());
}

ComparisonReportData LoadComparisonReportData(db::Connection& c,
                                              const ComparisonReportSettings& settings) {
    const analysis::RunStateAtRest rest;  // also when a read fails
    ComparisonReportData d;
    d.header = print::ReportHeader::load();
    d.listed = listedWorkTypes(c);
    const int count = settings.countRule == ComparisonCountRule::Fixed ? settings.fixedCount
                                                                       : improvementColumnCount(c);
    // Keeps the loop below inside the sources: with five of them, a count of 0 becomes 1 and 7
    // becomes 5. The list must not be empty, as the upper bound would fall below the lower.
    d.columnCount = std::clamp(count, 1, static_cast<int>(settings.sources.size()));
    const std::vector<int> codes = layoutCodes(*settings.layout);
    for (int k = 0; k < d.columnCount; ++k) {
        d.columns.push_back(
            LoadComparisonColumn(c, settings.sources[static_cast<size_t>(k)], codes));
    }
    return d;
}

ComparisonReport::ComparisonReport(ComparisonReportSettings settings, QWidget* parent)
    : WorkTypeReportFrame(kTraits, parent), settings_(std::move(settings)) {
    // Reads the member, since the parameter has already been moved from.
    setObjectName(settings_.name);
}

void ComparisonReport::LoadReportData() {
    // Emptied before the database is opened, so a load that throws leaves no earlier figures
    // behind.
    data_ = ComparisonReportData();
    clearWorkTypes();
    db::Connection c = db::OpenMainDatabase();
    data_ = LoadComparisonReportData(c, settings_);
    std::vector<std::pair<int, QString>> listed;
    for (const ListedWorkType& l : data_.listed) listed.emplace_back(l.position, l.name);
    listWorkTypes(listed);
}

void ComparisonReport::DrawReport(print::PrintTarget& target) {
    DrawComparisonSheet(*settings_.layout, data_, selected(), target);
}

void ComparisonReport::releaseReportData() {
    data_ = ComparisonReportData();
    forgetWorkTypes();
}

}  // namespace reports
