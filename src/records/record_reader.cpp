#include "records/record_reader.h"

#include <algorithm>

#include "text/utf8.h"

namespace qc::records {

Status take(Value& v, std::string& out) {
  if (!v.is_string()) return fault(json::invalid_type(v, json::expect::string));
  out = std::move(v.get_ref<std::string&>());
  return std::nullopt;
}

Status take(Value& v, text::SharedText& out) {
  if (!v.is_string()) return fault(json::invalid_type(v, json::expect::string));
  out = std::move(v.get_ref<std::string&>());  // its bytes, not a copy
  return std::nullopt;
}

Status take(Value& v, std::filesystem::path& out) {
  if (!v.is_string()) return fault(json::invalid_type(v, json::expect::path));
  out = std::filesystem::path(std::move(v.get_ref<std::string&>()));
  return std::nullopt;
}

Status take(Value& v, Value& out) {
  out = std::move(v);
  return std::nullopt;
}

Status take(Value& v, bool& out) { return from(json::read_value(v, out)); }
Status take(Value& v, std::uint64_t& out) { return from(json::read_value(v, out)); }
Status take(Value& v, double& out) { return from(json::read_value(v, out)); }

namespace {
template <class T>
Status take_elements(Value& v, std::vector<T>& out) {
  if (!v.is_array()) return fault(json::invalid_type(v, json::expect::sequence));
  auto& elements = v.get_ref<Value::array_t&>();
  std::vector<T> items(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (Status s = take(elements[i], items[i])) return within(std::move(s), i);
  out = std::move(items);
  return std::nullopt;
}
}  // namespace

Status take(Value& v, std::vector<std::string>& out) { return take_elements(v, out); }
Status take(Value& v, std::vector<std::filesystem::path>& out) { return take_elements(v, out); }
Status take(Value& v, std::vector<Value>& out) { return take_elements(v, out); }
Status take(Value& v, std::vector<std::optional<std::string>>& out) { return take_elements(v, out); }

Status take_tag(Value& v, std::span<const std::string_view> names, std::size_t& index) {
  if (!v.is_string()) return fault(json::invalid_type(v, "variant identifier"));
  const auto& text = v.get_ref<const std::string&>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      index = i;
      return std::nullopt;
    }
  }
  return fault(json::unknown_variant(text, names));
}

// ---------------------------------------------------------------------------------------------
// Placing an error in its text. The text has already been parsed successfully, so the scanner
// below can trust its syntax and only needs to find where a value ends.

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  void space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }

  // Decodes the string at the cursor (which stands on its opening quote).
  std::string string() {
    std::string out;
    ++p_;
    while (p_ < t_.size() && t_[p_] != '"') {
      char c = t_[p_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = t_[p_++];
      switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && p_ + 1 < t_.size() && t_[p_] == '\\' && t_[p_ + 1] == 'u') {
            p_ += 2;
            std::uint32_t low = hex4();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          text::append_code_point(out, cp);
          break;
        }
        default: out += e; break;
      }
    }
    ++p_;
    return out;
  }

  void skip_value() {
    space();
    if (p_ >= t_.size()) return;
    char c = t_[p_];
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      int depth = 0;
      while (p_ < t_.size()) {
        char d = t_[p_];
        if (d == '"') {
          string();
          continue;
        }
        ++p_;
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return;
      }
    } else {
      while (p_ < t_.size() && std::string_view(",]} \t\r\n").find(t_[p_]) == std::string_view::npos) ++p_;
    }
  }

  // Moves to the start of the member `key` of the object at the cursor; false when absent.
  bool enter_member(std::string_view key) {
    space();
    if (p_ >= t_.size() || t_[p_] != '{') return false;
    ++p_;
    while (true) {
      space();
      if (p_ >= t_.size() || t_[p_] != '"') return false;
      std::string k = string();
      space();
      ++p_;  // ':'
      space();
      if (k == key) return true;
      skip_value();
      space();
      if (p_ >= t_.size() || t_[p_] != ',') return false;
      ++p_;
    }
  }

  bool enter_element(std::size_t index) {
    space();
    if (p_ >= t_.size() || t_[p_] != '[') return false;
    ++p_;
    for (std::size_t i = 0; i < index; ++i) {
      skip_value();
      space();
      if (p_ >= t_.size() || t_[p_] != ',') return false;
      ++p_;
    }
    space();
    return p_ < t_.size() && t_[p_] != ']';
  }

  std::size_t at() const { return p_; }

 private:
  std::uint32_t hex4() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && p_ < t_.size(); ++i, ++p_) {
      char h = t_[p_];
      v = v * 16 + static_cast<std::uint32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return v;
  }

  std::string_view t_;
  std::size_t p_ = 0;
};

}  // namespace

std::string describe(const RecordError& error, std::string_view text) {
  Scanner scan(text);
  // The path was collected innermost first.
  for (auto step = error.path.rbegin(); step != error.path.rend(); ++step) {
    bool found = step->is_key ? scan.enter_member(step->key) : scan.enter_element(step->index);
    if (!found) return error.message;
  }
  scan.skip_value();
  // Line and column of the value's last byte, counted like the JSON reader's own errors.
  const std::size_t end = scan.at();
  json::ReadError placed{error.message, 1, 0};
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++placed.line;
      placed.column = 0;
    } else {
      ++placed.column;
    }
  }
  return placed.text();
}

}  // namespace qc::records
