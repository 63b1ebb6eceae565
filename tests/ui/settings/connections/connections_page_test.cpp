// The Connections page's model: what it shows from the stored link settings, the link's state
// and `hostname -I`, and what each control writes, over a real settings service.
#include <QtTest/QSignalSpy>

#include "connections_fixture.h"
#include "store/settings_edits.h"

namespace qc::ui::connections {
namespace {

using metal::LedState;
using test::ConnectionsFixture;

constexpr const char* kKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHwxyz";

TEST_F(ConnectionsFixture, TheServerRowsFollowTheSwitchTheLinkAndTheAddresses) {
  set([](Settings& s) { s.remote_key = kKey; });
  make_page();
  show_page();
  EXPECT_FALSE(page->view().serving_allowed) << "off by default: only the switch row";
  page->toggleServer();
  EXPECT_TRUE(saved().remote_server);
  EXPECT_TRUE(page->view().serving_allowed);
  EXPECT_EQ(page->view().status, (StatusLine{"Starting…", LedState::Amber, true})) << "the server is not up yet";

  link.snapshot.serving = true;
  link.snapshot.port = 47823;
  link.changed();
  EXPECT_EQ(page->view().status,
            (StatusLine{"Listening at 192.168.2.10:47823, 10.0.0.7:47823.", LedState::Green, false}));
  EXPECT_EQ(page->view().pairing_code, std::string("192.168.2.10:47823/") + kKey);

  link.snapshot.server_error = "Couldn't listen on port 47823: address in use";
  link.changed();
  EXPECT_EQ(page->view().status.led, LedState::Red);
  EXPECT_EQ(page->view().status.text, "Couldn't listen on port 47823: address in use");

  page->toggleServer();
  EXPECT_FALSE(saved().remote_server);
  EXPECT_FALSE(page->view().serving_allowed);
}

TEST_F(ConnectionsFixture, WithoutHostnameThereIsNoPairingCodeAndTheStatusNamesThePort) {
  test::ScopedEnv only_empty_bin{"PATH", bin.c_str()};
  std::filesystem::remove(bin + "/hostname");
  set([](Settings& s) { s.remote_server = true; });
  link.snapshot.serving = true;
  link.snapshot.port = 47823;
  make_page();
  show_page();
  EXPECT_EQ(page->view().status.text, "Listening on port 47823.");
  EXPECT_FALSE(page->view().pairing_code);
}

TEST_F(ConnectionsFixture, WithoutTheLinkThePageShowsAnEmptySnapshot) {
  link_present = false;
  set([](Settings& s) {
    s.remote_server = true;
    settings_store::add_remote(s, "remote-1", "Studio", "studio", "k");
  });
  make_page();
  show_page();
  EXPECT_EQ(page->view().status.text, "Starting…");
  EXPECT_TRUE(page->view().clients.empty());
  ASSERT_EQ(page->view().environments.size(), 1u);
  EXPECT_EQ(page->view().environments[0].status, (StatusLine{"Connecting…", LedState::Amber, false}));
  page->disconnectClient("1");  // nothing to drop it with
}

TEST_F(ConnectionsFixture, AnUnreadablePortIsRefusedAndTheFieldShowsTheStoredOneAgain) {
  set([](Settings& s) { s.remote_server = true; });
  link.snapshot.serving = true;
  make_page();
  show_page();
  EXPECT_EQ(page->port_text(), "47823");
  QSignalSpy seeded(page.get(), &ConnectionsPage::portSeeded);
  QSignalSpy saves(service.get(), &settings::SettingsService::changed);

  page->commitPort(" 8080 ");
  EXPECT_EQ(saved().remote_port, 8080);
  EXPECT_EQ(page->port_text(), " 8080 ") << "the field keeps what was typed";
  EXPECT_EQ(seeded.count(), 0);
  settle();  // the addresses are read again for the new port
  EXPECT_EQ(page->view().status.text, "Listening at 192.168.2.10:8080, 10.0.0.7:8080.");

  for (const char* bad : {"0", "80a", "65536", "-80", "+", "-"}) {
    toasts.clear();
    seeded.clear();
    page->commitPort(QString::fromLatin1(bad));
    EXPECT_EQ(saved().remote_port, 8080) << bad;
    ASSERT_EQ(toasts.size(), 1u) << bad;
    EXPECT_EQ(toasts[0], (std::pair<std::string, std::string>{"error", "Enter a port from 1 to 65535."}));
    EXPECT_EQ(seeded.count(), 1) << bad;
    EXPECT_EQ(page->port_text(), "8080") << bad;
  }
  saves.clear();
  page->commitPort("+8080");
  EXPECT_EQ(saves.count(), 0) << "the stored port again writes nothing";
  page->commitPort("");
  EXPECT_EQ(saved().remote_port, 47823) << "only an empty field means the default";
}

TEST_F(ConnectionsFixture, TheKeyIsMaskedCopiedWholeAndRenewed) {
  set([](Settings& s) {
    s.remote_server = true;
    s.remote_key = kKey;
  });
  link.snapshot.serving = true;
  link.snapshot.port = 47823;
  make_page();
  show_page();
  EXPECT_EQ(page->view().key_text, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022wxyz");
  page->toggleKeyShown();
  EXPECT_TRUE(page->key_shown());
  EXPECT_EQ(page->view().key_text, kKey);
  page->copyKey();
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], kKey);
  EXPECT_TRUE(toasts.empty()) << "copying the key says nothing";

