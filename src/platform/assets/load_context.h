#pragma once
// What a data file is being read into, and the errors found on the way. Every error names the
// file and the JSON path: "scenes/Desert.json: /objects/0/components/1/coins: expected an integer".
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

class GameObject;
class Scene;
class AssetDatabase;

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadContext {
  std::string file;               // relative to the assets folder
  AssetDatabase* assets = nullptr;
  std::vector<std::string> errors;
  // Object references are resolved once the whole file is built: relative to the file's root
  // object (a template) or to the scene's roots.
  GameObject* root = nullptr;
  Scene* scene = nullptr;
  std::vector<std::function<void(LoadContext&)>> deferred;
  // Templates in the middle of being expanded, to refuse a template that holds itself.
  std::vector<std::string> expanding;
  // How many objects stand above the one being built, across the templates being expanded.
  int objectDepth = 0;
  // Set while a template is read once for copying: a template made in code inside it is not run
  // but noted, since its code must run for each copy.
  bool skipTemplateCode = false;
  bool templateCodeSkipped = false;

  void Error(const std::string& jsonPath, const std::string& what) {
    errors.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
  }
  bool ok() const { return errors.empty(); }
  // Resolves an object path in this file's scope; nullptr when it is not there.
  GameObject* FindObject(const std::string& path) const;
  void RunDeferred();
};

}  // namespace bf
