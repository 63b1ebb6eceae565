#pragma once
// The "Open source licenses" page: the notices filtered by name or licence, the count, and rows
// that unfold their text and open their source on the desktop.
#include <QtCore/QObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/keyed_list_model.h"
#include "ui/settings/licenses/license_notices.h"

namespace qc::licenses {

struct LicenseRowData {
  int entry = 0;  // its place among all notices: the key
  QString element_id;  // "license:<n>", n its place in the shown list
  QString source_id;   // "license-source:<n>"
  QString name;
  QString line;  // "<licence> · <kind>"
  QString text;  // while unfolded
  bool expanded = false;
  bool has_source = false;
  int key() const { return entry; }
  enum Role { EntryRole = Qt::UserRole + 1, ElementIdRole, SourceIdRole, NameRole, LineRole, TextRole, ExpandedRole, HasSourceRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const LicenseRowData&, const LicenseRowData&) = default;
};

// "<total> notices" without a query, else "<shown> of <total>".
std::string license_count_text(std::size_t shown, std::size_t total, bool querying);

class LicensesPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString countText READ count_text NOTIFY changed)
  Q_PROPERTY(bool noMatches READ no_matches NOTIFY changed)
  Q_PROPERTY(QObject* rows READ rows CONSTANT)

 public:
  // `open` hands a source address to the desktop (xdg-open when unset).
  explicit LicensesPage(std::vector<LicenseNotice> notices, std::function<void(const std::string&)> open = {},
                        QObject* parent = nullptr);

  QString count_text() const { return count_text_; }
  bool no_matches() const { return no_matches_; }
  QObject* rows() const { return list_; }
  const toolkit::KeyedListModel<LicenseRowData>& row_list() const { return *list_; }
  const std::vector<LicenseNotice>& notices() const { return notices_; }

  Q_INVOKABLE void setQuery(const QString& text);
  // A click on the row shown at `position`: unfolds or folds every notice of its name.
  Q_INVOKABLE void toggle(int position);
  // Its "Source" button.
  Q_INVOKABLE void openSource(int position);

 signals:
  void changed();

 private:
  void render();
  const LicenseNotice* shown_notice(int position) const;

  std::vector<LicenseNotice> notices_;
  std::function<void(const std::string&)> open_;
  std::string query_;
  std::set<std::string> expanded_;
  std::vector<int> shown_;  // the notices shown, by their place
  QString count_text_;
  bool no_matches_ = false;
  toolkit::KeyedListModel<LicenseRowData>* list_;
};

}  // namespace qc::licenses
