// The thread files: listing with its "skipping" lines, ids that cannot be file names, saving,
// deleting and the failures of each.
#include "store/thread_files.h"
#include "jobs/jobs.h"
#include "json/json.h"

#include <map>
#include <mutex>

#include "store_fixture.h"
#include "text/utf8.h"

using namespace qc::store_test;

namespace {

// A stand-in for the session's thread record: an object with a required id and a title.
struct Record {
  std::string id;
  std::string title;
};

qc::json::Error parse_record(std::string_view text, Record& out) {
  auto parsed = qc::json::read(text, {.positions = true});
  if (!parsed) return parsed.error.text();
  qc::json::PositionScope here(parsed);
  qc::json::ObjectReader r(*parsed.value, "struct SavedThread", {"id", "title"});
  r.required("id", out.id).required("title", out.title);
  return r.finish();
}

qc::json::Error write_record(const Record& r, std::string& out) {
  if (!qc::text::is_valid_utf8(r.title)) return std::string("path contains invalid UTF-8 characters");
  out = qc::json::write_compact(qc::json::Value{{"id", r.id}, {"title", r.title}});
  return std::nullopt;
}

std::string id_of(const Record& r) { return r.id; }

class ThreadFiles : public StoreTest {
 protected:
  std::filesystem::path dir = app_dir / "threads";

  // Read over the jobs pool, as the program does, so the listing's order and choices are checked
  // with parses finishing out of order.
  std::vector<Record> list() {
    return qc::list_thread_records<Record>(parse_record, id_of,
                                           [this](std::size_t n, const auto& body) { jobs.parallel_for(n, body); });
  }
  qc::jobs::Jobs jobs;

  // Listed ids, sorted (the folder's order is the system's), and the skipping lines, sorted.
  std::pair<std::vector<std::string>, std::vector<std::string>> list_sorted() {
    testing::internal::CaptureStderr();
    auto records = list();
    std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> ids, lines;
    for (auto& r : records) ids.push_back(r.id);
    std::stringstream ss(err);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    std::sort(ids.begin(), ids.end());
    std::sort(lines.begin(), lines.end());
    return {ids, lines};
  }
};

TEST_F(ThreadFiles, MissingFolderListsNothingQuietly) {
  auto [ids, lines] = list_sorted();
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(ThreadFiles, ListingSkipsWhatIsNotAThread) {
  write_text(dir / "a.json", R"({"id":"a","title":"A"})");
  write_text(dir / "b.json", "{\"title\": \"B\", \"id\": \"b\"}\n  ");
  write_text(dir / "c.json.tmp", R"({"id":"c","title":"C"})");
  write_text(dir / "d.JSON", R"({"id":"d","title":"D"})");
  write_text(dir / "e.json", "{");
  write_text(dir / "f.json", R"({"id":"f","title":"F"} {"id":"f2"})");
  write_text(dir / "g.json", R"({"title":"G"})");
  write_text(dir / "h.json", "{\"id\":\"h\",\"title\":\"\xFF\"}");  // not UTF-8
  std::filesystem::create_directories(dir / "i.json");              // a folder named like a file
  write_text(dir / "notes.txt", "x");
  auto [ids, lines] = list_sorted();
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          "quorline-code: skipping " + (dir / "e.json").string() + ": EOF while parsing an object at line 1 column 1",
          "quorline-code: skipping " + (dir / "f.json").string() + ": trailing characters at line 1 column 24",
          "quorline-code: skipping " + (dir / "g.json").string() + ": missing field `id` at line 1 column 13",
          "quorline-code: skipping " + (dir / "h.json").string() + ": the file is not valid UTF-8",
      }));
}

