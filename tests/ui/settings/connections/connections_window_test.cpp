// Both cards of the Connections page and the offer's dialog in an offscreen window, driven by
// element id like a user: every control of the page clicked, `hostname` faked on PATH, the link's
// state from a stand-in; screenshots of each state in Graphite and Bone (in the build folder).
#include <QAccessible>
#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "connections_fixture.h"
#include "store/settings_edits.h"
#include "support/theme_switch.h"
#include "ui/metal/qml_scene.h"
#include "ui/settings/connections/settings_offer.h"
#include "ui/workspace/frame_dialog.h"

namespace qc::ui::connections {
namespace {

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Connections
import Quorline.Workspace

Window {
    width: 1100; height: 1300
    color: ActivePalette.window_bg
    Column {
        x: 24; y: 16
        width: 1024
        spacing: 40
        MachineCard { width: parent.width; model: connectionsPage }
        EnvironmentsCard { width: parent.width; model: connectionsPage }
    }
    DialogLayer { dialog: frameDialog }
}
)QML";

constexpr const char* kShownKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHwxyz";

class ConnectionsWindow : public test::ConnectionsFixture, public ::testing::WithParamInterface<bool> {
 protected:
  metal::ThemeState theme;
  FrameDialogModel dialog;
  std::unique_ptr<metal::testing::QmlScene> scene;

  void SetUp() override {
    ConnectionsFixture::SetUp();
    set([](Settings& s) {
      s.remote_key = kShownKey;
      settings_store::add_remote(s, "remote-1", "Studio", "studio", "k1");
    });
    link.snapshot.environment_states = {{"remote-1", EnvironmentState::Connected, "studio-pc"}};
    make_page();
    test::set_theme(theme, GetParam() ? "graphite" : "bone", GetParam());
    scene = std::make_unique<metal::testing::QmlScene>(
        kScene, QUrl(QStringLiteral("qrc:/test/ConnectionsScene.qml")), &theme, [this](QQmlEngine& engine) {
          engine.rootContext()->setContextProperty("connectionsPage", page.get());
          engine.rootContext()->setContextProperty("frameDialog", &dialog);
        });
    show_page();
  }
  void TearDown() override {
    scene.reset();
    ConnectionsFixture::TearDown();
  }
  void settle_window() {
    settle();
    (void)QQuickTest::qWaitForPolish(scene->window());
    QTest::qWait(20);
  }
  bool shown(const QString& id) {
    QQuickItem* i = scene->item(id);
    return i && i->isVisible();
  }
  QVariant property(const QString& id, const char* name) {
    QQuickItem* i = scene->item(id);
    return i ? i->property(name) : QVariant();
  }
  bool click(const QString& id) {
    const bool clicked = scene->click(id);
    settle_window();
    return clicked;
  }
  void type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(scene->window(), c.toLatin1());
  }
  // Replaces the field's text as a user would: click, select all, type, and Enter.
  void enter(const QString& field, const QString& text) {
    ASSERT_TRUE(click(field));
    QTest::keyClick(scene->window(), Qt::Key_A, Qt::ControlModifier);
    type(text);
    QTest::keyClick(scene->window(), Qt::Key_Return);
    settle_window();
  }
  QString focused() {
    QQuickItem* f = scene->window()->activeFocusItem();
    return f ? f->objectName() : QString();
  }
  void shoot(const QString& name) {
    settle_window();
    const QString out = QStringLiteral(QC_CONNECTIONS_SHOTS);
    QDir().mkpath(out);
    ASSERT_TRUE(scene->grab().save(out + "/" + name + (GetParam() ? "-graphite" : "-bone") + ".png"));
  }
};

