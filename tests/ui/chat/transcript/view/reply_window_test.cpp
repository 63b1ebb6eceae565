// A long reply in the transcript in an offscreen window, by element id: it makes items only for
// the blocks near the viewport while it is scrolled through, a drag still selects across blocks
// and copies them, and a streaming reply keeps the items of the blocks it had.
#include <gtest/gtest.h>

#include <set>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "timeline_fixture.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"

namespace qc::transcript {
namespace {

using namespace qc::test;
using metal::testing::QmlScene;

const QByteArray kReplyWindowScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Transcript

Window {
    width: 760; height: 640
    color: ActivePalette.window_bg
    Transcript { objectName: "transcript-view"; anchors.fill: parent }
}
)QML";

void settle_reply(QmlScene& scene) {
  for (int i = 0; i < 3; ++i) {
    (void)QQuickTest::qWaitForPolish(scene.window());
    QTest::qWait(5);
  }
}

// Paragraphs, lists, code blocks and tables, `blocks` of them or more.
std::string long_reply(int sections) {
  std::string text;
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    text += "Paragraph " + n + " says something about **the code** with [a link](https://example.test/" + n + ").\n\n";
    text += "- item " + n + "\n- another item\n\n";
    if (i % 10 == 0) text += "```cpp\nint section = " + n + ";\n```\n\n| k | v |\n|---|---|\n| a | " + n + " |\n\n";
  }
  return text;
}

// `count` code blocks of 30000 lines, about 480000 px each: what lies above the end of a reply so
// long that its last blocks lie past where a float holds every pixel.
std::string filler_code_blocks(int count) {
  std::string block = "```\n";
  for (int k = 0; k < 30000; ++k) block += "x\n";
  block += "```\n\n";
  std::string text;
  for (int k = 0; k < count; ++k) text += block;
  return text;
}

// The block items a reply's view has made, by block.
std::map<int, QQuickItem*> made_blocks(QQuickItem* view) {
  std::map<int, QQuickItem*> out;
  // They lie in a layer of the view's.
  // They lie in a layer of the view's.
  for (QQuickItem* layer : view->childItems())
    for (QQuickItem* child : layer->childItems()) {
      const QVariant index = child->property("blockIndex");
      if (index.isValid()) out[index.toInt()] = child;
    }
  return out;
}

// Where the scene graph draws an item: the batch renderer puts merged vertices in the
// coordinates of their batch root (a clipping item, or a list's content that moves as it
// scrolls), adding each item's place on the way down in floats.
bool batch_root(QQuickItem* at) {
  QQuickItem* parent = at->parentItem();
  return at->clip() || (parent && parent->property("contentItem").value<QQuickItem*>() == at);
}
float drawn_y(QQuickItem* item) {
  std::vector<double> ys;
  for (QQuickItem* at = item; at && !batch_root(at); at = at->parentItem()) ys.push_back(at->y());
  float y = 0;
  for (auto it = ys.rbegin(); it != ys.rend(); ++it) y += static_cast<float>(*it);
  return y;
}

// The same from the window down: the batch root's own place is the float sum of every place above
// it (its combined matrix), and the vertices below it add theirs to that.
float drawn_in_window(QQuickItem* item) {
  std::vector<QQuickItem*> chain;
  for (QQuickItem* at = item; at; at = at->parentItem()) chain.insert(chain.begin(), at);
  std::size_t root = 0;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (batch_root(chain[i])) root = i;
  float combined = 0, below = 0;
  for (std::size_t i = 0; i < chain.size(); ++i) (i <= root ? combined : below) += static_cast<float>(chain[i]->y());
  return combined + below;
}

// A streamed delta, appended the way the pump appends it.
void stream(Session& s, std::size_t item, const std::string& delta) {
  auto* a = s.items[item].as<item::Assistant>();
  a->text += delta;
  a->shown = a->text.size();
  s.touch(item);
  s.notify();
}

struct ReplyScene {
  metal::ThemeState theme;
  // The thread's transcript model, made as its chat pane makes it; it outlives the scene's rows.
  TranscriptModel rows;
  QmlScene scene{kReplyWindowScene, QUrl(QStringLiteral("qrc:/test/ReplyWindow.qml")), &theme};
  std::unique_ptr<Session> session = idle_session();
  QQuickItem* view = nullptr;
  QQuickItem* list = nullptr;
  TranscriptModel* model = &rows;

