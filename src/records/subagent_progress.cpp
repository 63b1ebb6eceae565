#include "records/subagent_progress.h"

#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kMemberFields[] = {{"id", Need::required},      {"label", Need::required},
                                            {"kind", Need::optional},    {"status", Need::required},
                                            {"started", Need::required}, {"finished", Need::defaulted},
                                            {"tokens", Need::defaulted}, {"tool_uses", Need::defaulted},
                                            {"tool", Need::defaulted},   {"summary", Need::defaulted}};
constexpr records::Field kProgressFields[] = {
    {"started", Need::required},  {"finished", Need::defaulted},
    {"tokens", Need::defaulted},  {"tool", Need::defaulted},
    {"summary", Need::defaulted}, {"members", Need::defaulted, &records::subagent_member_shape, true}};
constexpr std::string_view kPair = "a tuple of size 2";
}  // namespace

constexpr records::Shape records::subagent_member_shape{"struct SubagentMember", kMemberFields};
constexpr records::Shape records::subagent_progress_shape{"struct SubagentProgress", kProgressFields};

namespace {

// `around`: the arrays and objects of the thread's record around the pair, the pair included.
void put_tool(std::string& out, const ToolPair& tool, int around) {
  out += '[';
  records::put(out, tool.first);
  out += ',';
  records::put_value(out, tool.second, around);
  out += ']';
}
}  // namespace

std::string_view subagent_status_text(SubagentStatus status) {
  switch (status) {
    case SubagentStatus::Running: return "running";
    case SubagentStatus::Completed: return "completed";
    case SubagentStatus::Failed: return "failed";
    case SubagentStatus::Stopped: return "stopped";
  }
  return "running";
}

void SubagentMember::set_status(SubagentStatus s, std::uint64_t now) {
  status = std::string(subagent_status_text(s));
  if (s == SubagentStatus::Running)
    finished.reset();
  else if (!finished)
    finished = now;
}

void SubagentMember::set_status(int code, std::uint64_t now) {
  set_status(code >= 0 && code <= 3 ? static_cast<SubagentStatus>(code) : SubagentStatus::Running, now);
}

void SubagentProgress::mark_finished(std::uint64_t now) {
  if (!finished) finished = now;
}

void SubagentMember::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "id");
  put(out, id);
  key(out, "label");
  put(out, label);
  put_present(out, "kind", kind);
  key(out, "status");
  put(out, status);
  key(out, "started");
  put(out, started);
  put_present(out, "finished", finished);
  put_present(out, "tokens", tokens);
  key(out, "tool_uses");
  put(out, tool_uses);
  if (tool) {
    key(out, "tool");
    put_tool(out, *tool, 7);  // the thread, its items, the tool, its progress, members, this one
  }
  put_present(out, "summary", summary);
  out += '}';
}

void SubagentProgress::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "started");
  put(out, started);
  put_present(out, "finished", finished);
  put_present(out, "tokens", tokens);
  if (tool) {
    key(out, "tool");
    put_tool(out, *tool, 5);  // the thread, its items, the tool, this progress
  }
  put_present(out, "summary", summary);
  if (!members.empty()) {
    key(out, "members");
    out += '[';
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i) out += ',';
      members[i].serialize(out);
    }
    out += ']';
  }
  out += '}';
}

records::Status take(json::Value& v, ToolPair& out) {
  using namespace records;
  if (!v.is_array()) return fault(json::invalid_type(v, kPair));
  if (v.size() != 2) return fault(json::invalid_length(v.size(), kPair));
  if (Status s = take(v[0], out.first)) return within(std::move(s), std::size_t{0});
  out.second = std::move(v[1]);
  return std::nullopt;
}

records::Status take(json::Value& v, SubagentMember& out) {
  using namespace records;
  return read_struct(v, subagent_member_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.id);
      case 1: return take(f, out.label);
      case 2: return take(f, out.kind);
      case 3: return take(f, out.status);
      case 4: return take(f, out.started);
      case 5: return take(f, out.finished);
      case 6: return take(f, out.tokens);
      case 7: return take(f, out.tool_uses);
      case 8: return take(f, out.tool);
      default: return take(f, out.summary);
    }
  });
}

records::Status take(json::Value& v, SubagentProgress& out) {
  using namespace records;
  return read_struct(v, subagent_progress_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.started);
      case 1: return take(f, out.finished);
      case 2: return take(f, out.tokens);
      case 3: return take(f, out.tool);
      case 4: return take(f, out.summary);
      default: return take_list(f, out.members);
    }
  });
}

QC_DEFINE_RECORD_READERS(SubagentMember, records::subagent_member_shape)
QC_DEFINE_RECORD_READERS(SubagentProgress, records::subagent_progress_shape)

namespace {
bool is_delegate_task_name(std::string_view name) {
  for (std::string_view prefix : {std::string_view("mcp__quorline-code__"), std::string_view("mcp__quorline_code__")}) {
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      break;
    }
  }
  return name == "delegate_task";
}
}  // namespace

bool is_subagent_tool_name(std::string_view name) {
  return name == "Agent" || name == "swarm" || name == "Task" || name == "subagent" || is_delegate_task_name(name);
}

}  // namespace qc
