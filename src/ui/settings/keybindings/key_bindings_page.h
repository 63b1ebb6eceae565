#pragma once
// The Keybindings page: every binding as a read-only row with its keycaps and the situation it
// applies in, filtered by the page's own search field and sorted into titled groups.
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/keyed_list_model.h"
#include "ui/settings/keybindings/key_binding_catalogue.h"

namespace qc::keybindings {

// The rows that match the query (trimmed and lower-cased by the caller; empty keeps all) in
// their label, when text, id or a sequence joined with "+", in their order.
std::vector<KeyBindingRow> filter_key_binding_rows(const std::vector<KeyBindingRow>& rows, const std::string& query);
// The field's text as the page matches it: trimmed, lower-cased.
std::string key_binding_query(const QString& text);
// The catalogue rows then the composer's, sorted by label bytes (stable).
std::vector<KeyBindingRow> sorted_key_binding_rows(std::vector<KeyBindingRow> catalogue, std::vector<KeyBindingRow> composer);

struct KeyRowData {
  QString element_id;  // "keybinding-<id>-<when>"
  QString id;
  QString label;
  QString when;
  QVariantList keys;  // a list of keycap lists
  QString key() const { return element_id; }
  enum Role { ElementIdRole = Qt::UserRole + 1, IdRole, LabelRole, WhenRole, KeysRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const KeyRowData&, const KeyRowData&) = default;
};
using KeyRowList = toolkit::KeyedListModel<KeyRowData>;

struct KeyGroupData {
  QString title;
  bool shown = false;  // a group without a matching row is left out
  QObject* rows = nullptr;  // its KeyRowList
  QString key() const { return title; }
  enum Role { TitleRole = Qt::UserRole + 1, ShownRole, RowsRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const KeyGroupData&, const KeyGroupData&) = default;
};

struct KeyBindingsSources {
  const toolkit::KeyMap* keys = nullptr;  // none: no catalogue rows
  std::function<QuitShortcut()> quit_shortcut;
  std::function<SendShortcut()> send_shortcut;
};

class KeyBindingsPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString query READ query NOTIFY changed)
  Q_PROPERTY(bool noMatches READ no_matches NOTIFY changed)
  Q_PROPERTY(QObject* groups READ groups CONSTANT)

 public:
  explicit KeyBindingsPage(KeyBindingsSources sources, QObject* parent = nullptr);

  QString query() const { return query_; }
  bool no_matches() const { return no_matches_; }
  QObject* groups() const { return groups_; }
  const toolkit::KeyedListModel<KeyGroupData>& group_list() const { return *groups_; }
  const KeyRowList& rows_of(int group) const { return *row_lists_[std::size_t(group)]; }

  Q_INVOKABLE void setQuery(const QString& text);
  // Builds the rows again from the key map and the settings.
  void refresh();

 signals:
  void changed();

 private:
  KeyBindingsSources sources_;
  QString query_;
  bool no_matches_ = false;
  toolkit::KeyedListModel<KeyGroupData>* groups_;
  std::vector<KeyRowList*> row_lists_;
};

}  // namespace qc::keybindings
