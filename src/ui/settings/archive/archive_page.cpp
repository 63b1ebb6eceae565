#include "ui/settings/archive/archive_page.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "clock/ages.h"
#include "session/session.h"
#include "ui/pickers/model_picker_view.h"
#include "ui/settings/widgets/small_widgets.h"
#include "workspace/archived_threads.h"
#include "workspace/workspace.h"
#include "workspace/workspace_utils.h"

namespace qc::ui {

namespace {

constexpr const char* kUnarchiveId = "unarchive-thread";
constexpr const char* kArchivedRowId = "archived-thread";

// "unarchive-thread:7" gives 7 when the name matches.
std::optional<std::size_t> archive_index(const QString& id, const char* name) {
  const QString prefix = QString::fromLatin1(name) + QLatin1Char(':');
  if (!id.startsWith(prefix)) return std::nullopt;
  bool ok = false;
  const uint n = id.mid(prefix.size()).toUInt(&ok);
  if (!ok) return std::nullopt;
  return std::size_t(n);
}

std::uint64_t archive_now_ms(const Workspace* ws) {
  if (ws && ws->services().wall_ms) return ws->services().wall_ms();
  return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
}

}  // namespace

QString archived_row_description(const std::string& age_label, std::uint64_t created_ms, std::uint64_t now_ms) {
  const QString age = age_label == "now" ? QStringLiteral("just now") : QString::fromStdString(age_label) + QStringLiteral(" ago");
  const std::int64_t created = now_ms > created_ms ? std::int64_t((now_ms - created_ms) / 1000) : 0;
  return QStringLiteral("Archived ") + age + QStringLiteral(" \u00b7 Created ") + relative_age(created);
}

SettingRowData archived_row(const ArchivedEntry& e, std::uint64_t now_ms) {
  static const std::vector<RowMenuEntry> menu = {{RowMenuEntry::Kind::Item, QStringLiteral("Unarchive"), false, false, {}, {}},
                                                 {RowMenuEntry::Kind::Item, QStringLiteral("Delete"), false, false, {}, {}}};
  SettingRowData row;
  row.label = QString::fromStdString(e.title);
  row.leading_icon = QString::fromStdString(pickers::provider_icon_path(e.provider));
  row.leading_size = 12;
  row.description = archived_row_description(clock::compact_age(e.archived_ms, now_ms), e.created_ms, now_ms);
  row.parts.push_back(button_part(QString::fromLatin1(kUnarchiveId), QStringLiteral("Unarchive"),
                                  QStringLiteral("icons/archive-x.svg")));
  row.container_id = QString::fromLatin1(kArchivedRowId);
  row.context_menu = menu;
  if (e.session) row.key = QString::fromStdString(e.session->id);
  return row;
}

namespace {

// The listing's entries by project name, in the order the names first come; each group keeps the
// listing's order.
struct ArchiveGroups {
  std::vector<std::string_view> names;
  std::vector<std::vector<std::size_t>> members;  // listing indices
};
// `key_at` gives an entry's project as a number below `keys`, whose name is then looked up once.
template <typename NameAt, typename KeyAt>
ArchiveGroups group_by_project(std::size_t count, std::size_t keys, const NameAt& name_at, const KeyAt& key_at) {
  constexpr std::size_t kNone = std::size_t(-1);
  ArchiveGroups out;
  std::unordered_map<std::string_view, std::size_t> group_of;
  std::vector<std::size_t> group_of_key(keys, kNone);
  // Each entry's group first, then each group's members in one allocation.
  std::vector<std::size_t> group_at(count);
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t& group = group_of_key[key_at(i)];
    if (group == kNone) {
      const std::string_view name = name_at(i);
      const auto [at, added] = group_of.try_emplace(name, out.names.size());
      if (added) {
        out.names.push_back(name);
        sizes.push_back(0);
      }
      group = at->second;
    }
    group_at[i] = group;
    ++sizes[group];
  }
  out.members.resize(out.names.size());
  for (std::size_t g = 0; g < sizes.size(); ++g) out.members[g].reserve(sizes[g]);
  for (std::size_t i = 0; i < count; ++i) out.members[group_at[i]].push_back(i);
  return out;
}

// A project's section without its rows.
SettingsSectionData archive_section_head(std::string_view project) {
  SettingsSectionData section;
  section.title = QString::fromUtf8(project.data(), qsizetype(project.size()));
  section.leading_badge = QString::fromStdString(initials(project));
  section.leading_hue = int(stable_str_hash(project) % 6);
  return section;
}

}  // namespace

