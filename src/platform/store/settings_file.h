#pragma once
// Opening the settings database: the folder is checked, the file is validated (readable, intact,
// the expected table) and a damaged file is moved aside and replaced (internal to the store).
#include <filesystem>

#include "platform/store/sqlite_handles.h"
#include "platform/store/store.h"

namespace bf::store {

// How long a write waits for another program that holds the file before giving up.
constexpr int kBusyTimeoutMs = 3000;

// Opens <folder>/settings.db ready for use, creating the folder, the file and the table as
// needed. Throws StoreError when the folder cannot be used or the file is held elsewhere.
// `file` receives the path of the database.
Connection OpenSettingsFile(const std::filesystem::path& folder, Durability durability,
                            std::filesystem::path& file);

// A fresh database in memory with the settings table.
Connection OpenSettingsInMemory();

}  // namespace bf::store
