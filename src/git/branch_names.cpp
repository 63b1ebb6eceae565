#include "git/branch_names.h"

#include <QtCore/QString>

#include "git/runner.h"
#include "json/json.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

bool is_edge_mark(char c) { return c == '-' || c == '/' || c == '_'; }

std::string_view strip_edges(std::string_view s, bool front) {
  while (!s.empty() && is_edge_mark(s.back())) s.remove_suffix(1);
  while (front && !s.empty() && is_edge_mark(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string slugify_branch_name(std::string_view text) {
  const std::string_view trimmed = text::trim(text);
  const std::string lowered =
      QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())).toLower().toStdString();
  std::string out;
  const QString chars = QString::fromStdString(lowered);
  for (const QChar* p = chars.begin(); p != chars.end(); ++p) {
    const char16_t c = p->unicode();
    if (p->isHighSurrogate() && p + 1 != chars.end()) ++p;  // one character, one replacement
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else if (c == '"' || c == '\'' || c == '`') {
      continue;
    } else if (c == '_') {
      out += '_';
    } else if (c == '-' || c == '/') {
      if (out.empty() || out.back() != static_cast<char>(c)) out += static_cast<char>(c);
    } else if (out.empty() || out.back() != '-') {
      out += '-';
    }
  }
  std::string_view s = strip_edges(out, true);
  s = s.substr(0, 64);
  s = strip_edges(s, false);
  return s.empty() ? std::string("update") : std::string(s);
}

bool is_valid_branch_name(std::string_view name) {
  if (name.empty() || name.front() == '-') return false;
  auto checked = run("/", {"check-ref-format", "--branch", std::string(name)});
  return checked && text::trim(*checked) == name;
}

bool branch_exists(const std::string& dir, const std::string& name) {
  return static_cast<bool>(run(dir, {"rev-parse", "--verify", "-q", "--end-of-options", "refs/heads/" + name}));
}

namespace {

std::optional<json::Value> first_json_object_in(std::string_view reply) {
  // Each "{" may open the object; the first span up to a "}" that reads as one is it.
  for (auto open = reply.find('{'); open != std::string_view::npos; open = reply.find('{', open + 1)) {
    for (auto close = reply.rfind('}'); close != std::string_view::npos && close > open;
         close = reply.rfind('}', close - 1)) {
      auto parsed = json::read(reply.substr(open, close - open + 1), {.duplicates = json::Duplicates::last_wins});
      if (parsed && parsed.value->is_object()) return std::move(*parsed.value);
      if (close == 0) break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> json_text_member(std::string_view reply, std::string_view key) {
  auto object = first_json_object_in(reply);
  if (!object) return std::nullopt;
  auto member = object->find(key);
  if (member == object->end() || !member->is_string()) return std::nullopt;
  return member->get_ref<const std::string&>();
}

std::string branch_name_prompt(const BranchNamingRequest& request) {
  std::vector<std::string> rules = {"Branch should describe the requested work from the user message.",
                                    "Return a valid Git branch name without spaces."};
  if (request.mode != BranchNaming::Custom) {
    rules.push_back("Keep it short and specific (2-6 words), in lowercase with hyphen-separated words.");
  }
  if (request.mode == BranchNaming::Semantic) {
    rules.push_back(
        "Include a semantic prefix and a slash in the branch name, for example feat/add-search, fix/login-error, "
        "refactor/auth, docs/setup, or chore/update-deps. Choose the prefix that best describes the work.");
  } else if (request.mode == BranchNaming::Static) {
    rules.push_back(
        "Return only the descriptive branch fragment, without a prefix or namespace. The application adds the "
        "configured prefix.");
  } else {
    rules.push_back(
        "Return the complete branch name, following the user's naming instructions. No prefix or suffix will be "
        "added.");
  }
  std::string prompt = "You generate concise git branch names.\nReturn a JSON object with key: branch.\nRules:\n";
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (i) prompt += '\n';
    prompt += "- " + rules[i];
  }
  prompt += "\n\nUser message:\n";
  prompt += text::cut_chars(request.message, kBranchPromptMessageChars);
  if (request.mode == BranchNaming::Custom) {
    auto instructions = text::trim(request.instructions);
    if (!instructions.empty()) {
      prompt += "\n\nAdditional instructions:\n";
      prompt += instructions;
    }
  }
  return prompt;
}

std::optional<std::string> name_worktree_branch(const BranchNamingRequest& request, const TextModelPrompt& model) {
  auto name = ask_branch_name(request, model);
  if (!name) return std::nullopt;
  return rename_worktree_branch(request, std::move(*name));
}

std::optional<std::string> ask_branch_name(const BranchNamingRequest& request, const TextModelPrompt& model) {
  if (!model) return std::nullopt;
  auto reply = model(request.project, branch_name_prompt(request));
  if (!reply) return std::nullopt;
  auto member = json_text_member(*reply, "branch");
  if (!member) return std::nullopt;
  const std::string value(text::trim(*member));
  if (value.empty()) return std::nullopt;

  std::string name;
  switch (request.mode) {
    case BranchNaming::Custom: name = value; break;
    case BranchNaming::Semantic: name = slugify_branch_name(value); break;
    case BranchNaming::Static: {
      auto slash = value.rfind('/');
      const std::string fragment = slugify_branch_name(slash == std::string::npos ? value : value.substr(slash + 1));
      std::string_view prefix = text::trim(request.prefix);
      while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
      name = prefix.empty() ? fragment : slugify_branch_name(prefix) + "/" + fragment;
      break;
    }
  }
  return name;
}

std::optional<std::string> rename_worktree_branch(const BranchNamingRequest& request, std::string name) {
  // A model's answer is outside text: it must be a branch name git accepts, never an option.
  if (!is_valid_branch_name(name)) return std::nullopt;
  if (branch_exists(request.repo, name)) {
    if (request.mode == BranchNaming::Custom) return std::nullopt;
    std::optional<std::string> free;
    for (int n = 1; n <= 100 && !free; ++n) {
      std::string candidate = name + "-" + std::to_string(n);
      if (!branch_exists(request.repo, candidate)) free = candidate;
    }
    if (!free) return std::nullopt;
    name = *free;
  }
  if (!run(request.worktree_root, {"branch", "-m", "--end-of-options", request.temporary_branch, name})) {
    return std::nullopt;
  }
  if (auto base = run(request.repo, {"config", "branch." + request.temporary_branch + ".gh-merge-base"})) {
    run(request.repo,
        {"config", "--end-of-options", "branch." + name + ".gh-merge-base", std::string(text::trim(*base))});
  }
  return name;
}

}  // namespace qc::git
