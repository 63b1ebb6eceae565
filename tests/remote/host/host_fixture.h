#pragma once
// A host: a real workspace over one real git project, a RemoteHost over it, and a link that
// records what each client was sent (parsed back with the client's own reader).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "remote/host/host_devices.h"
#include "remote/host/host_link.h"
#include "remote/host/host_state.h"
#include "remote/host/remote_host.h"
#include "support/event_pump.h"
#include "workspace/workspace_fixture.h"

namespace qc::test {

class RecordingLink final : public remote::HostLink {
 public:
  bool up = true;

  bool running() const override { return up; }
  void send(std::uint64_t client, const remote::ServerMessage& message) override {
    std::string text;
    ASSERT_EQ(message.serialize(text), json::Error{});
    send_text(client, std::move(text));
  }
  void send_text(std::uint64_t client, std::string text) override {
    std::lock_guard lock(mutex_);
    sent_[client].push_back(std::move(text));
  }
  void broadcast_text(const std::string& text) override {
    std::lock_guard lock(mutex_);
    broadcasts_.push_back(text);
  }
  std::shared_ptr<remote::ShellClient> peer(std::uint64_t client) override {
    if (!up) return nullptr;
    struct Peer : remote::ShellClient {
      RecordingLink* link;
      std::uint64_t client;
      void send(remote::ServerMessage message) override { link->send(client, message); }
      std::size_t queued_bytes() const override { return 0; }
    };
    auto p = std::make_shared<Peer>();
    p->link = this;
    p->client = client;
    return p;
  }

  // What the client was sent since the last take, read as the client reads it.
  std::vector<remote::ServerMessage> take(std::uint64_t client) {
    std::vector<std::string> texts;
    {
      std::lock_guard lock(mutex_);
      texts.swap(sent_[client]);
    }
    std::vector<remote::ServerMessage> out;
    for (const auto& t : texts) {
      auto m = remote::parse_server_message(t);
      EXPECT_TRUE(m) << t;
      if (m) out.push_back(std::move(*m.value));
    }
    return out;
  }
  std::vector<std::string> take_texts(std::uint64_t client) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.swap(sent_[client]);
    return texts;
  }
  std::vector<std::string> take_broadcasts() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(broadcasts_);
    return out;
  }
  std::size_t count(std::uint64_t client) {
    std::lock_guard lock(mutex_);
    return sent_[client].size();
  }

 private:
  std::mutex mutex_;
  std::map<std::uint64_t, std::vector<std::string>> sent_;
  std::vector<std::string> broadcasts_;
};

class HostFixture : public WorkspaceFixture {
 protected:
  std::filesystem::path repo = root.path() / "projects" / "app";
  std::filesystem::path uploads_data = root.path() / "host-data";
  RecordingLink link;
  std::shared_ptr<remote::DeviceStandIn> devices = std::make_shared<remote::DeviceStandIn>();
  std::vector<SettingsPatch> patches;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<remote::RemoteHost> host;
  std::size_t project = 0;

  void SetUp() override {
    std::filesystem::create_directories(repo);
    const std::string init = "git init -q '" + repo.string() + "'";
    ASSERT_EQ(std::system(init.c_str()), 0);
    home_dir = root.path() / "home";
    std::filesystem::create_directories(*home_dir);
    ws = start(repo.string());
    // Only the threads a test makes.
    for (Session* s : ws->threads()) ws->discard_thread(s);
    project = ws->ensure_project(repo.string());
    jobs.wait_idle();
    ASSERT_EQ(ws->projects().size(), 1u);
    remote::RemoteHostServices services;
    services.data_dir = [this] { return std::optional<std::filesystem::path>(uploads_data); };
    services.apply_settings_patch = [this](const SettingsPatch& p) { patches.push_back(p); };
  services.add_project_parent = [this] { return root.path() / "projects"; };
    services.add_project_parent = [this] { return root.path() / "projects"; };
    // A shell of its own: bash with a plain prompt, not the machine's start-up files.
    std::filesystem::create_directories(root.path() / "shell-home");
    std::ofstream(root.path() / "shell-home" / ".bashrc") << "PS1='$ '\n";
    services.open_shell = [this](const remote::ShellRequest& r, std::uint64_t client) {
      process::Environment env = process::Environment::current();
      env.set("HOME", (root.path() / "shell-home").string());
      env.set("SHELL", "/bin/bash");
      env.unset("PROMPT_COMMAND");
      return remote::RemoteShell::open(r.folder, r.columns, r.lines, link.peer(client), r.terminal, jobs, env);
    };
    host = std::make_unique<remote::RemoteHost>(*ws, jobs, link, devices, services);
    host->server_started();
    host->client_connected(1);
    host->client_connected(2);
  }
  void TearDown() override {
    host.reset();
    jobs.wait_idle();
  }

  // A thread of the project with `items` user messages.
  Session* thread(const std::string& id, std::size_t items = 1) {
    auto s = Session::restore(thread_record(id, ws->projects()[project].path, items), session_services());
    s->status = SessionStatus::Idle;
    return ws->add_thread(project, std::move(s));
  }
  void handle(std::uint64_t client, remote::ClientMessage::Kind kind) { host->handle(client, {std::move(kind)}); }
  void act(std::uint64_t client, const std::string& thread, remote::ThreadAction::Kind action) {
    handle(client, remote::ClientAction{thread, {std::move(action)}});
  }
  // Jobs done and their replies delivered.
  void settle() { jobs.wait_idle(); }

  static std::string error_of(const remote::ServerMessage& m) {
    const auto* e = std::get_if<remote::ServerError>(&m.kind);
    return e ? e->message : "(not an error: " + std::string(m.tag()) + ")";
  }
  template <class T>
  static std::vector<T> of(const std::vector<remote::ServerMessage>& ms) {
    std::vector<T> out;
    for (const auto& m : ms)
      if (const auto* t = std::get_if<T>(&m.kind)) out.push_back(*t);
    return out;
  }
};

}  // namespace qc::test
