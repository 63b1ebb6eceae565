#pragma once
// The "@", "$" and "/" words under the composer's cursor and what they offer: files of the
// mention index, skills, and the agent's commands.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::chat {

inline constexpr std::size_t kMaxCandidates = 40;

struct CommandEntry {
  std::string name;
  std::string description;
  std::string hint;
  bool is_skill = false;
};

struct TriggerCandidate {
  bool mention = false;
  std::string path;     // a mention: relative to the mention root
  bool is_dir = false;  // the path ends with "/"
  CommandEntry command;
  bool operator==(const TriggerCandidate& o) const {
    return mention == o.mention && path == o.path && command.name == o.command.name;
  }
};

struct Trigger {
  char kind = 0;          // '@', '$' or '/'
  std::size_t start = 0;  // byte offset of the trigger character
  std::vector<TriggerCandidate> candidates;
};

struct TriggerSources {
  const std::vector<std::string>* mention_files = nullptr;  // none while the index is absent
  const std::vector<CommandEntry>* commands = nullptr;      // the thread's instance's list
  bool slash_skills = true;
};

// The word from just after the last white space before the cursor (a byte offset) to the
// cursor. None when the text equals the dismissed text.
std::optional<Trigger> active_trigger(std::string_view text, std::size_t cursor,
                                      const std::optional<std::string>& dismissed, const TriggerSources& sources);

// The text that replaces [from, to) when a candidate is taken; `open_model_picker` for "/model",
// whose word is removed instead.
struct Insertion {
  std::size_t from = 0, to = 0;
  std::string text;
  bool open_model_picker = false;
};
Insertion accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate, std::size_t cursor);

// Lower case for matching (ASCII fast path, Unicode otherwise).
std::string lower_text(std::string_view text);

}  // namespace qc::chat
