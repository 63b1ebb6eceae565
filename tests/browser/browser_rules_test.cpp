// The browser's rules as tables: judging a command's reply, the viewport's arguments, the
// stream's messages, the echo of the program's own commands on a moved clock, the input events
// (the pointer through a letterboxed picture, keys, paste), completing an address, and Base64.

#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>

#include "browser/browser_address.h"
#include "browser/browser_command.h"
#include "browser/frame_decode.h"
#include "browser/input_events.h"
#include "browser/pending_commands.h"
#include "browser/stream_message.h"

namespace qc::browser {
namespace {

process::ExitStatus exited(int code) { return {code, std::nullopt}; }
process::ExitStatus killed(int signal, bool core = false) {
  process::ExitStatus s{std::nullopt, signal};
  s.core_dumped = core;
  return s;
}

TEST(CommandReply, IsJudgedBySuccessThenExitStatus) {
  struct Case {
    const char* name;
    CommandReply reply;
    std::optional<std::string> failure;
  };
  const std::vector<Case> cases = {
      {"success true beats exit 1", {exited(1), R"({"success":true,"data":null,"error":null})", ""}, std::nullopt},
      {"success false without error", {exited(0), R"({"success":false})", ""}, "agent-browser exited with exit status: 0"},
      {"success false with error", {exited(0), R"( {"success":false,"error":"net::ERR_NAME_NOT_RESOLVED"} )", "x"},
       "net::ERR_NAME_NOT_RESOLVED"},
      {"an empty error is kept", {exited(1), R"({"success":false,"error":""})", "ignored"}, ""},
      {"error not a text: standard error", {exited(2), R"({"success":false,"error":{"m":1}})", "  bad url \n"},
       "bad url"},
      {"not JSON, exit 0", {exited(0), "✓ Done", ""}, std::nullopt},
      {"not JSON, exit 3", {exited(3), "oops", ""}, "agent-browser exited with exit status: 3"},
      {"success not a boolean", {exited(4), R"({"success":"yes"})", ""}, "agent-browser exited with exit status: 4"},
      {"not an object", {exited(0), "[1,2]", ""}, std::nullopt},
      {"a signal", {killed(SIGKILL), "", ""}, "agent-browser exited with signal: 9 (SIGKILL)"},
      {"a signal with a core", {killed(SIGSEGV, true), "", ""},
       "agent-browser exited with signal: 11 (SIGSEGV) (core dumped)"},
      {"standard error decoded", {exited(1), "", "caf\xc3\xa9 \xff"}, "caf\xc3\xa9 \xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(judge_reply(c.reply), c.failure) << c.name;

  Failure spawn("failed to start /x/agent-browser", "No such file or directory");
  spawn.os_error = 2;
  EXPECT_EQ(run_failure_text(spawn), "failed to run agent-browser: No such file or directory (os error 2)");
}

TEST(CommandArguments, SessionArgumentsThenJson) {
  EXPECT_EQ(command_arguments("quorline-t", viewport_arguments(1280, 720, 1.5f)),
            (std::vector<std::string>{"--session", "quorline-t", "set", "viewport", "1280", "720", "1.50", "--json"}));
  EXPECT_EQ(viewport_arguments(800, 600, 1.0f)[4], "1.00");
  EXPECT_EQ(viewport_arguments(800, 600, 1.25f)[4], "1.25");
  EXPECT_EQ(viewport_arguments(800, 600, 2.0f / 3.0f)[4], "0.67");
}

TEST(StreamMessage, ReadsEachKindAndDropsWhatBreaksTheRules) {
  using K = StreamMessage::Kind;
  struct Case {
    const char* text;
    std::optional<K> kind;
  };
  const std::vector<Case> cases = {
      {R"({"type":"frame","data":"AA==","metadata":{"deviceWidth":1280,"deviceHeight":720.5}})", K::Frame},
      {R"({"metadata":{"deviceWidth":1,"deviceHeight":2,"offsetTop":0},"seq":3,"data":"","type":"frame"})", K::Frame},
      {R"({"type":"frame","data":"AA==","metadata":{"deviceWidth":1280}})", std::nullopt},
      {R"({"type":"frame","data":"AA==","metadata":[1280,720]})", K::Frame},
      {R"(["frame","AA==",{"deviceWidth":1,"deviceHeight":2}])", K::Frame},
      {R"(["frame","AA=="])", std::nullopt},
      {R"(["frame","AA==",[1,2],"extra"])", std::nullopt},
      {R"({"type":"frame","data":7,"metadata":{"deviceWidth":1,"deviceHeight":2}})", std::nullopt},
      {R"({"type":"frame","data":"AA==","metadata":{"deviceWidth":"1","deviceHeight":2}})", std::nullopt},
      {R"({"type":"url","url":"http://127.0.0.1/"})", K::Url},
      {R"({"type":"url","url":"a","url":"b"})", std::nullopt},
      {R"({"type":"url","url":"a","other":1,"other":2})", K::Url},
      {R"({"type":"url","type":"url","url":"a"})", std::nullopt},
      {R"({"type":"status","connected":true,"screencasting":false,"viewportWidth":1280})", K::Status},
      {R"({"type":"status","connected":"true"})", std::nullopt},
      {R"({"type":"command","action":"navigate","params":{"url":"x"}})", K::Command},
      {R"(["command","back"])", K::Command},
      {R"({"type":"tabs","tabs":[{"url":"x"}]})", K::Other},
      {R"(["result",1,2,3])", K::Other},
      {R"({"url":"no type"})", std::nullopt},
      {R"({"type":3})", std::nullopt},
      {R"({"type":"url","url":"a"}  )", K::Url},
      {"{\"type\":\"url\",\"url\":\"a\"}\r\n\t", K::Url},
      {R"({"type":"url","url":"a"} x)", std::nullopt},
      {R"({"type":"url","url":"a"}{})", std::nullopt},
      {"", std::nullopt},
      {"{\"type\":\"url\",\"url\":\"a\"", std::nullopt},
      {"\"frame\"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto m = parse_stream_message(c.text);
    EXPECT_EQ(m.has_value(), c.kind.has_value()) << c.text;
    if (m && c.kind) {
      EXPECT_EQ(m->kind, *c.kind) << c.text;
    }
  }
  auto frame = parse_stream_message(R"(["frame","QUJD",[1280.5,720]])");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->text, "QUJD");
  EXPECT_FLOAT_EQ(frame->device_width, 1280.5f);
  EXPECT_FLOAT_EQ(frame->device_height, 720.0f);
  auto status = parse_stream_message(R"({"connected":false,"type":"status"})");
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->connected);

  // Nesting: 128 levels are read, deeper is dropped.
  const auto nested = [](int depth) {
    std::string inner = "1";
    for (int i = 1; i < depth; ++i) inner = "[" + inner + "]";
    return R"({"type":"tabs","x":)" + inner + "}";
  };
  EXPECT_TRUE(parse_stream_message(nested(128)));
  EXPECT_FALSE(parse_stream_message(nested(129)));
}

TEST(PendingCommands, AnEchoWithinThreeWholeSecondsIsSwallowedOnce) {
  using namespace std::chrono;
  const auto t0 = steady_clock::now();
  PendingCommands p;
  p.add("back", t0);
  // 2.5 s later: the echo is the program's own, and only one entry goes.
  EXPECT_TRUE(p.take_echo("back", t0 + milliseconds(2500)));
  EXPECT_FALSE(p.take_echo("back", t0 + milliseconds(2600)));

  p.add("back", t0);
  p.add("reload", t0 + milliseconds(100));
  EXPECT_FALSE(p.take_echo("back", t0 + seconds(3)));  // three whole seconds: the agent's
  EXPECT_FALSE(p.take_echo("Back", t0));               // byte for byte
  EXPECT_EQ(p.snapshot().size(), 2u);                  // old entries stay until the next add
  p.add("forward", t0 + seconds(4));
  ASSERT_EQ(p.snapshot().size(), 1u);
  EXPECT_EQ(p.snapshot()[0].action, "forward");
}

// A 1280 by 720 page letterboxed into a 640 by 480 viewport whose picture starts at (100, 50).
PointerGeometry example() {
  PointerGeometry g;
  g.image_width = 1280;
  g.image_height = 720;
  g.device_width = 1280;
  g.device_height = 720;
  g.origin_x = 100;
  g.origin_y = 50;
  g.width = 640;
  g.height = 480;
  return g;
}

TEST(InputEvents, PointerMapsThroughTheLetterbox) {
  const PointerGeometry g = example();
  auto centre = map_pointer(g, 420, 290);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->x, 640.0);
  EXPECT_EQ(centre->y, 360.0);
  EXPECT_EQ(map_pointer(g, 420, 100), std::nullopt);  // on the upper bar
  auto edge = map_pointer(g, 740, 290);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->x, 1279.0);
  auto corner = map_pointer(g, 100, 110);  // u = 0, v = 0 are inside
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->x, 0.0);
  EXPECT_EQ(corner->y, 0.0);

