#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>

// The agents' output comes back through the event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
