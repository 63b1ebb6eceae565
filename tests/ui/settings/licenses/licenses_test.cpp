// The licence notices: the nine fixed ones with the repository's own licence texts, the package
// table this build generated from the libraries it links, lines a table could hold by mistake,
// and the page's search, count, folding by name and "Source" for web addresses only.
#include <gtest/gtest.h>

#include <set>

#include "ui/settings/licenses/license_notices.h"
#include "ui/settings/licenses/licenses_page.h"

namespace qc::licenses {
namespace {

TEST(LicenseNotices, TheNineFixedNoticesComeFirstWithTheirTexts) {
  const auto notices = license_notices("");
  ASSERT_EQ(notices.size(), 9u);
  const char* names[] = {"Geist, Geist Mono and Geist Pixel", "Lucide", "Claude Rido", "Pi", "jcode", "agent-browser",
                         "expo-device-hub", "agent-device", "OpenH264"};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(notices[i].name, names[i]);
  EXPECT_EQ(notices[0].license, "OFL-1.1");
  EXPECT_NE(notices[0].text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  EXPECT_NE(notices[0].text.find("PREAMBLE"), std::string::npos);
  EXPECT_NE(notices[1].text.find("ISC License"), std::string::npos);
  EXPECT_EQ(notices[8].kind, "Compiled in");
  EXPECT_EQ(notices[2].text, "Not bundled. Quorline Rido runs the claude CLI you install; its own terms apply.");
}

TEST(LicenseNotices, TheBuildsTableListsThePackagesOfTheLinkedLibraries) {
  const std::string_view table = built_package_table();
  ASSERT_TRUE(table.starts_with("# name\tversion\tlicense\trepository\n"));
  ASSERT_TRUE(table.ends_with("\n"));
  std::size_t lines = 0;
  for (char c : table) lines += c == '\n';
  const auto packages = package_table_notices(table);
  EXPECT_EQ(packages.size(), lines - 2);
  EXPECT_EQ(license_notices(table).size(), packages.size() + 9);
  std::set<std::string> names;
  for (const auto& p : packages) names.insert(p.name.substr(0, p.name.find(' ')));
  for (const char* must : {"libqt6core6", "libqt6quick6", "libsimdjson14", "libc6", "libstdc++6"})
    EXPECT_TRUE(names.count(must)) << must;
  for (std::size_t i = 0; i + 1 < packages.size(); ++i) EXPECT_LE(packages[i].name, packages[i + 1].name);
  for (const auto& p : packages) {
    EXPECT_NE(p.name.find(' '), std::string::npos) << "name and version: " << p.name;
    EXPECT_FALSE(p.license.empty()) << p.name;
    EXPECT_EQ(p.kind, "Library package");
    EXPECT_TRUE(p.source.empty() || p.source.starts_with("http")) << p.source;
  }
}

TEST(LicenseNotices, OddTableLinesGiveEntriesWithEmptyFields) {
  const std::string table =
      "# name\tversion\tlicense\trepository\n"
      "#skipped\teven\twith\ttabs\n"
      "\n"
      "   \t \n"
      " #kept\t1\tMIT\t\n"
      "plain\r\n"
      "five\t1\tMIT\thttps://x.example\textra\n"
      "two\t2.0\n"
      "last\t3\tISC\thttp://y.example";
  const auto p = package_table_notices(table);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].name, " #kept 1");
  EXPECT_EQ(p[1].name, "plain ");
  EXPECT_EQ(p[1].license, "");
  EXPECT_EQ(p[1].source, "");
  EXPECT_EQ(p[1].text, "Licensed under . The full licence text is in the package's copyright file and ships with its source.");
  EXPECT_EQ(p[2].source, "https://x.example") << "fields past the fourth are ignored";
  EXPECT_EQ(p[3].name, "two 2.0");
  EXPECT_EQ(p[3].license, "");
  EXPECT_EQ(p[4].source, "http://y.example") << "a last line without its line end";
  EXPECT_TRUE(package_table_notices("").empty());
  EXPECT_TRUE(package_table_notices("\n\n#\n").empty());
}

std::vector<LicenseNotice> fixture() {
  return package_table_notices(
      "dual\t1.0\tMIT OR Apache-2.0\thttps://dual.example\n"
      "twice\t1.0\tISC\t\n"
      "twice\t2.0\tISC\tftp://old.example\n"
      "twice\t2.0\tISC\t-x\n"
      "summit\t3\tGPL-3\thttps://summit.example\n");
}

TEST(LicensesPage, SearchCountFoldingAndSource) {
  std::vector<std::string> opened;
  LicensesPage page(fixture(), [&](const std::string& a) { opened.push_back(a); });
  EXPECT_EQ(page.count_text(), "5 notices");
  page.setQuery(QStringLiteral("   "));
  EXPECT_EQ(page.count_text(), "5 notices") << "spaces only is no query";
  page.setQuery(QStringLiteral(" MIT "));
  ASSERT_EQ(page.row_list().rows().size(), 2u) << "by licence and by name";
  EXPECT_EQ(page.row_list().rows()[0].name, "dual 1.0");
  EXPECT_EQ(page.row_list().rows()[1].name, "summit 3");
  EXPECT_EQ(page.row_list().rows()[1].element_id, "license:1");
  EXPECT_EQ(page.count_text(), "2 of 5");
  page.setQuery(QStringLiteral("zzz"));
  EXPECT_TRUE(page.no_matches());
  EXPECT_EQ(page.count_text(), "0 of 5");
  page.setQuery({});

  const auto& rows = page.row_list().rows();
  EXPECT_EQ(rows[0].line, "MIT OR Apache-2.0 \u00b7 Library package");
  // Two lines of one name and version fold together; another version on its own.
  page.toggle(2);
  EXPECT_FALSE(rows[1].expanded);
  EXPECT_TRUE(rows[2].expanded);
  EXPECT_TRUE(rows[3].expanded);
  EXPECT_FALSE(rows[2].text.isEmpty());
  page.setQuery(QStringLiteral("twice"));
  EXPECT_TRUE(page.row_list().rows()[1].expanded) << "kept across searches";
  page.setQuery({});
  page.toggle(3);
  EXPECT_FALSE(rows[2].expanded) << "a second click folds it again";
  EXPECT_TRUE(rows[2].text.isEmpty());

  // "Source" only for a web address.
  EXPECT_TRUE(rows[0].has_source);
  EXPECT_FALSE(rows[1].has_source) << "empty";
  EXPECT_FALSE(rows[2].has_source) << "ftp";
  EXPECT_FALSE(rows[3].has_source) << "an option, not an address";
  for (int i = 0; i < 5; ++i) page.openSource(i);
  page.openSource(9);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://dual.example", "https://summit.example"}));
}

TEST(LicensesPage, TheFixedNoticesAreFoundByTheirLicences) {
  LicensesPage page(license_notices(""), [](const std::string&) {});
  page.setQuery(QStringLiteral("ofl"));
  ASSERT_EQ(page.row_list().rows().size(), 1u);
  EXPECT_EQ(page.row_list().rows()[0].name, "Geist, Geist Mono and Geist Pixel");
  page.setQuery(QStringLiteral("IsC"));
  ASSERT_EQ(page.row_list().rows().size(), 1u);
  EXPECT_EQ(page.row_list().rows()[0].name, "Lucide");
}

}  // namespace
}  // namespace qc::licenses
