// The whole road of a mirror thread's terminal without the workspace: the link's services and the
// mirror terminals found through the module host, our server on loopback whose handler opens a
// real bash for each terminal_open, our client welcomed by it, a mirror thread bound to that
// client, and the view the terminals open for it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <filesystem>
#include <fstream>
#include <map>

#include "jobs/jobs.h"
#include "modules/module_host.h"
#include "remote/link_fixture.h"
#include "remote/module/client_mirror_link.h"
#include "remote/module/link_module.h"
#include "session/session.h"
#include "support/event_pump.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "ui/terminal/terminal_view.h"

namespace qc::remote {
namespace {

constexpr const char* kKey = "chain-key-0123";
constexpr const char* kEnvironment = "env-1";

class MirrorTerminalChain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is not installed";
    ASSERT_TRUE(home.isValid());
    std::ofstream(home.filePath(".bashrc").toStdString()) << "PS1='$ '\n";
    process::Environment env = process::Environment::current();
    env.set("HOME", home.path().toStdString());
    env.set("SHELL", "/bin/bash");
    env.unset("PROMPT_COMMAND");
    pool.add_shared(jobs);
    pool.add_module(std::make_unique<LinkModule>([env](jobs::Jobs* j) {
      return LinkServices(LinkServices::standard(j, env), test::quick_timings());
    }));
    services = pool.find<LinkServices>();
    terminals = pool.find<ui::MirrorTerminals>();
    ASSERT_TRUE(services);
    ASSERT_TRUE(terminals);
    ASSERT_EQ(pool.find<ui::RemoteTerminals>(), terminals) << "the terminal feature finds them as RemoteTerminals";

    auto started = services->start_server(0, kKey, "host", &receiver, [this](RemoteServerEvent&& e) { carry_out(e); });
    ASSERT_TRUE(started) << started.error().text();
    server = std::move(*started);
    client = services->connect("127.0.0.1:" + std::to_string(server->port()), kKey, "client", &receiver,
                               [this](RemoteClientEvent&& e) { pump(e); });
    link = std::make_shared<ClientMirrorLink>("Studio", client->sender());
    ASSERT_TRUE(qc::test::pump_until([&] { return link->welcomed(); }, 30000));

    ThreadSetup setup;
    setup.instance = "claude";
    setup.project = home.path().toStdString();
    thread = std::make_unique<Session>("h1", setup, 1000, SessionServices{});
    RemoteThreadLink binding;
    binding.environment = kEnvironment;
    binding.thread = "h1";
    binding.client = link;
    thread->remote = std::move(binding);
  }

  void TearDown() override {
    views.clear();
    thread.reset();
    client.reset();
    shells.clear();
    server.reset();
    jobs.wait_idle();
  }

  // The host's side, as the remote workspace will carry terminal requests out.
  void carry_out(const RemoteServerEvent& e) {
    const auto* m = std::get_if<RemoteServerEvent::Message>(&e.value);
    if (!m) return;
    const auto& kind = m->message.kind;
    if (const auto* open = std::get_if<ClientMessage::TerminalOpen>(&kind)) {
      opened.push_back(*open);
      auto shell = services->open_shell({home.path().toStdString(), open->columns, open->lines, open->terminal},
                                        server->peer(m->client));
      ASSERT_TRUE(shell) << shell.error().text();
      shells[open->terminal] = std::move(*shell);
    } else if (const auto* input = std::get_if<ClientMessage::TerminalInput>(&kind)) {
      if (auto it = shells.find(input->terminal); it != shells.end())
        it->second->write(QByteArray::fromBase64(QByteArray::fromStdString(input->data)).toStdString());
    } else if (const auto* size = std::get_if<ClientMessage::TerminalResize>(&kind)) {
      if (auto it = shells.find(size->terminal); it != shells.end()) it->second->resize(size->columns, size->lines);
    } else if (const auto* close = std::get_if<ClientMessage::TerminalClose>(&kind)) {
      closed.push_back(close->terminal);
      shells.erase(close->terminal);
    }
  }

  // The environment's pump, as the remote workspace will feed the terminals.
  void pump(const RemoteClientEvent& e) {
    if (std::holds_alternative<RemoteClientEvent::Connected>(e.value)) {
      link->set_welcomed(true);
      return;
    }
    if (const auto* m = std::get_if<RemoteClientEvent::Message>(&e.value)) {
      if (const auto* out = std::get_if<ServerMessage::TerminalOutput>(&m->message.kind))
        terminals->output(kEnvironment, out->terminal, out->data, *link);
      else if (const auto* ex = std::get_if<ServerMessage::TerminalExited>(&m->message.kind))
        terminals->exited(kEnvironment, ex->terminal, ex->error);
      return;
    }
    link->set_welcomed(false);
    terminals->link_lost(kEnvironment);
  }

