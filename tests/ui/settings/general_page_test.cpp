// The General page over a real settings service, engine and catalog: every row of its table
// (controls, visibility, descriptions, resets, the four pairs), the writes of its switches,
// menus and stepper, the links to other pages, the legacy fold, and the model, reasoning and
// permission menus.
#include <fstream>
#include <set>

#include "catalog/catalog.h"
#include "support/scoped_env.h"
#include "ui/settings/general/general_menus.h"
#include "ui/settings/general/general_page.h"
#include "ui/settings/general/general_rows.h"
#include "ui/settings/settings_fixture.h"

namespace qc::ui::testing {
namespace {

using general::general_rows;

catalog::ModelEntry model(const std::string& instance, const std::string& id, Provider kind = Provider::Claude) {
  catalog::ModelEntry m;
  m.instance = instance;
  m.id = id;
  m.resolved = id;
  m.display_name = id;
  m.kind = kind;
  return m;
}

ProviderInstance instance(const std::string& id, Provider kind, bool enabled = true) {
  ProviderInstance p;
  p.id = id;
  p.kind = kind;
  p.enabled = enabled;
  return p;
}

class GeneralPageTest : public SettingsFixture {
 protected:
  std::vector<ProviderInstance> providers{instance("claude", Provider::Claude), instance("pi", Provider::Pi),
                                          instance("jcode", Provider::Jcode)};
  std::vector<std::string> hidden;
  std::unique_ptr<catalog::Catalog> catalog;

