// The key-binding catalogue over the program's real key map (and small maps of the tests' own):
// the rows, their merges and fallbacks, when texts and keycaps, the composer's rows per send
// shortcut, the groups, the page's sort and filter, and the settings search's key-binding
// candidates ranked against the settings rows as the window's search field ranks them.
#include <gtest/gtest.h>

#include <set>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "toolkit/key_map.h"
#include "ui/settings/keybindings/key_binding_catalogue.h"
#include "ui/settings/keybindings/key_bindings_page.h"
#include "ui/settings/keybindings/program_search_index.h"

namespace qc::keybindings {
namespace {

using Keys = std::vector<std::vector<std::string>>;

toolkit::KeyMap program_keys() {
  toolkit::KeyMap map;
  EXPECT_FALSE(actions::bind_key_bindings(map).has_value());
  return map;
}

const KeyBindingRow* find_row(const std::vector<KeyBindingRow>& rows, std::string_view id, std::string_view when) {
  for (const KeyBindingRow& r : rows)
    if (r.id == id && r.when == when) return &r;
  return nullptr;
}

TEST(KeyBindingCatalogue, TablesHoldTheirEntriesOnce) {
  ASSERT_EQ(key_binding_catalogue().size(), 43u);
  ASSERT_EQ(composer_key_entries().size(), 6u);
  std::set<std::string_view> ids, actions;
  for (const KeyBindingEntry& e : key_binding_catalogue()) {
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    for (std::string_view a : e.actions) {
      EXPECT_TRUE(actions.insert(a).second) << a;
      // Every action the catalogue names is one of the program's.
      const auto& names = actions::action_names();
      EXPECT_NE(std::find(names.begin(), names.end(), a), names.end()) << a;
    }
  }
  EXPECT_EQ(key_binding_catalogue()[37].label, "Settings: Toggle");
  EXPECT_EQ(key_binding_catalogue()[16].id, "thread.copyReference");
  const auto search = key_binding_search_entries();
  ASSERT_EQ(search.size(), 49u);
  EXPECT_EQ(search[0].title, "Sidebar: Toggle");
  EXPECT_EQ(search[0].keywords, "sidebar.toggle");
  EXPECT_EQ(search[48].title, "Model Picker: Jump");
  for (const auto& e : search) {
    EXPECT_EQ(e.id, "keybindings");
    EXPECT_TRUE(e.binding);
  }
  // As the Keybindings page registers them: each leads into it and ranks as a key binding.
  const auto& registered = test::program_search_rows(1);
  ASSERT_EQ(registered.size(), 49u);
  for (const auto& e : registered) {
    EXPECT_EQ(e.page, "keybindings");
    EXPECT_EQ(e.kind, 1);
  }
}

TEST(KeyBindingCatalogue, TheProgramsKeyMapGivesMergedRowsWithTheirContexts) {
  const toolkit::KeyMap map = program_keys();
  const auto rows = key_binding_rows(map, QuitShortcut::Hold);
  struct Case {
    const char* id;
    const char* when;
    const char* label;
    Keys keys;
  } cases[] = {
      // ctrl-z in two contexts: two rows of one id.
      {"thread.undo", "always", "Thread: Undo", {{"Ctrl", "Z"}}},
      {"thread.undo", "always > Input", "Thread: Undo", {{"Ctrl", "Z"}}},
      // Two bindings of one action in one context: one row, in registration order.
      {"chat.new", "Always", "Chat: New", {{"Ctrl", "N"}, {"Ctrl", "Shift", "O"}}},
      {"thread.previous", "Always", "Thread: Previous", {{"Ctrl", "Shift", "["}, {"Ctrl", "{"}}},
      {"settings.open", "Always", "Settings: Toggle", {{"Ctrl", ","}}},
      {"settings.close", "settingsOpen", "Settings: Close", {{"Esc"}}},
      {"thread.stop", "composerFocus", "Thread: Stop", {{"Esc"}}},
      {"chat.find", "composerFocus > Input", "Chat: Find", {{"Ctrl", "F"}}},
      {"terminal.paste", "terminalFocus", "Terminal: Paste", {{"Ctrl", "Shift", "V"}, {"Shift", "Insert"}}},
      {"theme.select", "Always", "Theme: Select", {{"Ctrl", "Alt", "A"}}},
      {"app.quit", "Always", "App: Quit (hold, or press twice)", {{"Ctrl", "Q"}}},
      // Actions the catalogue does not name keep their full name in the id.
      {"app.quorline_code::SelectPrevious", "CommandPalette > Input", "Select Previous", {{"\u2191"}}},
      {"app.quorline_code::PaletteBack", "CommandPalette > Input", "Palette Back", {{"Backspace"}}},
      {"app.quorline_code::Dismiss", "InlineRename > Input", "Dismiss", {{"Esc"}}},
  };
  for (const Case& c : cases) {
    const KeyBindingRow* row = find_row(rows, c.id, c.when);
    ASSERT_NE(row, nullptr) << c.id << " / " << c.when;
    EXPECT_EQ(row->label, c.label) << c.id;
    EXPECT_EQ(row->keys, c.keys) << c.id << " / " << c.when;
  }
  EXPECT_EQ(key_binding_group("app.quorline_code::SelectPrevious"), "Other");
  // The terminal's pass-through keys are the toolkit's no-op: never a row.
  for (const KeyBindingRow& r : rows) EXPECT_TRUE(r.id.find("NoAction") == std::string::npos) << r.id;
  // Each (id, when) once.
  std::set<std::pair<std::string, std::string>> seen;
  for (const KeyBindingRow& r : rows) EXPECT_TRUE(seen.insert({r.id, r.when}).second) << r.id << " " << r.when;
  // The first rows come in the key map's order.
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "sidebar.toggle");
  EXPECT_EQ(rows[1].id, "commandPalette.toggle");
  EXPECT_EQ(rows[2].id, "chat.new");
}

TEST(KeyBindingCatalogue, MergesRepeatsAndQuitLabels) {
  toolkit::KeyMap map;
  ASSERT_FALSE(map.add_bindings({toolkit::bind<actions::NewThread>("ctrl-n"), toolkit::bind<actions::NewThread>("ctrl-n"),
                                 toolkit::bind<actions::FocusSearch>("ctrl-p", "Workspace"),
                                 toolkit::bind<actions::ToggleCommandPalette>("ctrl-k", "Workspace"),
                                 toolkit::bind<actions::Quit>("ctrl-q"), toolkit::bind<toolkit::NoAction>("ctrl-w")}));
  struct Case {
    QuitShortcut quit;
    const char* label;
  } cases[] = {{QuitShortcut::Press, "App: Quit"},
               {QuitShortcut::Hold, "App: Quit (hold, or press twice)"},
               {QuitShortcut::Double, "App: Quit (press twice)"}};
  for (const Case& c : cases) {
    const auto rows = key_binding_rows(map, c.quit);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].keys, (Keys{{"Ctrl", "N"}})) << "a repeated binding is added once";
    EXPECT_EQ(rows[1].id, "commandPalette.toggle");
    EXPECT_EQ(rows[1].when, "always");
    EXPECT_EQ(rows[1].keys, (Keys{{"Ctrl", "P"}, {"Ctrl", "K"}}));
    EXPECT_EQ(rows[2].label, c.label);
  }
  EXPECT_TRUE(key_binding_rows(toolkit::KeyMap{}, QuitShortcut::Hold).empty());
  // A batch naming an unknown key is refused whole: the rows stay as they were.
  const auto before = key_binding_rows(map, QuitShortcut::Hold);
  EXPECT_TRUE(map.add_bindings({toolkit::bind<actions::NewThread>("ctrl-t"), toolkit::bind<actions::Quit>("ctrl-frobnicate")}));
  EXPECT_EQ(key_binding_rows(map, QuitShortcut::Hold), before);
}

