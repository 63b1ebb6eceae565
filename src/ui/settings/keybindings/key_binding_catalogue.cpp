#include "ui/settings/keybindings/key_binding_catalogue.h"

#include <QString>
#include <algorithm>
#include <array>

#include "toolkit/key_map.h"

namespace qc::keybindings {
namespace {

constexpr std::string_view kProgramPrefix = "quorline_code::";

const std::vector<KeyBindingEntry>& catalogue() {
  static const std::vector<KeyBindingEntry> entries = {
      {"sidebar.toggle", "Sidebar: Toggle", {"quorline_code::ToggleSidebar"}},
      {"rightPanel.toggle", "Right Panel: Toggle", {"quorline_code::ToggleRightPanel"}},
      {"threadPanel.toggle", "Thread Panel: Toggle", {"quorline_code::ToggleProjectPanel"}},
      {"subagentsPanel.toggle", "Subagents Panel: Toggle", {"quorline_code::ToggleSubagents"}},
      {"commandPalette.toggle", "Command Palette: Toggle",
       {"quorline_code::FocusSearch", "quorline_code::ToggleCommandPalette"}},
      {"editor.openFavorite", "Editor: Open Favorite", {"quorline_code::OpenInEditor"}},
      {"chat.new", "Chat: New", {"quorline_code::NewThread"}},
      {"chat.newLocal", "Chat: New Local", {"quorline_code::NewThreadLocal"}},
      {"chat.newWithoutProject", "Chat: New Without Project", {"quorline_code::NewThreadWithoutProject"}},
      {"chat.find", "Chat: Find", {"quorline_code::FindInThread"}},
      {"thread.stop", "Thread: Stop", {"quorline_code::Interrupt"}},
      {"thread.previous", "Thread: Previous", {"quorline_code::PreviousThread"}},
      {"thread.next", "Thread: Next", {"quorline_code::NextThread"}},
      {"thread.settle", "Thread: Settle", {"quorline_code::SettleThread"}},
      {"thread.pin", "Thread: Pin", {"quorline_code::PinThread"}},
      {"thread.undo", "Thread: Undo", {"quorline_code::UndoThreadAction"}},
      {"thread.copyReference", "Pull Request: Copy Link or Thread ID", {"quorline_code::CopyThreadReference"}},
      {"terminal.toggle", "Terminal: Toggle", {"quorline_code::ToggleTerminal"}},
      {"terminal.split", "Terminal: Split", {"quorline_code::SplitTerminal"}},
      {"terminal.splitVertical", "Terminal: Split Vertical", {"quorline_code::SplitTerminalVertical"}},
      {"terminal.new", "Terminal: New", {"quorline_code::NewTerminal"}},
      {"terminal.close", "Terminal: Close", {"quorline_code::CloseTerminal"}},
      {"terminal.copy", "Terminal: Copy", {"quorline_code::TerminalCopy"}},
      {"terminal.paste", "Terminal: Paste", {"quorline_code::TerminalPaste"}},
      {"modelPicker.toggle", "Model Picker: Toggle", {"quorline_code::ToggleModelPicker"}},
      {"composer.effort", "Composer: Effort", {"quorline_code::ComposerEffort"}},
      {"composer.mode", "Composer: Mode", {"quorline_code::ComposerMode"}},
      {"composer.host", "Composer: Host", {"quorline_code::ComposerHost"}},
      {"composer.workspace", "Composer: Workspace", {"quorline_code::ComposerWorkspace"}},
      {"composer.branch", "Composer: Branch", {"quorline_code::ComposerBranch"}},
      {"composer.previousWorktree", "Composer: Previous Worktree", {"quorline_code::ComposerPreviousWorktree"}},
      {"composer.stash", "Composer: Stash", {"quorline_code::ComposerStash"}},
      {"preview.toggle", "Preview: Toggle", {"quorline_code::ToggleBrowser"}},
      {"theme.select", "Theme: Select", {"quorline_code::SelectTheme"}},
      {"appearance.cycle", "Appearance: Cycle", {"quorline_code::CycleAppearance"}},
      {"usage.open", "Usage: Open", {"quorline_code::OpenUsage"}},
      {"project.add", "Project: Add", {"quorline_code::OpenProject"}},
      {"settings.open", "Settings: Toggle", {"quorline_code::OpenSettings"}},
      {"settings.close", "Settings: Close", {"quorline_code::CloseSettings"}},
      {"app.quit", "App: Quit", {"quorline_code::Quit"}},
      {"composer.editLastQueued", "Composer: Edit Last Queued Message", {"quorline_code::ComposerEditLastQueued"}},
      {"composer.togglePlan", "Composer: Toggle Plan Mode", {"quorline_code::ComposerTogglePlan"}},
      {"composer.steerQueued", "Composer: Steer Next Queued Message", {"quorline_code::ComposerSteerQueued"}},
  };
  return entries;
}

constexpr std::array<ComposerKeyEntry, 6> kComposerKeys{{
    {"composer.send", "Composer: Send", "composerFocus"},
    {"composer.newLine", "Composer: New Line", "composerFocus"},
    {"composer.sendAlternate", "Composer: Opposite Queue or Steer Action", "composerFocus && turnRunning"},
    {"composer.slashMenu", "Composer: Commands and Skills", "composerFocus"},
    {"composer.skills", "Composer: Skills", "composerFocus"},
    {"modelPicker.jump", "Model Picker: Jump", "modelPickerOpen"},
}};

struct KeyGroup {
  std::string_view title;
  std::vector<std::string_view> namespaces;
};

const std::vector<KeyGroup>& key_groups() {
  static const std::vector<KeyGroup> groups = {
      {"Navigation",
       {"sidebar", "rightPanel", "threadPanel", "subagentsPanel", "commandPalette", "filePicker", "projectSearch",
        "editor"}},
      {"Threads", {"thread", "chat", "pullRequest"}},
      {"Composer", {"composer", "modelPicker"}},
      {"Terminal", {"terminal"}},
      {"Preview & diff", {"preview", "diff"}},
      {"Appearance", {"theme", "appearance", "themeEditor"}},
      {"Project scripts", {"script"}},
  };
  return groups;
}

constexpr std::array<std::string_view, 8> kGroupTitles{"Navigation", "Threads",    "Composer",        "Terminal",
                                                       "Preview & diff", "Appearance", "Project scripts", "Other"};

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string quit_label(QuitShortcut quit) {
  switch (quit) {
    case QuitShortcut::Press: return "App: Quit";
    case QuitShortcut::Hold: return "App: Quit (hold, or press twice)";
    case QuitShortcut::Double: return "App: Quit (press twice)";
  }
  return "App: Quit";
}

}  // namespace

std::span<const KeyBindingEntry> key_binding_catalogue() { return catalogue(); }
std::span<const ComposerKeyEntry> composer_key_entries() { return kComposerKeys; }
std::span<const std::string_view> key_group_titles() { return kGroupTitles; }

std::string key_binding_when(std::string_view context) {
  if (context.empty()) return "Always";
  std::string when(context);
  replace_all(when, "ChatView", "composerFocus");
  replace_all(when, "SettingsView", "settingsOpen");
  replace_all(when, "Terminal", "terminalFocus");
  replace_all(when, "Workspace", "always");
  return when;
}

std::string fallback_key_label(std::string_view action) {
  const auto cut = action.rfind("::");
  const std::string_view last = cut == std::string_view::npos ? action : action.substr(cut + 2);
  const std::u32string chars = QString::fromUtf8(last.data(), qsizetype(last.size())).toStdU32String();
  QString out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (i > 0 && QChar::isUpper(c)) out += QLatin1Char(' ');
    out += QString::fromUcs4(&c, 1);
  }
  return out.toStdString();
}