  // A tall viewport puts the bars at the sides.
  PointerGeometry tall = g;
  tall.width = 400;
  tall.height = 900;
  EXPECT_EQ(map_pointer(tall, 100 + 200, 50 + 450)->x, 640.0);
  EXPECT_EQ(map_pointer(tall, 100 + 200, 50 + 100), std::nullopt);

  for (auto broken : {&PointerGeometry::image_width, &PointerGeometry::height}) {
    PointerGeometry b = g;
    b.*broken = 0;
    EXPECT_EQ(map_pointer(b, 420, 290), std::nullopt);
  }
  EXPECT_EQ(map_pointer(g, NAN, 290), std::nullopt);

  MouseInput m;
  m.event_type = MouseEventType::Pressed;
  m.x = centre->x;
  m.y = centre->y;
  m.button = MouseButtonName::Left;
  m.click_count = 2;
  m.modifiers = kShift;
  EXPECT_EQ(write_input(m),
            R"({"type":"input_mouse","eventType":"mousePressed","x":640.0,"y":360.0,"button":"left","clickCount":2,)"
            R"("deltaX":0.0,"deltaY":0.0,"modifiers":8})");
}

TEST(InputEvents, WheelLinesScaleIntoPagePixels) {
  auto m = wheel_input(example(), 420, 290, 0, -3, true, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->delta_y, 240.0);
  EXPECT_EQ(write_input(*m),
            R"({"type":"input_mouse","eventType":"mouseWheel","x":640.0,"y":360.0,"button":"none","clickCount":0,)"
            R"("deltaX":-0.0,"deltaY":240.0,"modifiers":0})");
  EXPECT_EQ(wheel_input(example(), 420, 60, 0, -3, true, 0), std::nullopt);
  EXPECT_EQ(wheel_input(example(), 420, 290, 10, 0, false, 0)->delta_x, -20.0);
}

TEST(InputEvents, KeysAndTheirTexts) {
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    std::uint8_t modifiers;
    bool down;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"a", "A", kShift, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":"A","code":"KeyA","text":"A","windowsVirtualKeyCode":65,"modifiers":8})"},
      {"a", "a", kControl, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"a","code":"KeyA","windowsVirtualKeyCode":65,"modifiers":2})"},
      {"a", "a", 0, false,
       R"({"type":"input_keyboard","eventType":"keyUp","key":"a","code":"KeyA","windowsVirtualKeyCode":65,"modifiers":0})"},
      {"enter", std::nullopt, kControl, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"Enter","code":"Enter","windowsVirtualKeyCode":13,"modifiers":2})"},
      {"enter", std::nullopt, 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":"Enter","code":"Enter","text":"\r","windowsVirtualKeyCode":13,"modifiers":0})"},
      {"space", " ", 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":" ","code":"Space","text":" ","windowsVirtualKeyCode":32,"modifiers":0})"},
      {"f5", std::nullopt, 0, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"F5","code":"F5","windowsVirtualKeyCode":116,"modifiers":0})"},
      {"f13", std::nullopt, 0, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"f13","windowsVirtualKeyCode":0,"modifiers":0})"},
      {"f0", "x", 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":"x","text":"x","windowsVirtualKeyCode":0,"modifiers":0})"},
      {"fn", std::nullopt, kAlt, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"fn","windowsVirtualKeyCode":0,"modifiers":1})"},
      {"7", "7", 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":"7","code":"Digit7","text":"7","windowsVirtualKeyCode":55,"modifiers":0})"},
      {",", ",", 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":",","text":",","windowsVirtualKeyCode":0,"modifiers":0})"},
      {"up", std::nullopt, kShift, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"ArrowUp","code":"ArrowUp","windowsVirtualKeyCode":38,"modifiers":8})"},
      {"x", "\x01", 0, true,
       R"({"type":"input_keyboard","eventType":"rawKeyDown","key":"\u0001","code":"KeyX","windowsVirtualKeyCode":88,"modifiers":0})"},
      {"é", "é", 0, true,
       R"({"type":"input_keyboard","eventType":"keyDown","key":"é","text":"é","windowsVirtualKeyCode":0,"modifiers":0})"},
  };
  for (const Case& c : cases) EXPECT_EQ(write_input(browser_key_event(c.name, c.typed, c.modifiers, c.down)), c.json) << c.name;
}

