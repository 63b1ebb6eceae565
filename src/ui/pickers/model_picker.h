#pragma once
// The model picker of one chat view: a view model over the catalog and the thread. It keeps the
// selected rail entry, the open legacy groups and the search text; everything else is worked
// out again when the catalog, the thread or that state changes. A choice is handed to the owner.

#include <QObject>
#include <QList>
#include <QString>
#include <functional>

#include "ui/pickers/model_picker_view.h"
#include "ui/pickers/picker_rows.h"

namespace qc::catalog {
class Catalog;
}

namespace qc {
class Session;
}

namespace qc::pickers {

class ModelPicker : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ModelPickerModel)  // the view is ModelPicker.qml
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(QString searchText READ search_text WRITE set_search_text NOTIFY viewChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY viewChanged)
  Q_PROPERTY(QList<qc::pickers::RailButtonView> rail READ rail NOTIFY viewChanged)
  Q_PROPERTY(QList<qc::pickers::ModelRowView> rows READ rows NOTIFY viewChanged)
  Q_PROPERTY(QList<qc::pickers::ModelRowView> legacyRows READ legacy_rows NOTIFY viewChanged)
  Q_PROPERTY(int legacyCount READ legacy_count NOTIFY viewChanged)
  // The legacy group's header shows while it has models and no search runs.
  Q_PROPERTY(bool legacyShown READ legacy_shown NOTIFY viewChanged)
  Q_PROPERTY(QString legacyCountText READ legacy_count_text NOTIFY viewChanged)
  Q_PROPERTY(bool legacyOpen READ legacy_open NOTIFY viewChanged)
  Q_PROPERTY(QString notice READ notice NOTIFY viewChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY viewChanged)

 public:
  // `thread` reads the thread's instance, model and item count; `is_hidden` the settings.
  ModelPicker(catalog::Catalog& catalog, std::function<PickerThread()> thread,
              std::function<bool(std::string_view model_key)> is_hidden, QObject* parent = nullptr);
  // Follows the session's changes.
  ModelPicker(catalog::Catalog& catalog, Session& session, std::function<bool(std::string_view)> is_hidden,
              QObject* parent = nullptr);

  // The owner's side of a choice: it closes the popover and applies the model to the thread.
  std::function<void(const catalog::ModelEntry&)> on_choose;

  void reset_picker_for_session();
  void select_instance(std::optional<std::string> instance);
  void cycle_instance(bool forward);
  void toggle_legacy(const std::string& instance);
  void choose(const catalog::ModelEntry& model);
  // True when the key was handled (it then goes no further).
  bool on_key_down(int key, Qt::KeyboardModifiers modifiers);

  const PickerState& state() const { return state_; }
  const PickerView& view() const { return view_; }

  // For the view.
  Q_INVOKABLE void selectRail(const QString& id);
  Q_INVOKABLE void toggleLegacy();
  Q_INVOKABLE void chooseRow(const QString& key);
  Q_INVOKABLE void toggleStar(const QString& key);
  Q_INVOKABLE bool keyDown(int key, int modifiers);

  QString search_text() const;
  void set_search_text(const QString& text);
  bool searching() const { return view_.searching; }
  QList<RailButtonView> rail() const { return rail_button_views(view_.rail); }
  QList<ModelRowView> rows() const { return model_row_views(view_.rows); }
  QList<ModelRowView> legacy_rows() const;
  int legacy_count() const { return static_cast<int>(view_.legacy_count); }
  bool legacy_shown() const { return view_.legacy_count > 0 && !view_.searching; }
  QString legacy_count_text() const { return pickers::legacy_count_text(view_.legacy_count); }
  bool legacy_open() const { return view_.legacy_open; }
  QString notice() const;
  bool empty() const { return view_.empty; }

 signals:
  void viewChanged();
  void focusSearch();
  void modelChosen(const QString& key);

 private:
  void refresh();
  const PickerRow* row_by_key(const std::string& key) const;

  catalog::Catalog& catalog_;
  std::function<PickerThread()> thread_;
  std::function<bool(std::string_view)> is_hidden_;
  PickerState state_;
  PickerView view_;
  PickerThread shown_thread_;  // what the view was built from
};

// What the picker reads of a session.
PickerThread picker_thread(const Session& session);

}  // namespace qc::pickers
