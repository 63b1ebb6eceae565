#include "git/diff.h"

#include "git/counts.h"
#include "git/runner.h"
#include "text/text_cut.h"

#include "jobs/jobs.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace qc::git {

namespace {

// git's C-style quoting of a path ("\t", "\n", "\"", "\\", octal bytes).
std::string unquote_c(std::string_view quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c != '\\' || i + 1 >= quoted.size()) {
      out += c;
      continue;
    }
    char e = quoted[++i];
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      default:
        if (e >= '0' && e <= '3' && i + 2 < quoted.size()) {
          int v = (e - '0') * 64 + (quoted[i + 1] - '0') * 8 + (quoted[i + 2] - '0');
          out += static_cast<char>(v);
          i += 2;
        } else {
          out += e;
        }
    }
  }
  return out;
}

std::string header_path(std::string_view rest) {
  // git quotes names holding tabs, newlines, quotes or backslashes even with quotePath off.
  if (!rest.empty() && rest.back() == '"') {
    auto at = rest.rfind(" \"b/");
    if (at != std::string_view::npos) return unquote_c(rest.substr(at + 4, rest.size() - at - 5));
  }
  auto at = rest.rfind(" b/");
  if (at == std::string_view::npos) return std::string(rest);
  return std::string(rest.substr(at + 3));
}

}  // namespace

std::optional<std::uint32_t> parse_hunk_start(std::string_view token, char sign) {
  if (token.empty() || token.front() != sign) return std::nullopt;
  token.remove_prefix(1);
  token = token.substr(0, token.find(','));
  return parse_count32(token);
}

namespace {

// The files of one stretch of the output that starts at a file header (or at the start). The
// lines' texts are views into the stretch, the parse's own copy of the output: a line cut to size
// is written over its own start.
void parse_files(char* data, std::size_t size, std::vector<DiffFile>& files) {
  const std::string_view output(data, size);
  // A minified line of megabytes would reach text layout whole: it is cut where it is read.
  auto kept = [data](std::string_view text) -> std::string_view {
    if (text.size() <= kMaxDiffLineBytes) return text;
    char* at = data + (text.data() - data);
    const std::string cut = text::cut_bytes(std::string(text.substr(0, kMaxDiffLineBytes + 1)), kMaxDiffLineBytes);
    std::memcpy(at, cut.data(), cut.size());
    return {at, cut.size()};
  };
  std::uint32_t old_no = 0, new_no = 0;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t end = output.find('\n', at);
    std::string_view line = output.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? output.size() : end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() >= 11 && line.starts_with("diff --git ")) {
      files.emplace_back().path = header_path(line.substr(11));
      continue;
    }
    if (files.empty()) continue;
    DiffFile& file = files.back();
    if (line.starts_with("@@")) {
      file.lines.push_back(DiffLine{kept(line), std::nullopt, std::nullopt, DiffLineKind::Hunk});
      old_no = new_no = 0;
      if (line.starts_with("@@ ")) {
        auto rest = line.substr(3);
        auto sp = rest.find(' ');
        auto old_token = rest.substr(0, sp);
        auto new_token = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
        new_token = new_token.substr(0, new_token.find(' '));
        auto o = parse_hunk_start(old_token, '-');
        auto n = parse_hunk_start(new_token, '+');
        if (o && n) {
          old_no = *o;
          new_no = *n;
          // The hunk's line counts follow its starts: room for its lines at once.
          auto count = [](std::string_view token) -> std::size_t {
            const auto comma = token.find(',');
            if (comma == std::string_view::npos) return 1;
            std::size_t n = 0;
            for (char c : token.substr(comma + 1)) {
              if (c < '0' || c > '9' || n > 1'000'000) break;
              n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            return n;
          };
          file.lines.reserve(file.lines.size() + count(old_token) + count(new_token));
        }
      }
      continue;
    }
    if (file.lines.empty() && line.starts_with("new file mode ")) {
      file.change = DiffFileChange::Added;
      continue;
    }
    if (file.lines.empty() && line.starts_with("deleted file mode ")) {
      file.change = DiffFileChange::Deleted;
      continue;
    }
    if (line.size() >= 12 && line.starts_with("Binary files")) {
      file.binary = true;
      continue;
    }
    if (file.lines.empty() && (line.starts_with("---") || line.starts_with("+++"))) continue;
    if (line.empty()) continue;
    switch (line.front()) {
      case ' ': file.lines.push_back(DiffLine{kept(line.substr(1)), old_no++, new_no++, DiffLineKind::Context}); break;
      case '-':
        file.lines.push_back(DiffLine{kept(line.substr(1)), old_no++, std::nullopt, DiffLineKind::Removed});
        ++file.removed;
        break;
      case '+':
        file.lines.push_back(DiffLine{kept(line.substr(1)), std::nullopt, new_no++, DiffLineKind::Added});
        ++file.added;
        break;
      default: break;
    }
  }
}

}  // namespace

