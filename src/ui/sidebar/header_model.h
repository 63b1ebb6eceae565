#pragma once
// The sidebar header's view model: the thread search (its text, the highlighted hit, its keys),
// the project scope with its picker (query, choices, keys), and the add-project, new-thread
// and settings requests of its buttons. The look it hands its view is `SidebarHeaderView`.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

#include "toolkit/action_table.h"
#include "ui/sidebar/header_view.h"
#include "ui/sidebar/sidebar_sections.h"

namespace qc::sidebar {

class SidebarModel;

class HeaderModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarHeaderModel)  // the view is SidebarHeader.qml
  QML_UNCREATABLE("made by the sidebar's model")
  Q_PROPERTY(qc::sidebar::SidebarHeaderView look READ look NOTIFY changed)
  Q_PROPERTY(QString searchText READ search_text WRITE set_search_text NOTIFY changed)
  Q_PROPERTY(int searchSelection READ search_selection NOTIFY changed)
  Q_PROPERTY(bool searching READ searching NOTIFY changed)
  Q_PROPERTY(bool scopePickerOpen READ scope_picker_open NOTIFY changed)
  Q_PROPERTY(QString scopeQuery READ scope_query WRITE set_scope_query NOTIFY changed)
  Q_PROPERTY(QList<qc::sidebar::ScopeChoice> scopeChoices READ scope_choice_views NOTIFY changed)
  // The actions of the search field and of the scope picker's field.
  Q_PROPERTY(QObject* searchActions READ search_actions CONSTANT)
  Q_PROPERTY(QObject* scopeActions READ scope_actions CONSTANT)

 public:
  explicit HeaderModel(SidebarModel& sidebar);

  // ---- search ----
  QString search_text() const { return search_text_; }
  void set_search_text(const QString& text);
  // The highlighted search hit, or scope choice while the picker is open.
  int search_selection() const { return int(search_selection_); }
  bool searching() const;
  std::vector<SearchHit> hits() const;
  // Only threads whose items are in; the others are named in `unread` (see search_hits).
  std::vector<SearchHit> hits(const Sections& sections, std::vector<Session*>* unread = nullptr) const;
  Q_INVOKABLE void stepSearchSelection(int step);
  Q_INVOKABLE void openHighlightedHit();
  Q_INVOKABLE void dismissSearch();
  Q_INVOKABLE void clickHit(int index);

  // ---- project scope ----
  bool scope_picker_open() const { return scope_picker_open_; }
  QString scope_query() const { return scope_query_; }
  void set_scope_query(const QString& text);
  // Choices: -1 is all projects, else a project index.
  std::vector<int> scope_choices() const;
  QList<ScopeChoice> scope_choice_views() const;
  Q_INVOKABLE void toggleScopePicker();
  Q_INVOKABLE void stepScopeSelection(int step);
  Q_INVOKABLE void selectScopeChoice(int index);
  Q_INVOKABLE void dismissScopePicker();
  // A right press on a project choice: the picker closes and the settings open on General.
  Q_INVOKABLE void openSettingsFromScopeChoice();
  Q_INVOKABLE void openProjectSettings(int project);

  // ---- buttons ----
  Q_INVOKABLE void newThread(bool direct);
  Q_INVOKABLE void addProject();

  SidebarHeaderView look() const;
  QString new_thread_tooltip() const;
  toolkit::ActionTable* search_actions() { return &search_actions_; }
  toolkit::ActionTable* scope_actions() { return &scope_actions_; }

 signals:
  void changed();

 private:
  SidebarModel& sidebar_;
  toolkit::ActionTable search_actions_;
  toolkit::ActionTable scope_actions_;
  QString search_text_;
  std::size_t search_selection_ = 0;
  bool scope_picker_open_ = false;
  QString scope_query_;
};

}  // namespace qc::sidebar
