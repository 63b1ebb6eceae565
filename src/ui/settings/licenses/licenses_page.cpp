#include "ui/settings/licenses/licenses_page.h"

#include "process/desktop_opener.h"

namespace qc::licenses {

QHash<int, QByteArray> LicenseRowData::role_names() {
  return {{EntryRole, "entry"}, {ElementIdRole, "elementId"}, {SourceIdRole, "sourceId"},   {NameRole, "name"},
          {LineRole, "line"},   {TextRole, "text"},           {ExpandedRole, "expanded"}, {HasSourceRole, "hasSource"}};
}
QVariant LicenseRowData::value(int role) const {
  switch (role) {
    case EntryRole: return entry;
    case ElementIdRole: return element_id;
    case SourceIdRole: return source_id;
    case NameRole: return name;
    case LineRole: return line;
    case TextRole: return text;
    case ExpandedRole: return expanded;
    case HasSourceRole: return has_source;
  }
  return {};
}

std::string license_count_text(std::size_t shown, std::size_t total, bool querying) {
  if (!querying) return std::to_string(total) + " notices";
  return std::to_string(shown) + " of " + std::to_string(total);
}

LicensesPage::LicensesPage(std::vector<LicenseNotice> notices, std::function<void(const std::string&)> open,
                           QObject* parent)
    : QObject(parent),
      notices_(std::move(notices)),
      open_(std::move(open)),
      list_(new toolkit::KeyedListModel<LicenseRowData>(this)) {
  if (!open_) open_ = [](const std::string& address) { process::xdg_open(address); };
  render();
}

void LicensesPage::setQuery(const QString& text) {
  const std::string query = license_query(text.toStdString());
  if (query == query_) return;
  query_ = query;
  render();
}

const LicenseNotice* LicensesPage::shown_notice(int position) const {
  if (position < 0 || position >= int(shown_.size())) return nullptr;
  return &notices_[std::size_t(shown_[std::size_t(position)])];
}

void LicensesPage::toggle(int position) {
  const LicenseNotice* notice = shown_notice(position);
  if (!notice) return;
  if (!expanded_.erase(notice->name)) expanded_.insert(notice->name);
  render();
}

void LicensesPage::openSource(int position) {
  const LicenseNotice* notice = shown_notice(position);
  if (notice && opens_as_source(notice->source)) open_(notice->source);
}

void LicensesPage::render() {
  shown_.clear();
  std::vector<LicenseRowData> rows;
  for (std::size_t i = 0; i < notices_.size(); ++i) {
    const LicenseNotice& notice = notices_[i];
    if (!license_matches(notice, query_)) continue;
    const int n = int(shown_.size());
    shown_.push_back(int(i));
    LicenseRowData row;
    row.entry = int(i);
    row.element_id = QStringLiteral("license:%1").arg(n);
    row.source_id = QStringLiteral("license-source:%1").arg(n);
    row.name = QString::fromStdString(notice.name);
    row.line = QString::fromStdString(notice.license + " \u00b7 " + std::string(notice.kind));
    row.expanded = expanded_.count(notice.name) > 0;
    if (row.expanded) row.text = QString::fromStdString(notice.text);
    row.has_source = opens_as_source(notice.source);
    rows.push_back(std::move(row));
  }
  count_text_ = QString::fromStdString(license_count_text(shown_.size(), notices_.size(), !query_.empty()));
  no_matches_ = shown_.empty();
  list_->set_rows(std::move(rows));
  emit changed();
}

}  // namespace qc::licenses
