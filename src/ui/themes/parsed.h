#pragma once
// A parse result: the value, or the text that says why the input was rejected.
#include <optional>
#include <string>
#include <utility>

namespace qc::metal {

template <class T>
class Parsed {
 public:
  Parsed(T value) : value_(std::move(value)) {}
  static Parsed failure(std::string error) { return Parsed(std::nullopt, std::move(error)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return &*value_; }
  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  Parsed(std::nullopt_t, std::string error) : error_(std::move(error)) {}
  std::optional<T> value_;
  std::string error_;
};

}  // namespace qc::metal
