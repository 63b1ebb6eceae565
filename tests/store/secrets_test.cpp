// secrets.json: keys, the file form and its bits, the reading rules and the change operations.
#include "store/secrets.h"

#include "store_fixture.h"
#include "text/white_space.h"

using namespace qc::store_test;

namespace {

class Secrets : public StoreTest {
 protected:
  std::filesystem::path file = config_dir / "secrets.json";
};

TEST(SecretKeys, NamesAreTrimmedScopesAreNot) {
  EXPECT_EQ(qc::secret_key("claude", "  API_KEY\t"), "claude/API_KEY");
  EXPECT_EQ(qc::secret_key(" claude ", "K"), " claude /K");
  // Unicode white space too (no-break space, ideographic space), but not other characters.
  EXPECT_EQ(qc::secret_key("pi", "\xC2\xA0K\xE3\x80\x80"), "pi/K");
  EXPECT_EQ(qc::secret_key("pi", "\xE2\x80\x8BK"), "pi/\xE2\x80\x8BK");  // zero-width space is not white space
  EXPECT_EQ(qc::text::trim(" \n "), "");
}

TEST_F(Secrets, StoreWritesTheSortedIndentedFileOwnerOnly) {
  qc::store_secret("pi", " TOKEN ", std::string("t1"));
  qc::store_secret("claude", "KEY", std::string(""));
  qc::store_secret("Zed", "KEY", std::string("quote\" and \\"));
  EXPECT_EQ(read_text(file),
            "{\n  \"Zed/KEY\": \"quote\\\" and \\\\\",\n  \"claude/KEY\": \"\",\n  \"pi/TOKEN\": \"t1\"\n}");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_TRUE(qc::has_secret("pi", "TOKEN"));
  EXPECT_TRUE(qc::has_secret("claude", "  KEY"));  // an empty value counts as stored
  EXPECT_FALSE(qc::has_secret("pi", "KEY"));
  EXPECT_EQ(qc::load_secrets().at("pi/TOKEN"), "t1");

  qc::store_secret("pi", "TOKEN", std::nullopt);
  qc::store_secret("claude", "KEY", std::nullopt);
  qc::store_secret("Zed", "KEY", std::nullopt);
  EXPECT_EQ(read_text(file), "{}");
}

TEST_F(Secrets, RemovingAMissingSecretStillWritesTheFile) {
  qc::store_secret("pi", "NONE", std::nullopt);
  EXPECT_EQ(read_text(file), "{}");
  EXPECT_EQ(mode_of(file), 0600u);
}

TEST_F(Secrets, Rename) {
  qc::store_secret("pi", "OLD", std::string("v"));
  qc::rename_secret("pi", "OLD", " NEW ");
  EXPECT_EQ(qc::load_secrets(), (qc::SecretsMap{{"pi/NEW", "v"}}));
  // No entry under the old name: nothing is written.
  std::filesystem::remove(file);
  qc::rename_secret("pi", "MISSING", "X");
  EXPECT_FALSE(std::filesystem::exists(file));
  // A blank new name drops the entry.
  qc::store_secret("pi", "A", std::string("1"));
  qc::rename_secret("pi", "A", " \t");
  EXPECT_EQ(read_text(file), "{}");
}

TEST_F(Secrets, ReadingRules) {
  struct Case {
    std::string text;
    qc::SecretsMap map;
  } cases[] = {
      {"{\"a/b\": \"1\", \"a/b\": \"2\"}", {{"a/b", "2"}}},  // the later value counts
      {" {\"a/b\": \"1\"}\n", {{"a/b", "1"}}},
      {"{\"a/b\": 1}", {}},
      {"[\"a\"]", {}},
      {"{\"a/b\": \"1\"} x", {}},
      {"\xEF\xBB\xBF{}", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    write_text(file, c.text);
    EXPECT_EQ(qc::load_secrets(), c.map) << c.text;
    EXPECT_EQ(read_text(file), c.text);  // reading never changes the file
  }
}

TEST_F(Secrets, UnusableFileIsKeptBesideBeforeAChange) {
  write_text(file, "{\"pi/A\": 5}");
  ::chmod(file.c_str(), 0600);
  EXPECT_FALSE(qc::has_secret("pi", "A"));
  qc::store_secret("pi", "B", std::string("b"));
  EXPECT_EQ(qc::load_secrets(), (qc::SecretsMap{{"pi/B", "b"}}));
  auto kept = names_with_prefix(config_dir, "secrets.json.rejected-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_text(config_dir / kept[0]), "{\"pi/A\": 5}");
  EXPECT_EQ(mode_of(config_dir / kept[0]), 0600u);
}

TEST_F(Secrets, NoPlaceMeansNothingIsReadOrWritten) {
  EnvVar xdg("XDG_CONFIG_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  EXPECT_FALSE(qc::secrets_path());
  qc::store_secret("pi", "A", std::string("1"));
  EXPECT_TRUE(qc::load_secrets().empty());
  EXPECT_FALSE(std::filesystem::exists(config));
}

TEST_F(Secrets, FailedSaveIsPrintedAndKept) {
  write_text(config, "not a folder");
  testing::internal::CaptureStderr();
  qc::store_secret("pi", "A", std::string("1"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "quorline-code: couldn't save " + file.string() + ": Not a directory\n");
  auto failure = qc::last_secrets_save_failure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->path, file);
}

}  // namespace
