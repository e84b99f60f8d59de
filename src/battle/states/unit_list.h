#pragma once
// An army list as the armies keep it: the units' scene objects, in order, shared by reference.
// It reads like a vector; every change gives it a new stamp, so a spatial index built over it
// (see nearest_unit.h) knows when it must be built again. Elements are read-only through it:
// a change goes through the list's own calls.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

class UnitGrid;

class UnitList : private std::vector<bf::Handle<bf::GameObject>> {
  using Base = std::vector<bf::Handle<bf::GameObject>>;

 public:
  using Base::const_iterator;
  using Base::size_type;
  using Base::value_type;
  using iterator = Base::const_iterator;

  UnitList();
  UnitList(std::initializer_list<bf::Handle<bf::GameObject>> units);
  UnitList(const UnitList& other);
  UnitList& operator=(const UnitList& other);
  ~UnitList();

  const_iterator begin() const { return Base::cbegin(); }
  const_iterator end() const { return Base::cend(); }
  const_iterator cbegin() const { return Base::cbegin(); }
  const_iterator cend() const { return Base::cend(); }
  const bf::Handle<bf::GameObject>& operator[](size_type i) const { return Base::operator[](i); }
  const bf::Handle<bf::GameObject>& at(size_type i) const { return Base::at(i); }
  const bf::Handle<bf::GameObject>& front() const { return Base::front(); }
  const bf::Handle<bf::GameObject>& back() const { return Base::back(); }
  using Base::empty;
  using Base::reserve;
  using Base::size;

  template <class... Args>
  void emplace_back(Args&&... args) {
    Base::emplace_back(std::forward<Args>(args)...);
    Changed();
  }
  void push_back(const bf::Handle<bf::GameObject>& unit) { emplace_back(unit); }
  const_iterator erase(const_iterator at) {
    auto next = Base::erase(at);
    Changed();
    return next;
  }
  template <class Pred>
  size_t erase_if(Pred pred) {
    const size_t removed = std::erase_if(static_cast<Base&>(*this), pred);
    if (removed) Changed();
    return removed;
  }
  void clear() {
    Base::clear();
    Changed();
  }

  // Different after every change of the list, and never the same for two lists.
  uint64_t stamp() const { return stamp_; }
  // The spatial index over the list, made on first use; kept by the list, built by its user.
  UnitGrid& grid() const;

 private:
  void Changed();

  uint64_t stamp_ = 0;
  mutable std::unique_ptr<UnitGrid> grid_;
};

// The list a unit reads when its army has no manager in the scene: always empty.
const UnitList& NoUnits();
