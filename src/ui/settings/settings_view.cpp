#include "ui/settings/settings_view.h"

#include <QtCore/QTimer>
#include <QtQml/QQmlEngine>
#include <algorithm>
#include <array>

#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "ui/settings/appearance/theme_handlers.h"
#include "ui/settings/appearance_page.h"
#include "ui/themes/theme_list.h"
#include "ui/workspace/stand_in.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

#ifndef QC_PROGRAM_VERSION
#define QC_PROGRAM_VERSION "0.0.0"
#endif

namespace qc::ui {

namespace {

QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QString settings_version_caption() { return QStringLiteral("v") + QStringLiteral(QC_PROGRAM_VERSION); }

QHash<int, QByteArray> NavRowData::role_names() {
  return {{PageRole, "page"}, {TitleRole, "title"}, {IconRole, "icon"}, {BadgeRole, "badge"}, {SelectedRole, "selected"}};
}
QVariant NavRowData::value(int role) const {
  switch (role) {
    case PageRole: return page;
    case TitleRole: return title;
    case IconRole: return icon;
    case BadgeRole: return badge;
    case SelectedRole: return selected;
  }
  return {};
}

QList<int> NavRowData::changed_roles(const NavRowData& shown) const {
  QList<int> roles;
  if (page != shown.page) roles.append(PageRole);
  if (title != shown.title) roles.append(TitleRole);
  if (icon != shown.icon) roles.append(IconRole);
  if (badge != shown.badge) roles.append(BadgeRole);
  if (selected != shown.selected) roles.append(SelectedRole);
  return roles;
}

QHash<int, QByteArray> ResultRowData::role_names() {
  return {{IdRole, "resultId"}, {TitleRole, "title"}, {PageTitleRole, "pageTitle"}, {IconRole, "icon"},
          {SelectedRole, "selected"}};
}
QVariant ResultRowData::value(int role) const {
  switch (role) {
    case IdRole: return id;
    case TitleRole: return title;
    case PageTitleRole: return page_title;
    case IconRole: return icon;
    case SelectedRole: return selected;
  }
  return {};
}

QHash<int, QByteArray> SchemeCardData::role_names() {
  return {{LabelRole, "label"}, {TooltipRole, "tooltip"}, {CurrentRole, "current"}, {LightThemeRole, "lightTheme"},
          {DarkThemeRole, "darkTheme"}};
}
QVariant SchemeCardData::value(int role) const {
  switch (role) {
    case LabelRole: return label;
    case TooltipRole: return tooltip;
    case CurrentRole: return current;
    case LightThemeRole: return light_theme;
    case DarkThemeRole: return dark_theme;
  }
  return {};
}

QHash<int, QByteArray> SwatchData::role_names() {
  return {{IdRole, "themeId"}, {TooltipRole, "tooltip"}, {DarkRole, "dark"}, {CurrentRole, "current"}};
}
QVariant SwatchData::value(int role) const {
  switch (role) {
    case IdRole: return id;
    case TooltipRole: return tooltip;
    case DarkRole: return dark;
    case CurrentRole: return current;
  }
  return {};
}

QHash<int, QByteArray> FamilyData::role_names() {
  return {{NameRole, "name"}, {TooltipRole, "tooltip"}, {LightBadgeRole, "lightBadge"}, {DarkBadgeRole, "darkBadge"},
          {SwatchesRole, "swatches"}};
}
QVariant FamilyData::value(int role) const {
  switch (role) {
    case NameRole: return name;
    case TooltipRole: return tooltip;
    case LightBadgeRole: return light_badge;
    case DarkBadgeRole: return dark_badge;
    case SwatchesRole: return QVariant::fromValue(swatches);
  }
  return {};
}

// Renders asked for while it lives (a change's own signals, the page's, the workspace's) become
// one render at its end, the navigation's too.
class SettingsView::RenderBatch {
 public:
  explicit RenderBatch(SettingsView& view) : view_(view) { ++view_.batch_depth_; }
  ~RenderBatch() {
    if (--view_.batch_depth_ > 0) return;
    if (view_.navigation_pending_) {
      view_.navigation_pending_ = false;
      view_.render_navigation();
    }
    if (view_.batch_pending_) {
      view_.batch_pending_ = false;
      view_.render();
    }
  }

