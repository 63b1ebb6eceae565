// The accessibility replies reduced to overlay boxes: which nodes of an iOS tree and of an
// Android node list become boxes and with what fractions, the 500-box limit, a reply nested far
// deeper than any call stack, and the hub's addresses.

#include <gtest/gtest.h>

#include <string>

#include "device/ax/ax_tree.h"
#include "json/json.h"

namespace qc::device {
namespace {

json::Value parse(std::string_view text) {
  auto r = json::read(text);
  EXPECT_TRUE(r) << r.error.text();
  return r ? std::move(*r.value) : json::Value();
}

// One iOS node of that frame, label and children.
std::string ios_node(double x, double y, double w, double h, const std::string& label = "",
                     const std::string& children = "") {
  std::string s = "{\"frame\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"width\":" +
                  std::to_string(w) + ",\"height\":" + std::to_string(h) + "}";
  if (!label.empty()) s += ",\"AXLabel\":\"" + label + "\"";
  if (!children.empty()) s += ",\"children\":[" + children + "]";
  return s + "}";
}

struct IosCase {
  const char* name;
  std::string reply;
  std::vector<AxElement> want;
};

TEST(IosReduction, NodesBecomeBoxesByTheirFrames) {
  const std::string root = "390,844";
  const std::vector<IosCase> cases = {
      {"a child of the screen root", "[" + ios_node(0, 0, 390, 844, "", ios_node(10, 20, 100, 50, "OK")) + "]",
       {{"OK", 10.f / 390, 20.f / 844, 100.f / 390, 50.f / 844}}},
      {"within half a point of the screen in both sides: nothing",
       "[" + ios_node(0, 0, 390, 844, "", ios_node(0, 0, 390.3, 844.2, "Full")) + "]", {}},
      {"screen-wide but shorter: a box",
       "[" + ios_node(0, 0, 390, 844, "", ios_node(0, 0, 390, 400)) + "]", {{"", 0, 0, 1, 400.f / 844}}},
      {"zero width or negative height: none, but the children are walked",
       "[" + ios_node(0, 0, 390, 844, "",
                      ios_node(0, 0, 0, 10, "Z", ios_node(39, 0, 39, 84.4, "Kid")) + "," +
                          ios_node(0, 0, 10, -5, "N")) +
           "]",
       {{"Kid", 0.1f, 0, 0.1f, 0.1f}}},
      {"a node without a frame hides its whole subtree",
       "[" + ios_node(0, 0, 390, 844, "", "{\"AXLabel\":\"X\",\"children\":[" + ios_node(1, 1, 5, 5, "Hidden") + "]}") +
           "]",
       {}},
      {"first root without a frame: a 1 x 1 screen for the rest",
       "[{\"children\":[" + ios_node(1, 1, 5, 5, "Under") + "]}," + ios_node(2, 3, 4, 5, "Raw") + "]",
       {{"Raw", 2, 3, 4, 5}}},
      {"frame members that are not numbers count as 0",
       "[" + ios_node(0, 0, 100, 100, "",
                      "{\"frame\":{\"x\":\"a\",\"y\":null,\"width\":50,\"height\":25},\"AXLabel\":7}") +
           "]",
       {{"", 0, 0, 0.5f, 0.25f}}},
      {"off the screen keeps its fractions", "[" + ios_node(0, 0, 100, 100, "", ios_node(-10, 90, 20, 20, "Edge")) + "]",
       {{"Edge", -0.1f, 0.9f, 0.2f, 0.2f}}},
      {"not an array", "{\"frame\":{}}", {}},
      {"an empty array", "[]", {}},
  };
  (void)root;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = collect_ios_ax_elements(parse(c.reply));
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].label, c.want[i].label);
      EXPECT_FLOAT_EQ(got[i].x, c.want[i].x);
      EXPECT_FLOAT_EQ(got[i].y, c.want[i].y);
      EXPECT_FLOAT_EQ(got[i].width, c.want[i].width);
      EXPECT_FLOAT_EQ(got[i].height, c.want[i].height);
    }
  }
}

TEST(IosReduction, StopsAtFiveHundredInPreOrder) {
  // 30 parents of 30 children each: 930 qualifying nodes.
  std::string roots;
  for (int p = 0; p < 30; ++p) {
    std::string kids;
    for (int k = 0; k < 30; ++k) kids += (k ? "," : "") + ios_node(k, p, 1, 1, "c" + std::to_string(p * 30 + k));
    roots += "," + ios_node(0, 0, 2, 2, "p" + std::to_string(p), kids);
  }
  const auto got = collect_ios_ax_elements(parse("[" + ios_node(0, 0, 100, 100) + roots + "]"));
  ASSERT_EQ(got.size(), kMaxAxElements);
  EXPECT_EQ(got[0].label, "p0");
  EXPECT_EQ(got[1].label, "c0");
  EXPECT_EQ(got[31].label, "p1");
  // 500 = 16 parents with 30 children (496) + p16 + c480..c482.
  EXPECT_EQ(got[496].label, "p16");
  EXPECT_EQ(got[499].label, "c482");
}