TEST(InputEvents, PasteSendsOneCharPerCharacter) {
  std::vector<std::string> texts;
  for (const KeyInput& k : browser_paste_events("ab\r\nc\xc3\xa9")) {
    EXPECT_EQ(k.event_type, KeyEventType::Char);
    EXPECT_FALSE(k.key);
    EXPECT_FALSE(k.code);
    texts.push_back(*k.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "\r", "c", "\xc3\xa9"}));
  EXPECT_EQ(write_input(browser_paste_events("\n")[0]),
            R"({"type":"input_keyboard","eventType":"char","text":"\r","windowsVirtualKeyCode":0,"modifiers":0})");
}

TEST(BrowserAddress, CompletesTheSchemeFromTheHost) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"example-host.dev", "https://example-host.dev"},
      {"  example-host.dev/docs?q=1 \t", "https://example-host.dev/docs?q=1"},
      {"127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"0.0.0.0:8000/x?y#z", "http://0.0.0.0:8000/x?y#z"},
      {"[::1]:5173", "http://[::1]:5173"},
      {"[::1]", "http://[::1]"},
      {"10.0.0.5:8000", "https://10.0.0.5:8000"},
      {"example-host.dev:abc", "https://example-host.dev:abc"},
      {"two words", "https://two words"},
      {"localhost:3000/app", "http://localhost:3000/app"},
      {"localhost:", "http://localhost:"},
      {"localhost:abc", "https://localhost:abc"},
      {"LOCALHOST", "https://LOCALHOST"},
      {"app.localhost:5173", "http://app.localhost:5173"},
      {".localhost", "http://.localhost"},
      {"about:blank", "about:blank"},
      {"data:text/html,hi", "data:text/html,hi"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
      {"chrome://version", "chrome://version"},
      {"About:blank", "https://About:blank"},
      {"example-host.dev/?next=https://x.dev", "example-host.dev/?next=https://x.dev"},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"\xe2\x80\x83localhost\xe2\x80\x83", "http://localhost"},  // Unicode white space is trimmed
  };
  for (const auto& [typed, want] : cases) EXPECT_EQ(normalize_browser_address(typed), want) << typed;
}

