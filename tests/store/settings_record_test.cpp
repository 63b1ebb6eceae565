#include "store/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "json/json.h"
#include "settings_fixture.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// Python's json module as the outside reference for the indented form.
std::optional<std::string> python_indented(const std::string& compact) {
  test::TempDir dir;
  const auto in = dir / "in.json";
  const auto out = dir / "out.json";
  test::write_text(in, compact);
  const std::string command =
      "python3 -c \"import json,sys; v=json.loads(open(sys.argv[1],'rb').read().decode('utf-8')); "
      "open(sys.argv[2],'wb').write(json.dumps(v, indent=2, ensure_ascii=False).encode('utf-8'))\" '" +
      in.string() + "' '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return test::read_text(out);
}

Settings tricky_record() {
  Settings s;
  s.light_theme = "quote \" backslash \\ tab \t newline \n cr \r bs \b ff \f one \x01 us \x1f del \x7f";
  s.dark_theme = "solidus / é ü 漢字 🙂";
  s.favorites = {"claude:opus", ""};
  s.default_model = std::string();  // empty, not none
  s.editor = "code";
  s.cleanup_inactive_worktrees = 0;
  s.visible_threads = std::numeric_limits<std::uint32_t>::max();
  s.remote_port = 65535;
  s.health_check_secs = 0;
  s.project_grouping_overrides = {{"b", ProjectGrouping::Separate},
                                  {"B", ProjectGrouping::RepositoryPath},
                                  {"ab", ProjectGrouping::Repository},
                                  {"a", ProjectGrouping::Separate}};
  s.project_overrides["/p/z"] = json::Value::object();
  s.project_overrides["/p/z"]["text_model"] = "x";
  s.project_overrides["/p/z"]["agent_browser"] = false;
  s.project_overrides["/p/A"] = json::Value::object({{"inactive_days", 2}});
  ProviderInstance p;
  p.id = "work";
  p.kind = Provider::Jcode;
  p.env = {EnvVar{"K", "v", false}, EnvVar{"S", "", true}};
  p.custom_models = {CustomModel{"m", "M"}};
  s.providers = {p, ProviderInstance{}};
  s.usage_hubs = {UsageHub{"hub", "cliproxy", "http://h", "k"}};
  s.remotes = {RemoteHost{"remote-1", "", "host:1", "key", true, false}};
  s.claude_bin = "/legacy";  // never written
  return s;
}

TEST(SettingsRecord, IndentedFormMatchesPythonJsonDumps) {
  for (const Settings& s : {Settings::defaults(), tricky_record()}) {
    const std::string ours = s.serialize();
    const auto reference = python_indented(json::write_compact(s.to_json_value()));
    ASSERT_TRUE(reference) << "python3 failed";
    EXPECT_EQ(ours, *reference);
    // The JSON-value form through the same writer is the same text.
    EXPECT_EQ(json::write_indented(s.to_json_value()), ours);
  }
}

TEST(SettingsRecord, DefaultsAreWrittenWithEveryKeyInOrder) {
  const std::string text = Settings::defaults().serialize();
  ASSERT_EQ(text.front(), '{');
  ASSERT_EQ(text.substr(text.size() - 2), "\n}");  // no line break after the brace

  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  ASSERT_EQ(lines.size(), 88u);  // "{", 86 keys, "}"
  const auto keys = settings_keys();
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(lines[i + 1].rfind("  \"" + std::string(keys[i]) + "\": ", 0), 0u) << lines[i + 1];

  EXPECT_NE(text.find("\n  \"theme_mode\": \"system\","), std::string::npos);
  for (const char* key :
       {"default_model", "default_reasoning", "default_access", "cleanup_inactive_worktrees", "editor"})
    EXPECT_NE(text.find("\"" + std::string(key) + "\": null"), std::string::npos) << key;
  for (const char* key : {"favorites", "hidden_models", "model_order", "providers", "usage_hubs", "remotes"})
    EXPECT_NE(text.find("\"" + std::string(key) + "\": []"), std::string::npos) << key;
  EXPECT_NE(text.find("\"project_grouping_overrides\": {}"), std::string::npos);
  EXPECT_NE(text.find("\"project_overrides\": {}\n}"), std::string::npos);
  EXPECT_NE(text.find("\"text_reasoning\": \"low\""), std::string::npos);
  EXPECT_NE(text.find("\"remote_port\": 47823"), std::string::npos);
}

TEST(SettingsRecord, ValueFormsAndOrdering) {
  const std::string text = tricky_record().serialize();
  EXPECT_NE(text.find(R"("quote \" backslash \\ tab \t newline \n cr \r bs \b ff \f one \u0001 us \u001f del )"
                      "\x7f\""),
            std::string::npos);
  EXPECT_NE(text.find("\"solidus / é ü 漢字 🙂\""), std::string::npos);
  EXPECT_NE(text.find("\"default_model\": \"\","), std::string::npos);
  EXPECT_NE(text.find("\"cleanup_inactive_worktrees\": 0,"), std::string::npos);
  EXPECT_NE(text.find("\"visible_threads\": 4294967295,"), std::string::npos);
  EXPECT_NE(text.find("\"remote_port\": 65535,"), std::string::npos);
  EXPECT_NE(text.find("\"health_check_secs\": 0,"), std::string::npos);
  // Maps in byte order (uppercase first, a prefix before its longer key); override entries
  // in stored order.
  EXPECT_NE(text.find("\"project_grouping_overrides\": {\n    \"B\": \"repository_path\",\n    \"a\": \"separate\",\n"
                      "    \"ab\": \"repository\",\n    \"b\": \"separate\"\n  },"),
            std::string::npos);
  EXPECT_NE(text.find("\"project_overrides\": {\n    \"/p/A\": {\n      \"inactive_days\": 2\n    },\n    \"/p/z\": {\n"
                      "      \"text_model\": \"x\",\n      \"agent_browser\": false\n    }\n  }\n}"),
            std::string::npos);
  // A provider instance: all eleven keys, empty nested lists on the key's line.
  EXPECT_NE(
      text.find("    {\n      \"id\": \"claude\",\n      \"kind\": \"claude\",\n      \"name\": \"\",\n"
                "      \"enabled\": true,\n      \"binary\": \"\",\n      \"home\": \"\",\n      \"args\": \"\",\n"
                "      \"env\": [],\n      \"accent\": \"\",\n      \"auto_compact\": \"\",\n"
                "      \"custom_models\": []\n    }"),
      std::string::npos);
  EXPECT_EQ(text.find("claude_bin"), std::string::npos);
  EXPECT_EQ(text.find("/legacy"), std::string::npos);
}

TEST(SettingsRecord, WrittenRecordReadsBackEqual) {
  Settings s = tricky_record();
  s.claude_bin.reset();
  auto parsed = json::read(s.serialize());
  ASSERT_TRUE(parsed);
  auto back = Settings::from_json(*parsed.value);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == s);
  // Every enumeration value written reads back as itself.
  for (std::size_t i = 0; i < enum_texts<ProjectOrder>().size(); ++i) {
    Settings e;
    e.project_order = static_cast<ProjectOrder>(i);
    EXPECT_EQ(Settings::from_json(e.to_json_value())->project_order, e.project_order);
  }
}

TEST(SettingsRecord, ListRecordSerializeIndentsAtDepth) {
  ProviderInstance p;
  std::string out = "x";
  p.serialize(out, 2);
  EXPECT_EQ(out.substr(0, 12), "x{\n      \"id");
  EXPECT_EQ(out.substr(out.size() - 6), "\n    }");
}

}  // namespace
}  // namespace qc
