#pragma once
// How a field's value passes from a decoded template to a copy of it. A template is read from
// its JSON once; each copy takes the values by assignment, and a reference into the template (a
// handle to one of its objects or components) is then pointed at the copy's own counterpart.
// The field types that can hold such a reference have a FieldCopy of their own beside their
// codec; every other type is copied as it stands.
#include <type_traits>

namespace bf {

class Object;

// The object or component of a copy that stands where `original` stands in its template;
// nullptr for anything that is not part of the template.
class Counterparts {
 public:
  virtual ~Counterparts() = default;
  virtual Object* Of(const Object* original) const = 0;
};

template <class T, class Enable = void>
struct FieldCopy {
  // Points the references held in value at their counterparts.
  static void Remap(T&, const Counterparts&) {}
  // Whether a (of one tree) and b (of another) hold the same value, a reference in a counting as
  // its counterpart in b's tree.
  static bool Same(const T& a, const T& b, const Counterparts&) { return a == b; }
};

}  // namespace bf