std::vector<KeyBindingRow> key_binding_rows(const toolkit::KeyMap& keys, QuitShortcut quit) {
  std::vector<KeyBindingRow> rows;
  for (const toolkit::KeyBinding& binding : keys.bindings()) {
    if (!binding.action) continue;
    const std::string_view action = binding.action->name();
    if (!action.starts_with(kProgramPrefix)) continue;
    std::string id, label;
    for (const KeyBindingEntry& entry : catalogue()) {
      for (std::string_view name : entry.actions)
        if (name == action) {
          id = std::string(entry.id);
          label = std::string(entry.label);
          break;
        }
      if (!id.empty()) break;
    }
    if (id.empty()) {
      id = "app." + std::string(action);
      label = fallback_key_label(action);
    }
    const std::string when = key_binding_when(binding.context_text);
    std::vector<std::string> sequence = toolkit::keystroke_parts(binding.keystroke);
    auto row = std::find_if(rows.begin(), rows.end(), [&](const KeyBindingRow& r) { return r.id == id && r.when == when; });
    if (row == rows.end()) {
      rows.push_back({std::move(id), std::move(label), when, {std::move(sequence)}});
      continue;
    }
    if (std::find(row->keys.begin(), row->keys.end(), sequence) == row->keys.end())
      row->keys.push_back(std::move(sequence));
  }
  for (KeyBindingRow& row : rows)
    if (row.id == "app.quit") {
      row.label = quit_label(quit);
      break;
    }
  return rows;
}