  page->copyPairingCode();
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[1], QString("192.168.2.10:47823/") + kKey);
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"success", "Pairing code copied."}));

  page->makeNewKey();
  const std::string renewed = saved().remote_key;
  EXPECT_NE(renewed, kKey);
  EXPECT_FALSE(renewed.empty());
  EXPECT_EQ(page->view().key_text, renewed) << "still shown";
  page->copyPairingCode();
  EXPECT_EQ(copied.back(), QString::fromStdString("192.168.2.10:47823/" + renewed)) << "the old code is gone";
}

TEST_F(ConnectionsFixture, ConnectedDevicesAreListedAndDropped) {
  set([](Settings& s) { s.remote_server = true; });
  link.snapshot.serving = true;
  link.snapshot.clients = {{"laptop", "192.168.2.20:51000", 7}, {"tablet", "192.168.2.21:52000", 9}};
  make_page();
  show_page();
  ASSERT_EQ(page->view().clients.size(), 2u);
  EXPECT_EQ(page->view().clients[0], (ClientLine{7, "laptop · 192.168.2.20:51000"}));
  page->disconnectClient("7");
  EXPECT_EQ(link.dropped, std::vector<std::uint64_t>{7});
  ASSERT_EQ(page->view().clients.size(), 1u);
  EXPECT_EQ(page->view().clients[0].id, 9u);
  page->disconnectClient("not a number");
  EXPECT_EQ(link.dropped.size(), 1u);
}

TEST_F(ConnectionsFixture, TheFormAddsAHostUnderTheSmallestFreeId) {
  set([](Settings& s) {
    settings_store::add_remote(s, "remote-1", "Office", "office", "k1");
    settings_store::add_remote(s, "remote-3", "", "lab:9000", "k3");
  });
  link.snapshot.environment_states = {{"remote-1", EnvironmentState::Connected, "office-pc"},
                                      {"remote-3", EnvironmentState::Denied, "Wrong key."}};
  make_page();
  show_page();
  ASSERT_EQ(page->view().environments.size(), 2u);
  EXPECT_EQ(page->view().environments[0].description, "office:47823 · Connected to office-pc");
  EXPECT_EQ(page->view().environments[1].label, "lab:9000");
  EXPECT_EQ(page->view().environments[1].status, (StatusLine{"Wrong key.", LedState::Red, false}));

  QSignalSpy focus(page.get(), &ConnectionsPage::pairingFocusRequested);
  page->openForm();
  EXPECT_TRUE(page->form_open());
  EXPECT_EQ(focus.count(), 1);
  page->set_pairing_text("192.168.2.10");
  page->set_name_text("Studio");
  page->cancelForm();
  EXPECT_FALSE(page->form_open());
  page->openForm();
  EXPECT_EQ(page->pairing_text(), "192.168.2.10") << "Cancel keeps the text for the next opening";

  page->connectEnvironment();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"error", kAddEnvironmentError}));
  EXPECT_TRUE(page->form_open());
  EXPECT_EQ(page->name_text(), "Studio");
  EXPECT_EQ(saved().remotes.size(), 2u) << "nothing stored without a key";

  page->set_key_input_text(" secret ");
  page->connectEnvironment();
  const std::vector<RemoteHost> hosts = saved().remotes;
  ASSERT_EQ(hosts.size(), 3u);
  EXPECT_EQ(hosts[2], (RemoteHost{"remote-2", "Studio", "192.168.2.10", "secret", true, false}));
  EXPECT_FALSE(page->form_open());
  EXPECT_TRUE(page->pairing_text().isEmpty() && page->name_text().isEmpty() && page->key_input_text().isEmpty());
  EXPECT_EQ(page->view().environments[2].status.text, "Connecting…");

  page->toggleEnvironment("remote-1");
  EXPECT_FALSE(saved().remotes[0].enabled);
  EXPECT_EQ(page->view().environments[0].status, (StatusLine{"Off", LedState::Off, false}))
      << "off though its connection state is still there";
  page->toggleEnvironment("remote-1");
  EXPECT_TRUE(saved().remotes[0].enabled);

  page->removeEnvironment("remote-1");
  ASSERT_EQ(saved().remotes.size(), 2u);
  page->openForm();
  page->set_pairing_text("10.0.0.9:47823/k9");
  page->connectEnvironment();
  EXPECT_EQ(saved().remotes.back().id, "remote-1") << "the removed host's id is used again";
  page->removeEnvironment("gone");
  EXPECT_EQ(saved().remotes.size(), 3u);
}

}  // namespace
}  // namespace qc::ui::connections
