// The chat view with a catalog: the model chip's label, a model chosen in the picker reaching
// the session (or asking for a new thread of another instance), the "/" menu from the agent's
// commands and "/model" opening the picker, the models hidden in the settings left out of it, and
// the placeholder without an enabled provider.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/pickers/model_picker.h"
#include "view_fixture.h"

namespace qc::chat::test {
namespace {

TEST(ChatViewCatalog, ModelChipAndAChosenModel) {
  auto catalog = make_catalog();
  ViewFixture f;
  f.session->model = "sonnet";
  f.view.set_catalog(catalog.get());
  // Two Claude accounts are on: the chip names the thread's.
  EXPECT_EQ(f.view.controls().chips().model_label, "Sonnet · Claude");
  EXPECT_EQ(f.view.controls().chips().model_tooltip, "Sonnet · Claude · Ctrl+Shift+M");

  EXPECT_TRUE(f.act(actions::ToggleModelPicker()));
  EXPECT_EQ(f.view.open_popover(), ComposerPopover::Model);
  // The open picker is not covered by its chip's tooltip; the others keep theirs.
  EXPECT_EQ(f.view.controls().chips().model_tooltip, "");
  EXPECT_NE(f.view.controls().chips().access_tooltip, "");
  f.view.set_popover_open(ComposerPopover::Access, true);
  EXPECT_EQ(f.view.controls().chips().access_tooltip, "");
  EXPECT_EQ(f.view.controls().chips().model_tooltip, "Sonnet · Claude · Ctrl+Shift+M");
  f.view.set_popover_open(ComposerPopover::Model, true);
  auto* picker = qobject_cast<pickers::ModelPicker*>(f.view.controls().property("modelPicker").value<QObject*>());
  ASSERT_NE(picker, nullptr);
  const auto before = f.written->size();
  picker->on_choose(pickers::test::model("claude", "opus", "Opus", Provider::Claude));
  EXPECT_FALSE(f.view.open_popover());
  EXPECT_EQ(f.session->model, "opus");
  EXPECT_GT(f.written->size(), before);  // the running agent is told
  EXPECT_EQ(f.view.controls().chips().model_label, "Opus · Claude");

  // Another agent kind, or another account of the same one: the workspace is asked for a new thread.
  std::vector<std::string> switched;
  QObject::connect(&f.view, &ChatView::switchProvider,
                   [&](const QString& i, const QString& m) { switched.push_back((i + ":" + m).toStdString()); });
  picker->on_choose(pickers::test::model("pi", "openai/gpt-x", "GPT X", Provider::Pi));
  picker->on_choose(pickers::test::model("work", "haiku", "Haiku", Provider::Claude));
  EXPECT_EQ(switched, (std::vector<std::string>{"pi:openai/gpt-x", "work:haiku"}));
  EXPECT_EQ(f.session->model, "opus");
  EXPECT_EQ(f.session->instance, "claude");
}

// A model hidden in the settings is not offered; shown again, it is, once the catalog follows
// the change (as its link to the settings does).
TEST(ChatViewCatalog, TheModelPickerLeavesOutHiddenModels) {
  qc::test::TempDir config;
  qc::test::ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
  settings_store::reset_for_tests();
  jobs::Jobs jobs;
  settings::SettingsService service(jobs);
  service.update([](Settings& s) { s.hidden_models = {"claude:sonnet"}; });
  auto catalog = make_catalog();
  ViewFixture f;
  f.view.set_catalog(catalog.get());
  ASSERT_TRUE(f.act(actions::ToggleModelPicker()));  // opens on the thread's instance
  auto* picker = qobject_cast<pickers::ModelPicker*>(f.view.controls().property("modelPicker").value<QObject*>());
  ASSERT_NE(picker, nullptr);
  const auto keys = [&] {
    std::vector<std::string> out;
    for (const auto& row : picker->view().rows) out.push_back(row.key);
    return out;
  };
  EXPECT_EQ(keys(), (std::vector<std::string>{"claude:default", "claude:opus"}));
  service.update([](Settings& s) { s.hidden_models.clear(); });
  catalog->rebuild_model_lists();
  EXPECT_EQ(keys(), (std::vector<std::string>{"claude:default", "claude:opus", "claude:sonnet"}));
  jobs.wait_idle();
  settings_store::reset_for_tests();
}

TEST(ChatViewCatalog, SlashMenuFromTheAgentsCommands) {
  auto catalog = make_catalog();
  ViewFixture f;
  f.view.set_catalog(catalog.get());
  f.type("/m");
  const auto rows = f.view.menu().rows();
  ASSERT_EQ(rows.size(), 2);  // "model" and "memory" start with m
  EXPECT_EQ(rows[0].label, "/model");
  EXPECT_TRUE(f.key(Qt::Key_Down));
  EXPECT_EQ(f.view.menu().selection(), 1);
  EXPECT_TRUE(f.key(Qt::Key_Up));
  EXPECT_TRUE(f.key(Qt::Key_Return));  // "/model": the word goes, the picker opens
  EXPECT_EQ(f.view.composer().text(), "");
  EXPECT_EQ(f.view.open_popover(), ComposerPopover::Model);
  EXPECT_EQ(f.user_items(), 0u);

  f.type("/rev");
  EXPECT_TRUE(f.key(Qt::Key_Tab));
  EXPECT_EQ(f.view.composer().text(), "/review ");
  f.type("later /rev");  // not at the start of a line: no menu, Enter sends
  EXPECT_TRUE(f.view.menu().rows().isEmpty());
}

TEST(ChatViewCatalog, SkillsUnderTheDollarAndInTheSlashMenu) {
  auto catalog = make_catalog();
  ViewFixture f;
  f.view.set_catalog(catalog.get());
  // "$" lists only the user's own (skills), anywhere in the text.
  f.type("please $");
  auto rows = f.view.menu().rows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].label, "$ship-it");
  EXPECT_EQ(rows[0].pill, "Personal Skill");
  EXPECT_EQ(rows[1].description, "[path]");  // no description: the hint
  f.type("please $ti");
  EXPECT_TRUE(f.key(Qt::Key_Tab));
  EXPECT_EQ(f.view.composer().text(), "please $tidy ");
  f.type("$zzz");
  EXPECT_TRUE(f.view.menu().rows().isEmpty());
  EXPECT_EQ(f.view.menu().empty_text(), "No skills found. Try / to browse provider commands.");

  // Under "/" the skills follow the commands, marked, while the setting allows them.
  f.type("/");
  rows = f.view.menu().rows();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[3].prefix, "/skill:");
  EXPECT_EQ(rows[3].label, "ship-it");
  EXPECT_EQ(rows[3].pill, "Personal");
  f.settings.slash_skills = false;
  f.type("/s");
  EXPECT_TRUE(f.view.menu().rows().isEmpty());
  EXPECT_EQ(f.view.menu().empty_text(), "No matching command.");
}

TEST(ChatViewCatalog, NoEnabledProvider) {
  auto catalog = make_catalog(false);
  ViewFixture f;
  f.view.set_catalog(catalog.get());
  EXPECT_EQ(f.view.composer().placeholder(), "Enable a provider in Settings to send a message");
  EXPECT_TRUE(f.view.controls().chips().no_provider);
}

}  // namespace
}  // namespace qc::chat::test
