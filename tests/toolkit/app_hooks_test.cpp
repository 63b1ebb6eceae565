#include <gtest/gtest.h>

#include <QCoreApplication>

#include "toolkit/app_hooks.h"

namespace qc::toolkit {
namespace {

TEST(AppHooks, QuitRunsTheQuitHandlersOnceAndFirst) {
  AppHooks hooks;
  std::vector<std::string> order;
  hooks.set_application_quitter([&] { order.push_back("quit"); });
  hooks.on_app_quit([&] { order.push_back("save"); });
  hooks.on_app_quit([&] { order.push_back("stop agents"); });
  EXPECT_FALSE(hooks.application_quitting());
  hooks.quit_application();
  EXPECT_TRUE(hooks.application_quitting());
  hooks.quit_application();  // the window closing afterwards, say
  EXPECT_EQ(order, (std::vector<std::string>{"save", "stop agents", "quit", "quit"}));
  // Each application context keeps its own record.
  EXPECT_FALSE(AppHooks().application_quitting());
}

TEST(AppHooks, DeferredWorkRunsAfterTheCurrentEvent) {
  int runs = 0;
  defer([&] { ++runs; });
  auto* context = new QObject;
  defer(context, [&] { runs += 10; });
  delete context;  // gone before its turn: its work is dropped
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace qc::toolkit
