// Fonts shipped in the assets folder (fonts/<name>.ttf) are read through its file list and opened
// from memory, as a phone's package needs; the system's font folders come after.
#include <gtest/gtest.h>

#include <filesystem>

#include "../assets/asset_fixture.h"
#include "platform/assets/asset_files.h"
#include "platform/ui/font_face.h"

namespace {
namespace fs = std::filesystem;

class ShippedFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string system = bf::FontFace::FindFontFile("DejaVuSans");
    if (system.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    fs::create_directories(assets.files.path() / "fonts");
    fs::copy_file(system, assets.files.path() / "fonts" / "Shipped Sans.ttf");
  }
  bftest::AssetEngine assets;
};

TEST_F(ShippedFont, IsOpenedFromTheAssetsFolder) {
  EXPECT_EQ(bf::FontFace::Get("Shipped Sans", 24), nullptr) << "no assets folder is loaded yet";
  assets.install();
  bf::FontFace* face = bf::FontFace::Get("Shipped Sans", 24);
  ASSERT_NE(face, nullptr);
  EXPECT_GT(face->lineHeight(), 0);
  EXPECT_TRUE(face->GetGlyph(U'W').visible);
  EXPECT_EQ(face->Advance(U'W'), bf::FontFace::Get("DejaVuSans", 24)->Advance(U'W'));
}

TEST_F(ShippedFont, IsNotThereWhenTheManifestLeavesItOut) {
  assets.files.Write(bf::AssetFiles::kManifestName, "project.json\n");
  assets.install();
  std::string why;
  EXPECT_EQ(bf::FontFace::Get("Shipped Sans", 24, &why), nullptr);
  EXPECT_EQ(why, "no font file \"Shipped Sans.ttf\" in the assets' fonts/ or the system's font folders");
}

}  // namespace
