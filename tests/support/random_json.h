#pragma once
// Random JSON values and their parts, from a fixed seed: texts with quotes, back slashes,
// control characters and characters of every UTF-8 length; integers of both signs up to 64 bits;
// finite doubles of every magnitude; arrays and objects nested a given number of levels.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "json/json.h"

namespace qc::test {

class RandomJson {
 public:
  explicit RandomJson(std::uint64_t seed) : rng_(seed) {}

  // Any value; arrays and objects (of up to four entries) only while `levels` is above zero.
  json::Value value(int levels) {
    switch (below(levels > 0 ? 8 : 6)) {
      case 0: return nullptr;
      case 1: return coin();
      case 2: return u64();
      case 3: return negative();
      case 4: return finite();
      case 5: return text();
      case 6: {
        json::Value a = json::Value::array();
        for (auto n = below(5); n--;) a.push_back(value(levels - 1));
        return a;
      }
      default: {
        json::Value o = json::Value::object();
        for (auto n = below(5); n--;) o[text()] = value(levels - 1);
        return o;
      }
    }
  }

  std::string text() {
    static const char* const pieces[] = {"a",  "Z",      " ",    "\"",   "\\",   "/", "\b", "\f", "\n",
                                         "\r", "\t",     "\x01", "\x1f", "\x7f", "é", "—",  "€",  "𝄞",
                                         "🚀",  "\u2028", "key",  "0",    "{",    "]", ":",  ","};
    std::string s;
    for (auto n = below(8); n--;) s += pieces[below(std::size(pieces))];
    return s;
  }

  std::uint64_t u64() {
    switch (below(5)) {
      case 0: return below(3);
      case 1: return UINT64_MAX - below(2);
      case 2: return 1700000000000 + below(1000000000);
      case 3: return rng_() >> below(64);
      default: return rng_();
    }
  }

  std::int64_t negative() {
    switch (below(3)) {
      case 0: return -static_cast<std::int64_t>(below(1000000)) - 1;
      case 1: return INT64_MIN + static_cast<std::int64_t>(below(2));
      default: return std::uniform_int_distribution<std::int64_t>(INT64_MIN, -1)(rng_);
    }
  }

  // A finite double: any bit pattern, small decimals, large and tiny magnitudes, minus zero.
  double finite() {
    switch (below(7)) {
      case 0: return 0.1 * static_cast<double>(below(100));
      case 1: return -0.0;
      case 2: return static_cast<double>(below(1u << 30)) * 1e16;
      case 3: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
      case 4: return std::ldexp(std::uniform_real_distribution<double>(1, 2)(rng_), static_cast<int>(below(141)) - 70);
      case 5: return static_cast<double>(static_cast<std::int64_t>(below(200001)) - 100000) / 100.0;
      default: {
        double d;
        do {
          std::uint64_t bits = rng_();
          std::memcpy(&d, &bits, sizeof d);
        } while (!std::isfinite(d));
        return d;
      }
    }
  }

  bool coin() { return rng_() & 1; }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
  std::uint64_t bits() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

}  // namespace qc::test
