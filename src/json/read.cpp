// The strict reader: nlohmann's SAX parser drives a DOM builder of our own, which applies the
// duplicate-key and depth policies and turns the parser's faults into short messages with the
// line and column where they were met.
#include "json/json.h"
#include "json/read_strict.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace qc::json {

// Where each value of one read ends, keyed by the container's storage for arrays and objects
// (which survives moves of the value) and by the value's address for scalars.
class Positions {
 public:
  std::unordered_map<const void*, std::size_t> ends;
  std::vector<std::size_t> newlines;  // offsets of the line feeds of the text

  static const void* key(const Value& v) {
    if (v.is_object()) return &v.get_ref<const Value::object_t&>();
    if (v.is_array()) return &v.get_ref<const Value::array_t&>();
    return &v;
  }

  std::string suffix(const Value& v) const {
    auto it = ends.find(key(v));
    if (it == ends.end()) return {};
    const std::size_t offset = it->second;
    auto after = std::lower_bound(newlines.begin(), newlines.end(), offset);  // line feeds before offset
    const std::size_t line = 1 + static_cast<std::size_t>(after - newlines.begin());
    const std::size_t line_start = after == newlines.begin() ? 0 : *(after - 1) + 1;
    return " at line " + std::to_string(line) + " column " + std::to_string(offset - line_start);
  }
};

namespace {

thread_local const Positions* current_positions = nullptr;

// An input iterator over the text that publishes how far the parser has read, so that the
// SAX callbacks (which get no position) can place the faults they find.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  const char** mark = nullptr;

  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    *mark = at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.at == b.at; }
  friend bool operator!=(const CountingIterator& a, const CountingIterator& b) { return a.at != b.at; }
};

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

class Builder {
 public:
  Builder(std::string_view text, const ReadOptions& options, const char** mark)
      : text_(text), options_(options), mark_(mark) {}

  // --- SAX interface
  bool null() { return put(Value(nullptr)); }
  bool boolean(bool v) { return put(Value(v)); }
  bool number_integer(Value::number_integer_t v) { return put(Value(v)); }
  bool number_unsigned(Value::number_unsigned_t v) { return put(Value(v)); }
  bool number_float(Value::number_float_t v, const Value::string_t&) { return put(Value(v)); }
  bool string(Value::string_t& v) { return put(Value(std::move(v))); }
  bool binary(Value::binary_t&) { return fail_here("expected value"); }

  bool start_object(std::size_t) {
    if (!open(Value(Value::value_t::object))) return false;
    frames_.push_back(Frame{});
    return true;
  }
  bool key(Value::string_t& k) {
    Frame& frame = frames_.back();
    auto& members = stack_.back()->get_ref<Value::object_t&>();
    std::size_t existing = npos;
    if (frame.index) {
      if (frame.index->count(k) != 0) existing = find(members, k);
    } else {
      existing = find(members, k);
    }
    if (existing != npos) {
      if (options_.duplicates == Duplicates::reject ||
          (options_.reject_duplicate && options_.reject_duplicate(path(), k)))
        return fail_here(duplicate_field(k));
      if (options_.duplicates == Duplicates::keep) {
        frame.replace = npos;
      } else {
        frame.replace = existing;
        replaced_ = true;  // the tree no longer matches the order of the ends
      }
    } else {
      frame.replace = npos;
    }
    frame.key = std::move(k);
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return close();
  }
  bool start_array(std::size_t) {
    if (!open(Value(Value::value_t::array))) return false;
    frames_.push_back(Frame{});
    return true;
  }
  bool end_array() {
    frames_.pop_back();
    return close();
  }

  bool parse_error(std::size_t position, const std::string& /*last_token*/, const nlohmann::detail::exception& ex) {
    if (error_) return false;
    std::size_t where = position > text_.size() ? text_.size() : position;
    if (ex.id == 406) {
      set_error("number out of range", where);
      return false;
    }
    if (done_) {
      // The value is complete: whatever the parser met after it is extra text. Point at
      // its first byte, as a reader that stops at the first extra byte would.
      std::size_t at = root_end_;
      while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
        ++at;
      set_error("trailing characters", at + 1);
      return false;
    }
    set_error(describe(ex.what(), where, position > text_.size()), where);
    return false;
  }

  // --- results
  bool failed() const { return error_.has_value(); }