std::vector<DiffFile> parse_diff(std::string output, bool hide_whitespace, jobs::Jobs* jobs) {
  auto storage = std::make_shared<std::string>(std::move(output));
  char* data = storage->data();
  const std::string_view text(*storage);
  std::vector<DiffFile> files;
  // A large diff parses in a few stretches at once, each a run of whole files: each stretch ends
  // before the first file header at or after its share of the bytes.
  constexpr std::size_t kStretchBytes = 512 * 1024;
  const std::size_t pieces = jobs ? std::min<std::size_t>(4, text.size() / kStretchBytes) : 1;
  std::vector<std::string_view> stretches;
  if (pieces > 1 && text.starts_with("diff --git ")) {
    std::size_t begin = 0;
    for (std::size_t k = 1; k < pieces; ++k) {
      const std::size_t header = text.find("\ndiff --git ", std::max(begin, text.size() * k / pieces - 1));
      if (header == std::string_view::npos) break;
      stretches.push_back(text.substr(begin, header + 1 - begin));
      begin = header + 1;
    }
    stretches.push_back(text.substr(begin));
  }
  if (stretches.size() <= 1) {
    parse_files(data, text.size(), files);
  } else {
    std::vector<std::vector<DiffFile>> parts(stretches.size());
    jobs->parallel_for(stretches.size(), [&](std::size_t k) {
      parse_files(data + (stretches[k].data() - text.data()), stretches[k].size(), parts[k]);
    });
    std::size_t count = 0;
    for (const auto& part : parts) count += part.size();
    files.reserve(count);
    for (auto& part : parts) std::move(part.begin(), part.end(), std::back_inserter(files));
  }
  if (hide_whitespace) {
    // git prints the header of a file whose changes were only whitespace; an empty file that
    // came or went is a change of its own.
    std::erase_if(files, [](const DiffFile& f) {
      return !f.binary && f.lines.empty() && f.change == DiffFileChange::Modified;
    });
  }
  std::shared_ptr<const std::string> kept = std::move(storage);
  for (auto& f : files) f.storage = kept;
  return files;
}

Result<std::vector<DiffFile>> read_diff(const std::string& dir, const std::string& base, const std::string& head,
                                        const std::optional<std::string>& path, bool hide_whitespace,
                                        jobs::Jobs* jobs) {
  // Settings that would change the headers or the markers the parser reads are pinned here.
  std::vector<std::string> args = {"--literal-pathspecs",
                                   "-c",
                                   "core.quotePath=false",
                                   "-c",
                                   "diff.suppressBlankEmpty=false",
                                   "diff",
                                   "--no-color",
                                   "--no-ext-diff",
                                   "--no-textconv",
                                   "--no-relative",
                                   "--src-prefix=a/",
                                   "--dst-prefix=b/",
                                   "--no-renames",
                                   "-U3"};
  if (hide_whitespace) args.push_back("--ignore-all-space");
  args.push_back("--end-of-options");
  args.push_back(base);
  args.push_back(head);
  if (path) {
    args.push_back("--");
    args.push_back(*path);
  }
  RunOptions q;
  q.query = true;
  auto output = run(dir, args, q);
  if (!output) return output.error();
  return parse_diff(std::move(*output), hide_whitespace, jobs);
}

}  // namespace qc::git