TEST_F(ThreadFiles, DuplicateAndUnsafeIds) {
  // The file named after the id wins over another holding the same id, whatever the order.
  write_text(dir / "x.json", R"({"id":"x","title":"right"})");
  write_text(dir / "copy-of-x.json", R"({"id":"x","title":"copy"})");
  write_text(dir / "y1.json", R"({"id":"y","title":"one"})");
  write_text(dir / "y2.json", R"({"id":"y","title":"two"})");
  write_text(dir / "up.json", R"({"id":"../escape","title":"T"})");
  write_text(dir / "dot.json", R"({"id":".hidden","title":"T"})");
  testing::internal::CaptureStderr();
  auto records = list();
  std::string err = testing::internal::GetCapturedStderr();
  std::map<std::string, std::string> titles;
  for (auto& r : records) titles[r.id] = r.title;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(titles["x"], "right");
  EXPECT_TRUE(titles["y"] == "one" || titles["y"] == "two");
  EXPECT_NE(err.find("skipping " + (dir / "copy-of-x.json").string() + ": thread `x` is already read from " +
                     (dir / "x.json").string() + "\n"),
            std::string::npos)
      << err;
  EXPECT_NE(
      err.find("skipping " + (dir / "up.json").string() + ": the thread id `../escape` can't be used as a file name"),
      std::string::npos);
  EXPECT_NE(err.find("skipping " + (dir / "dot.json").string()), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4);
}

TEST_F(ThreadFiles, ABrokenFileIsKeptBeforeASaveReplacesIt) {
  // x.json does not parse, while another file holds the thread x: saving x must not lose it.
  write_text(dir / "x.json", "{\"id\": \"x\", \"title\": ");
  write_text(dir / "other.json", R"({"id":"x","title":"T"})");
  testing::internal::CaptureStderr();
  auto records = list();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(records.size(), 1u);
  qc::save_thread_record(records[0], records[0].id, write_record);
  EXPECT_EQ(read_text(dir / "x.json"), R"({"id":"x","title":"T"})");
  auto kept = names_with_prefix(dir, "x.json.rejected-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_text(dir / kept[0]), "{\"id\": \"x\", \"title\": ");
}

TEST_F(ThreadFiles, SafeIds) {
  for (std::string_view id : {"abc", "a.b", "1f2e-33", "é"}) EXPECT_TRUE(qc::is_safe_thread_id(id)) << id;
  for (std::string_view id :
       std::initializer_list<std::string_view>{"", ".", "..", ".x", "a/b", "/abs", std::string_view("a\0b", 3)})
    EXPECT_FALSE(qc::is_safe_thread_id(id)) << id;
}

TEST_F(ThreadFiles, SaveListDelete) {
  Record r{"T", "title with \"quotes\" and é"};
  qc::save_thread_record(r, r.id, write_record);
  EXPECT_EQ(read_text(dir / "T.json"), R"({"id":"T","title":"title with \"quotes\" and é"})");
  auto records = list();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].title, r.title);

  qc::delete_thread_record("T");
  EXPECT_FALSE(std::filesystem::exists(dir / "T.json"));
  testing::internal::CaptureStderr();
  qc::delete_thread_record("never-written");
  qc::delete_thread_record("../state");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A long file's text may be let go once its parser is done with it; a short one's stays.
TEST_F(ThreadFiles, ALongFilesTextCanBeLetGoBeforeItsRecordIsBuilt) {
  qc::save_thread_record(Record{"short", "s"}, "short", write_record);
  qc::save_thread_record(Record{"long", std::string(qc::kReleasedThreadTextBytes, 'x')}, "long", write_record);
  std::map<std::string, bool> released;
  auto kept = qc::list_thread_files([](std::size_t) {},
                                    [&](std::size_t, std::string_view text, const qc::ThreadTextRelease& release) {
                                      Record r;
                                      if (auto error = parse_record(text, r)) return qc::ThreadParse{std::nullopt, *error};
                                      if (release) release();
                                      released[r.id] = bool(release);
                                      return qc::ThreadParse{r.id, {}};
                                    });
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(released, (std::map<std::string, bool>{{"long", true}, {"short", false}}));
}