TEST(KeyBindingCatalogue, WhenTextsFallbackLabelsAndGroups) {
  struct When {
    const char* context;
    const char* when;
  } whens[] = {{"", "Always"},
               {"Workspace", "always"},
               {"Workspace > Input", "always > Input"},
               {"ChatView > Input", "composerFocus > Input"},
               {"CommandPalette > Input", "CommandPalette > Input"},
               {"SettingsView", "settingsOpen"},
               {"Terminal", "terminalFocus"}};
  for (const When& w : whens) EXPECT_EQ(key_binding_when(w.context), w.when) << w.context;

  struct Label {
    const char* action;
    const char* label;
  } labels[] = {{"quorline_code::SelectNext", "Select Next"},
                {"quorline_code::PaletteBack", "Palette Back"},
                {"quorline_code::ÜberÄction", "Über Äction"},
                {"quorline_code::X", "X"},
                {"a::b::OpenURL", "Open U R L"}};
  for (const Label& l : labels) EXPECT_EQ(fallback_key_label(l.action), l.label) << l.action;

  struct Group {
    const char* id;
    const char* group;
  } groups[] = {{"sidebar.toggle", "Navigation"},   {"editor.openFavorite", "Navigation"},
                {"thread.copyReference", "Threads"}, {"chat.new", "Threads"},
                {"modelPicker.jump", "Composer"},    {"terminal.paste", "Terminal"},
                {"preview.toggle", "Preview & diff"}, {"appearance.cycle", "Appearance"},
                {"usage.open", "Other"},             {"project.add", "Other"},
                {"settings.open", "Other"},          {"settings.close", "Other"},
                {"app.quit", "Other"},               {"terminal", "Terminal"},
                {"Terminal.x", "Other"},             {"", "Other"}};
  for (const Group& g : groups) EXPECT_EQ(key_binding_group(g.id), g.group) << g.id;
}

