#include "ui/settings/keybindings/settings_search.h"

#include <QString>
#include <algorithm>
#include <array>

namespace qc::settings_search {
namespace {

// "under" rows name their parent; the legacy rows sit in the "legacy" fold of General.
constexpr std::array<SearchEntry, 76> kSearchIndex{{
    {std::nullopt, std::nullopt, "storage-worktrees-location", "Worktree location", "worktree location folder directory path drive external disk", 6, 0},
    {std::nullopt, std::nullopt, "storage-worktrees-deleted", "Delete worktrees with deleted threads", "worktree cleanup remove delete thread automatic", 6, 0},
    {std::nullopt, std::nullopt, "storage-worktrees-inactive", "Delete inactive worktrees", "worktree cleanup remove inactive days retention automatic", 6, 0},
    {std::nullopt, std::nullopt, "storage-worktrees-merged", "Delete merged worktrees", "worktree cleanup remove merged pull request automatic", 6, 0},
    {std::nullopt, std::nullopt, "storage-worktrees-unchanged", "Delete unchanged worktrees", "worktree cleanup remove unchanged commits default branch automatic", 6, 0},
    {std::nullopt, std::nullopt, "storage-files", "Files", "settings threads scratch data folder open", 6, 0},
    {std::nullopt, std::nullopt, "default-model", "Default model", "new thread project provider reasoning effort", 0, 0},
    {std::nullopt, std::nullopt, "default-permissions", "Permissions", "new thread default runtime mode supervised approvals auto accept edits full access plan", 0, 0},
    {std::nullopt, std::nullopt, "color-scheme", "Color scheme", "appearance light dark system mode", 1, 0},
    {std::nullopt, std::nullopt, "theme", "Themes", "appearance colors palette bone graphite tokyo night catppuccin github nord gruvbox rose pine solarized dracula one", 1, 0},
    {std::nullopt, std::nullopt, "diff-color-scheme", "Diff colors", "red green blue orange additions deletions changes counts palette colorblind", 1, 0},
    {std::nullopt, std::nullopt, "chat-width", "Chat width", "wide full width column layout messages composer monitor", 1, 0},
    {std::nullopt, std::nullopt, "composer-context", "Composer context", "branch worktree controls strip below composer", 1, 0},
    {std::nullopt, std::nullopt, "thread-cards", "Thread cards", "sidebar compact comfortable density", 1, 0},
    {std::nullopt, std::nullopt, "project-grouping", "Project grouping", "combine matching repositories environments sidebar remote devices", 0, 0},
    {std::nullopt, std::nullopt, "project-order", "Project order", "sort projects sidebar name created recent", 0, 0},
    {std::nullopt, std::nullopt, "snooze-limited-threads", "Snooze limited threads", "usage quota rate limit reset wake recover continue", 0, 0},
    {std::nullopt, std::nullopt, "auto-resume-limited-threads", "Auto-resume limited threads", "usage quota rate limit reset recover continue", 0, 0},
    {std::nullopt, std::nullopt, "working-shelf", "Working section (beta)", "hide fold running monitoring threads inbox sidebar shelf", 0, 0},
    {std::nullopt, std::nullopt, "auto-settle-inactive-threads", "Auto-settle inactive threads", "sidebar inactivity days no activity automatically", 0, 0},
    {std::nullopt, std::nullopt, "auto-settle-merged-threads", "Auto-settle merged threads", "pull request merge closed automatically sidebar", 0, 0},
    {std::nullopt, "auto-settle-inactive-threads", "days-before-auto-settle", "Days of inactivity before auto-settle", "thread timeout activity sidebar", 0, 0},
    {std::nullopt, std::nullopt, "thread-notifications", "Thread notifications", "notification sound alert completion input approval desktop", 0, 0},
    {std::nullopt, std::nullopt, "in-app-notifications", "In-app notifications", "notification toast popup completion input approval failure", 0, 0},
    {std::nullopt, std::nullopt, "time-format", "Time format", "timestamp clock locale system os 12 hour 24 hour", 0, 0},
    {std::nullopt, std::nullopt, "response-streaming", "Response streaming", "output token paragraph buffered wait turn", 0, 0},
    {std::nullopt, std::nullopt, "fold-turns", "Fold finished turns", "worked for tool calls collapse transcript", 0, 0},
    {std::nullopt, std::nullopt, "show-costs", "Show costs", "price dollars spend turn thread", 0, 0},
    {std::nullopt, std::nullopt, "hide-whitespace-changes", "Hide whitespace changes", "diff ignore spaces edits default", 0, 0},
    {std::nullopt, std::nullopt, "default-diff-file-state", "Default diff file state", "collapsed expanded collapse expand files", 0, 0},
    {std::nullopt, std::nullopt, "diff-layout", "Diff layout", "stacked split side by side unified inline view", 0, 0},
    {std::nullopt, std::nullopt, "proactive-panels", "Proactive panels", "automatically open diff right panel agent completion", 0, 0},
    {std::nullopt, std::nullopt, "skills-in-slash-menu", "Show skills in slash menu", "command menu dollar $ slash /", 0, 0},
    {std::nullopt, std::nullopt, "composer-rich-text", "Rich text composer", "composer rich text bold italic markdown styled wysiwyg", 0, 0},
    {std::nullopt, std::nullopt, "composer-collapse", "Collapse composer on scroll", "composer rest resting scroll wheel conversation shrink minimize", 0, 0},
    {std::nullopt, std::nullopt, "send-shortcut", "Send shortcut", "enter return ctrl multiline prompt new line composer", 0, 0},
    {std::nullopt, std::nullopt, "follow-up-behavior", "Follow-up behavior", "queue steer running turn send default behavior composer", 0, 0},
    {std::nullopt, std::nullopt, "usage-bar", "Usage bar", "limits plan session weekly 5h codex claude chatgpt context tokens speed tok/s composer", 0, 0},
    {std::nullopt, std::nullopt, "provider-update-checks", "Provider update checks", "installed cli versions newer available claude pi jcode", 0, 0},
    {std::nullopt, std::nullopt, "continue-threads-after-server-update", "Continue threads after restarts", "resume running active interrupted work restart reboot machine crash update automatically", 0, 0},
    {std::nullopt, std::nullopt, "background-activity", "Background activity", "balanced performance battery saver git provider health refresh power idle policy", 0, 0},
    {std::nullopt, std::nullopt, "new-threads", "Workspace", "new threads default workspace mode local worktree checkout", 0, 0},
    {std::nullopt, std::nullopt, "worktree-submodules", "Submodules", "git submodule init recursive top-level none worktree", 0, 0},
    {std::nullopt, std::nullopt, "start-from-origin", "Start from origin", "new worktrees latest matching remote branch local", 0, 0},
    {std::nullopt, std::nullopt, "add-project-starts-in", "Add project starts in", "base directory folder browser path home", 0, 0},
    {std::nullopt, std::nullopt, "unpin-confirmation", "Unpin confirmation", "ask before thread pinned section", 0, 0},
    {std::nullopt, std::nullopt, "archive-confirmation", "Archive confirmation", "ask before thread second click inline action settle", 0, 0},
    {std::nullopt, std::nullopt, "delete-confirmation", "Delete confirmation", "ask before thread chat history", 0, 0},
    {std::nullopt, std::nullopt, "quit-confirmation", "Quit shortcut", "confirmation exit direct hold double press twice ctrl q", 0, 0},
    {std::nullopt, std::nullopt, "text-generation-model", "Text generation model", "generated thread titles default provider haiku", 0, 0},
    {std::nullopt, std::nullopt, "version", "Version", "about release update quorline code", 0, 0},
    {std::nullopt, std::nullopt, "diagnostics", "Diagnostics", "logs processes resource cpu memory kill", 0, 0},
    {std::nullopt, std::nullopt, "open-source-licenses", "Open source licenses", "notices dependencies fonts geist crates ofl mit apache", 0, 0},
    {"legacy", std::nullopt, "legacy-plan-mode", "Plan mode (legacy)", "build plan composer old shift tab", 0, 0},
    {"legacy", std::nullopt, "legacy-context-window-indicator", "Context window indicator (legacy)", "composer meter usage tokens circle old", 0, 0},
    {"legacy", std::nullopt, "legacy-sidebar", "Sidebar (legacy)", "project thread tree old flat list group", 0, 0},
    {std::nullopt, std::nullopt, "keybindings", "Keybindings", "keyboard shortcuts hotkeys commands bindings", 2, 0},
    {std::nullopt, std::nullopt, "providers", "Providers", "agents cli claude pi jcode sign in install subscription instances authentication api key models configuration binary path config directory arguments environment variables display name accent color custom favorite hidden auto compact", 3, 0},
    {std::nullopt, std::nullopt, "usage-providers", "Usage providers", "usage sources CLIProxyAPI CLI proxy hub quota subscription limits management key add remove", 3, 0},
    {std::nullopt, std::nullopt, "provider-health-check-interval", "Health check interval", "refresh availability versions auth state models background probes seconds off", 3, 0},
    {std::nullopt, std::nullopt, "agent-browser-access", "Agent browser access", "allow disable enable open drive preview tools sessions", 4, 0},
    {std::nullopt, std::nullopt, "browser-auto-show-floating-preview", "Auto-show floating preview", "agent opens device simulator emulator pop into view float hide", 4, 0},
    {std::nullopt, std::nullopt, "device-hub", "Device hub", "simulator emulator ios android install start devices", 4, 0},
    {std::nullopt, "device-hub", "device-platform-support", "Simulator support", "xcode android studio sdk avd runtime emulator", 4, 0},
    {std::nullopt, std::nullopt, "agent-device-access", "Agent device access", "allow simulator emulator ios android drive tools sessions agent-device", 4, 0},
    {std::nullopt, std::nullopt, "open-in", "Open in", "editor zed vs code cursor vscodium sublime kate file manager", 4, 0},
    {std::nullopt, std::nullopt, "source-control", "Source control", "version control git github hosting integrations credentials gh", 5, 0},
    {std::nullopt, std::nullopt, "worktree-branch-naming", "Worktree branch naming", "static semantic prefix custom prompt instructions feat fix refactor chore", 5, 0},
    {std::nullopt, std::nullopt, "source-control-writing-style", "Source control writing style", "commit message pull request repository conventions conventional commits custom instructions", 5, 0},
    {std::nullopt, std::nullopt, "follow-change-request-templates", "Follow change request templates", "pull request template description markdown", 5, 0},
    {std::nullopt, "worktree-branch-naming", "branch-prefix", "Branch prefix", "worktree branch name prefix quorline", 5, 0},
    {std::nullopt, "worktree-branch-naming", "branch-naming-instructions", "Branch naming instructions", "worktree branch custom prompt model", 5, 0},
    {std::nullopt, std::nullopt, "connections-environment", "This machine", "connections server remote access pairing code key port allow network", 7, 0},
    {std::nullopt, std::nullopt, "remote-environments", "Environments", "add pair backend host code devices remote connect", 7, 0},
    {std::nullopt, std::nullopt, "archive", "Archived threads", "restore reopen settled deleted history projects unarchive", 8, 0},
    {std::nullopt, std::nullopt, "usage", "Usage", "cost tokens limits plan day week month quarter spend", 9, 0},
}};

constexpr std::array<std::string_view, 12> kPageTitles{
    "General", "Appearance", "Keybindings", "Providers", "Integrations", "Source Control",
    "Storage", "Connections", "Archive",   "Usage",     "Diagnostics",  "Open source licenses"};

bool kept_in_search(char32_t c) {
  if (c == U'$' || c == U'+' || c == U'/') return true;
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  return QChar::isLetterOrNumber(c);
}

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

int search_score(const std::string& q, const std::vector<std::string>& terms, const std::string& title,
                 const std::string& page, const std::string& keywords) {
  if (title == q) return 5;
  if (title.starts_with(q)) return 4;
  if (contains(title, q)) return 3;
  if (std::all_of(terms.begin(), terms.end(), [&](const std::string& t) { return contains(title, t); })) return 2;
  if (contains(page, q) || contains(keywords, q)) return 1;
  return 0;
}

}  // namespace

std::span<const SearchEntry> settings_search_index() { return kSearchIndex; }
std::span<const std::string_view> page_titles() { return kPageTitles; }

std::string normalize_search_text(std::string_view text) {
  const QString in = QString::fromUtf8(text.data(), qsizetype(text.size()));
  QString mapped;
  mapped.reserve(in.size());
  for (char32_t c : in.toUcs4()) {
    if (!kept_in_search(c)) {
      mapped += QLatin1Char(' ');
      continue;
    }
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    mapped += QString::fromUcs4(&c, 1);
  }
  return mapped.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' ')).toStdString();
}