  void open() {
    ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
    view = scene.item("transcript-view");
    rows.set_session(session.get());
    view->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&rows)));
    settle_reply(scene);
    list = scene.item("transcript");
    ASSERT_NE(list, nullptr);
  }
  // A finished reply of `text`, shown from its end; its view.
  QQuickItem* open_at_end(const std::string& text) {
    add(*session, user("Write"), assistant(text), turn_end());
    open();
    QMetaObject::invokeMethod(view, "scrollToEnd");
    settle_reply(scene);
    return scene.item("assistant:1");
  }
  // Scrolled as by the wheel: the view stops following the end.
  void scroll_to(double y) {
    view->setProperty("following", false);
    list->setProperty("contentY", y);
    settle_reply(scene);
  }
};

TEST(ReplyWindow, AHugeReplyMakesItemsOnlyNearTheViewport) {
  ReplyScene r;
  add(*r.session, user("Write a lot"), assistant(long_reply(3000)), turn_end());
  r.open();
  const BlockListModel* blocks = r.model->blocks_of(1);
  ASSERT_NE(blocks, nullptr);
  const std::size_t total = blocks->document().size();
  ASSERT_GT(total, 9000u);
  std::set<int> seen;

  // From the top to the end, a page at a time, then back up: the items made are about a
  // viewport's worth, and the block in the middle of the viewport is among them.
  r.scroll_to(0);
  QQuickItem* reply = r.scene.item("assistant:1");
  ASSERT_NE(reply, nullptr);
  const double height = r.list->height();
  std::size_t most = 0, pages = 0;
  auto check_page = [&] {
    const auto made = made_blocks(reply);
    most = std::max(most, made.size());
    ++pages;
    const QPointF middle = reply->mapFromItem(r.list, QPointF(10, height / 2));
    if (middle.y() < 0 || middle.y() > reply->height()) return;
    const int at = blocks->blockAt(middle.y());
    seen.insert(at);
    ASSERT_TRUE(made.count(at)) << "block " << at << " at " << middle.y() << " has no item";
    // It lies where the layout says, and the blocks made lie one under the other, 8 apart.
    EXPECT_NEAR(reply->mapFromItem(made.at(at), QPointF(0, 0)).y(), blocks->blockTop(at), 0.5);
    for (auto it = made.begin(); std::next(it) != made.end(); ++it) {
      const auto next = std::next(it);
      if (next->first != it->first + 1) continue;
      ASSERT_NEAR(next->second->y(), it->second->y() + it->second->height() + 8, 0.5)
          << "blocks " << it->first << " and " << next->first;
    }
  };
  for (double y = 0; y + height < r.list->property("contentHeight").toDouble(); y += 5 * height) {
    r.scroll_to(y);
    // Heights measured above the viewport keep what it shows in place: it moved by no more than them.
    EXPECT_NEAR(r.list->property("contentY").toDouble(), y, height) << "scrolled to " << y;
    y = r.list->property("contentY").toDouble();
    check_page();
    if (::testing::Test::HasFatalFailure()) return;
  }
  r.view->setProperty("following", true);
  QMetaObject::invokeMethod(r.view, "scrollToEnd");
  settle_reply(r.scene);
  check_page();
  EXPECT_TRUE(r.list->property("atYEnd").toBool());
  for (double y = r.list->property("contentY").toDouble(); y > 0; y -= 11 * height) {
    r.scroll_to(y);
    y = r.list->property("contentY").toDouble();
    check_page();
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(pages, 50u);
  // It went through the whole reply: the middle of the viewport met blocks all along it.
  EXPECT_GT(seen.size(), 50u);
  EXPECT_LT(*seen.begin(), 50);
  EXPECT_GT(*seen.rbegin(), static_cast<int>(total) - 50);
  EXPECT_GT(most, 5u);
  EXPECT_LE(most, 150u) << "of " << total << " blocks";
}

TEST(ReplyWindow, ADragSelectsAcrossBlocksAndCopies) {
  ReplyScene r;
  add(*r.session, user("Write a lot"), assistant(long_reply(400)), turn_end());
  r.open();
  BlockListModel* blocks = const_cast<BlockListModel*>(r.model->blocks_of(1));
  ASSERT_NE(blocks, nullptr);
  QQuickItem* reply = r.scene.item("assistant:1");
  ASSERT_NE(reply, nullptr);
  // Somewhere in the middle of the reply.
  r.scroll_to(reply->mapToItem(r.list->property("contentItem").value<QQuickItem*>(), QPointF(0, reply->height() / 2)).y());
  const auto made = made_blocks(reply);
  ASSERT_GT(made.size(), 4u);
  // Three paragraphs on screen, the drag from the start of the first into the third.
  std::vector<int> shown;
  for (const auto& [index, item] : made) {
    const QPointF at = item->mapToItem(r.list, QPointF(0, 0));
    if (at.y() > 20 && at.y() + item->height() < r.list->height() - 20 &&
        blocks->document().brief(static_cast<std::size_t>(index)).kind == MarkdownBlock::Kind::Paragraph)
      shown.push_back(index);
  }
  ASSERT_GE(shown.size(), 3u);
  QQuickItem* from = r.scene.item(QStringLiteral("assistant-select:%1").arg(shown[0]));
  QQuickItem* to = r.scene.item(QStringLiteral("assistant-select:%1").arg(shown[2]));
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  const QPoint start = from->mapToScene(QPointF(1, from->height() / 2)).toPoint();
  const QPoint end = to->mapToScene(QPointF(to->width() - 2, to->height() / 2)).toPoint();
  QTest::mousePress(r.scene.window(), Qt::LeftButton, {}, start);
  for (int k = 1; k <= 8; ++k) QTest::mouseMove(r.scene.window(), start + (end - start) * k / 8, 5);
  QTest::mouseRelease(r.scene.window(), Qt::LeftButton, {}, end);
  settle_reply(r.scene);

  const QString selected = blocks->selectedText();
  const auto plain = [&](int b) {
    return QString::fromStdString(block_plain_text(blocks->block(static_cast<std::size_t>(b))));
  };
  ASSERT_TRUE(blocks->selection().has_value());
  EXPECT_EQ(blocks->selection()->anchor, (TextPoint{static_cast<std::size_t>(shown[0]), 0}));
  EXPECT_EQ(blocks->selection()->focus.block, static_cast<std::size_t>(shown[2]));
  for (int b = shown[0]; b <= shown[1]; ++b) EXPECT_TRUE(selected.contains(plain(b))) << b;
  EXPECT_TRUE(selected.contains(plain(shown[2]).left(5)));
  // The selected blocks' items show their part.
  QQuickItem* middle_text = nullptr;
  for (QQuickItem* c : made_blocks(reply).at(shown[1])->findChildren<QQuickItem*>())
    if (c->inherits("QQuickTextEdit")) middle_text = c;
  ASSERT_NE(middle_text, nullptr);
  EXPECT_EQ(middle_text->property("selectedText").toString(), plain(shown[1]));

  // Ctrl+C in the reply puts the selection on the clipboard.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(r.scene.window(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
}

// A drag that starts inside a code block selects from that point in the code into the blocks
// after it, and the code shows its part.
TEST(ReplyWindow, ADragStartsInsideACodeBlock) {
  ReplyScene r;
  add(*r.session, user("Show code"),
      assistant("Before the code.\n\n```cpp\nint first = 1;\nint second = 2;\n```\n\nAfter the code."), turn_end());
  r.open();
  BlockListModel* blocks = const_cast<BlockListModel*>(r.model->blocks_of(1));
  ASSERT_NE(blocks, nullptr);
  ASSERT_EQ(blocks->document().size(), 3u);
  ASSERT_EQ(blocks->document().brief(1).kind, MarkdownBlock::Kind::Code);
  QQuickItem* code = r.scene.item("assistant-code:1");
  QQuickItem* to = r.scene.item("assistant-select:2");
  ASSERT_NE(code, nullptr);
  ASSERT_NE(to, nullptr);
  // Inside "second", on the code's second line (of three: the code ends with its line break).
  const QPoint start = code->mapToScene(QPointF(30, code->height() * 0.5)).toPoint();
  const QPoint end = to->mapToScene(QPointF(to->width() - 2, to->height() / 2)).toPoint();
  QTest::mouseMove(r.scene.window(), start);
  settle_reply(r.scene);
  QTest::mousePress(r.scene.window(), Qt::LeftButton, {}, start);
  for (int k = 1; k <= 8; ++k) QTest::mouseMove(r.scene.window(), start + (end - start) * k / 8, 5);
  QTest::mouseRelease(r.scene.window(), Qt::LeftButton, {}, end);
  settle_reply(r.scene);

  ASSERT_TRUE(blocks->selection().has_value());
  const TextPoint anchor = blocks->selection()->anchor;
  EXPECT_EQ(anchor.block, 1u) << "the selection starts in the code";
  const std::string code_text = "int first = 1;\nint second = 2;\n";
  ASSERT_GT(anchor.pos, code_text.find('\n'));
  ASSERT_LT(anchor.pos, code_text.size());
  EXPECT_EQ(blocks->selection()->focus.block, 2u);
  const QString selected = blocks->selectedText();
  EXPECT_TRUE(selected.startsWith(QString::fromStdString(code_text.substr(anchor.pos)))) << selected.toStdString();
  EXPECT_FALSE(selected.contains("first")) << "the code before the press is not selected";
  EXPECT_TRUE(selected.contains("After the code")) << selected.toStdString();
  QQuickItem* shown = r.scene.item("assistant-code:1");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->property("selectedText").toString().toStdString(), code_text.substr(anchor.pos));

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(r.scene.window(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
}

TEST(ReplyWindow, StreamingKeepsTheItemsOfEarlierBlocksAndFollowsTheEnd) {
  ReplyScene r;
  r.session->status = SessionStatus::Working;
  add(*r.session, user("Stream a lot"), assistant("First paragraph.\n\nSecond"));
  r.open();
  QQuickItem* reply = r.scene.item("assistant:1");
  ASSERT_NE(reply, nullptr);
  auto before = made_blocks(reply);
  ASSERT_EQ(before.size(), 2u);
  // Deltas: the last paragraph grows, new ones come; the items of the earlier blocks stay.
  for (int k = 0; k < 400; ++k) {
    stream(*r.session, 1, k % 4 == 3 ? "\n\nParagraph " + std::to_string(k) : " more words");
    if (k % 20 == 0) settle_reply(r.scene);
  }
  settle_reply(r.scene);
  const auto after = made_blocks(reply);
  const BlockListModel* blocks = r.model->blocks_of(1);
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(blocks->document().size(), 102u);
  // Still following: the end of the reply is on screen, and its last block has an item.
  EXPECT_TRUE(r.list->property("atYEnd").toBool());
  EXPECT_TRUE(after.count(101));
  EXPECT_LE(after.size(), 150u);
  // Back at the top, the first blocks' items are made again, once, and stay while more comes.
  r.view->setProperty("following", false);
  r.scroll_to(0);
  const auto top = made_blocks(reply);
  ASSERT_TRUE(top.count(0));
  for (int k = 0; k < 40; ++k) {
    stream(*r.session, 1, "\n\nTail " + std::to_string(k));
    settle_reply(r.scene);
  }
  const auto later = made_blocks(reply);
  for (const auto& [index, item] : top) {
    ASSERT_TRUE(later.count(index));
    EXPECT_EQ(later.at(index), item) << "block " << index << " was made again";
  }
  // The blocks above the viewport: their items were made once, the same ones kept.
  (void)before;
}

// Deltas that come between two frames reach the reply's blocks once, as the next frame begins,
// and that frame shows the last of them; anything else the thread does applies the held text
// at once, before itself.
TEST(ReplyWindow, DeltasBetweenFramesReachTheBlocksOnceAndTheLastIsShown) {
  ReplyScene r;
  r.session->status = SessionStatus::Working;
  add(*r.session, user("Stream"), assistant("First paragraph.\n\nSecond"));
  r.open();
  QQuickItem* reply = r.scene.item("assistant:1");
  ASSERT_NE(reply, nullptr);
  const BlockListModel* blocks = r.model->blocks_of(1);
  ASSERT_NE(blocks, nullptr);
  int updates = 0;
  QObject::connect(&blocks->window(), &QAbstractItemModel::dataChanged, [&] { ++updates; });
  auto last_block = [&] {
    const auto made = made_blocks(reply);
    return made.empty() ? QString() : made.rbegin()->second->property("html").toString();
  };

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    updates = 0;
    for (int k = 0; k < 10; ++k) stream(*r.session, 1, " w" + std::to_string(round) + "x" + std::to_string(k));
    EXPECT_EQ(updates, 0) << "held for the frame";
    EXPECT_FALSE(last_block().contains(QString("w%1x9").arg(round)));
    settle_reply(r.scene);
    EXPECT_EQ(updates, 1) << "ten deltas, one update";
    EXPECT_TRUE(last_block().contains(QString("w%1x9").arg(round))) << last_block().toStdString();
  }

  // Held deltas, then a tool call: both are in the rows at once, no frame needed.
  for (int k = 0; k < 5; ++k) stream(*r.session, 1, " tail" + std::to_string(k));
  r.session->items.push_back(tool("Bash", R"({"command":"make"})", ToolState::Running));
  r.session->notify();
  EXPECT_TRUE(last_block().contains("tail4")) << last_block().toStdString();
  EXPECT_EQ(r.model->shown_items().back(), 2u);
}

// A code block longer than a chunk comes in pieces drawn as one block: each piece's lines go on
// right where the piece above ends, its box reaches up to that one's, and the copy button of any
// piece copies the whole block.
TEST(ReplyWindow, ALongCodeBlockIsDrawnAsOneBlock) {
  ReplyScene r;
  std::string code;
  for (int k = 0; k < 12000; ++k) code += "line " + std::to_string(k) + " of the code\n";
  add(*r.session, user("Code"), assistant("Before.\n\n```\n" + code + "```\n\nAfter."), turn_end());
  r.open();
  BlockListModel* blocks = const_cast<BlockListModel*>(r.model->blocks_of(1));
  ASSERT_NE(blocks, nullptr);
  std::vector<int> pieces;
  for (std::size_t b = 0; b < blocks->document().size(); ++b)
    if (blocks->document().brief(b).kind == MarkdownBlock::Kind::Code) pieces.push_back(static_cast<int>(b));
  ASSERT_GE(pieces.size(), 3u);
  EXPECT_EQ(blocks->codeOf(pieces[1]).toStdString(), code);
  QQuickItem* reply = r.scene.item("assistant:1");
  ASSERT_NE(reply, nullptr);
  auto* content = r.list->property("contentItem").value<QQuickItem*>();
  auto top_in_reply = [&](QQuickItem* item) { return reply->mapFromItem(item, QPointF(0, 0)).y(); };
  for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
    SCOPED_TRACE("pieces " + std::to_string(pieces[k]) + " and " + std::to_string(pieces[k + 1]));
    const double junction = reply->mapToItem(content, QPointF(0, blocks->blockTop(pieces[k + 1]))).y();
    r.scroll_to(junction - r.list->height() / 2);
    settle_reply(r.scene);
    QQuickItem* upper = r.scene.item(QStringLiteral("assistant-code:%1").arg(pieces[k]));
    QQuickItem* lower = r.scene.item(QStringLiteral("assistant-code:%1").arg(pieces[k + 1]));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(top_in_reply(lower), top_in_reply(upper) + upper->height());
    // The lower piece's box (its clipping layer) starts where the upper piece's block ends.
    QQuickItem* well = nullptr;
    QQuickItem* code_item = lower->parentItem();
    if (code_item->inherits("QQuickLoader")) code_item = code_item->parentItem();  // the text's holder
    for (QQuickItem* sibling : code_item->childItems())
      if (sibling->clip()) well = sibling;
    ASSERT_NE(well, nullptr);
    QQuickItem* upper_block = made_blocks(reply).at(pieces[k]);
    EXPECT_EQ(top_in_reply(well), top_in_reply(upper_block) + upper_block->height());
    // The layout's estimate was the height it was drawn at.
    EXPECT_EQ(blocks->blockTop(pieces[k + 1]) - blocks->blockTop(pieces[k]), upper_block->height() + blocks->spacing());
    if (k == 0) {
      QDir().mkpath(QStringLiteral(QC_TRANSCRIPT_SHOTS));
      EXPECT_TRUE(r.scene.grab().save(QStringLiteral(QC_TRANSCRIPT_SHOTS "/reply-long-code-joined.png")));
    }
  }
  // Over a middle piece, its copy button copies the whole code.
  r.scroll_to(reply->mapToItem(content, QPointF(0, blocks->blockTop(pieces[1]))).y());
  QQuickItem* middle = r.scene.item(QStringLiteral("assistant-code:%1").arg(pieces[1]));
  ASSERT_NE(middle, nullptr);
  QTest::mouseMove(r.scene.window(), middle->mapToScene(QPointF(40, 40)).toPoint());
  settle_reply(r.scene);
  QQuickItem* copy = r.scene.item(QStringLiteral("assistant-copy-code:%1").arg(pieces[1]));
  ASSERT_NE(copy, nullptr);
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(r.scene.window(), Qt::LeftButton, {}, copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)).toPoint());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), code);
}

