// The fast reader: simdjson validates the text and builds its own tape, which is turned into a
// Value directly. It gives up (and the strict reader decides) on anything it cannot settle
// exactly as the strict reader would.
#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "json/read_keeping_parser.h"
#include "json/read_strict.h"
#include "json/utf8_check.h"

namespace qc::json {
namespace {

namespace dom = simdjson::dom;

// Texts up to this size share one parser per thread; a larger one gets a parser of its own so
// that its buffers (about 14 bytes per byte of text) are given back afterwards. A shared parser
// keeps the buffers of the largest text it read for as long as its thread lives: the pool's
// threads read every thread file at start, and would each keep a megabyte or more.
constexpr std::size_t kSharedParserLimit = shared_parser_limit;
// Objects with more members than this check repeated keys by sorting them instead of a scan.
constexpr std::size_t kScanLimit = 16;
static_assert(read_padding >= simdjson::SIMDJSON_PADDING);

class Converter {
 public:
  explicit Converter(const ReadOptions& options) : options_(options) {}

  bool convert(dom::element element, int open, Value& out) {
    switch (element.type()) {
      case dom::element_type::OBJECT: return object(dom::object(element), open, out);
      case dom::element_type::ARRAY: return array(dom::array(element), open, out);
      case dom::element_type::STRING: {
        std::string_view s(element);
        out = Value(std::string(s));
        return true;
      }
      case dom::element_type::INT64: {
        const std::int64_t n(element);
        if (n < 0) {
          out = Value(n);
        } else {
          zero_seen_ |= n == 0;
          out = Value(static_cast<std::uint64_t>(n));
        }
        return true;
      }
      case dom::element_type::UINT64: out = Value(std::uint64_t(element)); return true;
      case dom::element_type::DOUBLE: out = Value(double(element)); return true;
      case dom::element_type::BOOL: out = Value(bool(element)); return true;
      case dom::element_type::NULL_VALUE: out = Value(nullptr); return true;
    }
    return false;
  }

  // simdjson reads "-0" as the integer 0; the strict reader keeps it signed.
  bool zero_seen() const { return zero_seen_; }

 private:
  bool object(dom::object object, int open, Value& out) {
    if (open >= options_.max_depth) return false;
    out = Value(Value::value_t::object);
    auto& members = out.get_ref<Value::object_t&>();
    members.reserve(object.size());
    for (dom::key_value_pair field : object) {
      if (members.size() < kScanLimit)
        for (const auto& m : members)
          if (m.first == field.key) return false;
      members.emplace_back(std::string(field.key), Value());
      if (!convert(field.value, open + 1, members.back().second)) return false;
    }
    return members.size() <= kScanLimit || !has_repeated_key(members);
  }

  // A large object's keys sorted once: a set of them cost an allocation per key, and records
  // of thirty-odd fields are read by the thousand at start.
  static bool has_repeated_key(const Value::object_t& members) {
    std::vector<std::string_view> keys;
    keys.reserve(members.size());
    for (const auto& m : members) keys.push_back(m.first);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
  }

  bool array(dom::array array, int open, Value& out) {
    if (open >= options_.max_depth) return false;
    out = Value(Value::value_t::array);
    auto& elements = out.get_ref<Value::array_t&>();
    elements.reserve(array.size());
    for (dom::element element : array) {
      elements.emplace_back();
      if (!convert(element, open + 1, elements.back())) return false;
    }
    return true;
  }