std::vector<SearchEntry> search_settings(std::string_view query, std::span<const SearchEntry> keybindings) {
  std::vector<SearchEntry> out;
  for (ScoredEntry& m : search_settings_scored(query, keybindings)) out.push_back(m.entry);
  return out;
}

std::vector<ScoredEntry> search_settings_scored(std::string_view query, std::span<const SearchEntry> keybindings) {
  const std::string q = normalize_search_text(query);
  if (q.empty()) return {};
  std::vector<std::string> terms;
  for (const QString& t : QString::fromStdString(q).split(QLatin1Char(' '))) terms.push_back(t.toStdString());

  struct Match {
    const SearchEntry* entry;
    int score;
    std::size_t sequence;
  };
  std::vector<Match> matches;
  std::size_t sequence = 0;
  auto consider = [&](const SearchEntry& e) {
    const std::size_t seq = sequence++;
    const std::string title = normalize_search_text(e.title);
    const std::string page = e.page < kPageTitles.size() ? normalize_search_text(kPageTitles[e.page]) : std::string();
    const std::string keywords = normalize_search_text(e.keywords);
    for (const std::string& t : terms)
      if (!contains(title, t) && !contains(page, t) && !contains(keywords, t)) return;
    matches.push_back({&e, search_score(q, terms, title, page, keywords), seq});
  };
  for (const SearchEntry& e : kSearchIndex) consider(e);
  for (const SearchEntry& e : keybindings) consider(e);
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    if (a.entry->kind != b.entry->kind) return a.entry->kind < b.entry->kind;
    if (a.score != b.score) return a.score > b.score;
    return a.sequence < b.sequence;
  });
  std::vector<ScoredEntry> out;
  out.reserve(matches.size());
  for (const Match& m : matches) out.push_back({*m.entry, m.score});
  return out;
}

}  // namespace qc::settings_search