TEST_P(ConnectionsWindow, ThisMachine) {
  ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  settle_window();
  EXPECT_TRUE(shown("remote-server"));
  EXPECT_FALSE(property("remote-server", "checked").toBool());
  for (const char* hidden : {"remote-server-led", "remote-port", "show-key", "copy-pairing", "connected-devices-none"})
    EXPECT_FALSE(shown(hidden)) << hidden << ": only the switch while not allowed";
  shoot("connections-off");

  ASSERT_TRUE(click("remote-server"));
  EXPECT_TRUE(saved().remote_server);
  EXPECT_TRUE(property("remote-server", "checked").toBool());
  EXPECT_TRUE(shown("remote-server-led"));
  EXPECT_TRUE(property("remote-server-led", "pulse").toBool()) << "starting";
  link.snapshot.serving = true;
  link.snapshot.port = 47823;
  link.changed();
  settle_window();
  EXPECT_FALSE(property("remote-server-led", "pulse").toBool());
  EXPECT_EQ(property("remote-server-led", "led").toInt(), int(metal::LedState::Green));
  EXPECT_TRUE(shown("connected-devices-none"));
  EXPECT_TRUE(shown("copy-pairing"));
  EXPECT_EQ(property("remote-key-text", "text").toString(),
            "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022wxyz");
  shoot("connections-serving");

  enter("remote-port-input", "80a");
  EXPECT_EQ(saved().remote_port, 47823);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().second, "Enter a port from 1 to 65535.");
  EXPECT_EQ(property("remote-port-input", "text").toString(), "47823") << "the stored port again";
  enter("remote-port-input", "8080");
  EXPECT_EQ(saved().remote_port, 8080);
  EXPECT_EQ(property("remote-port-input", "text").toString(), "8080");

  ASSERT_TRUE(click("show-key"));
  EXPECT_EQ(property("remote-key-text", "text").toString(), kShownKey);
  EXPECT_EQ(property("show-key", "tooltip").toString(), "Hide");
  ASSERT_TRUE(click("copy-key"));
  ASSERT_FALSE(copied.empty());
  EXPECT_EQ(copied.back(), kShownKey);
  ASSERT_TRUE(click("copy-pairing"));
  EXPECT_EQ(copied.back(), QString("192.168.2.10:8080/") + kShownKey);
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"success", "Pairing code copied."}));
  ASSERT_TRUE(click("new-key"));
  EXPECT_NE(saved().remote_key, kShownKey);
  EXPECT_EQ(property("remote-key-text", "text").toString(), QString::fromStdString(saved().remote_key));
  ASSERT_TRUE(click("show-key"));
  EXPECT_EQ(property("show-key", "tooltip").toString(), "Show");

  link.snapshot.clients = {{"laptop", "192.168.2.20:51000", 7}};
  link.changed();
  settle_window();
  EXPECT_FALSE(shown("connected-devices-none"));
  shoot("connections-device");
  ASSERT_TRUE(click("disconnect-peer:7"));
  EXPECT_EQ(link.dropped, std::vector<std::uint64_t>{7});
  EXPECT_FALSE(shown("disconnect-peer:7"));
  EXPECT_TRUE(shown("connected-devices-none"));

  link.snapshot.server_error = "Couldn't listen on port 8080: address in use";
  link.changed();
  settle_window();
  EXPECT_EQ(property("remote-server-led", "led").toInt(), int(metal::LedState::Red));
  EXPECT_TRUE(shown("remote-port")) << "a new port can be tried";
  shoot("connections-server-error");
}

