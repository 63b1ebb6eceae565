#include <gtest/gtest.h>

#include "main/window_toast.h"

namespace qc {
namespace {

TEST(WindowToast, ButtonsOpenOnlyAWebAddressOrRunTheProgramsOwn) {
  std::vector<QString> opened;
  auto open = [&](const QString& url) { opened.push_back(url); };
  const auto pr = window_toast({"success", "", "Created PR #3", ToastLink{"view-pr", "View PR", "https://h/o/r/pull/3"}}, open);
  EXPECT_EQ(pr.kind, "success");
  EXPECT_EQ(pr.message, "Created PR #3");
  EXPECT_EQ(pr.action_id, "view-pr");
  EXPECT_EQ(pr.action_label, "View PR");
  ASSERT_TRUE(pr.on_action);
  pr.on_action();
  EXPECT_EQ(opened, (std::vector<QString>{"https://h/o/r/pull/3"}));

  // gh's output is outside input: anything but a plain web address gets no button.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-x", "https://h/a b", "http://", "ftp://h/x",
                          "https://h/x\nrm -rf"}) {
    const auto t = window_toast({"success", "", "Created PR #", ToastLink{"view-pr", "View PR", url}}, open);
    EXPECT_TRUE(t.action_label.isEmpty()) << url;
    EXPECT_FALSE(t.on_action) << url;
  }
  // A button of the program's own runs what it was given, drawn in the danger style when asked.
  int asked = 0;
  WorkspaceToast warning{"warning", "Project is not empty", "Delete all threads in this project before removing it."};
  warning.button = ToastButton{"delete-anyway", "Delete anyway", [&] { ++asked; }, true};
  const auto button = window_toast(warning, open);
  EXPECT_EQ(button.kind, "warning");
  EXPECT_EQ(button.action_id, "delete-anyway");
  EXPECT_EQ(button.action_label, "Delete anyway");
  EXPECT_TRUE(button.action_danger);
  ASSERT_TRUE(button.on_action);
  button.on_action();
  EXPECT_EQ(asked, 1);
  EXPECT_GT(button.lifetime_ms, toolkit::kDefaultToastLifetimeMs) << "long enough to reach the button";

  const auto plain = window_toast({"error", "Action failed", "rejected"}, open);
  EXPECT_EQ(plain.title, "Action failed");
  EXPECT_FALSE(plain.on_action);
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace qc