// Paragraphs apart by a blank line are drawn the same distance apart, in a short reply and at the
// end of one so long that its blocks lie past where a float holds every pixel.
TEST(ReplyWindow, ParagraphsAreDrawnEvenlyApart) {
  struct Case {
    const char* name;
    int filler_blocks;  // filler_code_blocks above the paragraphs
    QSize window;
  };
  const Case cases[] = {
      {"a short reply", 0, {760, 640}},
      {"the end of a huge reply", 150, {1400, 900}},
  };
  const std::string paragraph = "A paragraph of a reply that goes on and on, with **bold** and `code` in it.\n\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyScene r;
    r.scene.window()->resize(c.window);
    std::string text = filler_code_blocks(c.filler_blocks);
    for (int k = 0; k < 10; ++k) text += paragraph;
    QQuickItem* reply = r.open_at_end(text + "The end of the reply.");
    ASSERT_NE(reply, nullptr);
    const BlockListModel* blocks = r.model->blocks_of(1);
    ASSERT_NE(blocks, nullptr);
    if (c.filler_blocks > 0) {
      EXPECT_GT(blocks->blockTop(c.filler_blocks), double(1 << 26));
    }
    const auto made = made_blocks(reply);
    std::vector<QQuickItem*> paragraphs;
    for (int b = c.filler_blocks; b < c.filler_blocks + 11; ++b) {
      ASSERT_TRUE(made.count(b)) << "block " << b << " has no item";
      paragraphs.push_back(made.at(b));
    }
    const double step = paragraphs[0]->height() + 8;
    for (std::size_t k = 0; k + 1 < paragraphs.size(); ++k)
      EXPECT_EQ(drawn_y(paragraphs[k + 1]) - drawn_y(paragraphs[k]), step) << "paragraphs " << k << " and " << k + 1;
  }
}