TEST(KeyBindingCatalogue, ComposerKeysFollowTheSendShortcut) {
  struct Case {
    SendShortcut send;
    Keys send_keys, new_line, alternate;
  } cases[] = {
      {SendShortcut::Enter, {{"Enter"}}, {{"Shift", "Enter"}}, {{"Ctrl", "Enter"}}},
      {SendShortcut::ModEnterMultiline, {{"Enter"}, {"Ctrl", "Enter"}}, {{"Shift", "Enter"}}, {{"Ctrl", "Shift", "Enter"}}},
      {SendShortcut::ModEnter, {{"Ctrl", "Enter"}}, {{"Enter"}}, {{"Ctrl", "Shift", "Enter"}}},
  };
  for (const Case& c : cases) {
    const auto rows = composer_key_rows(c.send);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].keys, c.send_keys);
    EXPECT_EQ(rows[1].keys, c.new_line);
    EXPECT_EQ(rows[2].keys, c.alternate);
    EXPECT_EQ(rows[2].when, "composerFocus && turnRunning");
    EXPECT_EQ(rows[3].keys, (Keys{{"/"}}));
    EXPECT_EQ(rows[4].keys, (Keys{{"$"}}));
    EXPECT_EQ(rows[5].keys, (Keys{{"Ctrl", "1\u20139"}}));
    EXPECT_EQ(rows[5].when, "modelPickerOpen");
  }
}

// ---- the page ----

std::vector<std::string> labels_of(const std::vector<KeyBindingRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.label + " | " + r.when);
  return out;
}

TEST(KeyBindingsPage, SortsByLabelBytesAndFiltersByLabelWhenIdOrKeys) {
  const toolkit::KeyMap map = program_keys();
  const auto all = sorted_key_binding_rows(key_binding_rows(map, QuitShortcut::Hold), composer_key_rows(SendShortcut::Enter));
  for (std::size_t i = 0; i + 1 < all.size(); ++i) EXPECT_LE(all[i].label, all[i + 1].label) << i;
  // "Chat: New" before "Chat: New Local"; the two undo rows stay side by side, in their order.
  const auto chat = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.label == "Chat: New"; });
  ASSERT_NE(chat, all.end());
  EXPECT_EQ((chat + 1)->label, "Chat: New Local");
  const auto undo = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.id == "thread.undo"; });
  ASSERT_NE(undo, all.end());
  EXPECT_EQ(undo->when, "always");
  EXPECT_EQ((undo + 1)->when, "always > Input");

  auto filter = [&](const char* typed) { return filter_key_binding_rows(all, key_binding_query(QString::fromUtf8(typed))); };
  EXPECT_EQ(filter("").size(), all.size());
  EXPECT_EQ(filter("   ").size(), all.size());
  EXPECT_EQ(labels_of(filter(" Ctrl ")), labels_of(filter("ctrl")));
  for (const auto& r : filter("always"))
    EXPECT_TRUE(r.when == "Always" || r.when.starts_with("always")) << r.label << " " << r.when;
  EXPECT_FALSE(filter("always").empty());
  for (const auto& r : filter("composerfocus")) EXPECT_TRUE(r.when.starts_with("composerFocus")) << r.label;
  EXPECT_EQ(filter("composerfocus").size(), 5u + 11u + 3u)
      << "the composer's five, the ChatView bindings and the composer input's own three";
  for (const auto& r : filter("+")) {
    bool long_sequence = false;
    for (const auto& s : r.keys) long_sequence |= s.size() >= 2;
    EXPECT_TRUE(long_sequence) << r.label;
  }
  for (const auto& r : filter("app.")) EXPECT_TRUE(r.id.starts_with("app.")) << r.label;
  const auto alternate = filter("ctrl+shift+enter");
  ASSERT_EQ(alternate.size(), 1u) << "Ctrl+Enter is the alternate under the Enter shortcut";
  EXPECT_EQ(alternate[0].id, "composer.steerQueued") << "Ctrl+Shift+Enter steers the next queued message";
  const auto with_enter = filter("enter");
  EXPECT_EQ(with_enter.size(), 4u) << "send, new line, the alternate and the steer";
  EXPECT_TRUE(filter("no such binding").empty());
}

