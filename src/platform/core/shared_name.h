#pragma once
// A short text that many objects carry alike (a tag, a component's type name): each distinct text
// is kept once for the whole program and every holder points at it, so twenty thousand units'
// "Untagged" cost a pointer each. Reads as the text it names; two are equal when their texts are.
#include <ostream>
#include <string>
#include <string_view>

namespace bf {

class SharedName {
 public:
  SharedName() : text_(EmptyText()) {}
  SharedName(std::string_view text) : text_(&Keep(text)) {}
  SharedName(const std::string& text) : SharedName(std::string_view(text)) {}
  SharedName(const char* text) : SharedName(std::string_view(text)) {}

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }
  bool empty() const { return text_->empty(); }
  size_t size() const { return text_->size(); }
  const char* c_str() const { return text_->c_str(); }

  // Each text is kept once, so equal texts are the same string.
  friend bool operator==(const SharedName& a, const SharedName& b) { return a.text_ == b.text_; }
  friend bool operator==(const SharedName& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const SharedName& a, const std::string& b) { return *a.text_ == b; }
  friend bool operator==(const SharedName& a, const char* b) { return *a.text_ == b; }
  friend std::string operator+(const SharedName& a, std::string_view b) { return a.str() + std::string(b); }
  friend std::string operator+(std::string_view a, const SharedName& b) { return std::string(a) + b.str(); }
  friend std::string operator+(const SharedName& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const SharedName& b) { return a + b.str(); }
  friend std::string operator+(const SharedName& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const SharedName& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const SharedName& n) { return out << *n.text_; }

  // The program's one copy of that text; it stays for the rest of the run.
  static const std::string& Keep(std::string_view text);

 private:
  static const std::string* EmptyText() {
    static const std::string* empty = &Keep({});
    return empty;
  }
  const std::string* text_;
};

}  // namespace bf
