// Copies of an environment share their entries until one changes: a change never reaches
// another copy, and order and replacement stay as execve will see them.
#include <gtest/gtest.h>

#include "process/environment.h"

namespace qc::process {
namespace {

TEST(Environment, CopiesChangeApartAndKeepTheirOrder) {
  const Environment base = Environment::from_entries({"A=1", "B=2", "bad", "=x", "A=3"});
  EXPECT_EQ(base.to_strings(), (std::vector<std::string>{"A=3", "B=2"}));

  Environment child = base;
  child.set("B", "20");
  child.set("C", "30");
  Environment other = base;
  other.unset("A");
  Environment same = base;
  same.set("A", "3");  // no change
  same.unset("Z");

  EXPECT_EQ(base.to_strings(), (std::vector<std::string>{"A=3", "B=2"}));
  EXPECT_EQ(child.to_strings(), (std::vector<std::string>{"A=3", "B=20", "C=30"}));
  EXPECT_EQ(other.to_strings(), (std::vector<std::string>{"B=2"}));
  EXPECT_EQ(same, base);
  EXPECT_NE(child, base);
  EXPECT_EQ(Environment(), Environment::from_entries({}));
  EXPECT_EQ(child.get("C"), "30");
  EXPECT_FALSE(other.contains("A"));
}

}  // namespace
}  // namespace qc::process
