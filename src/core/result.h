#pragma once
// The outcome of an operation that can fail with a text for the user.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qc {

// A failure as a chain of texts, outermost context first; shown joined by ": ".
struct Failure {
  std::vector<std::string> chain;
  // The system's error number when the failure is a failed system call, else 0.
  int os_error = 0;

  Failure() = default;
  explicit Failure(std::string text) { chain.push_back(std::move(text)); }
  Failure(std::string context, std::string cause) {
    chain.push_back(std::move(context));
    chain.push_back(std::move(cause));
  }
  std::string text() const {
    std::string out;
    for (const auto& part : chain) {
      if (!out.empty()) out += ": ";
      out += part;
    }
    return out;
  }
};

// A value or the failure that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  const Failure& error() const { return failure_; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

// Success, or the failure of an operation that gives nothing back.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const Failure& error() const { return failure_; }

 private:
  Failure failure_;
  bool failed_ = false;
};

}  // namespace qc
