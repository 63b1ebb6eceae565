#include "ui/palette/palette_rows.h"

#include <algorithm>
#include <iterator>

#include "actions/actions.h"
#include "clock/ages.h"
#include "git/add_project.h"
#include "workspace/project_labels.h"
#include "session/session.h"
#include "text/white_space.h"
#include "toolkit/key_map.h"
#include "ui/palette/palette_commands.h"
#include "ui/palette/palette_services.h"
#include "ui/themes/theme_list.h"
#include "workspace/target_project.h"
#include "workspace/thread_status.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_utils.h"

namespace qc::palette {

namespace {

using Kind = PalettePage::Kind;

PaletteIcon icon(std::string name) { return PaletteIcon{std::move(name), {}, {}, 0}; }

int hue_of(const std::string& name) { return int(stable_str_hash(name) % 6); }

// The shortcut a row of action A shows: the label of A's global binding; none when unbound.
template <typename A>
std::optional<std::string> shortcut_of(const RowsInput& in) {
  std::string label = toolkit::shortcut_label<A>(in.services.key_map);
  if (label.empty()) return std::nullopt;
  return label;
}

std::string machine_name(const Workspace& ws) {
  return ws.services().machine_name ? ws.services().machine_name() : std::string();
}

std::optional<std::filesystem::path> scratch_folder(const Workspace& ws) {
  return ws.services().scratch_dir ? ws.services().scratch_dir() : scratch_dir();
}

// Every project but the scratch folder's, in display order.
std::vector<std::size_t> listed_projects(const Workspace& ws) {
  const auto scratch = scratch_folder(ws);
  std::vector<std::size_t> out;
  for (std::size_t i : ws.sorted_project_indices()) {
    if (scratch && same_path(ws.projects()[i].path, scratch->string())) continue;
    out.push_back(i);
  }
  return out;
}

PaletteItem project_row(const Workspace& ws, std::size_t index) {
  const Project& p = ws.projects()[index];
  PaletteItem row("Projects", p.name, PaletteIcon{{}, {}, initials(p.name), hue_of(p.name)});
  const std::string machine = p.environment ? ws.environments().environment_label(*p.environment) : machine_name(ws);
  row.with_detail(machine + " \u00b7 " + project_display_path(p));
  row.detail_icon = "laptop";
  row.action = PaletteAction::of(new_thread_in_project(index));
  return row;
}

void root_rows(const RowsInput& in, const std::string& needle, std::vector<PaletteItem>& out) {
  const Workspace& ws = in.workspace;
  const auto z = target_project(ws);
  if (z) {
    const std::string& name = ws.projects()[*z].name;
    PaletteItem here("Actions", "New thread in ", icon("square-pen"));
    here.label_suffix = name;
    here.shortcut = shortcut_of<actions::NewThread>(in);
    here.with_keywords({"New thread in " + name, "new chat"});
    here.action = PaletteAction::of(new_thread_in_project(*z));
    out.push_back(std::move(here));
    PaletteItem choose("Actions", "New thread in...", icon("square-pen"));
    choose.with_keywords({"project", "new chat"});
    choose.action = PaletteAction::open_page(PalettePage::of(Kind::NewThread));
    out.push_back(std::move(choose));
  }
  PaletteItem scratch("Actions", "New thread without a project", icon("message-square-dashed"));
  scratch.shortcut = shortcut_of<actions::NewThreadWithoutProject>(in);
  scratch.with_keywords({"scratch", "no project"});
  scratch.action = PaletteAction::of(new_thread_without_project());
  out.push_back(std::move(scratch));

  if (const Session* open = ws.active(); open && !is_unstarted_draft(*open)) {
    const bool pr = open->pull_request.has_value();
    PaletteItem copy("Actions", pr ? "Copy PR link" : "Copy thread ID", icon("link"));
    copy.shortcut = shortcut_of<actions::CopyThreadReference>(in);
    copy.with_detail(pr ? open->pull_request->url : open->id);
    copy.action = PaletteAction::of(copy_thread_reference(ws.thread_key(open)));
    out.push_back(std::move(copy));
    PaletteItem restart("Actions", "Restart agent session", icon("rotate-ccw"));
    restart.with_keywords({"reset", "provider"});
    restart.action = PaletteAction::of(restart_agent_session(ws.thread_key(open)));
    out.push_back(std::move(restart));
  }

  // With linked machines, adding a project starts by choosing the machine.
  PaletteItem add("Actions", "Add project", icon("folder-plus"));
  add.with_keywords({"open folder", "local folder", "clone", "new project"});
  add.action = PaletteAction::open_page(
      PalettePage::of(in.workspace.environments().linked().empty() ? Kind::Sources : Kind::Environments));
  out.push_back(std::move(add));

  PaletteItem theme("Actions", "Change theme", icon("palette"));
  theme.shortcut = shortcut_of<actions::SelectTheme>(in);
  theme.with_keywords({"color scheme", "colors"});
  theme.action = PaletteAction::open_page(PalettePage::of(Kind::Theme));
  out.push_back(std::move(theme));

  PaletteItem look("Actions", "Change appearance", icon("monitor"));
  look.shortcut = shortcut_of<actions::CycleAppearance>(in);
  look.with_keywords({"light", "dark", "system", "mode"});
  look.action = PaletteAction::open_page(PalettePage::of(Kind::Appearance));
  out.push_back(std::move(look));

  FeatureRows features = in.services.feature_rows ? in.services.feature_rows() : FeatureRows{};
  std::move(features.actions.begin(), features.actions.end(), std::back_inserter(out));

  if (!needle.empty()) {
    for (std::size_t i : listed_projects(ws)) out.push_back(project_row(ws, i));
    std::move(features.search.begin(), features.search.end(), std::back_inserter(out));
    auto threads = thread_rows(in, std::nullopt, "Threads");
    std::move(threads.begin(), threads.end(), std::back_inserter(out));
  } else {
    auto threads = thread_rows(in, 12, "Recent Threads");
    std::move(threads.begin(), threads.end(), std::back_inserter(out));
  }
}

void new_thread_rows(const RowsInput& in, std::vector<PaletteItem>& out) {
  const Workspace& ws = in.workspace;
  std::vector<std::size_t> projects = listed_projects(ws);
  if (const auto z = target_project(ws)) {
    const auto at = std::find(projects.begin(), projects.end(), *z);
    if (at != projects.end()) std::rotate(projects.begin(), at, at + 1);
  }
  PaletteItem none("Projects", "No project", icon("square-dashed"));
  none.shortcut = shortcut_of<actions::NewThreadWithoutProject>(in);
  none.action = PaletteAction::of(new_thread_without_project());
  std::size_t count = 0;
  for (std::size_t i : projects) {
    PaletteItem row = project_row(ws, i);
    ++count;
    // Position hints: Ctrl with the row's number (shortcutKey), not a binding of the key map.
    if (count <= 9) row.shortcut = "Ctrl+" + std::to_string(count);
    out.push_back(std::move(row));
    if (count == 1 && projects.size() >= 2) out.push_back(none);
  }
  if (projects.size() < 2) out.push_back(std::move(none));
}

Settings settings_now(const RowsInput& in) { return in.services.settings ? in.services.settings() : Settings{}; }

void theme_rows(const RowsInput& in, std::vector<PaletteItem>& out) {
  const Settings now = settings_now(in);
  const bool applied_dark = in.services.palette_dark && in.services.palette_dark();
  const auto list = themes::theme_list();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    const bool dark = entry.palette->dark;
    PaletteItem row("Themes", std::string(entry.name), icon("palette"));
    row.with_detail(dark ? "Dark" : "Light");
    const bool in_use = dark ? entry.id == now.dark_theme && (applied_dark || now.theme_mode == ThemeMode::Dark)
                             : entry.id == now.light_theme && (!applied_dark || now.theme_mode == ThemeMode::Light);
    if (in_use) row.badge = "Current";
    row.action = PaletteAction::of(select_theme(i));
    out.push_back(std::move(row));
  }
}

void appearance_rows(const RowsInput& in, std::vector<PaletteItem>& out) {
  const ThemeMode mode = settings_now(in).theme_mode;
  const struct {
    const char* label;
    ThemeMode mode;
  } modes[] = {{"System", ThemeMode::System}, {"Light", ThemeMode::Light}, {"Dark", ThemeMode::Dark}};
  for (const auto& m : modes) {
    PaletteItem row("Appearance", m.label, icon("monitor"));
    if (mode == m.mode) row.badge = "Current";
    row.action = PaletteAction::of(set_appearance(m.mode));
    out.push_back(std::move(row));
  }
}

struct ForgeFacts {
  ForgeKind forge;
  const char* label;
  const char* title;
  const char* icon;
  const char* tint;
  const char* program;  // null: nothing to check
  const char* setup;
};
constexpr ForgeFacts kForges[] = {
    {ForgeKind::GitHub, "GitHub repository", "Clone a GitHub owner/repo", "github", "", "gh",
     "Install the GitHub CLI (gh) and run gh auth login."},
    {ForgeKind::GitLab, "GitLab repository", "Clone a GitLab group/repo", "brands/gitlab", "#fc6d26", "glab",
     "Install the GitLab CLI (glab) and run glab auth login."},
    {ForgeKind::AzureDevOps, "Azure DevOps repository", "Clone Azure DevOps project/repository", "brands/azuredevops",
     "#2f8fe8", nullptr, nullptr},
    {ForgeKind::Bitbucket, "Bitbucket repository", "Clone Bitbucket workspace/repository", "brands/bitbucket",
     "#2684ff", nullptr, nullptr},
    {ForgeKind::Forgejo, "Forgejo / Gitea repository", "Clone Forgejo / Gitea owner/repo", "brands/forgejo", "#fb923c",
     "tea", "Install the Gitea CLI (tea) and run tea login add."},
};

const ForgeFacts& facts_of(ForgeKind forge) {
  for (const auto& f : kForges)
    if (f.forge == forge) return f;
  return kForges[0];
}

PaletteIcon forge_icon(ForgeKind forge) {
  const ForgeFacts& f = facts_of(forge);
  return PaletteIcon{f.icon, f.tint, {}, 0};
}

void environment_rows(const RowsInput& in, std::vector<PaletteItem>& out) {
  PaletteItem here("Environments", machine_name(in.workspace), icon("laptop"));
  here.with_detail("This device");
  here.action = PaletteAction::open_page(PalettePage::of(Kind::Sources));
  out.push_back(std::move(here));
  for (const LinkedEnvironment& e : in.workspace.environments().linked()) {
    PaletteItem row("Environments", e.label, icon("laptop"));
    if (e.connected) {
      row.with_detail(e.address);
      row.action = PaletteAction::open_page(PalettePage::of(Kind::Sources, e.id));
    } else if (e.connecting) {
      row.with_detail("Connecting\u2026");
      row.action = PaletteAction::unavailable(e.label + " isn't connected yet.");
    } else {
      row.with_detail("Not connected");
      row.action = PaletteAction::unavailable(e.label + " isn't connected.");
    }
    out.push_back(std::move(row));
  }
}

void source_rows(const RowsInput& in, const PalettePage& page, std::vector<PaletteItem>& out) {
  const auto& env = page.environment;
  PaletteItem fresh("Sources", "New project", icon("folder-plus"));
  fresh.with_detail("Start a new Git repository from a name");
  fresh.with_keywords({"create", "init"});
  fresh.action = PaletteAction::open_page(PalettePage::of(Kind::NewRepository, env));
  out.push_back(std::move(fresh));

  PaletteItem folder("Sources", "Local folder", icon("folder-open"));
  folder.with_detail(env ? "Browse a folder on " + *env : std::string("Browse a folder on disk"));
  folder.with_keywords({"open folder", "directory"});
  folder.action = PaletteAction::open_page(PalettePage::of(Kind::LocalFolder, env));
  out.push_back(std::move(folder));

  PaletteItem url("Sources", "Git URL", icon("link"));
  url.with_detail("Clone from a remote URL");
  url.with_keyword("clone");
  url.action = PaletteAction::open_page(PalettePage::of(Kind::Clone, env));
  out.push_back(std::move(url));

  for (const ForgeFacts& f : kForges) {
    PaletteItem row("Sources", f.label, forge_icon(f.forge));
    row.with_detail(f.title);
    row.with_keyword("clone");
    const bool missing = !env && f.program && in.services.find_program && !in.services.find_program(f.program);
    if (missing) {
      row.badge = "Setup Required";
      row.action = PaletteAction::unavailable(f.setup);
    } else {
      row.action = PaletteAction::open_page(PalettePage::of(Kind::Clone, env, f.forge));
    }
    out.push_back(std::move(row));
  }
}

void new_repository_rows(const RowsInput& in, const PalettePage& page, const std::string& query,
                         std::vector<PaletteItem>& out) {
  const std::string name = std::string(text::trim(query));
  const std::string location = project_location(in, page.environment);
  if (const auto problem = git::validate_project_name(name)) {
    PaletteItem row("New project", *problem, icon("folder-plus"));
    row.with_detail("It goes in " + location);
    out.push_back(std::move(row));
    return;
  }
  PaletteItem row("New project", "Create " + name, icon("folder-plus"));
  const std::string where = page.environment ? "In " + location : location + "/" + name;
  row.with_detail(where + " \u00b7 a new Git repository");
  row.action = PaletteAction::of(add_project(page.environment, ProjectSource{ProjectSource::New{name}}));
  out.push_back(std::move(row));
}

void clone_rows(const RowsInput& in, const PalettePage& page, const std::string& query, std::vector<PaletteItem>& out) {
  const std::string typed(text::trim(query));
  const std::string location = project_location(in, page.environment);
  const PaletteIcon row_icon = page.forge ? forge_icon(*page.forge) : icon("link");
  if (typed.empty()) {
    // A forge's page asks for the repository in the form its input's placeholder shows.
    PaletteItem row("Clone", page.forge ? "Type " + placeholder(page) : std::string("Paste a Git URL"), row_icon);
    row.with_detail("It clones into " + location);
    out.push_back(std::move(row));
    return;
  }
  const auto repo = git::repo_name_from_url(typed);
  if (!repo) {
    out.emplace_back("Clone", "That doesn't look like a repository.", row_icon);
    return;
  }
  PaletteItem row("Clone", "Clone " + *repo, row_icon);
  row.with_detail(page.environment ? "Into " + location : "Into " + location + "/" + *repo);
  ProjectSource source =
      page.forge ? ProjectSource{ProjectSource::Forge{*page.forge, typed}} : ProjectSource{ProjectSource::Url{typed}};
  row.action = PaletteAction::of(add_project(page.environment, std::move(source)));
  out.push_back(std::move(row));
}

}  // namespace

