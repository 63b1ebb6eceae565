#include "ui/settings/keybindings/key_bindings_page.h"

#include <QtCore/QVariantList>
#include <algorithm>

#include "store/settings_store.h"

namespace qc::keybindings {
namespace {

std::string lower(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

bool has(const std::string& text, const std::string& query) { return text.find(query) != std::string::npos; }

bool row_matches(const KeyBindingRow& row, const std::string& query) {
  if (has(lower(row.label), query) || has(lower(row.when), query) || has(lower(row.id), query)) return true;
  for (const auto& sequence : row.keys) {
    std::string joined;
    for (const std::string& key : sequence) joined += (joined.empty() ? "" : "+") + key;
    if (has(lower(joined), query)) return true;
  }
  return false;
}

QString qtext(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::vector<KeyBindingRow> filter_key_binding_rows(const std::vector<KeyBindingRow>& rows, const std::string& query) {
  if (query.empty()) return rows;
  std::vector<KeyBindingRow> out;
  for (const KeyBindingRow& row : rows)
    if (row_matches(row, query)) out.push_back(row);
  return out;
}

std::string key_binding_query(const QString& text) { return text.trimmed().toLower().toStdString(); }

std::vector<KeyBindingRow> sorted_key_binding_rows(std::vector<KeyBindingRow> catalogue,
                                                   std::vector<KeyBindingRow> composer) {
  std::vector<KeyBindingRow> rows = std::move(catalogue);
  rows.insert(rows.end(), std::make_move_iterator(composer.begin()), std::make_move_iterator(composer.end()));
  // Byte order: upper case before lower case, a prefix before what it begins.
  std::stable_sort(rows.begin(), rows.end(), [](const KeyBindingRow& a, const KeyBindingRow& b) { return a.label < b.label; });
  return rows;
}

QHash<int, QByteArray> KeyRowData::role_names() {
  return {{ElementIdRole, "elementId"}, {IdRole, "bindingId"}, {LabelRole, "label"}, {WhenRole, "when"},
          {KeysRole, "keys"}};
}
QVariant KeyRowData::value(int role) const {
  switch (role) {
    case ElementIdRole: return element_id;
    case IdRole: return id;
    case LabelRole: return label;
    case WhenRole: return when;
    case KeysRole: return keys;
  }
  return {};
}

QHash<int, QByteArray> KeyGroupData::role_names() {
  return {{TitleRole, "title"}, {ShownRole, "shown"}, {RowsRole, "rows"}};
}
QVariant KeyGroupData::value(int role) const {
  switch (role) {
    case TitleRole: return title;
    case ShownRole: return shown;
    case RowsRole: return QVariant::fromValue(rows);
  }
  return {};
}

KeyBindingsPage::KeyBindingsPage(KeyBindingsSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), groups_(new toolkit::KeyedListModel<KeyGroupData>(this)) {
  if (!sources_.quit_shortcut) sources_.quit_shortcut = [] { return settings_store::quit_shortcut(); };
  if (!sources_.send_shortcut) sources_.send_shortcut = [] { return settings_store::send_shortcut(); };
  for (std::size_t i = 0; i < key_group_titles().size(); ++i) row_lists_.push_back(new KeyRowList(this));
  refresh();
}

void KeyBindingsPage::setQuery(const QString& text) {
  if (text == query_) return;
  query_ = text;
  refresh();
}

void KeyBindingsPage::refresh() {
  std::vector<KeyBindingRow> catalogue;
  if (sources_.keys) catalogue = key_binding_rows(*sources_.keys, sources_.quit_shortcut());
  const std::vector<KeyBindingRow> rows = filter_key_binding_rows(
      sorted_key_binding_rows(std::move(catalogue), composer_key_rows(sources_.send_shortcut())),
      key_binding_query(query_));
  std::vector<KeyGroupData> groups;
  for (std::size_t g = 0; g < key_group_titles().size(); ++g) {
    const std::string_view title = key_group_titles()[g];
    std::vector<KeyRowData> shown;
    for (const KeyBindingRow& row : rows) {
      if (key_binding_group(row.id) != title) continue;
      KeyRowData data;
      data.element_id = qtext("keybinding-" + row.id + "-" + row.when);
      data.id = qtext(row.id);
      data.label = qtext(row.label);
      data.when = qtext(row.when);
      for (const auto& sequence : row.keys) {
        QStringList caps;
        for (const std::string& key : sequence) caps.append(qtext(key));
        data.keys.append(caps);
      }
      shown.push_back(std::move(data));
    }
    KeyGroupData group;
    group.title = QString::fromUtf8(title.data(), qsizetype(title.size()));
    group.shown = !shown.empty();
    group.rows = row_lists_[g];
    row_lists_[g]->set_rows(std::move(shown));
    groups.push_back(std::move(group));
  }
  groups_->set_rows(std::move(groups));
  no_matches_ = rows.empty();
  emit changed();
}

}  // namespace qc::keybindings