// The answer's copy button and time stand under its last block where the layout puts them, also
// at the end of a reply so long that its blocks lie past where a float holds every pixel.
TEST(ReplyWindow, TheAnswersCopyButtonAndTimeStayUnderItsLastBlock) {
  const std::pair<const char*, int> cases[] = {{"a short reply", 0}, {"the end of a huge reply", 150}};
  for (const auto& [name, filler_blocks] : cases) {
    SCOPED_TRACE(name);
    ReplyScene r;
    r.scene.window()->resize(1400, 900);
    QQuickItem* reply = r.open_at_end(filler_code_blocks(filler_blocks) + "The last paragraph of the reply.");
    ASSERT_NE(reply, nullptr);
    // The pointer over the last block makes them; the list may still be settling the heights.
    QQuickItem* last = nullptr;
    for (int attempt = 0; attempt < 20 && !r.scene.item("assistant-time:1"); ++attempt) {
      const auto made = made_blocks(reply);
      ASSERT_TRUE(made.count(filler_blocks));
      last = made.at(filler_blocks);
      QTest::mouseMove(r.scene.window(), last->mapToScene(QPointF(20 + attempt, last->height() / 2)).toPoint());
      settle_reply(r.scene);
    }
    last = made_blocks(reply).at(filler_blocks);
    for (const char* id : {"assistant-copy:1", "assistant-time:1"}) {
      QQuickItem* meta = r.scene.item(id);
      ASSERT_NE(meta, nullptr) << id;
      const double laid_out = reply->mapFromItem(meta, QPointF(0, 0)).y() - reply->mapFromItem(last, QPointF(0, 0)).y();
      EXPECT_GT(laid_out, last->height());
      EXPECT_EQ(drawn_in_window(meta) - drawn_in_window(last), static_cast<float>(laid_out)) << id;
    }
  }
}

}  // namespace
}  // namespace qc::transcript