TEST_P(ConnectionsWindow, Environments) {
  ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  settle_window();
  EXPECT_FALSE(shown("no-remote-environments"));
  EXPECT_EQ(property("remote-led-remote-1", "led").toInt(), int(metal::LedState::Green));
  EXPECT_TRUE(property("remote-enabled-remote-1", "checked").toBool());

  ASSERT_TRUE(click("remote-enabled-remote-1"));
  EXPECT_FALSE(saved().remotes[0].enabled);
  EXPECT_EQ(property("remote-led-remote-1", "led").toInt(), int(metal::LedState::Off));
  ASSERT_TRUE(click("remote-enabled-remote-1"));
  EXPECT_TRUE(saved().remotes[0].enabled);

  EXPECT_FALSE(shown("environment-form"));
  ASSERT_TRUE(click("add-environment"));
  EXPECT_TRUE(shown("environment-form"));
  EXPECT_TRUE(property("add-environment", "disabled").toBool());
  EXPECT_EQ(focused(), "environment-pairing-input") << "the pairing field takes the keys";
  type("192.168.2.10");
  ASSERT_TRUE(click("connect-remote"));
  EXPECT_EQ(toasts.back(), (std::pair<std::string, std::string>{"error", kAddEnvironmentError}));
  EXPECT_TRUE(shown("environment-form")) << "the form stays with what was typed";
  EXPECT_EQ(property("environment-pairing-input", "text").toString(), "192.168.2.10");
  ASSERT_TRUE(click("cancel-environment"));
  EXPECT_FALSE(shown("environment-form"));
  ASSERT_TRUE(click("add-environment"));
  EXPECT_EQ(property("environment-pairing-input", "text").toString(), "192.168.2.10") << "kept for the next opening";
  ASSERT_TRUE(click("environment-name-input"));
  type("Lab");
  ASSERT_TRUE(click("environment-key-input"));
  type("labkey");
  shoot("connections-adding");
  ASSERT_TRUE(click("connect-remote"));
  ASSERT_EQ(saved().remotes.size(), 2u);
  EXPECT_EQ(saved().remotes[1], (RemoteHost{"remote-2", "Lab", "192.168.2.10", "labkey", true, false}));
  EXPECT_FALSE(shown("environment-form"));
  EXPECT_FALSE(property("add-environment", "disabled").toBool());
  EXPECT_TRUE(shown("remote-led-remote-2"));
  EXPECT_TRUE(property("remote-led-remote-2", "pulse").toBool() == false) << "not yet connected: steady amber";
  EXPECT_EQ(property("remote-led-remote-2", "led").toInt(), int(metal::LedState::Amber));
  shoot("connections-two-environments");
  ASSERT_TRUE(click("add-environment"));
  EXPECT_TRUE(property("environment-pairing-input", "text").toString().isEmpty()) << "Connect emptied the fields";
  ASSERT_TRUE(click("cancel-environment"));

  ASSERT_TRUE(click("remove-remote-remote-2"));
  ASSERT_TRUE(click("remove-remote-remote-1"));
  EXPECT_TRUE(saved().remotes.empty());
  EXPECT_TRUE(shown("no-remote-environments"));
  shoot("connections-no-environments");
}

TEST_P(ConnectionsWindow, TheOffersTwoButtons) {
  ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  std::vector<std::string> used;
  auto offer = [&] {
    SettingsOffer o{"remote-1", json::Value::object(), "Studio", "Default model, Branch prefix"};
    dialog.show(offer_title(o), 520, QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Connections/SettingsOfferView.qml")),
                new SettingsOfferDialog(o, [&](const SettingsOffer& chosen) { used.push_back(chosen.environment_id); }));
    settle_window();
  };
  offer();
  EXPECT_TRUE(shown("frame-dialog"));
  EXPECT_EQ(property("frame-dialog-title", "text").toString(), "Use your settings on Studio?");
  EXPECT_TRUE(property("offer-settings-intro", "text").toString().endsWith("differ from this device's: Default model, Branch prefix."));
  EXPECT_TRUE(shown("offer-settings-detail"));
  // A screen reader reads what the dialog asks: its title and both paragraphs.
  for (const char* id : {"frame-dialog-title", "offer-settings-intro", "offer-settings-detail"}) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(scene->item(QString::fromLatin1(id)));
    ASSERT_NE(read, nullptr) << id;
    EXPECT_EQ(read->text(QAccessible::Name), property(QString::fromLatin1(id), "text").toString()) << id;
  }
  shoot("connections-offer");
  ASSERT_TRUE(click("offer-settings-leave"));
  EXPECT_FALSE(shown("frame-dialog"));
  EXPECT_TRUE(used.empty());
  offer();
  ASSERT_TRUE(click("offer-settings-use"));
  EXPECT_FALSE(shown("frame-dialog"));
  EXPECT_EQ(used, std::vector<std::string>{"remote-1"});
}

INSTANTIATE_TEST_SUITE_P(Themes, ConnectionsWindow, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Graphite" : "Bone"; });

}  // namespace
}  // namespace qc::ui::connections
