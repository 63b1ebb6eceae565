#include "ui/chat/view/branch_picker.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "git/branch_names.h"
#include "git/runner.h"
#include "jobs/jobs.h"
#include "text/white_space.h"
#include "ui/chat/composer/triggers.h"

namespace qc::chat {
namespace {

std::string trimmed(const std::string& s) { return std::string(text::trim(s)); }

std::int64_t read_date(const std::string& s) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(s, &used);
    return used == s.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

bool same_folder(const std::string& a, const std::string& b) {
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace

std::vector<BranchRef> list_refs(const std::string& folder) {
  git::RunOptions q;
  q.query = true;
  auto listed = git::run(
      folder,
      {"for-each-ref", "--format=%(refname)%00%(committerdate:unix)%00%(HEAD)%00%(worktreepath)", "refs/heads",
       "refs/remotes"},
      q);
  if (!listed) return {};
  std::optional<std::string> top;
  if (auto t = git::run(folder, {"rev-parse", "--show-toplevel"}, q)) top = trimmed(*t);
  std::optional<std::string> default_branch;
  if (auto d = git::run(folder, {"symbolic-ref", "--short", "-q", "refs/remotes/origin/HEAD"}, q)) {
    const std::string s = trimmed(*d);
    const auto at = s.find("origin/");
    default_branch = at == std::string::npos ? std::string() : s.substr(at + 7);
  }
  struct Dated {
    BranchRef ref;
    std::int64_t date;
  };
  std::vector<Dated> refs;
  for (auto line : split(*listed, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fields = split(line, '\0');
    if (fields.size() < 4) continue;
    BranchRef r;
    if (fields[0].starts_with("refs/heads/")) {
      r.name = fields[0].substr(11);
    } else if (fields[0].starts_with("refs/remotes/")) {
      r.name = fields[0].substr(13);
      if (r.name.ends_with("/HEAD")) continue;
      r.is_remote = true;
    } else {
      continue;
    }
    std::error_code ec;
    if (!fields[3].empty() && std::filesystem::status(fields[3], ec).type() == std::filesystem::file_type::directory)
      r.worktree = fields[3];
    r.is_current = fields[2] == "*" || (r.worktree && top && same_folder(*r.worktree, *top));
    if (r.is_current) r.worktree.reset();
    if (default_branch && !default_branch->empty())
      r.is_default = r.is_remote ? r.name == "origin/" + *default_branch : r.name == *default_branch;
    refs.push_back({std::move(r), read_date(fields[1])});
  }
  // origin's copy of a local branch is the same choice.
  std::set<std::string> locals;
  for (const auto& d : refs)
    if (!d.ref.is_remote) locals.insert(d.ref.name);
  std::vector<Dated> kept;
  for (auto& d : refs) {
    if (d.ref.is_remote && d.ref.name.starts_with("origin/") && locals.count(d.ref.name.substr(7))) continue;
    kept.push_back(std::move(d));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Dated& a, const Dated& b) {
    if (a.ref.is_current != b.ref.is_current) return a.ref.is_current;
    if (a.ref.is_default != b.ref.is_default) return a.ref.is_default;
    if (a.ref.is_remote != b.ref.is_remote) return !a.ref.is_remote;
    if (a.date != b.date) return a.date > b.date;
    return a.ref.name < b.ref.name;
  });
  std::vector<BranchRef> out;
  for (auto& d : kept) out.push_back(std::move(d.ref));
  return out;
}

const char* ref_marker(const BranchRef& r) {
  if (r.is_current) return "current";
  if (r.worktree) return "worktree";
  if (r.is_remote) return "remote";
  if (r.is_default) return "default";
  return nullptr;
}

void BranchPicker::open(const std::string& folder, bool show_origin, bool from_origin, bool remote) {
  show_origin_ = show_origin;
  from_origin_ = from_origin;
  remote_ = remote;
  selected_ = 0;
  loading_ = !remote;
  search_.clear();
  if (remote) {
    refs_.clear();
    emit changed();
    return;
  }
  const std::uint64_t generation = ++load_generation_;
  auto work = [folder] { return list_refs(folder); };
  auto done = [this, generation](std::vector<BranchRef> refs) {
    if (generation != load_generation_) return;  // a newer opening is loading
    set_refs(std::move(refs));
  };
  emit changed();
  if (jobs_)
    jobs_->run(this, std::move(work), std::move(done));
  else
    done(work());
}

void BranchPicker::set_refs(std::vector<BranchRef> refs) {
  refs_ = std::move(refs);
  loading_ = false;
  emit changed();
}

void BranchPicker::set_search_text(const QString& text) {
  const std::string t = text.toStdString();
  if (t == search_) return;
  search_ = t;
  selected_ = 0;
  emit changed();
}

std::vector<BranchRef> BranchPicker::visible_refs() const {
  const std::string q = lower_text(text::trim(search_));
  std::string dashed;
  bool gap = false;
  for (char c : q) {
    if (c == ' ' || c == '\t' || c == '\n') {
      gap = true;
      continue;
    }
    if (gap && !dashed.empty()) dashed += '-';
    gap = false;
    dashed += c;
  }
  std::vector<BranchRef> out;
  for (const auto& r : refs_) {
    if (out.size() == kMaxShownRefs) break;
    const std::string name = lower_text(r.name);
    if (q.empty() || name.find(q) != std::string::npos || name.find(dashed) != std::string::npos) out.push_back(r);
  }
  return out;
}

std::optional<std::string> BranchPicker::create_candidate() const {
  const std::string q(text::trim(search_));
  if (q.empty() || show_origin_ || remote_) return std::nullopt;
  std::string name = git::slugify_branch_name(q);
  if (name.empty()) return std::nullopt;
  for (const auto& r : refs_)
    if (r.name == name) return std::nullopt;
  return name;
}

std::size_t BranchPicker::row_count() const { return visible_refs().size() + (create_candidate() ? 1 : 0); }

int BranchPicker::highlighted() const {
  const std::size_t rows = row_count();
  return rows == 0 ? 0 : static_cast<int>(std::min(selected_, rows - 1));
}

QList<BranchRow> BranchPicker::rows() const {
  QList<BranchRow> out;
  const int h = highlighted();
  int i = 0;
  for (const auto& r : visible_refs()) {
    const char* marker = ref_marker(r);
    out.push_back({QString::fromStdString(r.name), marker ? QString::fromUtf8(marker) : QString(), i == h});
    ++i;
  }
  return out;
}

bool BranchPicker::create_highlighted() const {
  return create_candidate() && static_cast<std::size_t>(highlighted()) == visible_refs().size();
}

QString BranchPicker::create_label() const {
  const auto c = create_candidate();
  return c ? QStringLiteral("Create new ref \"%1\"").arg(QString::fromStdString(*c)) : QString();
}

QString BranchPicker::footer() const {
  if (loading_) return QStringLiteral("Loading refs...");
  return QStringLiteral("Showing %1 of %2 refs").arg(visible_refs().size()).arg(refs_.size());
}

QString BranchPicker::empty_text() const {
  if (loading_ || row_count() > 0) return {};
  return remote_ ? QStringLiteral("Branches of threads on another device are picked there.")
                 : QStringLiteral("No refs found.");
}

bool BranchPicker::keyPress(int key) {
  const std::size_t rows = row_count();
  const auto h = static_cast<std::size_t>(highlighted());
  if (key == Qt::Key_Up && rows > 0) {
    selected_ = (h + rows - 1) % rows;
  } else if (key == Qt::Key_Down && rows > 0) {
    selected_ = (h + 1) % rows;
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    selected_ = h;
    const auto shown = visible_refs();
    if (h < shown.size())
      emit picked(shown[h]);
    else if (auto c = create_candidate())
      emit createRequested(QString::fromStdString(*c));
    return true;
  } else {
    return false;
  }
  emit changed();
  return true;
}

void BranchPicker::pickRow(int index) {
  const auto shown = visible_refs();
  if (index >= 0 && static_cast<std::size_t>(index) < shown.size()) emit picked(shown[static_cast<std::size_t>(index)]);
}

void BranchPicker::pickCreate() {
  if (auto c = create_candidate()) emit createRequested(QString::fromStdString(*c));
}

void BranchPicker::setFromOrigin(bool on) {
  from_origin_ = on;
  emit fromOriginChanged(on);
  emit changed();
}

}  // namespace qc::chat
