#pragma once
// The settings window's view model: one for the program's life, so the page, the scope, the
// search text and the open folds survive closing and opening. Its pages are the ones registered
// in the module host's pool (`SettingsPageEntry`), each made once with the view; from them it
// builds the navigation, the search results and the current page's sections. QML lays them out
// and hands clicks back.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QUrl>
#include <QtQml/qqml.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_scope.h"
#include "store/settings.h"
#include "ui/settings/keybindings/settings_search.h"
#include "ui/settings/scope_bar.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_registry.h"
#include "ui/settings/widgets/settings_rows.h"

namespace qc {
class Workspace;
namespace settings {
class SettingsEngine;
class SettingsService;
}  // namespace settings
namespace jobs {
class Jobs;
}
}  // namespace qc

namespace qc::appearance {
struct ThemeChoiceHooks;
}
namespace qc::jobs {
class Jobs;
}
namespace qc::modules {
class ModuleHost;
}

namespace qc::ui {

// "v0.1.6" for 0.1.6.
QString settings_version_caption();

// The row or section a search hit points at: it pulses and reports where it was laid out.
struct Target {
  std::string id;
  std::shared_ptr<std::optional<QRectF>> bounds = std::make_shared<std::optional<QRectF>>();
  std::uint64_t generation = 0;
};

struct NavRowData {
  QString page;  // its page's id
  QString title;
  QString icon;
  QString badge;
  bool selected = false;
  enum Role { PageRole = Qt::UserRole + 1, TitleRole, IconRole, BadgeRole, SelectedRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const NavRowData& o) const { return page == o.page; }
  // A badge's count or the selection moves alone: the row's other bindings stay.
  QList<int> changed_roles(const NavRowData& shown) const;
  friend bool operator==(const NavRowData&, const NavRowData&) = default;
};

// The navigation rows of the registered pages with a place, for the page `shown`, each with the
// badge its page gives.
std::vector<NavRowData> settings_navigation(const SettingsPageRegistry& pages, std::string_view shown,
                                            const std::function<QString(const SettingsPageEntry&)>& badge);

struct ResultRowData {
  QString id;
  QString title;
  QString page_title;
  QString icon;
  bool selected = false;
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, PageTitleRole, IconRole, SelectedRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const ResultRowData& o) const { return id == o.id && title == o.title; }
  friend bool operator==(const ResultRowData&, const ResultRowData&) = default;
};

// A colour-scheme card ("System", "Light", "Dark").
struct SchemeCardData {
  QString label;
  QString tooltip;
  bool current = false;
  QString light_theme;  // the previews' themes
  QString dark_theme;
  enum Role { LabelRole = Qt::UserRole + 1, TooltipRole, CurrentRole, LightThemeRole, DarkThemeRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const SchemeCardData& o) const { return label == o.label; }
  friend bool operator==(const SchemeCardData&, const SchemeCardData&) = default;
};

struct SwatchData {
  QString id;
  QString tooltip;
  bool dark = false;
  bool current = false;
  enum Role { IdRole = Qt::UserRole + 1, TooltipRole, DarkRole, CurrentRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const SwatchData& o) const { return id == o.id; }
  friend bool operator==(const SwatchData&, const SwatchData&) = default;
};
using SwatchList = DiffListModel<SwatchData>;

struct FamilyData {
  QString name;
  QString tooltip;
  bool light_badge = false;
  bool dark_badge = false;
  QObject* swatches = nullptr;  // a SwatchList the view keeps
  enum Role { NameRole = Qt::UserRole + 1, TooltipRole, LightBadgeRole, DarkBadgeRole, SwatchesRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const FamilyData& o) const { return name == o.name; }
  friend bool operator==(const FamilyData&, const FamilyData&) = default;
};

struct SettingsViewServices {
  settings::SettingsService* settings = nullptr;  // none: nothing is written
  settings::SettingsEngine* engine = nullptr;     // none: nothing is written
  QPointer<Workspace> workspace;
  // Where the pages are registered and find what they are made with; none: no page.
  const modules::ModuleHost* modules = nullptr;
  // Runs `fn` at the window's next frame (a search jump reveals its row one frame at a time).
  std::function<void(std::function<void()>)> next_frame;
  // Runs `fn` after `ms` (the jump's highlight ends after 1.6 s).
  std::function<void(int ms, std::function<void()>)> after;
  // The pages' background work (tool checks, folder checks, the Usage page's collections); none
  // runs it on the UI thread.
  jobs::Jobs* jobs = nullptr;
  // Hands a folder or an address to the desktop's opener; none opens nothing.
  std::function<void(const QString&)> open_externally;
  // A window notification ("success", "error"), such as an update's outcome; none shows nothing.
  std::function<void(const std::string& kind, const std::string& title)> toast;
};