TEST(KeyBindingsPage, GroupsInTheirOrderAndAnEmptySearchShowsTheNote) {
  toolkit::KeyMap map = program_keys();
  SendShortcut send = SendShortcut::ModEnter;
  KeyBindingsPage page({&map, [] { return QuitShortcut::Press; }, [&send] { return send; }});
  const auto& groups = page.group_list().rows();
  ASSERT_EQ(groups.size(), 8u);
  EXPECT_EQ(groups[0].title, "Navigation");
  EXPECT_EQ(groups[7].title, "Other");
  EXPECT_FALSE(groups[6].shown) << "no project scripts are bound";
  EXPECT_FALSE(page.no_matches());
  std::vector<QString> other;
  for (const auto& r : page.rows_of(7).rows()) other.push_back(r.label);
  EXPECT_EQ(other, (std::vector<QString>{"App: Quit", "Dismiss", "Dismiss", "Dismiss", "Dismiss", "Palette Back",
                                         "Select Next", "Select Next", "Select Next", "Select Previous",
                                         "Select Previous", "Select Previous", "Settings: Close", "Settings: Toggle",
                                         "Usage: Open"}));
  const KeyRowData& first = page.rows_of(0).rows().front();
  EXPECT_EQ(first.label, "Command Palette: Toggle");
  EXPECT_EQ(first.element_id, "keybinding-commandPalette.toggle-Always");

  page.setQuery(QStringLiteral("ctrl+shift+enter"));
  ASSERT_EQ(page.rows_of(2).rows().size(), 2u) << "under Ctrl+Enter the alternate is Ctrl+Shift+Enter";
  EXPECT_EQ(page.rows_of(2).rows()[0].id, "composer.sendAlternate");
  EXPECT_EQ(page.rows_of(2).rows()[1].id, "composer.steerQueued");
  for (int g : {0, 1, 3, 4, 5, 6, 7}) EXPECT_FALSE(groups[std::size_t(g)].shown) << g;

  page.setQuery(QStringLiteral("zzz"));
  EXPECT_TRUE(page.no_matches());
  for (const auto& g : groups) EXPECT_FALSE(g.shown) << g.title.toStdString();
  page.setQuery(QString());
  EXPECT_TRUE(groups[0].shown);
}

// ---- the settings search with the key-binding candidates ----

struct Hit {
  std::string title;
  int score;
  friend bool operator==(const Hit&, const Hit&) = default;
};
std::ostream& operator<<(std::ostream& out, const Hit& h) { return out << h.title << " (" << h.score << ")"; }

std::vector<Hit> search(const char* query) {
  std::vector<Hit> out;
  // The program's rows: its settings, then its key bindings.
  static const std::vector<settings_search::SearchEntry> all = test::with_bindings(test::program_search_rows(1));
  for (const auto& m : settings_search::search_settings_scored(query, all))
    out.push_back({std::string(m.entry.title), m.score});
  return out;
}

TEST(SettingsSearchExamples, QueriesGiveTheirOrderedTitlesAndScores) {
  struct Case {
    const char* query;
    std::vector<Hit> hits;
  } cases[] = {
      {"send",
       {{"Send shortcut", 4},
        {"Follow-up behavior", 1},
        {"Composer: Send", 3},
        {"Composer: Opposite Queue or Steer Action", 1}}},
      {"SEND",
       {{"Send shortcut", 4},
        {"Follow-up behavior", 1},
        {"Composer: Send", 3},
        {"Composer: Opposite Queue or Steer Action", 1}}},
      {"quit", {{"Quit shortcut", 4}, {"App: Quit", 3}}},
      {"Theme", {{"Themes", 4}, {"Theme: Select", 4}}},
      {"worktree delete",
       {{"Delete worktrees with deleted threads", 2},
        {"Delete inactive worktrees", 2},
        {"Delete merged worktrees", 2},
        {"Delete unchanged worktrees", 2}}},
      {"Auto settle",
       {{"Auto-settle inactive threads", 4},
        {"Auto-settle merged threads", 4},
        {"Days of inactivity before auto-settle", 3}}},
      {"$", {{"Show skills in slash menu", 1}}},
      {"1-9", {}},
      {"--", {}},
      {"   ", {}},
      {"git", {{"Themes", 1}, {"Background activity", 1}, {"Submodules", 1}, {"Source control", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(c.query), c.hits) << c.query;
}

TEST(SettingsSearchExamples, KeybindingsListsThePageThenEveryCandidateInOrder) {
  const auto hits = search("keybindings");
  ASSERT_EQ(hits.size(), 50u);
  EXPECT_EQ(hits[0], (Hit{"Keybindings", 5}));
  for (std::size_t i = 0; i < 49; ++i)
    EXPECT_EQ(hits[i + 1], (Hit{std::string(key_binding_search_entries()[i].title), 1})) << i;
}

}  // namespace
}  // namespace qc::keybindings
