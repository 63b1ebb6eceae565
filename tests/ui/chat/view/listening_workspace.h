#pragma once
// A workspace over the fixture's folders whose "claude" starts and reads its input without
// answering, so a draft stays without items.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "workspace/workspace_fixture.h"

namespace qc::chat::test {

class ListeningWorkspace : public qc::test::WorkspaceFixture {
 protected:
  std::unique_ptr<Workspace> start_listening() {
    const auto bin = root.path() / "bin";
    std::filesystem::create_directories(bin);
    qc::test::write_text(bin / "claude", "#!/bin/sh\nexec cat >/dev/null\n");
    std::filesystem::permissions(bin / "claude", std::filesystem::perms::owner_all);
    auto s = services();
    s.session_services = [this, bin] {
      SessionServices x = session_services();
      x.launch.environment.set("PATH", bin.string() + ":/usr/bin:/bin");
      return x;
    };
    auto w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
    EXPECT_TRUE(w->is_ready());
    return w;
  }
};

}  // namespace qc::chat::test
