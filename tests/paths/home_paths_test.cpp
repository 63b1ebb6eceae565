#include "paths/home_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace {

// Sets HOME (or unsets it) for one test and puts the old value back.
struct HomeScope : qc::test::ScopedEnv {
  explicit HomeScope(const char* value) : ScopedEnv("HOME", value) {}
};

struct Case {
  const char* given;
  const char* expected;
};

TEST(TildePath, WithHomeSetBothWays) {
  const Case cases[] = {
      {"/home/u", "~"},
      {"/home/u/", "~"},
      {"/home/u/.", "~"},
      {"/home/u/docs/app", "~/docs/app"},
      {"/home/u/docs/", "~/docs"},
      {"/home/u/docs/.", "~/docs"},
      {"/home/u//docs", "~/docs"},
      {"/home/u/./docs", "~/docs"},
      {"/home/u/../x", "~/../x"},
      {"/home/u/a//b/", "~/a//b"},
      {"//home//u/docs", "~/docs"},
      {"/home/user/x", "/home/user/x"},
      {"/home", "/home"},
      {"docs/app", "docs/app"},
      {"home/u/docs", "home/u/docs"},
      {"", ""},
  };
  for (const char* home : {"/home/u", "/home/u/"}) {
    HomeScope scope(home);
    for (const auto& c : cases) {
      EXPECT_EQ(qc::tilde_path(c.given), c.expected) << "HOME=" << home << " path=" << c.given;
    }
  }
}

TEST(TildePath, InvalidUtf8ShowsReplacementCharacters) {
  HomeScope scope("/home/u");
  EXPECT_EQ(qc::tilde_path("/home/u/caf\xC3\xA9"), "~/caf\xC3\xA9");
  EXPECT_EQ(qc::tilde_path("/home/u/a\xFF"
                           "b"),
            "~/a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(qc::tilde_path("/tmp/\xE2\x82"), "/tmp/\xEF\xBF\xBD");  // truncated sequence: one mark
  EXPECT_EQ(qc::tilde_path("/tmp/\xED\xA0\x80"), "/tmp/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_EQ(qc::tilde_path("/tmp/\xF0\x9F\x98\x80"), "/tmp/\xF0\x9F\x98\x80");
}

TEST(TildePath, UnsetOrEmptyHomeLeavesPaths) {
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    HomeScope scope(home);
    EXPECT_EQ(qc::tilde_path("/home/u/docs"), "/home/u/docs");
    EXPECT_EQ(qc::tilde_path("docs"), "docs");
    EXPECT_EQ(qc::tilde_path("/x"), "/x");
  }
}

TEST(TildePath, ReadsHomeAtEveryCall) {
  HomeScope first("/home/a");
  EXPECT_EQ(qc::tilde_path("/home/a/x"), "~/x");
  HomeScope second("/home/b");
  EXPECT_EQ(qc::tilde_path("/home/a/x"), "/home/a/x");
  EXPECT_EQ(qc::tilde_path("/home/b/x"), "~/x");
}

TEST(ExpandHome, WithHomeSetBothWays) {
  const Case cases[] = {
      {"~/src", "/home/u/src"},   {"~//etc", "/etc"}, {"~user/x", "~user/x"}, {"x/~/y", "x/~/y"}, {"~x", "~x"},
      {"/abs/path", "/abs/path"}, {"", ""},
  };
  for (const char* home : {"/home/u", "/home/u/"}) {
    HomeScope scope(home);
    for (const auto& c : cases) {
      EXPECT_EQ(qc::expand_home(c.given), c.expected) << "HOME=" << home << " text=" << c.given;
    }
    EXPECT_EQ(qc::expand_home("~/"), "/home/u/");
  }
  {
    HomeScope scope("/home/u");
    EXPECT_EQ(qc::expand_home("~"), "/home/u");
  }
  {
    HomeScope scope("/home/u/");
    EXPECT_EQ(qc::expand_home("~"), "/home/u/");
  }
}

TEST(ExpandHome, UnsetOrEmptyHomeLeavesText) {
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    HomeScope scope(home);
    EXPECT_EQ(qc::expand_home("~/src"), "~/src");
    EXPECT_EQ(qc::expand_home("~"), "~");
    EXPECT_EQ(qc::expand_home("/a/b"), "/a/b");
  }
}

}  // namespace
