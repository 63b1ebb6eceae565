#include "ui/palette/command_palette.h"

#include "jobs/jobs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <variant>

#include <QQmlEngine>

#include "actions/actions.h"
#include "git/add_project.h"
#include "text/white_space.h"
#include "toolkit/key_map.h"
#include "ui/palette/palette_commands.h"
#include "ui/palette/palette_rows.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::palette {

namespace {

using Kind = PalettePage::Kind;

std::string trimmed(std::string_view s) { return std::string(text::trim(s)); }

// The label of A's binding in the query input, when it has one.
template <typename A>
void add_key(QStringList& keys, const toolkit::KeyMap* map) {
  const std::string label = toolkit::shortcut_label<A>(map, "CommandPalette > Input");
  if (!label.empty()) keys << QString::fromStdString(label);
}

}  // namespace

CommandPalette::CommandPalette(Workspace* workspace, PalettePage first, PaletteServices services, QObject* parent)
    : QObject(parent), workspace_(workspace), services_(std::move(services)) {
  pages_.push_back(PalettePage::root());
  if (!(first == PalettePage::root())) pages_.push_back(std::move(first));
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  actions_.on<actions::SelectPrevious>([this] { selectPrevious(); });
  actions_.on<actions::SelectNext>([this] { selectNext(); });
  actions_.on<actions::Dismiss>([this] { dismiss(); });
  // With text in the query, Backspace is the input's: it deletes a character.
  actions_.on<actions::PaletteBack>([this] { return backOrErase(); });
  if (workspace) {
    // Titles, times and the open thread change under an open palette: its rows follow.
    connect(workspace, &Workspace::changed, this, &CommandPalette::refresh);
    connect(workspace, &Workspace::redraw, this, &CommandPalette::refresh);
    // The theme and appearance pages mark the current choice.
    workspace->follow_settings(this, {"theme_mode", "light_theme", "dark_theme"},
                               [this](const QStringList&) { refresh(); });
    // A linked machine's folders arrive through its link, for the palette open now.
    workspace->environments().set_folder_receiver(
        [guard = QPointer<CommandPalette>(this)](const LinkedFolderListing& listing) {
          if (guard) guard->receive_linked_folders(listing);
        });
  }
  refresh();
}

// The receiver is left as it is: a palette opened over this one has put its own in place before this
// one goes, and this one's does nothing once it is gone.
CommandPalette::~CommandPalette() = default;

void CommandPalette::receive_linked_folders(const LinkedFolderListing& listing) {
  if (!folder_page() || current_page().environment != listing.environment) return;
  if (listing.error) {
    folder_browser_.receive_listing(listing.path, Failure(*listing.error));
  } else {
    ListedFolders listed;
    listed.truncated = listing.truncated;
    for (const auto& [name, git] : listing.folders) listed.folders.push_back({name, git});
    folder_browser_.receive_listing(listing.path, std::move(listed));
  }
  refresh();
}

const PalettePage& CommandPalette::current_page() const {
  static const PalettePage root = PalettePage::root();
  return pages_.empty() ? root : pages_.back();
}

