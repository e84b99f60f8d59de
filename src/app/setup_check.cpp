/*
 * Loads the sandbox rules, then the setup file's text, and parses the text against the rules; a
 * failure in either of the first two steps ends the check with a single line.
 */
#include "app/setup_check.h"

#include "army/sandbox/sandbox_rules.h"
#include "army/sandbox/sandbox_setup.h"
#include "platform/assets/asset_database.h"

namespace bf::app {

std::vector<std::string> CheckSetup(AssetDatabase& db, const std::string& relativePath) {
  std::vector<std::string> errors;
  std::shared_ptr<SandboxRules> rules;
  try {
    // The cast gives null for an asset of another type, which is reported apart from a failed
    // load.
    rules = std::dynamic_pointer_cast<SandboxRules>(db.LoadAsset(SandboxRules::kAssetName));
  } catch (const std::exception& e) {
    errors.push_back(relativePath + ": /: the sandbox rules cannot be loaded: " + e.what());
    return errors;
  }
  if (!rules) {
    errors.push_back(relativePath + ": /: \"" + SandboxRules::kAssetName + "\" holds no sandbox rules");
    return errors;
  }
  std::string text;
  try {
    text = db.files().Read(relativePath);
  } catch (const AssetError& e) {
    errors.push_back(e.what());  // names the file
    return errors;
  }
  // Filled by the parser and then dropped, since only the errors are wanted.
  SandboxSetup setup;
  sandbox_setup::ReadText(text, relativePath, *rules, &db, setup, errors);
  return errors;
}

}  // namespace bf::app
