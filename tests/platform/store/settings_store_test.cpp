// The saved-settings store on disk: what survives closing, a killed game and a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <map>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using bf::SettingsStore;

// Gives each test its own temporary folder and an empty log. Echo is off while a test runs because
// several of them cause error lines on purpose, and those lines are read back through RecentLines.
class SettingsStoreTest : public ::testing::Test {
 protected:
  bftest::TempFolder folder;
  fs::path file() const { return folder.path() / SettingsStore::kFileName; }
  void SetUp() override {
    bf::Debug::SetEcho(false);
    bf::Debug::ClearRecent();
  }
  void TearDown() override { bf::Debug::SetEcho(true); }
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
  // Covers both ends of the int32 range and awkward keys: an empty one, one with a NUL inside, one
  // in UTF-8 and one that would break a statement pasted together from strings.
  const std::vector<std::pair<std::string, int32_t>> values = {
      {"Coins", 250},          {"currentLevel", 0},        {"HAS_CONSENT", 1},
      {"Wizard3ads", -1},      {"lowest", INT32_MIN},      {"highest", INT32_MAX},
      {"", 5},                 {std::string("a\0b", 3), 6}, {"h\xc3\xa9ros", 7},
      {"quote'\"; DROP TABLE settings; --", 8},
  };
  {
    SettingsStore store(folder.path());
    // Flipping the lowest bit always gives a different number, 251 for 250, so a store that kept
    // the first write would be caught. It can't overflow, even at the ends of the range.
    for (const auto& [key, value] : values) store.SetInt(key, value ^ 1);
    for (const auto& [key, value] : values) store.SetInt(key, value);  // the last write wins
  }
  SettingsStore reopened(folder.path());
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    // The default 12345 isn't among the values, so a lost key can't pass for a stored one.
    EXPECT_EQ(reopened.GetInt(key, 12345), value) << key;
  }
  EXPECT_FALSE(reopened.HasKey("a")) << "a key with a NUL inside is its own key";
  std::vector<std::string> firstWritten;
  for (const auto& entry : values) firstWritten.push_back(entry.first);
  // Keys come back in the order of their first write; the second round of writes must not move
  // them.
  EXPECT_EQ(reopened.Keys(), firstWritten);
  EXPECT_TRUE(bf::Debug::RecentLines().empty());
}

TEST_F(SettingsStoreTest, AbsentIsNotZero) {
  SettingsStore store(folder.path());
  EXPECT_FALSE(store.HasKey("FirstTime"));
  // Find tells an absent key from a stored 0, which GetInt without a default cannot.
  EXPECT_EQ(store.Find("FirstTime"), std::nullopt);
  EXPECT_EQ(store.GetInt("FirstTime"), 0);
  EXPECT_EQ(store.GetInt("FirstTime", 1), 1);

  store.SetInt("FirstTime", 0);
  EXPECT_TRUE(store.HasKey("FirstTime"));
  EXPECT_EQ(store.Find("FirstTime"), 0);
  EXPECT_EQ(store.GetInt("FirstTime", 1), 0) << "a stored 0 is not replaced by the default";
}

