#pragma once
// Named assets (textures, shaders, materials, clips, sprites...) made by the program at start-up. Scene files
// name them; the table gives the shared object. One table per type.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace qe {

class Assets {
 public:
  template <class T>
  void add(const std::string& name, std::shared_ptr<T> a) {
    auto& t = tables_[std::type_index(typeid(T))];
    names_[a.get()] = name;
    t[name] = std::move(a);
  }
  template <class T>
  std::shared_ptr<T> find(const std::string& name) const {
    auto it = tables_.find(std::type_index(typeid(T)));
    if (it == tables_.end()) return nullptr;
    auto jt = it->second.find(name);
    return jt == it->second.end() ? nullptr : std::static_pointer_cast<T>(jt->second);
  }
  // The name an asset was added under ("" if it was never added).
  std::string name_of(const void* a) const {
    auto it = names_.find(a);
    return it == names_.end() ? std::string() : it->second;
  }
  void clear() {
    tables_.clear();
    names_.clear();
  }

 private:
  std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>>> tables_;
  std::unordered_map<const void*, std::string> names_;
};

}  // namespace qe