  const ReadOptions& options_;
  bool zero_seen_ = false;
};

// Whether Converter would build the value rather than give up, found without building it (its
// depth and repeated-key rules): so that a read that will stand is known before its text goes.
// `zero_seen` as Converter's. `keys` holds the keys of the objects being walked, each object's
// after its parents', so that one buffer serves the whole document.
bool would_convert(dom::element element, int open, const ReadOptions& options, bool& zero_seen,
                   std::vector<std::string_view>& keys) {
  switch (element.type()) {
    case dom::element_type::OBJECT: {
      if (open >= options.max_depth) return false;
      const std::size_t base = keys.size();
      bool fine = true;
      for (dom::key_value_pair field : dom::object(element)) {
        if (keys.size() - base < kScanLimit &&
            std::find(keys.begin() + std::ptrdiff_t(base), keys.end(), field.key) != keys.end()) {
          fine = false;
          break;
        }
        keys.push_back(field.key);
        if (!would_convert(field.value, open + 1, options, zero_seen, keys)) {
          fine = false;
          break;
        }
      }
      if (fine && keys.size() - base > kScanLimit) {
        std::sort(keys.begin() + std::ptrdiff_t(base), keys.end());
        fine = std::adjacent_find(keys.begin() + std::ptrdiff_t(base), keys.end()) == keys.end();
      }
      keys.resize(base);
      return fine;
    }
    case dom::element_type::ARRAY: {
      if (open >= options.max_depth) return false;
      for (dom::element e : dom::array(element))
        if (!would_convert(e, open + 1, options, zero_seen, keys)) return false;
      return true;
    }
    case dom::element_type::INT64: zero_seen |= std::int64_t(element) == 0; return true;
    default: return true;
  }
}

bool would_convert(dom::element root, const ReadOptions& options, bool& zero_seen) {
  std::vector<std::string_view> keys;
  keys.reserve(64);
  return would_convert(root, 0, options, zero_seen, keys);
}

// Whether the text may hold the number "-0" (a false alarm inside a string only costs time).
bool may_hold_negative_zero(std::string_view text) {
  for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
    if (at + 2 == text.size()) return true;
    const char next = text[at + 2];
    if (next == ',' || next == ']' || next == '}' || next == ' ' || next == '\t' || next == '\n' || next == '\r')
      return true;
  }
  return false;
}

std::optional<Value> convert_document(dom::parser& parser, std::string_view text, const ReadOptions& options,
                                      bool& released, const TakeDocument* take = nullptr, bool* taken = nullptr) {
  dom::element root;
  if (parser.parse(text.data(), text.size(), !options.padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  if (take && !options.release_text) {
    // Offered only a document the strict reader would read alike, so a taker never sees a text
    // that json::read refuses or reads differently.
    bool zero = false;
    if (!would_convert(root, options, zero) || (zero && may_hold_negative_zero(text))) return std::nullopt;
    if ((*take)(root)) {
      *taken = true;
      return std::nullopt;
    }
  }
  if (options.release_text) {
    // simdjson holds every string of its own now; once nothing can send the read to the
    // strict reader, the text may go before the value is built beside simdjson's copy.
    bool zero = false;
    if (!would_convert(root, options, zero)) return std::nullopt;
    if (zero && may_hold_negative_zero(text)) return std::nullopt;
    released = true;
    options.release_text();
    Converter converter(options);
    Value value;
    if (!converter.convert(root, 0, value)) return std::nullopt;
    return value;
  }
  Converter converter(options);
  Value value;
  if (!converter.convert(root, 0, value)) return std::nullopt;
  if (converter.zero_seen() && may_hold_negative_zero(text)) return std::nullopt;
  return value;
}

std::optional<Value> read_fast(std::string_view text, const ReadOptions& options, bool& released,
                               std::size_t shared_limit, const TakeDocument* take, bool* taken) {
  if (options.positions || has_byte_order_mark(text)) return std::nullopt;
  try {
    if (text.size() <= shared_limit) {
      thread_local dom::parser shared;
      return convert_document(shared, text, options, released, take, taken);
    }
    dom::parser own;
    return convert_document(own, text, options, released, take, taken);
  } catch (const std::exception&) {  // allocation failures: the strict reader reports them
    return std::nullopt;
  }
}

}  // namespace

std::optional<Value> read_fast(std::string_view text, const ReadOptions& options, bool& released,
                               std::size_t shared_limit) {
  return read_fast(text, options, released, shared_limit, nullptr, nullptr);
}

std::optional<Value> read_fast(std::string_view text, const ReadOptions& options, bool& released) {
  return read_fast(text, options, released, kSharedParserLimit);
}

std::optional<Value> read_fast(std::string_view text, const ReadOptions& options) {
  bool released = false;
  return read_fast(text, options, released);
}

ReadResult read(std::string_view text, const ReadOptions& options) {
  return read_keeping_parser(text, options, kSharedParserLimit);
}

ReadResult read_keeping_parser(std::string_view text, const ReadOptions& options, std::size_t shared_limit) {
  bool released = false;
  if (auto value = read_fast(text, options, released, shared_limit)) {
    ReadResult result;
    result.value = std::move(value);
    return result;
  }
  if (released) {
    // Only running out of memory stops a read that was sure to stand.
    ReadResult result;
    result.error.message = "not enough memory to read it";
    return result;
  }
  return read_strict(text, options);
}

ReadResult read_or_take(std::string_view text, const ReadOptions& options, std::size_t shared_limit,
                        const TakeDocument& take, bool& taken) {
  taken = false;
  bool released = false;
  if (auto value = read_fast(text, options, released, shared_limit, &take, &taken)) {
    ReadResult result;
    result.value = std::move(value);
    return result;
  }
  if (taken) return {};
  if (released) {
    ReadResult result;
    result.error.message = "not enough memory to read it";
    return result;
  }
  return read_strict(text, options);
}

std::optional<Value> document_value(const dom::element& element) {
  // The whole document passed would_convert before it was offered: nothing in it fails here.
  try {
    const ReadOptions options;
    Converter converter(options);
    Value value;
    if (!converter.convert(element, 0, value)) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool is_valid_utf8(std::string_view bytes) { return simdjson::validate_utf8(bytes.data(), bytes.size()); }

}  // namespace qc::json
