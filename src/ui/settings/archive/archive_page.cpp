#include "ui/settings/archive/archive_page.h"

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
  static const std::vector<RowMenuEntry> menu = {{RowMenuEntry::Kind::Item, QStringLiteral("Unarchive"), false, false},
                                                 {RowMenuEntry::Kind::Item, QStringLiteral("Delete"), false, false}};
  SettingRowData row;
  row.label = QString::fromStdString(e.title);
  row.leading_icon = QString::fromStdString(pickers::provider_icon_path(e.provider));
  row.leading_size = 12;
  row.description = archived_row_description(clock::compact_age(e.updated_ms, now_ms), e.created_ms, now_ms);
  row.parts.push_back(button_part(QString::fromLatin1(kUnarchiveId), QStringLiteral("Unarchive"),
                                  QStringLiteral("icons/archive-x.svg")));
  row.container_id = QString::fromLatin1(kArchivedRowId);
  row.context_menu = menu;
  if (e.session) row.key = QString::fromStdString(e.session->id);
  return row;
}

std::vector<SettingsSectionData> archive_sections(const std::vector<ArchivedEntry>& entries, std::uint64_t now_ms,
                                                  const ArchivedRowMaker& make) {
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
  // Sections by project name, in the order the names first come; rows keep the listing's order.
  std::vector<std::vector<std::size_t>> groups;
  std::vector<const std::string*> names;
  std::unordered_map<std::string_view, std::size_t> group_of;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto [at, added] = group_of.try_emplace(entries[i].project, names.size());
    if (added) {
      names.push_back(&entries[i].project);
      groups.emplace_back();
    }
    groups[at->second].push_back(i);
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SettingsSectionData section;
    if (g == 0) section.id = QStringLiteral("archive");
    section.title = QString::fromStdString(*names[g]);
    section.leading_badge = QString::fromStdString(initials(*names[g]));
    section.leading_hue = int(stable_str_hash(*names[g]) % 6);
    section.rows.reserve(groups[g].size());
    for (std::size_t at = 0; at < groups[g].size(); ++at) {
      const ArchivedEntry& e = entries[groups[g][at]];
      SettingRowData row = make ? make(e) : archived_row(e, now_ms);
      row.index = int(groups[g][at]);  // its place in the listing, over every section
      section.rows.push_back(std::move(row));
    }
    out.push_back(std::move(section));
  }
  return out;
}

void ArchivePage::attach(PageHost& host) {
  // Archiving, unarchiving and deleting happen in the workspace: the page follows it.
  if (Workspace* ws = host.workspace())
    QObject::connect(ws, &Workspace::changed, host.context(), [&host] { host.render_page(); });
}

const SettingRowData& ArchivePage::cached_row(const ArchivedEntry& e, std::uint64_t now_ms) {
  const std::int64_t created_s = now_ms > e.created_ms ? std::int64_t((now_ms - e.created_ms) / 1000) : 0;
  // The creation age to the unit relative_age writes it in.
  const std::int64_t created = created_s < 60 ? 0 : created_s < 3600 ? 1'000'000 + created_s / 60
                               : created_s < 86400 ? 2'000'000 + created_s / 3600 : 3'000'000 + created_s / 86400;
  std::string age = clock::compact_age(e.updated_ms, now_ms);
  CachedRow& c = cache_.try_emplace(e.session.data()).first->second;
  if (c.row.label.isEmpty() || c.entry.title != e.title || c.entry.project != e.project ||
      c.entry.provider != e.provider || c.age != age || c.created != created) {
    c.entry = e;
    c.age = std::move(age);
    c.created = created;
    c.row = archived_row(e, now_ms);
    c.row.revision = new_row_revision();
  }
  return c.row;
}

std::vector<SettingsSectionData> ArchivePage::sections(PageHost& host) {
  entries_.clear();
  Workspace* ws = host.workspace();
  if (ws) {
    const auto listing = ws->archived_threads();
    entries_.reserve(listing.size());
    for (const auto& [project, session] : listing)
      entries_.push_back({session->title, ws->projects()[project].name, session->provider, session->updated,
                          session->created, session});
  }
  const std::uint64_t now = archive_now_ms(ws);
  // Threads that left the archive leave the cache.
  if (cache_.size() > entries_.size()) {
    std::unordered_map<const Session*, CachedRow> kept;
    for (const ArchivedEntry& e : entries_)
      if (auto it = cache_.find(e.session.data()); it != cache_.end()) kept.emplace(it->first, std::move(it->second));
    cache_ = std::move(kept);
  }
  return archive_sections(entries_, now, [this, now](const ArchivedEntry& e) { return cached_row(e, now); });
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
  // A row of an older render: the thread is looked up by its session, which may be gone.
  if (*index >= entries_.size()) return true;
  ArchivedThreadHandles handles;
  handles.workspace = host.workspace();
  handles.session = entries_[*index].session;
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
