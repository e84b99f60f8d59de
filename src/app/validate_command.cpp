// bannerfield validate: every asset file read through the game's loaders, every error listed.
#include <iostream>
#include <memory>

#include "app/asset_validator.h"
#include "app/command.h"
#include "app/common_options.h"
#include "platform/core/log.h"

namespace bf::app {
namespace {

int Validate(const std::filesystem::path& assets) {
  // The loaders also log what they find; the report below says it once, with file and path.
  Debug::SetEcho(false);
  const ValidationReport report = ValidateAssets(assets);
  Debug::SetEcho(true);
  for (const auto& line : report.errors) std::cout << line << '\n';
  std::cout.flush();
  if (!report.errors.empty()) return kExitFailure;
  std::cout << "All " << report.files() << " asset files are sound (project.json, " << report.scenes << " scenes, "
            << report.templates << " templates, " << report.resources << " resources, " << report.setups
            << " setups)" << std::endl;
  return 0;
}

const CommandRegistration kValidate({"validate",
                                     "Read every asset file and list every error with its file and JSON path",
                                     [](CLI::App& cli) -> CommandRun {
                                       auto assets = std::make_shared<std::filesystem::path>();
                                       AddAssetsOption(cli, *assets);
                                       return [assets] { return Validate(*assets); };
                                     }});

}  // namespace
}  // namespace bf::app