  void SetUp() override {
    SettingsFixture::SetUp();
    catalog::CatalogServices cs;
    cs.provider_instances = [this] { return providers; };
    cs.model_order = [] { return std::vector<std::string>{}; };
    cs.is_model_hidden = [this](const std::string& key) {
      return std::find(hidden.begin(), hidden.end(), key) != hidden.end();
    };
    cs.update_checks = [] { return false; };
    catalog = std::make_unique<catalog::Catalog>(std::move(cs), providers, std::vector<std::string>{});
    report("claude", {model("claude", "opus"), model("claude", "haiku")});
    report("pi", {model("pi", "gpt", Provider::Pi)});
    report("jcode", {model("jcode", "sonnet", Provider::Jcode)});
    view.reset();
    // The page finds the catalog in the pool.
    pool.add_shared(*catalog);
    SettingsViewServices s;
    s.settings = service.get();
    s.engine = engine.get();
    s.modules = &pool;
    s.next_frame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
    s.after = [this](int ms, std::function<void()> fn) { timers.emplace_back(ms, std::move(fn)); };
    view = std::make_unique<SettingsView>(std::move(s));
  }
  void report(const std::string& id, std::vector<catalog::ModelEntry> models) {
    catalog::ProbeData data;
    data.models = std::move(models);
    catalog->apply_probe_report(id, {data, std::nullopt});
  }
  const SettingRowData* row(const char* id) { return view->section_list().find_row(QString::fromLatin1(id)); }
  const RowPart* part(const char* row_id, const char* part_id) {
    const SettingRowData* r = row(row_id);
    return r ? r->part(QString::fromLatin1(part_id)) : nullptr;
  }
  void write(const std::function<void(Settings&)>& edit) {
    service->update(edit);
    view->render();
  }
  // The entry of a menu part by its label, as a pick's index.
  int entry(const char* row_id, const char* part_id, const char* label) {
    const RowPart* p = part(row_id, part_id);
    if (!p) return -1;
    for (std::size_t i = 0; i < p->menu.size(); ++i)
      if (p->menu[i].label == QString::fromUtf8(label)) return int(i);
    return -1;
  }
};

TEST(GeneralRows, TheTableHoldsTheSearchIndexsGeneralRowsOnce) {
  std::set<std::string_view> ids;
  for (const auto& r : general_rows()) EXPECT_TRUE(ids.insert(r.id).second) << r.id;
  std::set<std::string_view> indexed;
  const SettingsPageEntry page = general::general_page_entry();
  for (const auto& e : page.search) indexed.insert(e.id);
  // Every indexed row is one of the page's; the close confirmation is the one row the index leaves out.
  std::vector<std::string_view> unindexed;
  std::set_difference(ids.begin(), ids.end(), indexed.begin(), indexed.end(), std::back_inserter(unindexed));
  EXPECT_EQ(unindexed, (std::vector<std::string_view>{"close-confirmation"}));
  EXPECT_TRUE(std::includes(ids.begin(), ids.end(), indexed.begin(), indexed.end()));
  EXPECT_EQ(general_rows().size(), 45u);
}

TEST_F(GeneralPageTest, AtTheDefaultsNoRowResetsAndTheDaysAndLegacyRowsAreHidden) {
  const auto& sections = view->section_list();
  ASSERT_EQ(sections.count(), 9);
  const char* titles[] = {"New threads", "Organization", "Behavior", "Projects & threads", "Confirmations",
                          "Text generation", "About", "Diagnostics", "Legacy features"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(sections.head(i).title, titles[i]);
  EXPECT_EQ(sections.head(0).id, "project-defaults");
  EXPECT_EQ(sections.head(8).kind, "fold");
  for (const auto& general_row : general_rows()) {
    const SettingRowData* r = row(std::string(general_row.id).c_str());
    if (general_row.shown != general::GeneralShown::Always) {
      EXPECT_EQ(r, nullptr) << general_row.id;
      continue;
    }
    ASSERT_NE(r, nullptr) << general_row.id;
    EXPECT_FALSE(r->resettable) << general_row.id;
    EXPECT_EQ(r->label, QString::fromUtf8(general_row.label.data(), qsizetype(general_row.label.size())));
    EXPECT_FALSE(r->description.isEmpty()) << general_row.id;
  }
  EXPECT_NE(part("text-generation-model", "text-reasoning"), nullptr) << "claude:haiku is a text model";
  EXPECT_EQ(part("text-generation-model", "text-model")->label, "haiku");
  EXPECT_EQ(row("default-model")->note, "Automatic");
  EXPECT_EQ(part("version", "")->text.isEmpty(), false);
  view->toggleFold(QStringLiteral("legacy"));
  EXPECT_NE(row("legacy-sidebar"), nullptr);
  view->toggleFold(QStringLiteral("legacy"));
  EXPECT_EQ(row("legacy-sidebar"), nullptr);
}

TEST_F(GeneralPageTest, EverySwitchWritesItsKeyAndItsResetWritesTheDefault) {
  view->toggleFold(QStringLiteral("legacy"));
  const Settings defaults = Settings::defaults();
  for (const auto& general_row : general_rows()) {
    if (general_row.control != general::GeneralControl::Switch) continue;
    const QString id = QString::fromUtf8(general_row.id.data(), qsizetype(general_row.id.size()));
    const QString control = QString::fromUtf8(general_row.control_id.data(), qsizetype(general_row.control_id.size()));
    const json::Value before = setting_value(saved(), general_row.key);
    const bool was_on = part(id.toStdString().c_str(), control.toStdString().c_str())->checked;
    view->toggleSwitch(id, control);
    EXPECT_NE(setting_value(saved(), general_row.key), before) << general_row.id;
    EXPECT_NE(part(id.toStdString().c_str(), control.toStdString().c_str())->checked, was_on) << general_row.id;
    EXPECT_EQ(row(id.toStdString().c_str())->resettable, general_row.resettable) << general_row.id;
    if (!general_row.resettable) {
      view->toggleSwitch(id, control);
      continue;
    }
    view->resetRow(id);
    EXPECT_EQ(setting_value(saved(), general_row.key), setting_value(defaults, general_row.key)) << general_row.id;
    EXPECT_FALSE(row(id.toStdString().c_str())->resettable) << general_row.id;
  }
  EXPECT_FALSE(row("in-app-notifications")->resettable);
}

TEST_F(GeneralPageTest, EveryMenuRowStoresItsOptionsAndShowsTheirLabels) {
  for (const auto& general_row : general_rows()) {
    if (general_row.control != general::GeneralControl::Select) continue;
    const QString id = QString::fromUtf8(general_row.id.data(), qsizetype(general_row.id.size()));
    const std::string rid = id.toStdString();
    const std::string control(general_row.control_id);
    for (std::size_t i = 0; i < general_row.options.size(); ++i) {
      view->chooseOption(id, int(i), QString::fromStdString(control));
      const json::Value stored = setting_value(saved(), general_row.key);
      const std::string text = stored.is_string() ? stored.get<std::string>() : stored.dump();
      EXPECT_EQ(text, general_row.options[i].second) << general_row.id;
      EXPECT_EQ(part(rid.c_str(), control.c_str())->current, int(i)) << general_row.id;
      EXPECT_EQ(part(rid.c_str(), control.c_str())->label.toStdString(), general_row.options[i].first) << general_row.id;
    }
    view->resetRow(id);
    EXPECT_FALSE(row(rid.c_str())->resettable) << general_row.id;
  }
}

TEST_F(GeneralPageTest, TheFourPairsResetTogether) {
  // Auto-settle inactive: on sets 3 days; the days row shows with its stepper.
  write([](Settings& s) { s.inactive_days = 12; });
  view->toggleSwitch(QStringLiteral("auto-settle-inactive-threads"), QStringLiteral("auto-settle-inactive"));
  EXPECT_TRUE(saved().auto_settle_inactive);
  EXPECT_EQ(saved().inactive_days, 3u);
  const RowPart* days = part("days-before-auto-settle", "inactive-days");
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->number, 3);
  EXPECT_TRUE(days->can_less);
  EXPECT_TRUE(days->can_more);
  EXPECT_FALSE(row("days-before-auto-settle")->resettable) << "the row above resets it";
  EXPECT_TRUE(row("auto-settle-inactive-threads")->resettable);
  view->resetRow(QStringLiteral("auto-settle-inactive-threads"));
  EXPECT_FALSE(saved().auto_settle_inactive);
  EXPECT_EQ(row("days-before-auto-settle"), nullptr);
  write([](Settings& s) { s.inactive_days = 12; });
  EXPECT_TRUE(row("auto-settle-inactive-threads")->resettable) << "the pair differs while the days row is hidden";
  view->resetRow(QStringLiteral("auto-settle-inactive-threads"));
  EXPECT_EQ(saved().inactive_days, 3u);

  // Notifications: the pair (notify, notify_sound) as four choices.
  view->chooseOption(QStringLiteral("thread-notifications"), 2, QStringLiteral("thread-notifications"));
  EXPECT_FALSE(saved().notify);
  EXPECT_TRUE(saved().notify_sound);
  view->chooseOption(QStringLiteral("thread-notifications"), 3, QStringLiteral("thread-notifications"));
  EXPECT_TRUE(saved().notify && saved().notify_sound);
  EXPECT_EQ(part("thread-notifications", "thread-notifications")->label, "Notifications with sound");
  view->resetRow(QStringLiteral("thread-notifications"));
  EXPECT_FALSE(saved().notify || saved().notify_sound);

  // The default model and reasoning.
  view->pickMenu(QStringLiteral("default-model"), QStringLiteral("default-model"), entry("default-model", "default-model", "opus"));
  view->pickMenu(QStringLiteral("default-model"), QStringLiteral("default-reasoning"),
                 entry("default-model", "default-reasoning", "High"));
  EXPECT_EQ(saved().default_model, "claude:opus");
  EXPECT_EQ(saved().default_reasoning, "high");
  EXPECT_TRUE(row("default-model")->note.isEmpty());
  EXPECT_TRUE(row("default-model")->resettable);
  view->resetRow(QStringLiteral("default-model"));
  EXPECT_FALSE(saved().default_model || saved().default_reasoning);

  // The text model and its reasoning; "Off" hides the reasoning menu.
  view->pickMenu(QStringLiteral("text-generation-model"), QStringLiteral("text-model"),
                 entry("text-generation-model", "text-model", "Off"));
  EXPECT_EQ(saved().text_model, "");
  EXPECT_EQ(part("text-generation-model", "text-reasoning"), nullptr);
  view->resetRow(QStringLiteral("text-generation-model"));
  EXPECT_EQ(saved().text_model, "claude:haiku");
  EXPECT_EQ(saved().text_reasoning, "low");
}

TEST_F(GeneralPageTest, TheDaysStepperStaysFromOneToNinety) {
  view->toggleSwitch(QStringLiteral("auto-settle-inactive-threads"), QStringLiteral("auto-settle-inactive"));
  struct Case {
    std::uint32_t days;
    bool less, more;
  } cases[] = {{1, false, true}, {90, true, false}, {89, true, true}};
  for (const Case& c : cases) {
    write([&](Settings& s) { s.inactive_days = c.days; });
    const RowPart* p = part("days-before-auto-settle", "inactive-days");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->can_less, c.less) << c.days;
    EXPECT_EQ(p->can_more, c.more) << c.days;
  }
  view->stepTo(QStringLiteral("days-before-auto-settle"), QStringLiteral("inactive-days-more"), 90);
  EXPECT_EQ(saved().inactive_days, 90u);
  view->stepTo(QStringLiteral("days-before-auto-settle"), QStringLiteral("inactive-days-more"), 91);
  EXPECT_EQ(saved().inactive_days, 90u) << "never past 90";
}

TEST_F(GeneralPageTest, StoredValuesTheMenusDoNotOffer) {
  write([](Settings& s) { s.project_grouping = ProjectGrouping::RepositoryPath; });
  EXPECT_TRUE(part("project-grouping", "project-grouping")->checked);
  EXPECT_TRUE(row("project-grouping")->resettable);
  view->toggleSwitch(QStringLiteral("project-grouping"), QStringLiteral("project-grouping"));
  EXPECT_EQ(saved().project_grouping, ProjectGrouping::Separate);
  view->toggleSwitch(QStringLiteral("project-grouping"), QStringLiteral("project-grouping"));
  EXPECT_EQ(saved().project_grouping, ProjectGrouping::Repository);

  write([](Settings& s) { s.project_order = ProjectOrder::Manual; });
  EXPECT_TRUE(part("project-order", "project-order")->label.isEmpty());
  EXPECT_EQ(part("project-order", "project-order")->current, -1);
  EXPECT_TRUE(row("project-order")->resettable);

  write([](Settings& s) { s.default_access = "plan"; });
  const RowPart* access = part("default-permissions", "default-access");
  EXPECT_EQ(access->label, "Plan");
  EXPECT_TRUE(access->menu[4].checked);
  view->pickMenu(QStringLiteral("default-permissions"), QStringLiteral("default-access"), 0);
  EXPECT_FALSE(saved().default_access.has_value());
  EXPECT_FALSE(row("default-permissions")->resettable);
  write([](Settings& s) { s.default_access = "sudo"; });
  EXPECT_EQ(part("default-permissions", "default-access")->label, "Automatic") << "an unknown mode";
  EXPECT_TRUE(part("default-permissions", "default-access")->menu[0].checked);
}

TEST_F(GeneralPageTest, DescriptionsFollowTheShownSettings) {
  test::TempDir bin;
  {
    test::ScopedEnv path("PATH", bin.path().c_str());
    write([](Settings& s) { s.notify = true; });
    EXPECT_EQ(row("thread-notifications")->description,
              "Notifications need notify-send (libnotify), which isn't installed. Sound only is still available.");
    write([](Settings& s) {
      s.notify = false;
      s.notify_sound = true;
    });
    EXPECT_TRUE(row("thread-notifications")->description.startsWith("System alerts"));
    std::ofstream(bin.path() / "notify-send") << "#!/bin/sh\n";
    std::filesystem::permissions(bin.path() / "notify-send", std::filesystem::perms::owner_all);
  }
  {
    test::ScopedEnv path("PATH", (bin.path().string() + ":/usr/bin").c_str());
    write([](Settings& s) { s.notify = true; });
    EXPECT_TRUE(row("thread-notifications")->description.startsWith("System alerts")) << "found on PATH";
  }
  struct Streams {
    Streaming value;
    const char* text;
  } streams[] = {{Streaming::Tokens, "Text appears token by token as the agent writes it."},
                 {Streaming::Paragraphs, "Each paragraph or code block appears as soon as it is complete."},
                 {Streaming::Turn, "Text appears once the agent finishes its turn."}};
  for (const Streams& c : streams) {
    write([&](Settings& s) { s.streaming = c.value; });
    EXPECT_EQ(row("response-streaming")->description, c.text);
  }
  write([](Settings& s) { s.send_shortcut = SendShortcut::ModEnter; });
  EXPECT_TRUE(row("follow-up-behavior")->description.endsWith("Press Ctrl + Shift + Enter to do the opposite for one message."));
  EXPECT_TRUE(row("follow-up-behavior")->description.startsWith("Queue follow-ups while the agent runs or steer the current run. Press"));
  write([](Settings& s) { s.background_activity = BackgroundActivity::Minimal; });
  EXPECT_EQ(row("background-activity")->description, "Also pauses background checks whenever the window is in the background.");
}

TEST_F(GeneralPageTest, LinksShowTheirPagesAndUpdateChecksProbeEveryProvider) {
  view->pressButton(QStringLiteral("diagnostics"), QStringLiteral("view-diagnostics"));
  EXPECT_EQ(view->page(), "diagnostics");
  view->showPage("general");
  view->pressButton(QStringLiteral("open-source-licenses"), QStringLiteral("view-licenses"));
  EXPECT_EQ(view->page(), "licenses");
  view->showPage("general");
  for (const auto& e : catalog->entries()) EXPECT_FALSE(e.probing) << e.instance.id;
  view->toggleSwitch(QStringLiteral("provider-update-checks"), QStringLiteral("update-checks"));
  EXPECT_FALSE(saved().update_checks) << "written first";
  for (const auto& e : catalog->entries()) EXPECT_TRUE(e.probing) << e.instance.id;
}

// ---- the menus ----

TEST_F(GeneralPageTest, TheModelMenusListTheCatalogsGroups) {
  const RowPart* models = part("default-model", "default-model");
  ASSERT_NE(models, nullptr);
  std::vector<QString> labels;
  for (const auto& e : models->menu) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<QString>{"Automatic", "", "Claude", "opus", "haiku", "", "Pi", "gpt \u00b7 ", "",
                                          "jcode", "sonnet \u00b7 "}));
  EXPECT_TRUE(models->menu[0].checked);
  // The text model never lists jcode.
  std::vector<QString> text;
  for (const auto& e : part("text-generation-model", "text-model")->menu) text.push_back(e.label);
  EXPECT_EQ(std::count(text.begin(), text.end(), QStringLiteral("jcode")), 0);
  EXPECT_EQ(part("text-generation-model", "text-model")->menu[4].checked, true) << "haiku is the text model";

  // A hidden model is not offered, yet the trigger still names it.
  hidden = {"claude:opus"};
  write([](Settings& s) { s.default_model = "claude:opus"; });
  models = part("default-model", "default-model");
  EXPECT_EQ(models->label, "opus");
  EXPECT_EQ(models->icon, "icons/asterisk.svg");
  for (const auto& e : models->menu) {
    EXPECT_NE(e.label, "opus");
    EXPECT_FALSE(e.checked) << e.label.toStdString();
  }
}

