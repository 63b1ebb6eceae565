#pragma once
// The Archive page: one section per project of the workspace's archived threads (in its order,
// grouped by project name), each row with "Unarchive" and a context menu with "Unarchive" and
// "Delete". A row's ids end in its index over the whole page.
#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/provider.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc {
class Session;
}

namespace qc::ui {

// The page as the settings module registers it.
SettingsPageEntry archive_page_entry();
// The navigation row's badge: the number of archived threads, none without.
QString archive_badge(std::size_t archived);

// One archived thread as the page shows it.
struct ArchivedEntry {
  std::string title;
  std::string project;
  Provider provider = Provider::Claude;
  std::uint64_t archived_ms = 0;  // archived_at: when it was archived
  std::uint64_t created_ms = 0;
  QPointer<Session> session;
};

// "Archived just now · Created 3d ago", "Archived 3h ago · Created …".
QString archived_row_description(const std::string& age_label, std::uint64_t created_ms, std::uint64_t now_ms);

// One archived thread's row (its page index aside).
SettingRowData archived_row(const ArchivedEntry& entry, std::uint64_t now_ms);

// The sections of the listing: the empty page, or one section per project name in the order
// the names first appear; the first carries the id "archive". The page builds the same sections
// from the rows it keeps.
std::vector<SettingsSectionData> archive_sections(const std::vector<ArchivedEntry>& entries, std::uint64_t now_ms);

class ArchivePage : public SettingsPage {
 public:
  void attach(PageHost& host) override;
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  bool handle(const PageEvent& event, PageHost& host) override;
  // The archived threads are drawn by the page's own view; the empty page is the list's.
  bool draws_rows() const override { return !rows_.empty(); }
  QString badge(const PageHost& host) const override;

 private:
  // A thread's row is made again only when what it shows changed, and a project's rows are
  // handed on shared while none of them changed: the page renders at every change of the
  // workspace, and the archive may hold thousands of threads.
  // What a render compares is kept apart from the row itself, which only a change reads.
  struct CachedRow {
    Session* session = nullptr;
    std::uint64_t created_ms = 0;
    std::string title;
    Provider provider = Provider::Claude;
    std::int64_t age = 0;      // its archived age, to the unit it shows
    std::int64_t created = 0;  // its creation age, to the unit it shows
    std::uint64_t revision = 0;  // the row's
    std::unique_ptr<SettingRowData> row;
  };
  struct CachedGroup {
    std::vector<std::uint64_t> revisions;  // of its rows, in order
    std::shared_ptr<const std::vector<SettingRowData>> rows;
    SettingsSectionData head;  // the section without its rows
  };
  // Makes the row again when what it shows changed.
  static void refresh(CachedRow& row, Session& session, std::uint64_t now_ms);

  std::vector<Session*> entries_;  // the last render's listing, by page index (checked when used)
  std::vector<CachedRow> rows_;  // the last render's rows, by page index
  std::unordered_map<std::string, CachedGroup> groups_;  // by project name
};

}  // namespace qc::ui