  // The ends of the values of the finished tree, matched to its values in document order.
  std::shared_ptr<const Positions> positions(const Value& root) const {
    if (!options_.positions || replaced_) return nullptr;
    auto table = std::make_shared<Positions>();
    table->ends.reserve(ends_.size());
    std::size_t next = 0;
    auto visit = [&](auto& self, const Value& v) -> void {
      if (next < ends_.size()) table->ends.emplace(Positions::key(v), ends_[next]);
      ++next;
      if (v.is_object()) {
        for (const auto& member : v.get_ref<const Value::object_t&>()) self(self, member.second);
      } else if (v.is_array()) {
        for (const auto& item : v.get_ref<const Value::array_t&>()) self(self, item);
      }
    };
    visit(visit, root);
    for (std::size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') table->newlines.push_back(i);
    return table;
  }
  ReadError take_error() { return std::move(*error_); }
  Value take_root() { return std::move(root_); }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t index_after = 16;  // members before a key index pays off

  struct Frame {
    std::string key;
    std::size_t replace = npos;                              // member replaced under last_wins
    std::unique_ptr<std::unordered_set<std::string>> index;  // keys of a large object
  };

  static std::size_t find(const Value::object_t& members, const std::string& k) {
    for (std::size_t i = 0; i < members.size(); ++i)
      if ((members.begin() + static_cast<std::ptrdiff_t>(i))->first == k) return i;
    return npos;
  }

  // The steps from the root to the innermost open container.
  std::vector<PathStep> path() const {
    std::vector<PathStep> steps;
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Value& container = *stack_[i];
      if (container.is_array()) {
        steps.push_back(PathStep{{}, container.size() - 1, true});
      } else {
        const auto& members = container.get_ref<const Value::object_t&>();
        const std::size_t at = frames_[i].replace != npos ? frames_[i].replace : members.size() - 1;
        steps.push_back(PathStep{(members.begin() + static_cast<std::ptrdiff_t>(at))->first});
      }
    }
    return steps;
  }

  // Places a finished scalar or a new container into its parent; returns the stored value.
  Value* place(Value&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Value& parent = *stack_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<Value::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    Frame& frame = frames_.back();
    auto& members = parent.get_ref<Value::object_t&>();
    if (frame.replace != npos) {
      auto& slot = (members.begin() + static_cast<std::ptrdiff_t>(frame.replace))->second;
      slot = std::move(v);
      return &slot;
    }
    members.emplace_back(std::move(frame.key), std::move(v));
    if (frame.index) {
      frame.index->insert(members.back().first);
    } else if (members.size() >= index_after) {
      frame.index = std::make_unique<std::unordered_set<std::string>>();
      for (const auto& m : members) frame.index->insert(m.first);
    }
    return &members.back().second;
  }

  bool put(Value&& v) {
    const bool number = v.is_number();
    if (options_.positions) {
      std::size_t end = offset();
      // A number is only known to end when the parser has read the byte after it.
      if (number && end > 0 && !std::isdigit(static_cast<unsigned char>(text_[end - 1]))) --end;
      ends_.push_back(end);
    }
    place(std::move(v));
    if (stack_.empty()) {
      done_ = true;
      root_end_ = offset();
      // A number is only known to end when the parser has read the byte after it.
      if (number && !(root_end_ == text_.size() && root_end_ > 0 &&
                      std::isdigit(static_cast<unsigned char>(text_[root_end_ - 1]))))
        --root_end_;
    }
    return true;
  }
  bool open(Value&& v) {
    if (static_cast<int>(stack_.size()) >= options_.max_depth) return fail_here("recursion limit exceeded");
    if (options_.positions) {
      open_.push_back(ends_.size());
      ends_.push_back(0);
    }
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    if (options_.positions) {
      ends_[open_.back()] = offset();
      open_.pop_back();
    }
    stack_.pop_back();
    if (stack_.empty()) {
      done_ = true;
      root_end_ = offset();
    }
    return true;
  }
  std::size_t offset() const { return static_cast<std::size_t>(*mark_ - text_.data()); }

  bool fail_here(std::string message) {
    set_error(std::move(message), offset());
    return false;
  }