// A menu is made again only when what it shows changed: a click on another row hands out the
// menus made before (their very strings), a new value, catalog entry or hidden model remakes it.
TEST_F(GeneralPageTest, AMenuIsMadeAgainOnlyWhenWhatItShowsChanged) {
  // Where the text of its last entry is (made from the table's UTF-8 when the menu is made).
  auto made_at = [&](const char* row_id, const char* part_id) { return part(row_id, part_id)->menu.back().label.constData(); };
  auto labels = [&](const char* row_id, const char* part_id) {
    QStringList out;
    for (const auto& e : part(row_id, part_id)->menu) out << e.label;
    return out;
  };
  const QChar* models = made_at("default-model", "default-model");
  const QChar* reasoning = made_at("default-model", "default-reasoning");
  const QChar* access = made_at("default-permissions", "default-access");
  view->toggleSwitch(QStringLiteral("show-costs"), QStringLiteral("show-costs"));
  EXPECT_EQ(made_at("default-model", "default-model"), models);
  EXPECT_EQ(made_at("default-model", "default-reasoning"), reasoning);
  EXPECT_EQ(made_at("default-permissions", "default-access"), access);

  write([](Settings& s) { s.default_reasoning = "high"; });
  EXPECT_NE(made_at("default-model", "default-reasoning"), reasoning);
  EXPECT_EQ(part("default-model", "default-reasoning")->label, "High");
  EXPECT_EQ(made_at("default-model", "default-model"), models) << "the model menu did not change";

  report("pi", {model("pi", "gpt", Provider::Pi), model("pi", "o3", Provider::Pi)});
  view->render();
  EXPECT_TRUE(labels("default-model", "default-model").contains(QStringLiteral("o3 \u00b7 ")));
  hidden = {"pi:o3"};
  view->toggleSwitch(QStringLiteral("show-costs"), QStringLiteral("show-costs"));
  EXPECT_FALSE(labels("default-model", "default-model").contains(QStringLiteral("o3 \u00b7 "))) << "hidden now";
  EXPECT_TRUE(labels("default-model", "default-model").contains(QStringLiteral("gpt \u00b7 ")));
}

