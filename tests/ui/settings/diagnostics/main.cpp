#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>

// Deliveries need an application thread with an event queue.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
