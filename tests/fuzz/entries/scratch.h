#pragma once
// Throwaway folders for the fuzz entries: one per process, removed when it ends, so an input
// written to disk never lands anywhere else.
#include <filesystem>
#include <string>
#include <string_view>

namespace bf::fuzz {

// The process's scratch folder (created on first use), or a fresh empty sub-folder of it.
const std::filesystem::path& ScratchRoot();
std::filesystem::path FreshFolder(const std::string& name);

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// A copy of the shipped assets, made once per process, that entries may add files to.
const std::filesystem::path& ScratchAssets();

// Keeps the engine's log lines off the terminal while fuzzing (a million inputs each log).
void QuietLog();

}  // namespace bf::fuzz