  void set_error(std::string message, std::size_t offset) {
    ReadError e;
    e.message = std::move(message);
    e.line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++e.line;
        line_start = i + 1;
      }
    }
    e.column = offset - line_start;
    error_ = std::move(e);
  }

  // Turns nlohmann's syntax error into the short message a user can act on.
  std::string describe(std::string_view what, std::size_t where, bool at_end) const {
    // The byte the parser stopped at, and the first letter of the word it was reading.
    const char last = where > 0 ? text_[where - 1] : '\0';
    std::size_t word = where > 0 ? where - 1 : 0;
    while (word > 0 && std::isalpha(static_cast<unsigned char>(text_[word - 1]))) --word;
    const char initial = where > 0 ? text_[word] : '\0';
    if (contains(what, "; last read: '")) {  // the lexer refused a token
      if (contains(what, "missing closing quote")) return "EOF while parsing a string";
      if (contains(what, "control character"))
        return "control character (\\u0000-\\u001F) found while parsing a string";
      if (contains(what, "surrogate")) return "lone leading surrogate in hex escape";
      if (contains(what, "after backslash") || contains(what, "4 hex digits")) return "invalid escape";
      if (contains(what, "ill-formed UTF-8")) return "invalid unicode code point";
      if (contains(what, "invalid number")) return at_end ? "EOF while parsing a value" : "invalid number";
      if (contains(what, "invalid literal")) {
        if (at_end) return "EOF while parsing a value";
        if (initial == 't' || initial == 'f' || initial == 'n') return "expected ident";
        return "expected value";
      }
      return "expected value";
    }
    const bool in_key = contains(what, "while parsing object key");
    const bool in_colon = contains(what, "while parsing object separator");
    const bool in_object = contains(what, "while parsing object -");
    const bool in_array = contains(what, "while parsing array");
    if (contains(what, "unexpected end of input")) {
      if (in_key || in_colon || in_object) return "EOF while parsing an object";
      if (in_array) return "EOF while parsing a list";
      // Right after "[" the list itself is what ended early.
      if (!stack_.empty() && stack_.back()->is_array() && stack_.back()->empty()) return "EOF while parsing a list";
      return "EOF while parsing a value";
    }
    if (in_key) return last == '}' ? "trailing comma" : "key must be a string";
    if (in_colon) return "expected `:`";
    if (in_object) return "expected `,` or `}`";
    if (in_array) return "expected `,` or `]`";
    // A value was expected. "]" right after a comma is a trailing comma.
    if (last == ']' && !stack_.empty() && stack_.back()->is_array() && !stack_.back()->empty()) return "trailing comma";
    return "expected value";
  }

  std::string_view text_;
  const ReadOptions& options_;
  const char** mark_;
  Value root_;
  std::vector<Value*> stack_;
  std::vector<Frame> frames_;
  bool done_ = false;
  std::size_t root_end_ = 0;
  bool replaced_ = false;
  std::vector<std::size_t> ends_;  // end offset of each value, in the order the values began
  std::vector<std::size_t> open_;  // indices into ends_ of the open containers
  std::optional<ReadError> error_;
};

}  // namespace

std::string ReadError::text() const {
  if (line == 0) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

ReadResult read_strict(std::string_view text, const ReadOptions& options) {
  ReadResult result;
  // A byte-order mark is not JSON white space; the parser would skip it silently.
  if (has_byte_order_mark(text)) {
    result.error = ReadError{"expected value", 1, 1};
    return result;
  }
  const char* mark = text.data();
  Builder builder(text, options, &mark);
  CountingIterator first{text.data(), &mark};
  CountingIterator last{text.data() + text.size(), &mark};
  bool ok = false;
  try {
    ok = Value::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, false);
  } catch (const std::exception& e) {  // allocation failures and the like
    result.error = ReadError{e.what(), 0, 0};
    return result;
  }
  if (!ok || builder.failed()) {
    result.error = builder.failed() ? builder.take_error() : ReadError{"expected value", 1, 0};
    return result;
  }
  result.value = builder.take_root();
  result.positions = builder.positions(*result.value);
  return result;
}

PositionScope::PositionScope(const ReadResult& result) : previous_(current_positions) {
  current_positions = result.positions.get();
}

PositionScope::~PositionScope() { current_positions = previous_; }

std::string position_suffix(const Value& value) {
  return current_positions ? current_positions->suffix(value) : std::string();
}

}  // namespace qc::json
