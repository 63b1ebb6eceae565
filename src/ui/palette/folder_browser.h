#pragma once
// The local-folder page's browser: the typed path split into the folder to list and the name
// being typed, the listing of that folder, the matches (prefix matches first), Tab completion,
// the rows and the message for an empty list. Pure; `list_folders` reads a folder of this device.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.h"
#include "ui/palette/palette_item.h"

namespace qc::palette {

struct Folder {
  std::string name;
  bool git = false;
  bool operator==(const Folder&) const = default;
};

struct ListedFolders {
  std::vector<Folder> folders;
  bool truncated = false;
  bool operator==(const ListedFolders&) const = default;
};

inline constexpr std::size_t kMaxFolderEntries = 20'000;
inline constexpr std::size_t kMaxListedFolders = 2'000;

// The sub-folders of the typed folder (resolved against `base`): folders and links to folders,
// sorted by lower-cased name; at most 2000 of them from at most 20000 entries.
Result<ListedFolders> list_folders(std::string_view typed, const std::filesystem::path& base);

// "~" for the home folder, "~/rest" inside it, any other path as it is.
std::string home_relative_display(const std::filesystem::path& path, const std::filesystem::path& home);
// The folder a typed or configured text names: that existing folder, else the home folder.
std::filesystem::path resolve_folder_input(const std::optional<std::string>& text);

// The names Tab chooses from: those beginning with the fragment (hidden ones only for a "." fragment).
std::vector<std::string> completion_candidates(const std::vector<std::string>& names, const std::string& lowered_fragment);

class FolderBrowser {
 public:
  struct Loading {};
  struct Failed {
    std::string message;
  };
  using Listing = std::variant<Loading, ListedFolders, Failed>;

  // The folder part to list when it changed, else none (the listing in hand stays).
  std::optional<std::string> set_input(std::string_view query);
  // A listing result; dropped unless it is for the current folder part.
  void receive_listing(const std::string& folder_part, Result<ListedFolders> result);
  void refilter();
  std::optional<std::string> status_text() const;
  std::optional<std::string> complete() const;
  std::vector<PaletteItem> folder_rows() const;

  const std::string& fragment() const { return fragment_; }
  const std::optional<std::string>& folder_part() const { return folder_part_; }
  const std::vector<std::size_t>& matches() const { return matches_; }
  const Listing& listing() const { return listing_; }

 private:
  std::string fragment_;
  std::vector<std::size_t> matches_;
  std::optional<std::string> folder_part_;
  Listing listing_ = Loading{};
};

}  // namespace qc::palette
