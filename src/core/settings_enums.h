#pragma once

// The settings enumerations. Each value leaves the program only as its snake_case text;
// reading accepts exactly those texts, nothing else (no case folding, no aliases).

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace qc {

enum class Provider { Claude, Pi, Jcode };
enum class ThemeMode { Light, Dark, System };
enum class WorkspaceMode { Local, Worktree };
enum class Submodules { Skip, TopLevel, Recursive };
enum class BranchNaming { Static, Semantic, Custom };
enum class WritingStyle { RepoConventions, Conventional, Custom };
enum class UsageBar { Off, Claude, Codex };
enum class SendShortcut { Enter, ModEnterMultiline, ModEnter };
enum class FollowUp { Steer, Queue };
enum class Streaming { Tokens, Paragraphs, Turn };
enum class TimeFormat { System, Hour12, Hour24 };
enum class DiffColors { RedGreen, BlueOrange };
enum class ChatWidth { Comfortable, Wide, Full };
enum class ThreadOrder { LastMessage, Created };
enum class ProjectGrouping { Repository, RepositoryPath, Separate };
enum class ProjectOrder { LastMessage, Name, Added, Manual };
enum class QuitShortcut { Press, Hold, Double };
enum class BackgroundActivity { Always, Balanced, Minimal };

// Value texts in declaration order; `name` is the type's name for error texts.
template <class E>
struct EnumTexts;

#define QC_ENUM_TEXTS(Type, ...)                                                  \
  template <>                                                                     \
  struct EnumTexts<Type> {                                                        \
    static constexpr std::string_view name = #Type;                               \
    static constexpr auto texts = std::to_array<std::string_view>({__VA_ARGS__}); \
  };

QC_ENUM_TEXTS(Provider, "claude", "pi", "jcode")
QC_ENUM_TEXTS(ThemeMode, "light", "dark", "system")
QC_ENUM_TEXTS(WorkspaceMode, "local", "worktree")
QC_ENUM_TEXTS(Submodules, "skip", "top_level", "recursive")
QC_ENUM_TEXTS(BranchNaming, "static", "semantic", "custom")
QC_ENUM_TEXTS(WritingStyle, "repo_conventions", "conventional", "custom")
QC_ENUM_TEXTS(UsageBar, "off", "claude", "codex")
QC_ENUM_TEXTS(SendShortcut, "enter", "mod_enter_multiline", "mod_enter")
QC_ENUM_TEXTS(FollowUp, "steer", "queue")
QC_ENUM_TEXTS(Streaming, "tokens", "paragraphs", "turn")
QC_ENUM_TEXTS(TimeFormat, "system", "hour12", "hour24")
QC_ENUM_TEXTS(DiffColors, "red_green", "blue_orange")
QC_ENUM_TEXTS(ChatWidth, "comfortable", "wide", "full")
QC_ENUM_TEXTS(ThreadOrder, "last_message", "created")
QC_ENUM_TEXTS(ProjectGrouping, "repository", "repository_path", "separate")
QC_ENUM_TEXTS(ProjectOrder, "last_message", "name", "added", "manual")
QC_ENUM_TEXTS(QuitShortcut, "press", "hold", "double")
QC_ENUM_TEXTS(BackgroundActivity, "always", "balanced", "minimal")

#undef QC_ENUM_TEXTS

template <class E>
concept SettingsEnum = std::is_enum_v<E> && requires {
  EnumTexts<E>::texts;
};

// All value texts of E, in declaration order.
template <SettingsEnum E>
constexpr std::span<const std::string_view> enum_texts() {
  return EnumTexts<E>::texts;
}

template <SettingsEnum E>
constexpr std::string_view to_text(E value) {
  return EnumTexts<E>::texts[static_cast<std::size_t>(value)];
}

// Exact, byte-for-byte match against E's value texts.
template <SettingsEnum E>
constexpr std::optional<E> enum_from_text(std::string_view text) {
  const auto& texts = EnumTexts<E>::texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace qc
