#pragma once
// Which threads the sidebar lists and where: the six sections in their orders, the search hits,
// and the status code a row shows. Plain queries over the workspace's projects; nothing kept.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workspace/workspace.h"

namespace qc::sidebar {

// One listed thread: its project's position in the stored project list and its session.
struct SidebarEntry {
  std::size_t project = 0;
  Session* thread = nullptr;
  bool operator==(const SidebarEntry&) const = default;
};

struct Sections {
  std::vector<SidebarEntry> drafts, pinned, inbox, working, snoozed, settled;
  bool empty() const {
    return drafts.empty() && pinned.empty() && inbox.empty() && working.empty() && snoozed.empty() && settled.empty();
  }
};

// What a never-started thread's composer holds.
struct DraftContents {
  std::string text;
  std::size_t attachments = 0;
};
using DraftReader = std::function<std::optional<DraftContents>(const Session&)>;

struct SectionInput {
  const std::vector<Project>* projects = nullptr;
  std::optional<std::pair<std::string, std::optional<std::string>>> scope;
  bool working_section = false;
  std::uint64_t now_ms = 0;
  DraftReader draft;
  // Whether a thread waits on a request (the sidebar's kept facts); else its items are walked.
  std::function<bool(const Session&)> open_request;
};

// A thread with no items that was never sent anywhere.
bool is_fresh(const Session& s);
// The draft of a fresh thread whose composer holds text or attachments.
std::optional<DraftContents> thread_draft(const Session& s, const DraftReader& draft);
Sections build_sections(const SectionInput& input);

// Status codes of a row; none is 255.
enum StatusCode : int {
  kApproval = 0,
  kInput = 1,
  kWorking = 2,
  kWaiting = 3,
  kLimited = 4,
  kFailed = 5,
  kWoke = 6,
  kDone = 7,
  kNoStatus = 255,
};
// What a row's status and subagents read of a thread's items, gathered in one walk. The sidebar
// keeps these per thread and walks a thread's items again only once the thread changed.
struct ItemFacts {
  std::size_t size = 0;                 // of the items they were read from
  bool approval = false;                // a tool waits for permission
  bool input = false;                   // a question, or a tool's questions, waits for an answer
  bool error_since_user = false;        // an error notice after the last user message
  std::vector<std::size_t> subagents;   // the tools that run subagents
  bool open_request() const { return approval || input; }
};
ItemFacts item_facts(const Items& items);
int sidebar_status_code(const Session& s, const ItemFacts& facts, std::uint64_t now_ms,
                        std::size_t terminal_processes);
int sidebar_status_code(const Session& s, std::uint64_t now_ms, std::size_t terminal_processes);
// Drawn without emphasis: not active nor selected, and working or waiting, or calm and seen.
bool is_thread_quiet(const Session& s, int status, bool active_or_selected);

struct SearchHit {
  SidebarEntry entry;
  std::optional<std::string> snippet;  // only for a match in the messages
};
// Title and pull-request hits first, then message hits (two characters at least), each in
// section order; drafts are not searched. A thread whose items are still in its file is read at
// once, or, given `unread`, left out and named there (in section order) to be read meanwhile.
// `match` gives a thread's message snippet for the query (content_match_snippet when none).
using ContentMatch = std::function<std::optional<std::string>(const Session& s, const std::u32string& query)>;
std::vector<SearchHit> search_hits(const Sections& sections, const std::u32string& query,
                                   std::vector<Session*>* unread = nullptr, const ContentMatch& match = {});

// A thread dropped on a section: 0 pinned, 1 unpinned, 2 settled. It is woken and unsettled on
// the way; an already settled thread dropped on the settled section stays as it was.
void drop_on_section(Workspace& workspace, Session* session, int section);

}  // namespace qc::sidebar
