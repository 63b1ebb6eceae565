#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>

// The HTTP client and the jobs' deliveries need an application with an event queue.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