class SettingsView : public QObject, public PageHost {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made once by the program")
  Q_PROPERTY(bool open READ is_open NOTIFY openChanged)
  Q_PROPERTY(QString page READ page NOTIFY changed)
  Q_PROPERTY(QString pageTitle READ page_title NOTIFY changed)
  Q_PROPERTY(bool breadcrumbClickable READ breadcrumb_clickable NOTIFY changed)
  Q_PROPERTY(bool restoreShown READ restore_shown NOTIFY changed)
  Q_PROPERTY(bool restoreEnabled READ restore_enabled NOTIFY changed)
  Q_PROPERTY(bool restoreDialogOpen READ restore_dialog_open NOTIFY changed)
  Q_PROPERTY(QString restoreDialogText READ restore_dialog_text NOTIFY changed)
  Q_PROPERTY(QString searchText READ search_text NOTIFY searchChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
  Q_PROPERTY(bool noResults READ no_results NOTIFY searchChanged)
  Q_PROPERTY(int searchSelection READ search_selection NOTIFY searchChanged)
  Q_PROPERTY(QString targetId READ target_id NOTIFY jumpTargetChanged)
  Q_PROPERTY(int targetGeneration READ target_generation NOTIFY jumpTargetChanged)
  Q_PROPERTY(qreal contentWidth READ content_width NOTIFY changed)
  Q_PROPERTY(qreal contentGap READ content_gap NOTIFY changed)
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
  Q_PROPERTY(QString saveError READ save_error NOTIFY changed)
  Q_PROPERTY(QString version READ version CONSTANT)
  Q_PROPERTY(qreal windowWidth READ window_width WRITE set_window_width NOTIFY windowWidthChanged)
  Q_PROPERTY(bool narrowRows READ narrow_rows NOTIFY windowWidthChanged)
  Q_PROPERTY(bool scopeBarShown READ scope_bar_shown NOTIFY changed)
  // The page's sections are drawn by its own view (the Archive page's threads), not the page list.
  Q_PROPERTY(bool rowsDrawn READ rows_drawn NOTIFY rowsDrawnChanged)
  // False for the moment a new, shorter page replaces the entries: the page list lets go of its
  // entries first, so that one it is still making past the new end is not cancelled by an index
  // the list no longer has.
  Q_PROPERTY(bool pageListBound READ page_list_bound NOTIFY pageListBoundChanged)
  Q_PROPERTY(QString scopeProjectLabel READ scope_project_label NOTIFY changed)
  Q_PROPERTY(QString scopeProjectBadge READ scope_project_badge NOTIFY changed)
  Q_PROPERTY(int scopeProjectHue READ scope_project_hue NOTIFY changed)
  Q_PROPERTY(QString scopeWord READ scope_word NOTIFY changed)
  Q_PROPERTY(QString scopeEnvironmentLabel READ scope_environment_label NOTIFY changed)
  Q_PROPERTY(QString scopeEnvironmentIcon READ scope_environment_icon NOTIFY changed)
  Q_PROPERTY(QObject* scopeProjectMenu READ scope_project_menu CONSTANT)
  Q_PROPERTY(QObject* scopeEnvironmentMenu READ scope_environment_menu CONSTANT)
  // The text inputs the pages draw: what each was last seeded with.
  Q_PROPERTY(QString addProjectDirText READ add_project_dir_text NOTIFY inputsSeeded)
  Q_PROPERTY(QString branchPrefixText READ branch_prefix_text NOTIFY inputsSeeded)
  Q_PROPERTY(QString worktreesDirText READ worktrees_dir_text NOTIFY inputsSeeded)
  Q_PROPERTY(QString branchInstructionsText READ branch_instructions_text NOTIFY inputsSeeded)
  Q_PROPERTY(QString writingInstructionsText READ writing_instructions_text NOTIFY inputsSeeded)
  Q_PROPERTY(bool licenceSearchOpen READ licence_search_open NOTIFY changed)
  Q_PROPERTY(QObject* navigation READ navigation CONSTANT)
  Q_PROPERTY(QObject* results READ results CONSTANT)
  Q_PROPERTY(QObject* sections READ sections CONSTANT)
  Q_PROPERTY(QObject* schemes READ schemes CONSTANT)
  Q_PROPERTY(QObject* families READ families CONSTANT)

 public:
  explicit SettingsView(SettingsViewServices services, QObject* parent = nullptr);
  ~SettingsView() override;

  // ---- opening and closing ----
  bool is_open() const { return open_; }
  // Ctrl+,: closes an open window, opens a closed one.
  void toggle();
  // Opens it (the page stays).
  void open();
  // Opens it on the page with this title (unknown titles keep the page) and, with a project,
  // scoped to that project.
  void open_page(const QString& title, const QString& project = {});
  // Opens it on the page with this id.
  void open_on_page(const QString& id);
  Q_INVOKABLE void close();
  // Escape: a search with text is emptied first; only then does the window close.
  Q_INVOKABLE void closeAction();
  // The project the scope names; empty for all projects.
  QString project() const;

  // ---- pages ----
  const SettingsPageRegistry& pages() const { return registry_; }
  // The shown page's id and title.
  QString page() const;
  QString page_title() const;
  // Shows the page with this id; an unknown id keeps the page.
  Q_INVOKABLE void showPage(const QString& id);
  Q_INVOKABLE void showPageByTitle(const QString& title);
  // The breadcrumb's root: the first page of the navigation, where the restore button stands.
  Q_INVOKABLE void showHome();
  bool breadcrumb_clickable() const { return !on_home(); }
  bool restore_shown() const { return on_home(); }
  bool restore_enabled() const { return restore_enabled_; }
  qreal content_width() const;
  qreal content_gap() const;
  // The line a page not built yet shows; empty on a built page.
  QString placeholder() const;
  QString save_error() const { return save_error_; }
  QString version() const { return settings_version_caption(); }

  // ---- restore ----
  Q_INVOKABLE void confirmRestoreDefaults();
  Q_INVOKABLE void cancelRestore();
  Q_INVOKABLE void restoreDefaults();
  bool restore_dialog_open() const { return restore_dialog_open_; }
  QString restore_dialog_text() const { return restore_dialog_text_; }

  // ---- search ----
  QString search_text() const { return search_text_; }
  // The field's text without surrounding white space.
  QString search_query() const { return search_text_.trimmed(); }
  bool searching() const { return !search_query().isEmpty(); }
  bool no_results() const { return searching() && results_->rows().empty(); }
  int search_selection() const { return int(search_selection_); }
  Q_INVOKABLE void setSearchText(const QString& text);
  Q_INVOKABLE void clearSearch();
  // Up and Down while the search holds text: true when the key was taken.
  Q_INVOKABLE bool moveSearchSelection(int step);
  // Enter in the field: opens the highlighted result.
  Q_INVOKABLE void openHighlightedResult();
  Q_INVOKABLE void openResult(int index);
  std::vector<settings_search::SearchEntry> current_results() const;

  // ---- the jump target ----
  const std::optional<Target>& target() const { return target_; }
  QString target_id() const { return target_ ? QString::fromStdString(target_->id) : QString(); }
  int target_generation() const { return target_ ? int(target_->generation) : 0; }
  // The highlighted element was laid out at `bounds` (in the page's scroll content).
  Q_INVOKABLE void reportTargetBounds(const QString& id, qreal x, qreal y, qreal width, qreal height);
  // One frame of the jump: scrolls to the target once it was laid out, else tries again, and after
  // seven frames falls back to its parent row.
  void reveal_search_target(int attempt);

  // ---- folds ----
  Q_INVOKABLE void toggleFold(const QString& id);
  bool fold_open(const std::string& id) const override { return open_folds_.count(id) > 0; }

  // ---- the page's controls ----
  // Each reaches the shown page with the row's id and the control's element id.
  Q_INVOKABLE void toggleSwitch(const QString& rowId, const QString& partId = {});
  Q_INVOKABLE void chooseOption(const QString& rowId, int value, const QString& partId = {});
  Q_INVOKABLE void pressButton(const QString& rowId, const QString& partId);
  // A stepper's button, with the number it offered.
  Q_INVOKABLE void stepTo(const QString& rowId, const QString& partId, double value);
  // An entry of a menu button, or of the row's context menu ("context-menu").
  Q_INVOKABLE void pickMenu(const QString& rowId, const QString& partId, int index);
  Q_INVOKABLE void resetRow(const QString& rowId);
  Q_INVOKABLE void pickScheme(int index);
  Q_INVOKABLE void pickFamily(int index);
  Q_INVOKABLE void pickTheme(const QString& id);

  // ---- the scope bar ----
  bool scope_bar_shown() const;
  bool rows_drawn() const { return rows_drawn_; }
  bool page_list_bound() const { return page_list_bound_; }
  QString scope_project_label() const { return scope_bar_.project_label; }
  QString scope_project_badge() const { return scope_bar_.project_badge; }
  int scope_project_hue() const { return scope_bar_.project_hue; }
  QString scope_word() const { return scope_bar_.word; }
  QString scope_environment_label() const { return scope_bar_.environment_label; }
  QString scope_environment_icon() const { return scope_bar_.environment_icon; }
  QObject* scope_project_menu() const { return scope_project_menu_; }
  QObject* scope_environment_menu() const { return scope_environment_menu_; }
  const ScopeBarView& scope_bar() const { return scope_bar_; }
  // A pick in the project or environment menu; picking the ticked entry selects it again.
  Q_INVOKABLE void pickProjectScope(int index);
  Q_INVOKABLE void pickEnvironmentScope(int index);

  // ---- text inputs ----
  // They commit on Enter or when they lose focus, never per key.
  QString add_project_dir_text() const { return add_project_dir_text_; }
  QString branch_prefix_text() const { return seeded_ ? (*seeded_)[0] : QString(); }
  QString worktrees_dir_text() const { return seeded_ ? (*seeded_)[1] : QString(); }
  QString branch_instructions_text() const { return seeded_ ? (*seeded_)[2] : QString(); }
  QString writing_instructions_text() const { return seeded_ ? (*seeded_)[3] : QString(); }
  // A text field's commit: `key` is its settings.json name ("branch_prefix", "add_project_dir").
  Q_INVOKABLE void commitText(const QString& key, const QString& text);
  // Seeds every input from the stored settings (on opening and after a restore).
  void reset_inputs();
  bool licence_search_open() const { return licence_search_open_; }
  Q_INVOKABLE void openLicenceSearch();

  // ---- the scroll area ----
  qreal window_width() const { return window_width_; }
  void set_window_width(qreal width);
  bool narrow_rows() const { return row_is_narrow(window_width_, 896); }
  // The viewport's height, so a jump can centre its row.
  Q_INVOKABLE void setViewportHeight(qreal height) { viewport_height_ = height; }

  // The models QML lays out.
  QObject* navigation() const { return navigation_; }
  QObject* results() const { return results_; }
  QObject* sections() const { return sections_; }
  QObject* schemes() const { return schemes_; }
  QObject* families() const { return families_; }
  DiffListModel<NavRowData>& navigation_rows() { return *navigation_; }
  DiffListModel<ResultRowData>& result_rows() { return *results_; }
  SettingsSectionList& section_list() { return *sections_; }
  DiffListModel<SchemeCardData>& scheme_cards() { return *schemes_; }
  DiffListModel<FamilyData>& family_cards() { return *families_; }

  // Builds everything again from the settings, the scope and the view's state; the models touch
  // only what differs. Answers how many page rows and sections it touched.
  int render();
  // How many page rows and sections the renders since the last click (or pick, or step) touched.
  int touched_since_event() const { return touched_since_event_; }
  // The page object of a page; none for a page not built yet or not registered.
  SettingsPage* page_object(std::string_view id) const;
  // The parts other modules add to a page, in order.
  std::vector<SettingsPage*> page_parts(std::string_view id) const;

  // ---- what the pages read and act through ----
  settings::SettingsEngine* engine() const override { return services_.engine; }
  Workspace* workspace() const override;
  jobs::Jobs* jobs() const override { return services_.jobs; }
  // The settings the rows show now.
  const Settings& shown_settings() const override { return shown_; }
  const settings::ScopedSettings* scoped_settings() const override { return scoped_ ? &*scoped_ : nullptr; }
  QObject* context() override { return this; }
  // A closed window renders nothing: it renders when it opens.
  void render_page() override {
    if (open_) render();
  }
  void open_externally(const QString& target) override;
  const std::string& shown_page() const override;
  bool window_open() const override { return open_; }
  void show_page(std::string_view id) override;
  void render_navigation() override;
  void toast(const std::string& kind, const std::string& title) override;
  // The view model of a content the shown page (or a part of it) draws itself ("diagnostics");
  // none otherwise.
  Q_INVOKABLE QObject* pageModel(const QString& content) const;
  // The QML component of another module that draws a content of the shown page; empty for the
  // window's own contents.
  Q_INVOKABLE QUrl contentComponent(const QString& content) const;

 signals:
  void changed();
  void rowsDrawnChanged();
  void pageListBoundChanged();
  void openChanged();
  void searchChanged();
  void jumpTargetChanged();
  void windowWidthChanged();
  // A frame of a jump: the highlighted element reports where it is laid out now.
  void revealFrame();
  // Scroll the page to this vertical offset.
  void scrollRequested(qreal y);
  // Scroll the page to its top (a new page).
  void scrollToTopRequested();
  // Bring the page's entry at this index into view, so it is made (a jump).
  void sectionRequested(int index);
  // The inputs' texts were seeded again: the fields show them, dropping what was typed.
  void inputsSeeded();
  // Move the keys into the licence search field.
  void licenceSearchFocusRequested();
  // Move the keys into the search field.
  void searchFocusRequested();
  // Move the keys to the window itself, out of its fields (a search jump): "/" searches again.
  void focusRequested();

 private:
  void render_results();
  std::vector<SettingsSectionData> page_sections();
  int render_once();
  void dispatch(PageEvent event);
  void set_target(std::optional<Target> target);
  void schedule_reveal(int attempt);
  // Writes through the engine: `fn` runs only when there is one.
  void with_engine(const std::function<void(settings::SettingsEngine&)>& fn);
  void change_theme(const std::function<void(Settings&)>& edit);
  appearance::ThemeChoiceHooks theme_hooks();
  const SettingsPageEntry* shown_entry() const;
  bool on_home() const;
  // The shown page's object and then its parts' (none for a page not built).
  std::vector<SettingsPage*> shown_objects() const;
  void select_page(std::size_t index);

  // A registered page's object and the parts added to it.
  struct PageObjects {
    std::unique_ptr<SettingsPage> page;
    std::vector<std::unique_ptr<SettingsPage>> parts;
  };

  SettingsViewServices services_;
  SettingsPageRegistry registry_;
  std::vector<PageObjects> objects_;  // by the registry's page index
  // Every page's search rows, in their order: made at the first search, not with the window.
  mutable std::optional<std::vector<settings_search::SearchEntry>> search_index_;
  bool open_ = false;
  std::size_t page_ = 0;  // the registry's index of the shown page
  QString search_text_;
  unsigned search_selection_ = 0;
  std::uint64_t jump_counter_ = 0;
  std::optional<Target> target_;
  std::optional<std::string> pending_parent_;
  std::set<std::string> open_folds_;
  bool restore_enabled_ = false;
  bool restore_dialog_open_ = false;
  QString restore_dialog_text_;
  QString save_error_;
  qreal window_width_ = 1200;
  qreal viewport_height_ = 600;
  qreal scroll_y_ = 0;
  Settings shown_;
  std::optional<settings::ScopedSettings> scoped_;
  class RenderBatch;
  int batch_depth_ = 0;
  bool batch_pending_ = false;
  bool navigation_pending_ = false;
  bool rendering_ = false;
  bool rows_drawn_ = false;
  bool page_list_bound_ = true;
  int touched_since_event_ = 0;
  bool render_again_ = false;
  // A new page goes to its top once its sections are in the list (a click's render waits for
  // the click's end; the list scrolled before it kept the old page's offset).
  bool to_top_pending_ = false;

  DiffListModel<NavRowData>* navigation_;
  DiffListModel<ResultRowData>* results_;
  SettingsSectionList* sections_;
  DiffListModel<SchemeCardData>* schemes_;
  DiffListModel<FamilyData>* families_;
  std::vector<SwatchList*> swatch_lists_;
  void seed_scoped_inputs();
  std::optional<std::array<QString, 4>> seeded_;
  QString add_project_dir_text_;
  bool licence_search_open_ = false;
  ScopeBarView scope_bar_;
  DiffListModel<ScopeMenuEntry>* scope_project_menu_;
  DiffListModel<ScopeMenuEntry>* scope_environment_menu_;
};

}  // namespace qc::ui