std::vector<KeyBindingRow> composer_key_rows(SendShortcut send) {
  using Keys = std::vector<std::vector<std::string>>;
  Keys send_keys, new_line, alternate;
  switch (send) {
    case SendShortcut::Enter:
      send_keys = {{"Enter"}};
      new_line = {{"Shift", "Enter"}};
      alternate = {{"Ctrl", "Enter"}};
      break;
    case SendShortcut::ModEnterMultiline:
      send_keys = {{"Enter"}, {"Ctrl", "Enter"}};
      new_line = {{"Shift", "Enter"}};
      alternate = {{"Ctrl", "Shift", "Enter"}};
      break;
    case SendShortcut::ModEnter:
      send_keys = {{"Ctrl", "Enter"}};
      new_line = {{"Enter"}};
      alternate = {{"Ctrl", "Shift", "Enter"}};
      break;
  }
  const Keys by_row[] = {send_keys, new_line, alternate, {{"/"}}, {{"$"}}, {{"Ctrl", "1\u20139"}}};
  std::vector<KeyBindingRow> rows;
  for (std::size_t i = 0; i < kComposerKeys.size(); ++i)
    rows.push_back({std::string(kComposerKeys[i].id), std::string(kComposerKeys[i].label),
                    std::string(kComposerKeys[i].when), by_row[i]});
  return rows;
}

std::string_view key_binding_group(std::string_view id) {
  const std::string_view space = id.substr(0, id.find('.'));
  for (const KeyGroup& group : key_groups())
    for (std::string_view name : group.namespaces)
      if (name == space) return group.title;
  return "Other";
}

const std::vector<ui::SettingsSearchRow>& key_binding_search_entries() {
  static const std::vector<ui::SettingsSearchRow> entries = [] {
    std::vector<ui::SettingsSearchRow> out;
    auto add = [&out](std::string_view id, std::string_view label) {
      ui::SettingsSearchRow e;
      e.id = "keybindings";
      e.title = std::string(label);
      e.keywords = std::string(id);
      e.binding = true;
      out.push_back(std::move(e));
    };
    for (const KeyBindingEntry& entry : catalogue()) add(entry.id, entry.label);
    for (const ComposerKeyEntry& entry : kComposerKeys) add(entry.id, entry.label);
    return out;
  }();
  return entries;
}

}  // namespace qc::keybindings
