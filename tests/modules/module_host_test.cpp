#include "modules/module_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qc::modules {
namespace {

struct Service {
  std::string name;
};
struct Interface {
  virtual ~Interface() = default;
  virtual int value() const = 0;
};
struct Impl : Interface {
  int value() const override { return 7; }
};

// Records its adding and its destruction, to see the order objects go in.
struct Recorder {
  Recorder(std::vector<std::string>& log, std::string name, ModuleHost* host = nullptr)
      : log(log), name(std::move(name)), host(host) {}
  ~Recorder() {
    // A later object may still look up the ones added before it while it goes.
    log.push_back(name + (host && host->find<Service>() ? " (service found)" : ""));
  }
  std::vector<std::string>& log;
  std::string name;
  ModuleHost* host;
};

class TestModule : public Module {
 public:
  explicit TestModule(std::vector<std::string>& log) : log_(log) {}
  std::string_view name() const override { return "test"; }
  void attach(ModuleHost& host) override {
    log_.push_back("attach");
    host.emplace<Service>(Service{"from the module"});
  }

 private:
  std::vector<std::string>& log_;
};

TEST(ModuleHost, ServicesAreFoundByTheirTypeAndAnAbsentOneIsNull) {
  ModuleHost host;
  EXPECT_EQ(host.find<Service>(), nullptr);
  EXPECT_TRUE(host.all<Service>().empty());
  Service& first = host.emplace<Service>(Service{"first"});
  host.emplace<Service>(Service{"second"});
  ASSERT_NE(host.find<Service>(), nullptr);
  EXPECT_EQ(host.find<Service>(), &first);
  std::vector<std::string> names;
  for (Service* s : host.all<Service>()) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));

  // An implementation is found under the interface it was added as, not under its own type.
  host.add<Interface>(std::make_unique<Impl>());
  ASSERT_NE(host.find<Interface>(), nullptr);
  EXPECT_EQ(host.find<Interface>()->value(), 7);
  EXPECT_EQ(host.find<Impl>(), nullptr);
}

TEST(ModuleHost, ObjectsGoInReverseOrderAndSharedOnesAreLeftAlone) {
  std::vector<std::string> log;
  Service outside{"outside"};
  {
    ModuleHost host;
    host.add_module(std::make_unique<TestModule>(log));
    EXPECT_EQ(host.module_names(), (std::vector<std::string_view>{"test"}));
    ASSERT_NE(host.find<Service>(), nullptr);
    EXPECT_EQ(host.find<Service>()->name, "from the module");
    host.emplace<Recorder>(log, "early", &host);
    host.emplace<Recorder>(log, "late", &host);
    host.add_shared(outside);
    ASSERT_EQ(host.all<Service>().size(), 2u);
    host.remove(outside);
    ASSERT_EQ(host.all<Service>().size(), 1u);
    host.add_shared(outside);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"attach", "late (service found)", "early (service found)"}));
  EXPECT_EQ(outside.name, "outside");
}

}  // namespace
}  // namespace qc::modules