TEST(IosReduction, AHundredThousandDeepReplyIsReadAndWalked) {
  constexpr int kDepth = 100000;
  std::string text = "[" + ios_node(0, 0, 1000, 1000).substr(0, ios_node(0, 0, 1000, 1000).size() - 1) +
                     ",\"children\":[";
  std::string close;
  for (int i = 0; i < kDepth; ++i) {
    text += "{\"frame\":{\"x\":1,\"y\":1,\"width\":10,\"height\":10},\"AXLabel\":\"d\",\"children\":[";
    close += "]}";
  }
  text += close + "]}]";
  const auto got = reduce_ax_reply(Platform::Ios, text);
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(got->size(), kMaxAxElements);
  EXPECT_FLOAT_EQ(got->back().width, 0.01f);
}

struct AndroidCase {
  const char* name;
  std::string nodes;  // after the screen node
  std::vector<AxElement> want;
};

std::string android_node(int l, int t, int r, int b, const std::string& extra = "") {
  return "{\"bounds\":{\"left\":" + std::to_string(l) + ",\"top\":" + std::to_string(t) + ",\"right\":" +
         std::to_string(r) + ",\"bottom\":" + std::to_string(b) + "}" + extra + "}";
}

TEST(AndroidReduction, LabelledOrClickableNodesBecomeBoxes) {
  const std::vector<AndroidCase> cases = {
      {"the screen node is only the size", "", {}},
      {"96 % x 91 % is a container, whatever its label",
       android_node(0, 0, 1037, 2184, ",\"text\":\"Big\""), {}},
      {"96 % x 80 % with a text is a box", android_node(0, 0, 1037, 1920, ",\"text\":\"Wide\""),
       {{"Wide", 0, 0, 1037.f / 1080, 0.8f}}},
      {"an empty text falls back to the description",
       android_node(108, 240, 216, 480, ",\"text\":\"\",\"contentDescription\":\"Back\""),
       {{"Back", 0.1f, 0.1f, 0.1f, 0.1f}}},
      {"no label and not clickable: nothing", android_node(0, 0, 10, 10, ",\"clickable\":false"), {}},
      {"no label but clickable: an empty label", android_node(0, 0, 108, 240, ",\"clickable\":true"),
       {{"", 0, 0, 0.1f, 0.1f}}},
      {"nodes without bounds are skipped", "{\"text\":\"Loose\"}," + android_node(0, 0, 108, 240, ",\"text\":\"A\""),
       {{"A", 0, 0, 0.1f, 0.1f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reply =
        "{\"nodes\":[" + android_node(0, 0, 1080, 2400) + (c.nodes.empty() ? "" : "," + c.nodes) + "]}";
    const auto got = collect_android_ax_elements(parse(reply));
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].label, c.want[i].label);
      EXPECT_FLOAT_EQ(got[i].x, c.want[i].x);
      EXPECT_FLOAT_EQ(got[i].y, c.want[i].y);
      EXPECT_FLOAT_EQ(got[i].width, c.want[i].width);
      EXPECT_FLOAT_EQ(got[i].height, c.want[i].height);
    }
  }
}

TEST(AndroidReduction, WrongShapesGiveNoBoxesAndTheListStopsAtFiveHundred) {
  for (const char* reply : {"[]", "{\"nodes\":{}}", "{\"nodes\":[{\"text\":\"x\"}]}", "{}"})
    EXPECT_TRUE(collect_android_ax_elements(parse(reply)).empty()) << reply;
  std::string nodes = android_node(0, 0, 1000, 1000);
  for (int i = 0; i < 700; ++i) nodes += "," + android_node(i, 0, i + 1, 1, ",\"text\":\"n" + std::to_string(i) + "\"");
  const auto got = collect_android_ax_elements(parse("{\"nodes\":[" + nodes + "]}"));
  ASSERT_EQ(got.size(), kMaxAxElements);
  EXPECT_EQ(got.back().label, "n499");
}

TEST(AxReply, UnreadableTextFailsWithTheReadersText) {
  const auto got = reduce_ax_reply(Platform::Android, "{\"nodes\":[");
  ASSERT_FALSE(got);
  EXPECT_FALSE(got.error().text().empty());
}

TEST(AxAddress, DeviceIdsArePercentEncodedOnBothPlatforms) {
  EXPECT_EQ(accessibility_url("http://127.0.0.1:9", Platform::Ios, "A B/é"),
            "http://127.0.0.1:9/vendor/serve-sim/helper/A%20B%2F%C3%A9/ax");
  EXPECT_EQ(accessibility_url("http://127.0.0.1:9", Platform::Android, "emulator-5554"),
            "http://127.0.0.1:9/vendor/serve-emu/api/accessibility?device=emulator-5554");
}

TEST(AxRead, NoRunningHubFailsBeforeAnyRequest) {
  DeviceHost host(HostServices{});
  const auto got = read_accessibility_tree(host, "emulator-5554");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().text(), "The device hub is not running.");
}

}  // namespace
}  // namespace qc::device
