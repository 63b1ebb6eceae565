#pragma once
// The program's modules and what they bring: a pool of objects that modules add to and the rest of
// the program looks up by type. A service is found by its type, and one whose module is not linked
// in is simply not found; a contribution (a launch contribution, a tool, a settings page, a window
// feature, a thread hook) is one object among all of its type. Modules are linked in and listed
// once (src/program); nothing is loaded at run time.
//
// Objects are added on the UI thread while the program starts; reading the pool is safe from any
// thread once that is done.

#include <cstddef>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace qc::modules {

class ModuleHost;

// One module: registers its services and contributions with the host, once, at start-up.
class Module {
 public:
  virtual ~Module() = default;
  virtual std::string_view name() const = 0;
  virtual void attach(ModuleHost& host) = 0;
};

class ModuleHost {
 public:
  ModuleHost() = default;
  // The owned objects go in the reverse order of their adding (a later one may use an earlier one),
  // then the modules.
  ~ModuleHost();
  ModuleHost(const ModuleHost&) = delete;
  ModuleHost& operator=(const ModuleHost&) = delete;

  // Keeps the module and lets it register.
  void add_module(std::unique_ptr<Module> module);
  std::vector<std::string_view> module_names() const;

  // Adds an object under its type T; the host owns it from now on.
  template <typename T>
  T& add(std::unique_ptr<T> object) {
    T& ref = *object;
    owned_.push_back(Owned{object.release(), [](void* p) { delete static_cast<T*>(p); }});
    put(typeid(T), &ref);
    return ref;
  }
  // Adds an object made here from `args`, owned by the host.
  template <typename T, typename... Args>
  T& emplace(Args&&... args) {
    return add(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Adds an object someone else owns; it must outlive the host or be removed first.
  template <typename T>
  T& add_shared(T& object) {
    put(typeid(T), &object);
    return object;
  }
  // Takes an object that is not owned out of the pool.
  template <typename T>
  void remove(T& object) {
    take(typeid(T), &object);
  }

  // The first object added under T; null when there is none.
  template <typename T>
  T* find() const {
    auto it = objects_.find(std::type_index(typeid(T)));
    return it == objects_.end() || it->second.empty() ? nullptr : static_cast<T*>(it->second.front());
  }
  // Every object added under T, in the order added.
  template <typename T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    auto it = objects_.find(std::type_index(typeid(T)));
    if (it == objects_.end()) return out;
    out.reserve(it->second.size());
    for (void* p : it->second) out.push_back(static_cast<T*>(p));
    return out;
  }

 private:
  struct Owned {
    void* object;
    void (*destroy)(void*);
  };
  void put(const std::type_info& type, void* object);
  void take(const std::type_info& type, void* object);

  std::vector<std::unique_ptr<Module>> modules_;
  std::unordered_map<std::type_index, std::vector<void*>> objects_;
  std::vector<Owned> owned_;
};

}  // namespace qc::modules
