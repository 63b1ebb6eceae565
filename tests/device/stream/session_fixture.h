#pragma once
// Test fixtures for a stream session: the context a session runs with, the events it sent in
// order, and its thread, stopped and joined after each test; and the clip a suite of tests shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/stream/stream_context.h"
#include "process/batch_channel.h"
#include "stream_fixture.h"
#include "support/temp_dir.h"

namespace qc::device::test {

// `Input` is the view's queue as the test wants to see it.
template <class Input>
class SessionTest : public testing::Test {
 protected:
  // The context names `host` (no path, no key), is active and gathers its events in `events_`.
  void open_context(const std::string& host) {
    receiver_ = std::make_unique<process::BatchReceiver<StreamEvent>>([this](std::vector<StreamEvent>&& batch) {
      for (auto& e : batch) events_.push_back(std::move(e));
    });
    context_.input = input_;
    context_.endpoint = {host, "", std::nullopt};
    context_.control = std::make_shared<StreamControl>();
    context_.control->active = true;
    context_.events = receiver_->sender();
  }
  void TearDown() override {
    if (context_.control) context_.control->stop = true;
    if (thread_.joinable()) thread_.join();
  }

  std::unique_ptr<process::BatchReceiver<StreamEvent>> receiver_;
  std::vector<StreamEvent> events_;
  std::shared_ptr<Input> input_ = std::make_shared<Input>();
  StreamContext context_;
  std::thread thread_;
};

// The bridge's clip, made once before the suite and removed after it: 320 x 240, 40 frames, an
// IDR every 10.
template <class Base = testing::Test>
class ClipSuite : public Base {
 public:
  static void SetUpTestSuite() {
    dir_ = new qc::test::TempDir;
    clip_ = new std::filesystem::path(make_clip(dir_->path(), 320, 240, 40, 10));
  }
  static void TearDownTestSuite() {
    delete clip_;
    delete dir_;
    clip_ = nullptr;
    dir_ = nullptr;
  }

 protected:
  static inline qc::test::TempDir* dir_ = nullptr;
  static inline std::filesystem::path* clip_ = nullptr;
};

}  // namespace qc::device::test