  ui::TerminalView* open_view() {
    auto* view = terminals->make_view(*thread, QStringLiteral("Terminal 1"));
    views.emplace_back(view);
    return view;
  }
  static bool shows_line(const ui::TerminalView& view, const std::string& text) {
    for (int i = 0; i < static_cast<int>(view.lines()); ++i)
      if (view.line_text(i) == text) return true;
    return false;
  }
  bool wait_for_line(const ui::TerminalView& view, const std::string& text) {
    return qc::test::pump_until([&] { return shows_line(view, text); }, 30000);
  }

  QTemporaryDir home;
  jobs::Jobs jobs;  // closes the shells: outlives them
  modules::ModuleHost pool;
  LinkServices* services = nullptr;
  ui::MirrorTerminals* terminals = nullptr;
  QObject receiver;
  std::unique_ptr<RemoteServer> server;
  std::map<std::uint64_t, std::unique_ptr<RemoteShell>> shells;
  std::vector<ClientMessage::TerminalOpen> opened;
  std::vector<std::uint64_t> closed;
  std::unique_ptr<RemoteClient> client;
  std::shared_ptr<ClientMirrorLink> link;
  std::unique_ptr<Session> thread;
  std::vector<std::unique_ptr<ui::TerminalView>> views;
};

TEST_F(MirrorTerminalChain, TypedTextReachesTheHostsShellAndItsOutputTheGrid) {
  ui::TerminalView* view = open_view();
  ASSERT_FALSE(view->ended()) << view->ended_message().toStdString();
  ASSERT_TRUE(qc::test::pump_until([&] { return shells.size() == 1; }, 30000));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].thread, std::optional<std::string>("h1"));
  EXPECT_EQ(opened[0].project, std::filesystem::path(home.path().toStdString()));
  EXPECT_EQ(opened[0].columns, 80);
  EXPECT_EQ(opened[0].lines, 24);
  EXPECT_EQ(terminals->view(kEnvironment, opened[0].terminal), view);

  view->write_input("echo h$((1-1))i\r");
  EXPECT_TRUE(wait_for_line(*view, "h0i")) << view->line_text(0) << "|" << view->line_text(1);
  // The size the drawer lays out reaches the host's shell.
  view->resize(100, 30, static_cast<float>(view->cell_width()), 17);
  view->write_input("stty size\r");
  EXPECT_TRUE(wait_for_line(*view, "30 100"));
}

TEST_F(MirrorTerminalChain, AShellThatEndsByItselfEndsItsView) {
  ui::TerminalView* view = open_view();
  ASSERT_TRUE(qc::test::pump_until([&] { return shells.size() == 1; }, 30000));
  QSignalSpy exits(view, &ui::TerminalView::exited);
  view->write_input("exit\r");
  ASSERT_TRUE(qc::test::pump_until([&] { return exits.count() > 0; }, 30000));
  EXPECT_EQ(terminals->open_count(), 0u) << "the host said the terminal is gone";
  qc::test::pump_until([] { return false; }, 300);
  EXPECT_EQ(exits.count(), 1);
  EXPECT_TRUE(closed.empty()) << "the view still holds its back end until the drawer lets it go";
}

TEST_F(MirrorTerminalChain, ClosingTheViewClosesTheTerminalAndHangsUpTheShell) {
  ui::TerminalView* view = open_view();
  ASSERT_TRUE(qc::test::pump_until([&] { return shells.size() == 1; }, 30000));
  const std::uint64_t number = opened.at(0).terminal;
  const pid_t pid = shells.begin()->second->shell_pid();
  const std::string seen = home.filePath("hup").toStdString();
  // What runs in the shell's terminal hears the hang-up (interactive bash sets its own HUP trap
  // aside while it reads a line).
  view->write_input("sh -c 'trap \"echo hup > " + seen + "; exit\" HUP; echo T$((1))T; while :; do sleep 0.05; done'\r");
  ASSERT_TRUE(wait_for_line(*view, "T1T"));
  views.clear();  // the drawer let the view go
  ASSERT_TRUE(qc::test::pump_until([&] { return !closed.empty(); }, 30000));
  EXPECT_EQ(closed, std::vector<std::uint64_t>{number});
  EXPECT_TRUE(qc::test::pump_until([&] { return std::filesystem::exists(seen); }, 30000)) << "no hang-up was seen";
  jobs.wait_idle();  // the close reaped the shell
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(terminals->open_count(), 0u);
}

TEST_F(MirrorTerminalChain, AMirrorWhoseLinkIsNotWelcomedOpensNoTerminal) {
  link->set_welcomed(false);
  EXPECT_EQ(terminals->make_view(*thread, QStringLiteral("Terminal 1")), nullptr);
  EXPECT_EQ(terminals->open_count(), 0u);
  // Nothing went to the host: the next terminal is the first it hears of.
  link->set_welcomed(true);
  ui::TerminalView* next = open_view();
  ASSERT_TRUE(next);
  ASSERT_FALSE(next->ended());
  ASSERT_TRUE(qc::test::pump_until([&] { return !opened.empty(); }, 30000));
  qc::test::pump_until([] { return false; }, 200);
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace qc::remote
