#include "records/worktree.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kWorktreeFields[] = {
    {"root", Need::required}, {"branch", Need::required}, {"repo", Need::required}};
constexpr records::Field kPlanFields[] = {{"project", Need::required},
                                          {"base", Need::optional},
                                          {"from_origin", Need::required},
                                          {"submodules", Need::required}};
}  // namespace

constexpr records::Shape records::worktree_shape{"struct Worktree", kWorktreeFields};
constexpr records::Shape records::worktree_plan_shape{"struct WorktreePlan", kPlanFields};

json::Error Worktree::serialize(std::string& out) const {
  using namespace records;
  const std::size_t start = out.size();
  out += '{';
  key(out, "root");
  bool ok = put_path(out, root);
  key(out, "branch");
  put(out, branch);
  key(out, "repo");
  ok = ok && put_path(out, repo);
  out += '}';
  if (ok) return std::nullopt;
  out.resize(start);
  return std::string(kInvalidPath);
}

json::Error WorktreePlan::serialize(std::string& out) const {
  using namespace records;
  const std::size_t start = out.size();
  out += '{';
  key(out, "project");
  if (!put_path(out, project)) {
    out.resize(start);
    return std::string(kInvalidPath);
  }
  key(out, "base");
  put(out, base);
  key(out, "from_origin");
  put(out, from_origin);
  key(out, "submodules");
  put(out, to_text(submodules));
  out += '}';
  return std::nullopt;
}

records::Status take(json::Value& v, Worktree& out) {
  using namespace records;
  return read_struct(v, worktree_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.root);
      case 1: return take(f, out.branch);
      default: return take(f, out.repo);
    }
  });
}

records::Status take(json::Value& v, WorktreePlan& out) {
  using namespace records;
  return read_struct(v, worktree_plan_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.project);
      case 1: return take(f, out.base);
      case 2: return take(f, out.from_origin);
      default: {
        std::size_t index = 0;
        if (Status s = take_tag(f, enum_texts<Submodules>(), index)) return s;
        out.submodules = static_cast<Submodules>(index);
        return std::nullopt;
      }
    }
  });
}

QC_DEFINE_RECORD_READERS(Worktree, records::worktree_shape)
QC_DEFINE_RECORD_READERS(WorktreePlan, records::worktree_plan_shape)

}  // namespace qc
