#pragma once
// The folder the two in-process SDKs keep their files in (ads.json, analytics.jsonl): the
// user-data folder, where the saved settings live. Empty while the saved settings live in memory
// only (tests, simulations), in which case the SDKs write no file.
#include <filesystem>

namespace sdk {

std::filesystem::path UserDataFolder();

}  // namespace sdk