 private:
  SettingsView& view_;
};

SettingsView::SettingsView(SettingsViewServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      registry_(services_.modules ? SettingsPageRegistry(*services_.modules) : SettingsPageRegistry()),
      navigation_(new DiffListModel<NavRowData>(this)),
      results_(new DiffListModel<ResultRowData>(this)),
      sections_(new SettingsSectionList(this)),
      schemes_(new DiffListModel<SchemeCardData>(this)),
      families_(new DiffListModel<FamilyData>(this)),
      scope_project_menu_(new DiffListModel<ScopeMenuEntry>(this)),
      scope_environment_menu_(new DiffListModel<ScopeMenuEntry>(this)) {
  // Each page's object and its parts', made once from the pool.
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    const SettingsPageEntry& entry = registry_.page(i);
    PageObjects objects;
    if (entry.make) objects.page = entry.make(*services_.modules);
    for (const SettingsPagePart* part : registry_.parts_of(entry.id))
      if (part->make)
        if (auto made = part->make(*services_.modules)) objects.parts.push_back(std::move(made));
    objects_.push_back(std::move(objects));
  }
  if (const SettingsPageEntry* home = registry_.home()) page_ = *registry_.index_of(home->id);
  if (!services_.next_frame)
    services_.next_frame = [this](std::function<void()> fn) { QTimer::singleShot(16, this, std::move(fn)); };
  if (!services_.after)
    services_.after = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };
  for (std::size_t i = 0; i < themes::theme_families().size(); ++i) swatch_lists_.push_back(new SwatchList(this));
  // A change made elsewhere while the window is closed renders nothing: opening renders.
  if (services_.settings)
    connect(services_.settings, &settings::SettingsService::changed, this, [this] { render_page(); });
  if (services_.engine) {
    connect(services_.engine, &settings::SettingsEngine::changed, this, [this] { render_page(); });
    connect(services_.engine, &settings::SettingsEngine::saveErrorChanged, this, [this] { render_page(); });
    connect(services_.engine, &settings::SettingsEngine::scopeChanged, this, [this] { render_page(); });
    if (const SettingsPageEntry* shown = shown_entry()) services_.engine->set_scoped_page(shown->scoped);
  }
  for (PageObjects& objects : objects_) {
    if (objects.page) objects.page->attach(*this);
    for (auto& part : objects.parts) part->attach(*this);
  }
  render_navigation();
  render();
}

SettingsView::~SettingsView() = default;

// ---- opening and closing ----

void SettingsView::toggle() {
  if (open_)
    close();
  else
    open();
}

void SettingsView::open() {
  if (open_) return;
  open_ = true;
  reset_inputs();
  for (SettingsPage* p : shown_objects()) p->shown(*this);
  render();
  emit openChanged();
}

void SettingsView::open_on_page(const QString& id) {
  open();
  showPage(id);
}

void SettingsView::open_page(const QString& title, const QString& project) {
  if (!project.isEmpty() && services_.engine) {
    settings::SettingsScope scope = services_.engine->scope();
    scope.project = project.toStdString();
    services_.engine->set_scope(std::move(scope));
  }
  open();
  showPageByTitle(title);
}

void SettingsView::close() {
  if (!open_) return;
  open_ = false;
  emit openChanged();
}

QString SettingsView::project() const {
  if (!services_.engine || !services_.engine->scope().project) return {};
  return QString::fromStdString(*services_.engine->scope().project);
}

void SettingsView::closeAction() {
  if (searching()) {
    clearSearch();
    return;
  }
  close();
}

// ---- pages ----

const SettingsPageEntry* SettingsView::shown_entry() const {
  return page_ < registry_.size() ? &registry_.page(page_) : nullptr;
}

bool SettingsView::on_home() const {
  const SettingsPageEntry* home = registry_.home();
  return home && shown_entry() == home;
}

std::vector<SettingsPage*> SettingsView::shown_objects() const {
  std::vector<SettingsPage*> out;
  if (page_ >= objects_.size()) return out;
  const PageObjects& objects = objects_[page_];
  if (!objects.page) return out;
  out.push_back(objects.page.get());
  for (const auto& part : objects.parts) out.push_back(part.get());
  return out;
}

QString SettingsView::page() const {
  const SettingsPageEntry* e = shown_entry();
  return e ? text_of(e->id) : QString();
}

QString SettingsView::page_title() const {
  const SettingsPageEntry* e = shown_entry();
  return e ? text_of(e->title) : QString();
}

const std::string& SettingsView::shown_page() const {
  static const std::string kNone;
  const SettingsPageEntry* e = shown_entry();
  return e ? e->id : kNone;
}

void SettingsView::showPage(const QString& id) { show_page(id.toStdString()); }

void SettingsView::show_page(std::string_view id) {
  if (const auto index = registry_.index_of(id)) select_page(*index);
}

void SettingsView::showHome() {
  if (const SettingsPageEntry* home = registry_.home()) show_page(home->id);
}

void SettingsView::select_page(std::size_t index) {
  page_ = index;
  if (services_.engine) services_.engine->set_scoped_page(registry_.page(index).scoped);
  set_target(std::nullopt);
  scroll_y_ = 0;
  to_top_pending_ = true;
  for (SettingsPage* p : shown_objects()) p->shown(*this);
  render_navigation();
  render();
}

QObject* SettingsView::pageModel(const QString& content) const {
  for (SettingsPage* p : shown_objects())
    if (QObject* model = p->view_model(content)) {
      // The page keeps it: QML must not collect it.
      QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
      return model;
    }
  return nullptr;
}

QUrl SettingsView::contentComponent(const QString& content) const {
  for (SettingsPage* p : shown_objects()) {
    const QString url = p->view_component(content);
    if (!url.isEmpty()) return QUrl(url);
  }
  return {};
}

SettingsPage* SettingsView::page_object(std::string_view id) const {
  const auto index = registry_.index_of(id);
  return index && *index < objects_.size() ? objects_[*index].page.get() : nullptr;
}

std::vector<SettingsPage*> SettingsView::page_parts(std::string_view id) const {
  std::vector<SettingsPage*> out;
  const auto index = registry_.index_of(id);
  if (!index || *index >= objects_.size()) return out;
  for (const auto& part : objects_[*index].parts) out.push_back(part.get());
  return out;
}

void SettingsView::showPageByTitle(const QString& title) {
  if (const auto index = registry_.index_by_title(title.toStdString())) select_page(*index);
}

qreal SettingsView::content_width() const {
  const SettingsPageEntry* e = shown_entry();
  return e ? e->content_width : 896;
}

qreal SettingsView::content_gap() const {
  const SettingsPageEntry* e = shown_entry();
  return e ? e->content_gap : 32;
}

bool SettingsView::scope_bar_shown() const {
  const SettingsPageEntry* e = shown_entry();
  return e && e->scoped;
}

QString SettingsView::placeholder() const {
  if (page_ < objects_.size() && objects_[page_].page) return {};
  return stand_in_note(page_title());
}

// ---- restore ----

void SettingsView::confirmRestoreDefaults() {
  std::vector<std::string> labels;
  if (services_.engine) labels = services_.engine->restore_labels();
  if (labels.empty()) return;
  QString joined;
  for (const std::string& label : labels) {
    if (!joined.isEmpty()) joined += QStringLiteral(", ");
    joined += QString::fromStdString(label);
  }
  restore_dialog_text_ = QStringLiteral("This will reset: ") + joined + QStringLiteral(".");
  restore_dialog_open_ = true;
  emit changed();
}

void SettingsView::cancelRestore() {
  if (!restore_dialog_open_) return;
  restore_dialog_open_ = false;
  emit changed();
}

void SettingsView::restoreDefaults() {
  restore_dialog_open_ = false;
  with_engine([](settings::SettingsEngine& engine) { engine.restore_defaults(); });
  for (PageObjects& objects : objects_) {
    if (objects.page) objects.page->defaults_restored(*this);
    for (auto& part : objects.parts) part->defaults_restored(*this);
  }
  reset_inputs();
  render();
}

// ---- search ----

void SettingsView::setSearchText(const QString& text) {
  if (text == search_text_) return;
  search_text_ = text;
  search_selection_ = 0;
  render_results();
  emit searchChanged();
}

void SettingsView::clearSearch() {
  search_text_.clear();
  search_selection_ = 0;
  render_results();
  emit searchChanged();
  emit searchFocusRequested();
}

std::vector<settings_search::SearchEntry> SettingsView::current_results() const {
  if (!search_index_) search_index_ = settings_search::search_index(registry_);
  return settings_search::search_settings(search_query().toStdString(), *search_index_);
}

bool SettingsView::moveSearchSelection(int step) {
  if (!searching()) return false;
  const auto results = current_results();
  if (!results.empty()) {
    const long n = long(results.size());
    const long at = long(search_selection_ % results.size());
    search_selection_ = unsigned(((at + step) % n + n) % n);
    render_results();
    emit searchChanged();
  }
  return true;
}

void SettingsView::openHighlightedResult() {
  const auto results = current_results();
  if (search_selection_ < results.size()) openResult(int(search_selection_));
}

void SettingsView::openResult(int index) {
  const auto results = current_results();
  if (index < 0 || index >= int(results.size())) return;
  const settings_search::SearchEntry r = results[std::size_t(index)];
  search_text_.clear();
  search_selection_ = 0;
  render_results();
  emit searchChanged();
  show_page(r.page);
  if (r.group) open_folds_.insert(std::string(*r.group));
  ++jump_counter_;
  Target target;
  target.id = std::string(r.id);
  target.generation = jump_counter_;
  set_target(std::move(target));
  // The page's own focus has the keys after a jump, not the emptied search field.
  emit focusRequested();
  pending_parent_ = r.parent ? std::optional<std::string>(std::string(*r.parent)) : std::nullopt;
  render();
  // The section is made once it comes into view; then its rows report where they are.
  if (const auto entry = sections_->entry_of(QString::fromStdString(target_->id))) emit sectionRequested(*entry);
  schedule_reveal(0);
  const std::uint64_t generation = jump_counter_;
  services_.after(1600, [self = QPointer<SettingsView>(this), generation] {
    if (self && self->jump_counter_ == generation && self->target_) self->set_target(std::nullopt);
  });
}

// ---- the jump target ----

void SettingsView::set_target(std::optional<Target> target) {
  if (!target && !target_) return;
  target_ = std::move(target);
  emit jumpTargetChanged();
}

void SettingsView::reportTargetBounds(const QString& id, qreal x, qreal y, qreal width, qreal height) {
  if (!target_ || QString::fromStdString(target_->id) != id) return;
  *target_->bounds = QRectF(x, y, width, height);
}

void SettingsView::schedule_reveal(int attempt) {
  services_.next_frame([self = QPointer<SettingsView>(this), attempt] {
    if (self) self->reveal_search_target(attempt);
  });
}

void SettingsView::reveal_search_target(int attempt) {
  emit revealFrame();
  if (target_ && target_->bounds->has_value()) {
    const QRectF b = **target_->bounds;
    // The row's centre at the viewport's centre (the view keeps it within the page).
    scroll_y_ = b.top() + b.height() * 0.5 - viewport_height_ * 0.5;
    emit scrollRequested(scroll_y_);
    return;
  }
  if (attempt < 6) {
    schedule_reveal(attempt + 1);
    return;
  }
  std::optional<std::string> parent = std::move(pending_parent_);
  pending_parent_.reset();
  if (!parent || !target_) return;
  Target fallback;
  fallback.id = *parent;
  fallback.generation = target_->generation;
  set_target(std::move(fallback));
  if (const auto entry = sections_->entry_of(QString::fromStdString(*parent))) emit sectionRequested(*entry);
  schedule_reveal(0);
}

// ---- folds ----

void SettingsView::toggleFold(const QString& id) {
  const std::string key = id.toStdString();
  if (!open_folds_.erase(key)) open_folds_.insert(key);
  render();
}

// ---- controls ----

void SettingsView::with_engine(const std::function<void(settings::SettingsEngine&)>& fn) {
  touched_since_event_ = 0;
  RenderBatch batch(*this);
  if (services_.engine) fn(*services_.engine);
  render();
}

void SettingsView::dispatch(PageEvent event) {
  touched_since_event_ = 0;
  RenderBatch batch(*this);
  for (SettingsPage* p : shown_objects())
    if (p->handle(event, *this)) {
      render();
      return;
    }
}

void SettingsView::toggleSwitch(const QString& rowId, const QString& partId) {
  dispatch({PageEvent::Kind::Toggle, rowId, partId, 0});
}

void SettingsView::chooseOption(const QString& rowId, int value, const QString& partId) {
  dispatch({PageEvent::Kind::Choose, rowId, partId, value});
}

void SettingsView::pressButton(const QString& rowId, const QString& partId) {
  dispatch({PageEvent::Kind::Press, rowId, partId, 0});
}

void SettingsView::stepTo(const QString& rowId, const QString& partId, double value) {
  dispatch({PageEvent::Kind::Step, rowId, partId, static_cast<long long>(value)});
}

void SettingsView::pickMenu(const QString& rowId, const QString& partId, int index) {
  dispatch({PageEvent::Kind::Pick, rowId, partId, index});
}

Workspace* SettingsView::workspace() const { return services_.workspace.data(); }

void SettingsView::open_externally(const QString& target) {
  if (services_.open_externally) services_.open_externally(target);
}

void SettingsView::toast(const std::string& kind, const std::string& title) {
  if (services_.toast) services_.toast(kind, title);
}

void SettingsView::resetRow(const QString& rowId) {
  with_engine([&](settings::SettingsEngine& engine) {
    // With a project selected, an overridden row gives the project the environment's value back.
    const auto scope = settings::row_scope(engine.scoped(), rowId.toStdString());
    if (scope && scope->project_scope && scope->overridden)
      engine.use_environment_values(scope->keys);
    else
      engine.reset(rowId.toStdString());
  });
}

void SettingsView::change_theme(const std::function<void(Settings&)>& edit) {
  if (services_.settings) services_.settings->update(edit);
  render();
}

appearance::ThemeChoiceHooks SettingsView::theme_hooks() {
  appearance::ThemeChoiceHooks hooks;
  // The theme follows its three keys through the settings service, so writing them applies it.
  hooks.write = [this](const std::function<void(Settings&)>& edit) {
    if (services_.settings) services_.settings->update(edit);
  };
  hooks.report_change = [this] { render(); };
  return hooks;
}

void SettingsView::pickScheme(int index) {
  const auto mode = scheme_mode(index);
  if (!mode) return;
  appearance::apply_theme_mode_choice(this, *mode, theme_hooks())();
}

void SettingsView::pickFamily(int index) {
  const auto families = themes::theme_families();
  if (index < 0 || index >= int(families.size())) return;
  const FamilyChoice choice = family_choice(families[std::size_t(index)]);
  std::optional<appearance::ThemeVariant> light, dark;
  if (choice.light) light = appearance::ThemeVariant{*choice.light, false};
  if (choice.dark) dark = appearance::ThemeVariant{*choice.dark, true};
  appearance::apply_theme_choice(this, light, dark, theme_hooks())();
}

void SettingsView::pickTheme(const QString& id) {
  const std::string theme = id.toStdString();
  for (const themes::ThemeEntry& entry : themes::theme_list()) {
    if (entry.id != theme) continue;
    const bool dark = entry.palette->dark;
    change_theme([&theme, dark](Settings& s) {
      (dark ? s.dark_theme : s.light_theme) = theme;
      if (s.theme_mode != ThemeMode::System) s.theme_mode = dark ? ThemeMode::Dark : ThemeMode::Light;
    });
    return;
  }
}

// ---- the scope bar ----

void SettingsView::pickProjectScope(int index) {
  const auto& menu = scope_bar_.project_menu;
  if (!services_.engine || index < 0 || index >= int(menu.size())) return;
  seeded_.reset();  // the scoped inputs take the new scope's values, also for the same pick
  services_.engine->set_scope(menu[std::size_t(index)].scope);
  render();
}

void SettingsView::pickEnvironmentScope(int index) {
  const auto& menu = scope_bar_.environment_menu;
  if (!services_.engine || index < 0 || index >= int(menu.size())) return;
  seeded_.reset();
  services_.engine->set_scope(menu[std::size_t(index)].scope);
  render();
}

// ---- text inputs ----

void SettingsView::commitText(const QString& key, const QString& text) {
  with_engine([&](settings::SettingsEngine& engine) { engine.commit_text(key.toStdString(), text); });
}

void SettingsView::reset_inputs() {
  const Settings stored = settings_store::snapshot();
  add_project_dir_text_ = QString::fromStdString(stored.add_project_dir);
  seeded_.reset();
  seed_scoped_inputs();
  emit inputsSeeded();
}

void SettingsView::seed_scoped_inputs() {
  const Settings scoped = scoped_          ? scoped_->settings
                          : services_.engine ? services_.engine->scoped().settings
                                             : settings_store::snapshot();
  const std::array<QString, 4> now{QString::fromStdString(scoped.branch_prefix), QString::fromStdString(scoped.worktrees_dir),
                                   QString::fromStdString(scoped.branch_instructions),
                                   QString::fromStdString(scoped.writing_instructions)};
  // Unchanged values keep what is being typed.
  if (seeded_ && *seeded_ == now) return;
  seeded_ = now;
  emit inputsSeeded();
}

void SettingsView::openLicenceSearch() {
  licence_search_open_ = true;
  emit changed();
  emit licenceSearchFocusRequested();
}

// ---- the scroll area ----

void SettingsView::set_window_width(qreal width) {
  if (qFuzzyCompare(width, window_width_)) return;
  const bool was_narrow = narrow_rows();
  window_width_ = width;
  if (was_narrow != narrow_rows() || true) emit windowWidthChanged();
}

// ---- render ----

std::vector<NavRowData> settings_navigation(const SettingsPageRegistry& pages, std::string_view shown,
                                            const std::function<QString(const SettingsPageEntry&)>& badge) {
  // A page without a place (Diagnostics, the licences) keeps the row it is reached from selected.
  const std::string_view selected = pages.selected_row(shown);
  std::vector<NavRowData> rows;
  for (const SettingsPageEntry* page : pages.navigation()) {
    NavRowData row;
    row.page = text_of(page->id);
    row.title = text_of(page->title);
    row.icon = text_of(page->icon);
    row.selected = page->id == selected;
    if (badge) row.badge = badge(*page);
    rows.push_back(std::move(row));
  }
  return rows;
}

void SettingsView::render_navigation() {
  if (batch_depth_ > 0) {
    navigation_pending_ = true;
    return;
  }
  navigation_->set_rows(settings_navigation(registry_, shown_page(), [this](const SettingsPageEntry& page) {
    const SettingsPage* p = page_object(page.id);
    return p ? p->badge(*this) : QString();
  }));
}

void SettingsView::render_results() {
  std::vector<ResultRowData> rows;
  if (searching()) {
    const auto results = current_results();
    for (std::size_t i = 0; i < results.size(); ++i) {
      const auto& r = results[i];
      ResultRowData row;
      row.id = QString::fromUtf8(r.id.data(), qsizetype(r.id.size()));
      row.title = QString::fromUtf8(r.title.data(), qsizetype(r.title.size()));
      const SettingsPageEntry* page = registry_.find(r.page);
      row.page_title = page ? text_of(page->title) : QString();
      row.icon = page ? text_of(page->icon) : QString();
      row.selected = i == search_selection_;
      rows.push_back(std::move(row));
    }
  }
  results_->set_rows(std::move(rows));
}

std::vector<SettingsSectionData> SettingsView::page_sections() {
  const std::vector<SettingsPage*> objects = shown_objects();
  if (!objects.empty()) {
    // The parts' sections follow the page's own.
    std::vector<SettingsSectionData> sections;
    for (SettingsPage* p : objects)
      for (SettingsSectionData& section : p->sections(*this)) sections.push_back(std::move(section));
    return sections;
  }
  SettingsSectionData body;
  body.id = QStringLiteral("placeholder");
  body.title = page_title();
  body.kind = QStringLiteral("placeholder");
  body.description = placeholder();
  return {std::move(body)};
}

int SettingsView::render() {
  if (batch_depth_ > 0) {
    batch_pending_ = true;
    return 0;
  }
  // A page that renders again while it is being built (its work answered at once) runs after it.
  if (rendering_) {
    render_again_ = true;
    return 0;
  }
  rendering_ = true;
  int touched = 0;
  do {
    render_again_ = false;
    touched = render_once();
  } while (render_again_);
  rendering_ = false;
  touched_since_event_ += touched;
  return touched;
}

int SettingsView::render_once() {
  // The Appearance page shows this machine's values whatever the scope; the scoped pages the
  // scope's.
  if (services_.engine && scope_bar_shown()) {
    scoped_ = services_.engine->scoped();
    shown_ = scoped_->settings;
  } else {
    scoped_.reset();
    shown_ = settings_store::snapshot();
  }
  restore_enabled_ = services_.engine ? !services_.engine->restore_labels().empty()
                                      : !settings_store::changed_setting_labels().empty();
  const auto error = services_.engine ? services_.engine->save_error() : settings_store::last_save_error();
  save_error_ = error ? QStringLiteral("Couldn't save %1: %2")
                            .arg(QString::fromStdString(error->path), QString::fromStdString(error->message))
                      : QString();
  // The navigation follows the page and the pages' badges, and the search results their text,
  // each where it changes: a click renders neither.
  seed_scoped_inputs();
  if (services_.engine && scope_bar_shown()) {
    std::vector<settings::EnvironmentEntry> entries;
    if (services_.workspace) entries = services_.workspace->environments().environment_entries();
    scope_bar_ = scope_bar_view(services_.engine->scope(), entries);
    scope_project_menu_->set_rows(scope_bar_.project_menu);
    scope_environment_menu_->set_rows(scope_bar_.environment_menu);
  }
  std::vector<SettingsSectionData> sections = page_sections();
  if (scoped_) {
    // Each row of a scoped page asks the scope for its tags, reset and lock.
    for (SettingsSectionData& section : sections)
      for (SettingRowData& row : section.rows) apply_row_scope(row, settings::row_scope(*scoped_, row.id.toStdString()));
  }
  // The page's own view takes the sections before they arrive, the page list after they left,
  // so the list never makes the rows of a page it does not draw.
  const std::vector<SettingsPage*> objects = shown_objects();
  const bool drawn = !objects.empty() && objects.front()->draws_rows();
  if (drawn && !rows_drawn_) {
    rows_drawn_ = true;
    emit rowsDrawnChanged();
  }
  const bool let_go = to_top_pending_ && !drawn && !rows_drawn_ &&
                      SettingsSectionList::entry_count(sections) < sections_->rowCount();
  if (let_go) {
    page_list_bound_ = false;
    emit pageListBoundChanged();
  }
  const int touched = sections_->set_sections(std::move(sections));
  if (let_go) {
    page_list_bound_ = true;
    emit pageListBoundChanged();
  }
  if (!drawn && rows_drawn_) {
    rows_drawn_ = false;
    emit rowsDrawnChanged();
  }
  if (to_top_pending_) {
    to_top_pending_ = false;
    emit scrollToTopRequested();
  }
  if (shown_page() == kAppearancePageId) {
    schemes_->set_rows(scheme_cards_of(shown_));
    families_->set_rows(family_cards_of(shown_, swatch_lists_));
  }
  emit changed();
  return touched;
}

}  // namespace qc::ui
