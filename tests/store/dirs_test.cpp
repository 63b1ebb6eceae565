// Where the configuration and data folders are, by the environment.
#include "store/dirs.h"

#include "store_fixture.h"

using qc::store_test::EnvVar;

TEST(StoreDirs, FollowTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> config;
    std::optional<std::string> data;
  } cases[] = {
      {"/tmp/x", "/home/u", "/tmp/x/quorline-code", "/tmp/x/quorline-code"},
      {"/tmp/x/", nullptr, "/tmp/x/quorline-code", "/tmp/x/quorline-code"},
      {"", "/home/u", "/home/u/.config/quorline-code", "/home/u/.local/share/quorline-code"},
      {"rel", "/home/u", "/home/u/.config/quorline-code", "/home/u/.local/share/quorline-code"},
      {nullptr, "/home/u", "/home/u/.config/quorline-code", "/home/u/.local/share/quorline-code"},
      {"cfg", nullptr, std::nullopt, std::nullopt},
      {nullptr, nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EnvVar home("HOME", c.home);
    EnvVar xc("XDG_CONFIG_HOME", c.xdg);
    EnvVar xd("XDG_DATA_HOME", c.xdg);
    auto config = qc::config_dir();
    auto data = qc::data_dir();
    EXPECT_EQ(config ? std::optional<std::string>(config->string()) : std::nullopt, c.config) << (c.xdg ? c.xdg : "-");
    EXPECT_EQ(data ? std::optional<std::string>(data->string()) : std::nullopt, c.data) << (c.xdg ? c.xdg : "-");
  }
}
