// The Connections page in the settings window: its two cards drawn by the page's own views,
// reached by the search's two rows, and its switch going the window's way for one setting.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "ui/settings/connections/connections_page.h"

namespace qc::ui {
namespace {

using testing::SettingsFixture;

TEST_F(SettingsFixture, TheConnectionsPageDrawsItsTwoCardsAndTheSearchReachesThem) {
  view->open();
  view->showPage("connections");
  EXPECT_TRUE(view->placeholder().isEmpty()) << "built";
  ASSERT_EQ(view->section_list().count(), 2);
  const auto content = [&](int entry) {
    return view->section_list().data(view->section_list().index(entry), SettingsSectionList::ContentRole).toString();
  };
  EXPECT_EQ(content(0), "connections-environment");
  EXPECT_EQ(content(1), "remote-environments");
  EXPECT_EQ(view->contentComponent("connections-environment").toString(),
            "qrc:/qt/qml/Quorline/Connections/MachineCard.qml");
  EXPECT_EQ(view->contentComponent("remote-environments").toString(),
            "qrc:/qt/qml/Quorline/Connections/EnvironmentsCard.qml");
  auto* page = qobject_cast<connections::ConnectionsPage*>(view->pageModel("connections-environment"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(view->pageModel("remote-environments"), page) << "one model for both cards";

  page->toggleServer();
  EXPECT_TRUE(saved().remote_server) << "through the window's change path";
  EXPECT_TRUE(page->serving_allowed());

  for (const auto& [typed, id] : {std::pair{"pairing code", "connections-environment"}, std::pair{"add host", "remote-environments"}}) {
    view->showPage("general");
    view->setSearchText(QString::fromLatin1(typed));
    const auto results = view->current_results();
    const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.id == id; });
    ASSERT_NE(it, results.end()) << typed;
    view->openResult(int(it - results.begin()));
    EXPECT_EQ(view->page().toStdString(), "connections") << typed;
    ASSERT_TRUE(view->section_list().section_of(QString::fromLatin1(id))) << id;
  }
}

}  // namespace
}  // namespace qc::ui
