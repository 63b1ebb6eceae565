// Configured agent programs that talk only to the tests' stub model server, as a user would
// configure them, with everything else kept on this machine.
#pragma once

#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "store/settings_lists.h"
#include "support/temp_tree.h"

namespace qc::test {

// Points the agent at the stub; the key comes from the secrets (see stub_secrets).
inline void point_at_stub(ProviderInstance& instance, const std::string& stub_url) {
  instance.env = {{"ANTHROPIC_BASE_URL", stub_url, false},
                  {"ANTHROPIC_API_KEY", "", true},  // from the secrets, as a user would keep it
                  {"DISABLE_TELEMETRY", "1", false},
                  {"DISABLE_AUTOUPDATER", "1", false},
                  {"DISABLE_ERROR_REPORTING", "1", false},
                  {"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1", false},
                  {"PI_OFFLINE", "1", false},
                  {"PI_TELEMETRY", "0", false},
                  {"HTTP_PROXY", stub_url, false},
                  {"HTTPS_PROXY", stub_url, false},
                  {"NO_PROXY", "127.0.0.1,localhost", false}};
  // CI runs as root, where Claude Rido refuses its permission-skipping flag outside a sandbox.
  if (::geteuid() == 0) instance.env.push_back({"IS_SANDBOX", "1", false});
}

// The secrets file's entry the stub agents read their key from.
inline std::function<std::map<std::string, std::string>()> stub_secrets(const std::string& instance_id) {
  return [id = instance_id] { return std::map<std::string, std::string>{{id + "/ANTHROPIC_API_KEY", "sk-stub-key"}}; };
}

inline ProviderInstance stub_claude(agents::test::TempTree& tree, const std::string& program,
                                    const std::string& stub_url) {
  ProviderInstance claude;
  claude.id = "claude-test";
  claude.kind = Provider::Claude;
  claude.binary = program;
  claude.home = tree.dir("claude-config");
  point_at_stub(claude, stub_url);
  return claude;
}

// Pi with the stub as its one provider ("stub/stub-model"); `priced` gives the model a price, so
// that turns have a cost.
inline ProviderInstance stub_pi(agents::test::TempTree& tree, const std::string& program, const std::string& stub_url,
                                bool priced = false) {
  ProviderInstance pi;
  pi.id = "pi-test";
  pi.kind = Provider::Pi;
  pi.binary = program;
  pi.home = tree.dir("pi-agent");
  point_at_stub(pi, stub_url);
  const std::string cost = priced ? "\"input\":1,\"output\":2" : "\"input\":0,\"output\":0";
  tree.file("pi-agent/models.json", 0600,
            "{\"providers\":{\"stub\":{\"baseUrl\":\"" + stub_url +
                "\",\"api\":\"anthropic-messages\",\"apiKey\":\"sk-stub-key\",\"models\":[{\"id\":\"stub-model\","
                "\"name\":\"Stub\",\"reasoning\":false,\"input\":[\"text\"],\"contextWindow\":100000,"
                "\"maxTokens\":1000,\"cost\":{" +
                cost + ",\"cacheRead\":0,\"cacheWrite\":0}}]}}}");
  return pi;
}

}  // namespace qc::test