std::filesystem::path home_folder(const Workspace& ws) {
  return ws.services().home ? ws.services().home() : std::filesystem::path("/");
}

std::vector<PaletteItem> thread_rows(const RowsInput& in, std::optional<std::size_t> limit, const std::string& group) {
  const Workspace& ws = in.workspace;
  struct Listed {
    std::size_t project;
    const Session* session;
  };
  std::vector<Listed> listed;
  for (std::size_t p = 0; p < ws.projects().size(); ++p)
    for (const Session* s : ws.projects()[p].threads)
      if (!is_unstarted_draft(*s) && !s->archived && !s->delegation) listed.push_back({p, s});
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return a.session->updated > b.session->updated; });
  if (limit && listed.size() > *limit) listed.resize(*limit);
  std::vector<PaletteItem> out;
  out.reserve(listed.size());
  for (const Listed& t : listed) {
    PaletteItem row(group, t.session->title, icon("message-square"));
    std::string detail = ws.projects()[t.project].name;
    if (const auto branch = ws.thread_branch(t.session)) detail += " \u00b7 #" + *branch;
    if (t.session == ws.active()) detail += " \u00b7 Current thread";
    row.with_detail(std::move(detail));
    row.hint = clock::time_ago(t.session->updated, in.now_ms);
    row.action = PaletteAction::of(focus_thread(ws.thread_key(t.session)));
    out.push_back(std::move(row));
  }
  return out;
}