// A game killed at any moment keeps every write that had returned: the child acknowledges each
// committed write through a pipe and is killed in the middle of the stream.
TEST_F(SettingsStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The child gets its own copy of the process and opens the store itself; the parent opens the
  // file only after the child is dead.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    // The child leaves through _exit on every path, so it never runs on into the rest of the test
    // or flushes buffers copied from the parent. Exit code 2 means that the store threw, 3 that
    // the pipe failed.
    try {
      SettingsStore store(folder.path());
      // Far more writes than the parent waits for, so the child is still busy when the signal
      // comes.
      for (int32_t i = 0; i < 1000000; ++i) {
        store.SetInt("key" + std::to_string(i), i * 7);
        store.SetInt("last", i);
        // Sent only after both writes have returned, which makes each number a promise that the
        // data is kept.
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // The parent has closed its own write end, so read returns 0 once the child is gone; otherwise
  // the draining loop below would wait forever.
  int32_t acknowledged = -1, ack = 0;
  while (acknowledged < 300 && ::read(pipeFds[0], &ack, sizeof ack) == sizeof ack) acknowledged = ack;
  // SIGKILL can't be caught, so the child gets no chance to close the store or run a destructor.
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  // Acknowledgements already in the pipe count as well.
  while (::read(pipeFds[0], &ack, sizeof ack) == sizeof ack) acknowledged = ack;
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that ended by itself would not have been interrupted, and the test would prove
  // nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with status " << status;
  ASSERT_GE(acknowledged, 300);

  SettingsStore reopened(folder.path());
  for (int32_t i = 0; i <= acknowledged; ++i)
    ASSERT_EQ(reopened.Find("key" + std::to_string(i)), i * 7) << "acknowledged write " << i << " was lost";
  // May be higher than the last acknowledgement: the child can be killed after a write returned
  // but before its number reached the pipe.
  EXPECT_GE(reopened.GetInt("last", -1), acknowledged);
  EXPECT_TRUE(bf::Debug::RecentLines().empty()) << "a killed writer leaves a sound file";
}

// Files that are no settings database. Each case writes the file (and companions) it names.
struct DamagedCase {
  std::string name;
  std::function<void(const fs::path& file)> write;
};

// Goes through SQLite directly and not through SettingsStore, to make sound database files whose
// contents the store doesn't expect.
void MakeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

const DamagedCase kDamaged[] = {
    {"Garbage",
     [](const fs::path& file) {
       std::string bytes;
       // A fixed formula gives the same junk on every run: 7, 138, 18 and so on.
       for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
       bftest::WriteBytes(file, bytes);
     }},
    {"GarbageWithJournal",
     [](const fs::path& file) {
       bftest::WriteBytes(file, std::string(2048, '\x5a'));
       // The companion file is junk too, and must be moved along with the main file.
       bftest::WriteBytes(file.string() + "-wal", "not a journal either");
     }},
    {"WrongTable",
     [](const fs::path& file) {
       // A valid database, but without the settings table.
       MakeDatabase(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"WrongColumns",
     [](const fs::path& file) {
       // The table name is right, but the value column holds text where the store needs integers.
       MakeDatabase(file, "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT); INSERT INTO settings VALUES ('Coins', 'x');");
     }},
    {"Truncated",
     [](const fs::path& file) {
       {
         // The inner block closes the store before its file is measured and cut.
         SettingsStore store(file.parent_path());
         for (int i = 0; i < 3000; ++i) store.SetInt("level" + std::to_string(i), i);
       }
       const auto size = fs::file_size(file);
       // With more than three pages of 4096 bytes, the third that is left still holds at least the
       // first page, so the file begins like a real database and breaks further in.
       ASSERT_GT(size, 3 * 4096u) << "the database should span several pages";
       fs::resize_file(file, size / 3);
     }},
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsMovedAsideIntactAndReplacedByAnEmptyStore) {
  GetParam().write(file());
  // Read before the store opens, because opening is what moves the files. Companions that don't
  // exist get no entry, so the map also says how many files to expect aside.
  std::map<std::string, std::string> original;  // suffix → bytes
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (fs::exists(file().string() + suffix)) original[suffix] = bftest::ReadBytes(file().string() + suffix);
  bf::Debug::ClearRecent();

  {
    SettingsStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("Coins"));
    store.SetInt("Coins", 40);
  }

  const auto lines = bf::Debug::RecentLines();
  ASSERT_EQ(lines.size(), 1u) << "exactly one line reports the damaged file";
  EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);

  const auto aside = folder.FilesStartingWith("settings-damaged-");
  // The main file ends in .db, while companions carry their suffix after it, as in .db-wal.
  // Exactly one main file may be set aside.
  std::vector<std::string> mains;
  for (const auto& name : aside)
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0) mains.push_back(name);
  ASSERT_EQ(mains.size(), 1u);
  EXPECT_NE(lines[0].find(mains[0]), std::string::npos) << "the line names where the file went: " << lines[0];
  for (const auto& [suffix, bytes] : original)
    EXPECT_TRUE(bftest::ReadBytes(folder.path() / (mains[0] + suffix)) == bytes) << "bytes of \"" << suffix << "\" changed";
  EXPECT_EQ(aside.size(), original.size()) << "only the damaged files are moved aside";

  // The second opening must find the new file in order: the value is there and no second report is
  // made.
  bf::Debug::ClearRecent();
  SettingsStore reopened(folder.path());
  EXPECT_EQ(reopened.GetInt("Coins"), 40);
  EXPECT_TRUE(bf::Debug::RecentLines().empty()) << "the fresh file is sound";
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return info.param.name; });

// A file of zero bytes, unlike one with wrong contents, is taken into use without a report and
// without being moved aside.
TEST_F(SettingsStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
  bftest::WriteBytes(file(), "");
  SettingsStore store(folder.path());
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3);
  EXPECT_TRUE(folder.FilesStartingWith("settings-damaged-").empty());
  EXPECT_TRUE(bf::Debug::RecentLines().empty());
}

// Folders the store cannot live in: one line that names the folder, and nothing touched.
TEST_F(SettingsStoreTest, UnusableFolderThrowsOneLine) {
  const fs::path aFile = folder.path() / "plain.txt";
  bftest::WriteBytes(aFile, "keep me");
  // Tries a file where a folder is expected, then a folder that would have to be created beneath
  // that file.
  for (const fs::path& where : {aFile, aFile / "below"}) {
    try {
      SettingsStore store(where);
      ADD_FAILURE() << "opened a store in " << where;
    } catch (const bf::StoreError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
      EXPECT_NE(what.find(where.string()), std::string::npos) << what;
    }
  }
  EXPECT_EQ(bftest::ReadBytes(aFile), "keep me");
}

// PlayerPrefs is shared by the whole process, so the test closes it at the end to leave nothing
// open for others. A failed Open must keep the old store in place, with its values readable.
TEST_F(SettingsStoreTest, PlayerPrefsKeepTheStoreInUseWhenAnOpenFails) {
  bf::PlayerPrefs::Open(folder.path());
  ASSERT_TRUE(bf::PlayerPrefs::IsOpen());
  bf::PlayerPrefs::SetInt("Coins", 90);
  const fs::path aFile = folder.path() / "plain.txt";
  bftest::WriteBytes(aFile, "x");
  EXPECT_THROW(bf::PlayerPrefs::Open(aFile), bf::StoreError);
  EXPECT_TRUE(bf::PlayerPrefs::IsOpen());
  EXPECT_EQ(bf::PlayerPrefs::GetInt("Coins"), 90);
  bf::PlayerPrefs::Close();
  EXPECT_FALSE(bf::PlayerPrefs::IsOpen());

  // With nothing opened the game still has a store, in memory, that forgets on close.
  bf::PlayerPrefs::SetInt("Coins", 5);
  EXPECT_TRUE(bf::PlayerPrefs::HasKey("Coins"));
  bf::PlayerPrefs::Close();
  EXPECT_FALSE(bf::PlayerPrefs::HasKey("Coins"));
  // The folder still gives 90: the 5 written while nothing was open stayed in memory and never
  // reached the file.
  bf::PlayerPrefs::Open(folder.path());
  EXPECT_EQ(bf::PlayerPrefs::GetInt("Coins"), 90);
  bf::PlayerPrefs::Close();
}

}  // namespace