TEST(GeneralMenus, TriggersMenusAndPicks) {
  using general::model_menu;
  // No enabled instance.
  auto none = model_menu(std::nullopt, QStringLiteral("Automatic"), {}, {});
  ASSERT_EQ(none.entries.size(), 2u);
  EXPECT_EQ(none.entries[1].label, "No providers available");
  EXPECT_TRUE(none.entries[1].disabled);
  EXPECT_FALSE(none.pick(1).has_value());
  ASSERT_TRUE(none.pick(0).has_value());
  EXPECT_FALSE(none.pick(0)->has_value()) << "the unset entry";

  // A probing instance shows its heading and status.
  catalog::ModelDropdownGroup probing{"Pi", {}, "Asking for its models\u2026"};
  auto waiting = model_menu(std::nullopt, QStringLiteral("Automatic"), {probing}, {});
  ASSERT_EQ(waiting.entries.size(), 4u);
  EXPECT_EQ(waiting.entries[2].kind, RowMenuEntry::Kind::Heading);
  EXPECT_EQ(waiting.entries[3].label, "Asking for its models\u2026");
  EXPECT_TRUE(waiting.entries[3].disabled);

  // Values the catalog does not list.
  auto pi = model_menu(std::string("pi:anthropic/x"), QStringLiteral("Automatic"), {}, {});
  EXPECT_EQ(pi.label, "anthropic/x");
  EXPECT_EQ(pi.icon, "icons/pi.svg");
  auto bare = model_menu(std::string("whatever"), QStringLiteral("Automatic"), {}, {});
  EXPECT_EQ(bare.label, "whatever");
  EXPECT_TRUE(bare.icon.isEmpty());

  // Reasoning: Off and Minimal on the trigger only; Automatic and Default are two entries.
  auto minimal = general::reasoning_menu(std::string("minimal"), QStringLiteral("Default"));
  EXPECT_EQ(minimal.label, "Minimal");
  for (const auto& e : minimal.entries) EXPECT_FALSE(e.checked) << e.label.toStdString();
  std::vector<QString> text_labels;
  for (const auto& e : minimal.entries) text_labels.push_back(e.label);
  EXPECT_EQ(text_labels, (std::vector<QString>{"Default", "", "Low", "Medium", "High", "Extra High", "Max", "",
                                               "Claude only", "Ultracode", "Ultrathink"}));
  auto automatic = general::reasoning_menu(std::nullopt, QStringLiteral("Automatic"));
  EXPECT_EQ(automatic.entries[0].label, "Automatic");
  EXPECT_EQ(automatic.entries[2].label, "Default");
  EXPECT_FALSE(automatic.pick(0)->has_value());
  EXPECT_EQ(automatic.pick(2)->value_or(""), "default");
  EXPECT_EQ(automatic.pick(6)->value_or(""), "xhigh");
  EXPECT_EQ(automatic.pick(7)->value_or(""), "max");
  EXPECT_FALSE(automatic.pick(1).has_value()) << "a separator";
  EXPECT_EQ(general::reasoning_menu(std::string("nonsense"), QStringLiteral("Automatic")).label, "Automatic");

  auto access = general::permission_menu(std::nullopt);
  ASSERT_EQ(access.entries.size(), 6u);
  EXPECT_EQ(access.entries[0].description, "Start with the permissions of the thread you have open.");
  EXPECT_EQ(access.entries[5].icon, "icons/lock-open.svg");
  EXPECT_EQ(access.pick(5)->value_or(""), "bypassPermissions");
}

}  // namespace
}  // namespace qc::ui::testing
