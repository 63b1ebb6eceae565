#pragma once
// The member list of a JSON object: pairs in insertion order, found by a linear search, with the
// interface nlohmann::basic_json expects of its object type. Unlike nlohmann::ordered_map its keys
// are not const, so the pairs can be moved without throwing: a growing object moves its members
// into new storage instead of copying each of them with its whole subtree.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value_fwd.h"

namespace qc::json {

template <class Key, class T, class IgnoredLess, class IgnoredAllocator>
struct Members : std::vector<std::pair<Key, T>> {
  using key_type = Key;
  using mapped_type = T;
  using Container = std::vector<std::pair<Key, T>>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using value_type = typename Container::value_type;
  using key_compare = std::equal_to<>;

  Members() noexcept = default;
  template <class It>
  Members(It first, It last) : Container(first, last) {}
  Members(std::initializer_list<value_type> init) : Container(init) {}

  template <class K>
  iterator find(const K& key) {
    for (auto it = this->begin(); it != this->end(); ++it)
      if (it->first == key) return it;
    return this->end();
  }
  template <class K>
  const_iterator find(const K& key) const {
    for (auto it = this->begin(); it != this->end(); ++it)
      if (it->first == key) return it;
    return this->end();
  }
  template <class K>
  size_type count(const K& key) const {
    return find(key) == this->end() ? 0 : 1;
  }

  template <class K>
  std::pair<iterator, bool> emplace(K&& key, T&& value) {
    if (auto it = find(key); it != this->end()) return {it, false};
    Container::emplace_back(std::forward<K>(key), std::move(value));
    return {std::prev(this->end()), true};
  }

  template <class K>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  template <class K>
  const T& operator[](const K& key) const {
    return at(key);
  }

  template <class K>
  T& at(const K& key) {
    if (auto it = find(key); it != this->end()) return it->second;
    throw std::out_of_range("key not found");
  }
  template <class K>
  const T& at(const K& key) const {
    if (auto it = find(key); it != this->end()) return it->second;
    throw std::out_of_range("key not found");
  }

  template <class K>
  requires(!std::is_convertible_v<const K&, const_iterator>) size_type erase(const K& key) {
    auto it = find(key);
    if (it == this->end()) return 0;
    Container::erase(it);
    return 1;
  }
  iterator erase(iterator pos) { return Container::erase(pos); }
  iterator erase(iterator first, iterator last) { return Container::erase(first, last); }
  iterator erase(const_iterator pos) { return Container::erase(pos); }
  iterator erase(const_iterator first, const_iterator last) { return Container::erase(first, last); }

  std::pair<iterator, bool> insert(value_type&& member) {
    return emplace(std::move(member.first), std::move(member.second));
  }
  std::pair<iterator, bool> insert(const value_type& member) {
    if (auto it = find(member.first); it != this->end()) return {it, false};
    Container::push_back(member);
    return {std::prev(this->end()), true};
  }
  template <class It>
  requires std::is_convertible_v<typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>
  void insert(It first, It last) {
    for (auto it = first; it != last; ++it) insert(*it);
  }
};

}  // namespace qc::json