std::string project_location(const RowsInput& in, const std::optional<std::string>& environment) {
  if (environment) return "the base folder on " + in.workspace.environments().environment_label(*environment);
  // The folder the workspace itself creates and clones into, so the row shows where it goes.
  const WorkspaceServices& services = in.workspace.services();
  const std::filesystem::path home = home_folder(in.workspace);
  const std::filesystem::path parent =
      services.add_project_parent ? services.add_project_parent() : std::filesystem::path("/");
  std::error_code ec;
  const auto rel = std::filesystem::relative(parent, home, ec);
  if (ec || rel.empty() || *rel.begin() == "..") return parent.string();
  return rel == "." ? std::string("~") : "~/" + rel.string();
}

std::vector<PaletteItem> palette_rows(const RowsInput& in, const PalettePage& page, const std::string& needle) {
  std::vector<PaletteItem> out;
  switch (page.kind) {
    case Kind::Root: root_rows(in, needle, out); break;
    case Kind::NewThread: new_thread_rows(in, out); break;
    case Kind::Theme: theme_rows(in, out); break;
    case Kind::Appearance: appearance_rows(in, out); break;
    case Kind::Environments: environment_rows(in, out); break;
    case Kind::Sources: source_rows(in, page, out); break;
    case Kind::NewRepository: new_repository_rows(in, page, needle, out); break;
    case Kind::Clone: clone_rows(in, page, needle, out); break;
    case Kind::LocalFolder: break;  // the folder page lists no rows of its own
  }
  return out;
}

}  // namespace qc::palette