std::vector<SettingsSectionData> archive_sections(const std::vector<ArchivedEntry>& entries, std::uint64_t now_ms) {
  std::vector<SettingsSectionData> out;
  if (entries.empty()) {
    SettingsSectionData empty;
    empty.id = QStringLiteral("archive");
    empty.title = QStringLiteral("Archived threads");
    SettingRowData row;
    row.label = QStringLiteral("No archived threads");
    row.leading_icon = QStringLiteral("icons/archive.svg");
    row.description = QStringLiteral("Archived threads will appear here.");
    empty.rows.push_back(std::move(row));
    out.push_back(std::move(empty));
    return out;
  }
  const ArchiveGroups groups = group_by_project(
      entries.size(), entries.size(), [&entries](std::size_t i) -> std::string_view { return entries[i].project; },
      [](std::size_t i) { return i; });
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    SettingsSectionData section = archive_section_head(groups.names[g]);
    if (g == 0) section.id = QStringLiteral("archive");
    section.rows.reserve(groups.members[g].size());
    for (std::size_t i : groups.members[g]) {
      SettingRowData row = archived_row(entries[i], now_ms);
      row.index = int(i);  // its place in the listing, over every section
      section.rows.push_back(std::move(row));
    }
    out.push_back(std::move(section));
  }
  return out;
}

void ArchivePage::attach(PageHost& host) {
  // Archiving, unarchiving and deleting happen in the workspace: the page follows it.
  if (Workspace* ws = host.workspace()) {
    QObject::connect(ws, &Workspace::changed, host.context(), [&host] { host.render_page(); });
    // The navigation's badge counts the archived threads.
    QObject::connect(ws, &Workspace::changed, host.context(), [&host] { host.render_navigation(); });
  }
}

QString ArchivePage::badge(const PageHost& host) const {
  const Workspace* ws = host.workspace();
  return archive_badge(ws ? ws->archived_thread_count() : 0);
}

void ArchivePage::refresh(CachedRow& c, Session& session, std::uint64_t now_ms) {
  const std::int64_t created = clock::compact_age_key(session.created, now_ms);
  const std::int64_t age = clock::compact_age_key(archived_at(session), now_ms);
  // A session made at a freed one's address differs in its creation time.
  if (c.session == &session && c.created_ms == session.created && c.age == age && c.created == created &&
      c.provider == session.provider && c.title == session.title)
    return;
  c.session = &session;
  c.created_ms = session.created;
  c.title = session.title;
  c.provider = session.provider;
  c.age = age;
  c.created = created;
  // The project name is not shown in the row.
  c.row = std::make_unique<SettingRowData>(
      archived_row({session.title, {}, session.provider, archived_at(session), session.created, &session}, now_ms));
  c.revision = c.row->revision = new_row_revision();
}