TEST_F(ThreadFiles, SaveFailures) {
  write_text(app_dir / "state.json", "{}");
  testing::internal::CaptureStderr();
  qc::save_thread_record(Record{"../state", "x"}, "../state", write_record);
  qc::save_thread_record(Record{"bad", "\xFF"}, "bad", write_record);
  write_text(dir, "not a folder");
  qc::save_thread_record(Record{"ok", "x"}, "ok", write_record);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quorline-code: couldn't save thread ../state: the thread id can't be used as a file name\n"
            "quorline-code: couldn't save thread bad: path contains invalid UTF-8 characters\n"
            "quorline-code: couldn't save " +
                (dir / "ok.json").string() + ": Not a directory\n");
  EXPECT_EQ(read_text(app_dir / "state.json"), "{}");
  EXPECT_TRUE(qc::last_thread_save_failure("../state"));
  EXPECT_TRUE(qc::last_thread_save_failure("bad"));
  ASSERT_TRUE(qc::last_thread_save_failure("ok"));
  EXPECT_EQ(qc::last_thread_save_failure("ok")->error, "Not a directory");

  std::filesystem::remove(dir);
  qc::save_thread_record(Record{"ok", "x"}, "ok", write_record);
  EXPECT_FALSE(qc::last_thread_save_failure("ok"));
}

TEST_F(ThreadFiles, ManyFilesKeepTheListingOrder) {
  for (int i = 0; i < 200; ++i) {
    Record r{"t" + std::to_string(i), std::string(i, 'x')};
    std::string text;
    write_record(r, text);
    write_text(dir / (r.id + ".json"), text);
  }
  write_text(dir / "broken.json", "[");
  std::vector<std::string> listed_order;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json" && e.path().stem() != "broken")
      listed_order.push_back(e.path().stem().string());
  testing::internal::CaptureStderr();
  auto records = list();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quorline-code: skipping " + (dir / "broken.json").string() +
                                                        ": EOF while parsing a list at line 1 column 1\n");
  std::vector<std::string> ids;
  for (auto& r : records) ids.push_back(r.id);
  EXPECT_EQ(ids, listed_order);
}

// With a reading kept from before, every file is stamped and offered first; only the files left
// are read. The stamps, the offers and a few megabytes of reading go to the quick spreader, more
// reading to the listing's own (the one that yields to the window at start).
TEST_F(ThreadFiles, KeptReadingsStandInAndOnlyBulkReadingIsSpreadAsBulk) {
  struct Case {
    const char* name;
    std::size_t left_bytes;  // of each of the two files no kept reading stands in for
    bool bulk;
  };
  for (const Case& c : {Case{"small", 1000, false}, Case{"bulk", std::size_t{9} << 20, true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    for (int i = 0; i < 6; ++i)
      qc::save_thread_record(Record{"t" + std::to_string(i), std::string(i >= 4 ? c.left_bytes : 10, 'x')},
                             "t" + std::to_string(i), write_record);
    std::vector<std::filesystem::path> paths;
    std::map<std::string, int> parsed;
    std::mutex mutex;
    qc::ThreadFileReuse reuse;
    // Records t0..t3 are kept; t4 and t5 changed since.
    reuse.take = [&](std::size_t index, const qc::FileStamp&) -> std::optional<std::string> {
      const std::string id = paths.at(index).stem().string();
      if (id >= "t4") return std::nullopt;
      return id;
    };
    std::map<std::string, std::vector<std::size_t>> spread;  // spreader -> the counts it was given
    auto spreader = [&](const char* name) {
      return [&, name](std::size_t count, const std::function<void(std::size_t)>& body) {
        spread[name].push_back(count);
        jobs.parallel_for(count, body);
      };
    };
    reuse.quick = spreader("quick");
    auto kept = qc::list_thread_files(
        [](std::size_t) {},
        [&](std::size_t, std::string_view text, const qc::ThreadTextRelease&) {
          Record r;
          if (auto error = parse_record(text, r)) return qc::ThreadParse{std::nullopt, *error};
          std::lock_guard lock(mutex);
          ++parsed[r.id];
          return qc::ThreadParse{r.id, {}};
        },
        spreader("bulk"), &paths, &reuse);
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_EQ(parsed, (std::map<std::string, int>{{"t4", 1}, {"t5", 1}}));
    for (std::size_t i = 0; i < paths.size(); ++i)
      EXPECT_EQ(reuse.read_stamps.at(i).has_value(), paths[i].stem().string() >= "t4") << paths[i];
    if (c.bulk) {
      EXPECT_EQ(spread, (std::map<std::string, std::vector<std::size_t>>{{"quick", {6}}, {"bulk", {2}}}));
    } else {
      EXPECT_EQ(spread, (std::map<std::string, std::vector<std::size_t>>{{"quick", {6, 2}}}));
    }
  }
}

}  // namespace
