#pragma once
// A throwaway assets folder with a project file, written file by file by each test.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"

namespace bftest {

class TempAssets {
 public:
  TempAssets() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bf_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    write("project.json",
          R"({"scenes": ["First", "Second"], "tags": ["Untagged", "Enemy", "Ground"], "layers": ["Default", "Ground", "Units"]})");
  }
  ~TempAssets() { std::filesystem::remove_all(dir_); }
  void write(const std::string& relative, const std::string& text) const {
    const auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// An engine with the assets folder installed.
struct AssetEngine {
  TempAssets files;
  bf::Engine engine;
  bf::AssetDatabase* db = nullptr;
  void install() {
    auto owned = std::make_unique<bf::AssetDatabase>(files.dir());
    db = owned.get();
    engine.AddSystem(std::move(owned));
  }
};

}  // namespace bftest
