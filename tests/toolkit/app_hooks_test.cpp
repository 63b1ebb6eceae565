#include <gtest/gtest.h>

#include <QCoreApplication>

#include "toolkit/app_hooks.h"

namespace qc::toolkit {
namespace {

TEST(AppHooks, QuitRunsTheQuitHandlersOnceAndFirst) {
  std::vector<std::string> order;
  set_application_quitter([&] { order.push_back("quit"); });
  on_app_quit([&] { order.push_back("save"); });
  on_app_quit([&] { order.push_back("stop agents"); });
  EXPECT_FALSE(application_quitting());
  quit_application();
  EXPECT_TRUE(application_quitting());
  quit_application();  // the window closing afterwards, say
  EXPECT_EQ(order, (std::vector<std::string>{"save", "stop agents", "quit", "quit"}));
  set_application_quitter(nullptr);
  testing::reset_app_quit_state();
}

TEST(AppHooks, DeferredWorkRunsAfterTheCurrentEvent) {
  int runs = 0;
  defer([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace qc::toolkit