std::uint64_t CommandPalette::now_ms() const {
  if (workspace_ && workspace_->services().wall_ms) return workspace_->services().wall_ms();
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

bool CommandPalette::palette_dark() const {
  if (palette_dark_) return *palette_dark_;
  return services_.palette_dark && services_.palette_dark();
}

void CommandPalette::set_palette_dark(bool dark) {
  if (palette_dark_ == dark) return;
  palette_dark_ = dark;
  refresh();
}

QColor CommandPalette::badge_text_color() const {
  return palette_dark() ? QColor(0xe7, 0xc9, 0x8a) : QColor(0x9a, 0x6a, 0x12);
}

std::vector<PaletteItem> CommandPalette::items() const {
  if (!workspace_) return {};
  const PalettePage& page = current_page();
  PaletteServices services = services_;
  services.palette_dark = [dark = palette_dark()] { return dark; };
  const RowsInput in{*workspace_, services, now_ms()};
  if (page.kind == Kind::NewRepository || page.kind == Kind::Clone) return palette_rows(in, page, query_);
  if (page.kind == Kind::LocalFolder) return folder_browser_.folder_rows();
  const PaletteQuery q = normalise_query(query_, page.kind == Kind::Root);
  return rank_rows(palette_rows(in, page, q.needle), q);
}

void CommandPalette::refresh() {
  rows_.apply(items());
  emit changed();
}

int CommandPalette::highlighted() const {
  const std::size_t count = rows_.rows().size();
  if (count == 0) return -1;
  if (folder_page() && !selection_active_) return -1;
  return int(std::min(selected_, count - 1));
}

QString CommandPalette::empty_text() const {
  if (!rows_.rows().empty()) return {};
  const Kind kind = current_page().kind;
  if (kind == Kind::LocalFolder) return QString::fromStdString(folder_browser_.status_text().value_or(std::string()));
  const std::string t = trimmed(query_);
  if (reads_action_filter(kind) && !t.empty() && t.front() == '>') return QStringLiteral("No matching actions.");
  if (kind == Kind::Root) return QStringLiteral("No matching commands, projects, or threads.");
  return QStringLiteral("No matches.");
}

std::string CommandPalette::typed_folder_text() const { return trimmed(query_); }

bool CommandPalette::add_folder_enabled() const {
  if (!folder_page() || !workspace_ || typed_folder_text().empty()) return false;
  // What the listing shows, not this machine's disk: a linked machine's folder is only there.
  const auto* listed = std::get_if<ListedFolders>(&folder_browser_.listing());
  if (!listed) return false;
  const std::string& fragment = folder_browser_.fragment();
  return fragment.empty() || std::any_of(listed->folders.begin(), listed->folders.end(),
                                         [&](const Folder& f) { return f.name == fragment; });
}

void CommandPalette::set_query(std::string text) {
  selected_ = 0;
  selection_active_ = false;
  query_ = std::move(text);
  // Typing inside a name only narrows the listing; a new folder part lists that folder.
  if (folder_page()) {
    if (auto part = folder_browser_.set_input(query_)) refresh_folder_listing(*part);
  }
  refresh();
}

void CommandPalette::refresh_folder_listing(const std::string& folder_part) {
  if (!workspace_) return;
  if (const auto& environment = current_page().environment) {
    workspace_->environments().list_folders(*environment, folder_part);
    return;
  }
  jobs::Jobs* jobs = workspace_->services().jobs;
  const std::filesystem::path home = home_folder(*workspace_);
  if (!jobs) {
    folder_browser_.receive_listing(folder_part, list_folders(folder_part, home));
    return;
  }
  jobs->run(
      this, [folder_part, home] { return list_folders(folder_part, home); },
      [this, folder_part](Result<ListedFolders> listed) {
        folder_browser_.receive_listing(folder_part, std::move(listed));
        refresh();
      });
}

bool CommandPalette::completeFolder() {
  if (!folder_page()) return false;
  auto completed = folder_browser_.complete();
  if (!completed) return false;
  set_query(std::move(*completed));
  return true;
}

void CommandPalette::textEdited(const QString& text) {
  const std::string t = text.toStdString();
  if (t == query_) return;
  set_query(t);
}

void CommandPalette::select_relative(int delta) {
  rows_.apply(items());
  const std::vector<PaletteItem>& rows = rows_.rows();
  if (rows.empty()) return;
  const auto count = long(rows.size());
  if (folder_page() && !selection_active_) {
    selection_active_ = true;
    selected_ = delta > 0 ? 0 : std::size_t(count - 1);
  } else {
    const long next = ((long(selected_) + delta) % count + count) % count;
    selected_ = std::size_t(next);
  }
  emit changed();
}

void CommandPalette::confirm() {
  if (folder_page() && !selection_active_ && add_folder_enabled()) {
    openTypedFolder();
    return;
  }
  if (folder_page() && !selection_active_) return;
  const std::vector<PaletteItem> rows = items();
  if (selected_ < rows.size()) activate(PaletteItem(rows[selected_]));
}

void CommandPalette::clickRow(int index) {
  if (index < 0) return;
  const std::vector<PaletteItem> rows = items();
  if (std::size_t(index) < rows.size()) activate(PaletteItem(rows[std::size_t(index)]));
}

void CommandPalette::activate(const PaletteItem& row) {
  switch (row.action.kind) {
    case PaletteAction::Kind::None: return;
    case PaletteAction::Kind::OpenPage: {
      std::string initial;
      if (row.action.page.kind == Kind::LocalFolder) {
        if (row.action.page.environment) {
          initial = "~/";
        } else if (workspace_) {
          initial = project_location(RowsInput{*workspace_, services_, now_ms()}, std::nullopt);
          if (initial.empty() || initial.back() != '/') initial += '/';
        }
      }
      if (row.action.page.kind == Kind::LocalFolder) folder_browser_ = FolderBrowser{};
      pages_.push_back(row.action.page);
      set_query(std::move(initial));
      return;
    }
    case PaletteAction::Kind::Complete: set_query(row.action.text); return;
    case PaletteAction::Kind::Unavailable:
      if (workspace_) show_toast(*workspace_, services_, {"error", "", row.action.text});
      return;
    case PaletteAction::Kind::Run: {
      // The owner may close (and so delete) the palette on the signal: keep what the command needs.
      const std::shared_ptr<const PaletteRun> run = row.action.run;
      const QPointer<Workspace> ws = workspace_;
      const PaletteServices services = services_;
      emit dismissed();
      if (ws && run && *run) (*run)(*ws, services);
      return;
    }
  }
}

void CommandPalette::goBack() {
  if (pages_.size() <= 1) return;
  pages_.pop_back();
  set_query({});
}

QStringList CommandPalette::navigate_keys() const {
  QStringList keys;
  add_key<actions::SelectPrevious>(keys, services_.key_map);
  add_key<actions::SelectNext>(keys, services_.key_map);
  return keys;
}

QStringList CommandPalette::close_keys() const {
  QStringList keys;
  add_key<actions::Dismiss>(keys, services_.key_map);
  return keys;
}

QStringList CommandPalette::back_keys() const {
  QStringList keys;
  add_key<actions::PaletteBack>(keys, services_.key_map);
  return keys;
}

bool CommandPalette::backOrErase() {
  if (!query_.empty() || pages_.size() <= 1) return false;
  goBack();
  return true;
}

bool CommandPalette::shortcutKey(const QString& key_text, int modifiers) {
  constexpr int kHeld = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
  const int held = modifiers & kHeld;
  if (held != Qt::ControlModifier || key_text.isEmpty()) return false;
  bool number = false;
  const uint n = key_text.toUInt(&number, 10);
  if (!number || key_text.startsWith(QLatin1Char('+'))) return false;
  const std::string wanted = "Ctrl+" + std::to_string(n);
  for (const PaletteItem& row : items()) {
    if (row.shortcut && *row.shortcut == wanted) {
      activate(PaletteItem(row));
      return true;
    }
  }
  return false;
}

void CommandPalette::openTypedFolder() {
  if (!folder_page()) return;
  const std::string typed = typed_folder_text();
  const std::optional<std::string> environment = current_page().environment;
  const QPointer<Workspace> ws = workspace_;
  emit dismissed();
  if (!ws) return;
  // The machine that adds it reads "~" as its own home.
  ws->add_project(environment, ProjectSource{ProjectSource::Folder{typed}});
}

}  // namespace qc::palette