TEST(BrowserAddress, MarksThatReorderOrHideTextAreShownVisibly) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://x.dev/invoice\xe2\x80\xae" "fdp.exe", "https://x.dev/invoice%E2%80%AEfdp.exe"},  // U+202E
      {"https://x.dev/\xe2\x81\xa6" "a\xe2\x81\xa9", "https://x.dev/%E2%81%A6a%E2%81%A9"},  // isolates
      {"https://x.dev/a\xe2\x80\x8b" "b\xef\xbb\xbf", "https://x.dev/a%E2%80%8Bb%EF%BB%BF"},  // zero width, BOM
      {"https://x.dev/\x1b[2J\xc2\x9b", "https://x.dev/%1B[2J%C2%9B"},
      {"https://b\xc3\xbc" "cher.de/caf\xc3\xa9", "https://b\xc3\xbc" "cher.de/caf\xc3\xa9"},  // letters stay
      {"https://x.dev/\xe2", "https://x.dev/\xe2"},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(visible_address(url), want) << url;
}

TEST(Base64, IsStrictStandardBase64) {
  std::string out;
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"", ""},         {"QUJD", "ABC"},      {"QUI=", "AB"},  {"QQ==", "A"},     {"+/+/", "\xfb\xff\xbf"},
      {"QUJ", std::nullopt},  {"QUI", std::nullopt},  {"QQ=", std::nullopt}, {"Q===", std::nullopt},
      {"QR==", std::nullopt},  // unused bits set
      {"QUJ=", std::nullopt},  // unused bits set
      {"QU I=", std::nullopt}, {"QUJD\n", std::nullopt}, {"QU-_", std::nullopt}, {"=QUJ", std::nullopt},
      {"QQ==QUJD", std::nullopt},
  };
  for (const auto& [text, want] : cases) {
    const bool ok = decode_base64(text, out);
    EXPECT_EQ(ok, want.has_value()) << text;
    if (ok && want) {
      EXPECT_EQ(out, *want) << text;
    }
  }
}

}  // namespace
}  // namespace qc::browser