std::vector<SettingsSectionData> ArchivePage::sections(PageHost& host) {
  entries_.clear();
  Workspace* ws = host.workspace();
  const auto listing = ws ? ws->archived_threads() : std::vector<std::pair<std::size_t, Session*>>{};
  if (listing.empty()) {
    rows_.clear();
    groups_.clear();
    return archive_sections({}, 0);
  }
  const std::uint64_t now = archive_now_ms(ws);
  entries_.reserve(listing.size());
  for (const auto& [project, session] : listing) entries_.emplace_back(session);
  const ArchiveGroups groups = group_by_project(
      listing.size(), ws->projects().size(),
      [ws, &listing](std::size_t i) -> std::string_view { return ws->projects()[listing[i].first].name; },
      [&listing](std::size_t i) { return listing[i].first; });
  // The last render's rows, found by their place first: the listing keeps its order, so a thread
  // that left shifts the rest by one, and only another change needs a search.
  std::vector<CachedRow> rows;
  rows.reserve(listing.size());
  std::unordered_map<const Session*, std::size_t> where;
  std::size_t next = 0;
  for (const auto& [project, session] : listing) {
    CachedRow* kept = nullptr;
    if (next < rows_.size() && rows_[next].session == session) {
      kept = &rows_[next++];
    } else if (next + 1 < rows_.size() && rows_[next + 1].session == session) {
      kept = &rows_[next + 1];
      next += 2;
    } else {
      if (where.empty())
        for (std::size_t k = 0; k < rows_.size(); ++k) where.emplace(rows_[k].session, k);
      if (auto it = where.find(session); it != where.end() && rows_[it->second].session == session) kept = &rows_[it->second];
    }
    if (kept) {
      rows.push_back(std::move(*kept));
      kept->session = nullptr;  // taken
    } else {
      rows.emplace_back();
    }
    refresh(rows.back(), *session, now);
  }
  rows_ = std::move(rows);
  // Projects without archived threads leave the cache.
  if (groups_.size() > groups.names.size())
    std::erase_if(groups_, [&groups](const auto& g) {
      return std::find(groups.names.begin(), groups.names.end(), g.first) == groups.names.end();
    });

  std::vector<SettingsSectionData> out;
  out.reserve(groups.names.size());
  std::vector<std::uint64_t> revisions;
  for (std::size_t g = 0; g < groups.names.size(); ++g) {
    const std::vector<std::size_t>& members = groups.members[g];
    CachedGroup& group = groups_[std::string(groups.names[g])];
    if (group.head.title.isEmpty()) group.head = archive_section_head(groups.names[g]);
    revisions.clear();
    for (std::size_t i : members) revisions.push_back(rows_[i].revision);
    // Only a project whose rows changed makes its list again.
    if (!group.rows || revisions != group.revisions) {
      auto rows = std::make_shared<std::vector<SettingRowData>>();
      rows->reserve(members.size());
      for (std::size_t i : members) rows->push_back(*rows_[i].row);
      group.rows = std::move(rows);
      group.revisions = revisions;
    }
    SettingsSectionData section = group.head;
    if (g == 0) section.id = QStringLiteral("archive");
    section.shared_rows = group.rows;
    section.row_indexes.reserve(members.size());
    for (std::size_t i : members) section.row_indexes.push_back(int(i));  // its place in the listing
    out.push_back(std::move(section));
  }
  return out;
}

bool ArchivePage::handle(const PageEvent& event, PageHost& host) {
  std::optional<std::size_t> index;
  bool unarchive = false;
  if (event.kind == PageEvent::Kind::Press) {
    index = archive_index(event.part, kUnarchiveId);
    unarchive = true;
  } else if (event.kind == PageEvent::Kind::Pick && event.part == QLatin1String("context-menu")) {
    index = archive_index(event.row, kArchivedRowId);
    unarchive = event.value == 0;
    if (event.value != 0 && event.value != 1) return false;
  }
  if (!index) return false;
  // A row of an older render: its session may have gone, or come out of the archive, since.
  if (*index >= entries_.size() || !host.workspace()) return true;
  Session* session = entries_[*index];
  const auto listing = host.workspace()->archived_threads();
  if (std::none_of(listing.begin(), listing.end(), [session](const auto& e) { return e.second == session; })) return true;
  ArchivedThreadHandles handles;
  handles.workspace = host.workspace();
  handles.session = session;
  handles.render_settings = [&host, alive = QPointer<QObject>(host.context())] {
    if (alive) host.render_page();
  };
  if (unarchive)
    archived_thread_unarchive(handles);
  else
    archived_thread_delete(handles);
  return true;
}

}  // namespace qc::ui
