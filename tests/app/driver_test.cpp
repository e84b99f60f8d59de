// bannerfield drive --headless: the game under JSON commands over a pipe, as a script plays it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "../platform/store/store_fixture.h"
#include "platform/store/store.h"
#include "run_binary.h"

namespace {

using nlohmann::json;

// Each test feeds a script of JSON commands to the real binary through its input and checks the
// replies by position, so the order and number of commands fix the indexes used below. Every call
// of Drive starts a new process, while the data folder lives as long as the test: what one run
// saves, the next run finds, and no test sees another's settings. Where the fixed arguments do not
// fit, a test starts the binary itself; one also edits the settings database directly between
// runs.
class Driver : public ::testing::Test {
 protected:
  bftest::TempFolder data;

  // Runs one script (one command per element) and returns every reply, each parsed.
  std::vector<json> Drive(const std::vector<std::string>& commands, int* exitCode = nullptr) {
    // The newline ends a command, so an empty element becomes a blank line and an empty list
    // becomes empty input.
    std::string script;
    for (const auto& c : commands) script += c + "\n";
    const auto result = bftest::RunBannerfield(
        {"drive", "--headless", "--assets", BF_SOURCE_ASSETS_DIR, "--data-dir", data.path().string()}, script);
    // A caller that passes exitCode checks it itself; for the others a nonzero exit fails the test
    // here and shows what the run wrote to standard error.
    if (exitCode) *exitCode = result.exitCode;
    else EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> replies;
    for (const auto& line : result.outLines()) {
      // A line that does not parse is reported and left out, so the replies after it move down one
      // place and the callers' size checks fail as well.
      try {
        replies.push_back(json::parse(line));
      } catch (const json::parse_error&) {
        ADD_FAILURE() << "not a JSON reply on standard output: " << line;
      }
    }
    return replies;
  }
};

TEST_F(Driver, SavedSettingsCanBeReadAndWritten) {
  const auto replies = Drive({
      R"({"op":"prefs","get":"Coins"})",
      R"({"op":"prefs","set":{"Coins":100,"currentLevel":2,"lowest":-2147483648}})",
      R"({"op":"prefs","get":"Coins"})",
      R"({"op":"prefs","get":"lowest"})",
      R"({"op":"state"})",
      R"({"op":"prefs","set":{"FirstTime":0}})",
      R"({"op":"prefs","get":"FirstTime"})",
  });
  // A fatal check, because the indexing below would run past the end of a shorter vector.
  ASSERT_EQ(replies.size(), 7u);
  // The whole object is compared: a key never stored reads as 0, and only "present" tells it from
  // the stored 0 in the last reply.
  EXPECT_EQ(replies[0], json::parse(R"({"ok":true,"value":0,"present":false})"));
  EXPECT_EQ(replies[1], json::parse(R"({"ok":true})"));
  EXPECT_EQ(replies[2], json::parse(R"({"ok":true,"value":100,"present":true})"));
  // The lowest 32-bit value must come back whole; the LL suffix gives the literal a 64-bit type on
  // every platform, since 2147483648 itself does not fit an int.
  EXPECT_EQ(replies[3]["value"], -2147483648LL);
  // The wallet follows a Coins value written through prefs within the same run, without a restart.
  EXPECT_EQ(replies[4]["wallet"], 100);
  EXPECT_EQ(replies[6], json::parse(R"({"ok":true,"value":0,"present":true})")) << "a stored 0 is present";
}

TEST_F(Driver, ValuesSavedInTheDataFolderSurviveTheNextRun) {
  // These replies are dropped, but Drive still checks that the run ended with 0. The second call
  // is another process, so 370 can reach it only through the data folder.
  Drive({R"({"op":"prefs","set":{"Coins":370,"level":4}})", R"({"op":"quit"})"});
  const auto replies = Drive({R"({"op":"prefs","get":"Coins"})", R"({"op":"state"})"});
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0]["value"], 370);
  EXPECT_EQ(replies[1]["wallet"], 370);
}

TEST_F(Driver, StateListsEveryFieldAndTimeOnlyPassesWhenACommandLetsIt) {
  const auto replies = Drive({R"({"op":"state"})", R"({"op":"state"})", R"({"op":"wait","seconds":0.5})",
                              R"({"op":"wait","seconds":0})"});
  ASSERT_EQ(replies.size(), 4u);
  // Only the presence of the fields is checked here, on the first reply, before any time has
  // passed.
  for (const char* field : {"scene", "time", "unscaledTime", "timeScale", "battleStarted", "battleOver", "budget",
                            "earned", "wallet", "players", "enemies", "selectedTroop", "selectedHero", "dialog",
                            "labels"})
    EXPECT_TRUE(replies[0].contains(field)) << field;
  EXPECT_EQ(replies[0]["scene"], "Kiv_SplashScreen") << "the run starts at build index 0";
  EXPECT_EQ(replies[0]["unscaledTime"], 0.0);
  EXPECT_EQ(replies[1]["unscaledTime"], 0.0) << "no time passes between commands";
  // The tolerance leaves room for rounding and no more: a single 60 Hz frame too many would
  // already be about 0.0167 s off.
  EXPECT_NEAR(replies[2]["unscaledTime"].get<double>(), 0.5, 1e-4);
  EXPECT_NEAR(replies[2]["time"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(replies[2]["timeScale"], 1.0);
  // Compared exactly, as a wait of 0 seconds must add nothing to the clock.
  EXPECT_EQ(replies[3]["unscaledTime"], replies[2]["unscaledTime"]);
}

TEST_F(Driver, WaitForRunsUntilTheSceneOrTheTimeout) {
  auto replies = Drive({
      // A later run: the privacy question of the first run was answered, so the splash moves on.
      R"({"op":"prefs","set":{"START_POLICY_SHOWN":1}})",
      R"({"op":"waitFor","until":"scene:Kiv_SplashScreen","timeout":5})",
      R"({"op":"waitFor","until":"scene:Menu","timeout":60})",
      R"({"op":"waitFor","until":"scene:Nowhere","timeout":0.5})",
  });
  ASSERT_EQ(replies.size(), 4u);
  // Drops the reply to prefs, so that index 0 is the first waitFor, 1 the wait for the menu and 2
  // the one that times out.
  replies.erase(replies.begin());
  EXPECT_EQ(replies[0]["met"], true);
  EXPECT_EQ(replies[0]["unscaledTime"], 0.0) << "a condition that holds already costs no frame";
  EXPECT_EQ(replies[1]["met"], true);
  EXPECT_EQ(replies[1]["scene"], "Menu");
  // The clock counts from the start of the run, so the last timeout is measured from here: with
  // the menu reached at 4.0 s, the third reply must read about 4.5 s.
  const double reachedMenu = replies[1]["unscaledTime"].get<double>();
  EXPECT_GT(reachedMenu, 1.0) << "the splash and the loading screen each take their time";
  EXPECT_LT(reachedMenu, 60.0);
  EXPECT_EQ(replies[2]["met"], false);
  EXPECT_EQ(replies[2]["scene"], "Menu");
  EXPECT_NEAR(replies[2]["unscaledTime"].get<double>() - reachedMenu, 0.5, 1e-4);
}

TEST_F(Driver, ThePrivacyQuestionIsTheDialogOnScreenUntilItIsAnswered) {
  // The data folder is empty and no START_POLICY_SHOWN is set, which is what brings the question
  // up. The reply to press is not looked at; the wait for noDialog shows its effect.
  const auto replies = Drive({
      R"({"op":"waitFor","until":"dialog","timeout":5})",
      R"({"op":"press","action":"StartPrivacyPolicy.AcceptStartPolicy"})",
      R"({"op":"waitFor","until":"noDialog","timeout":1})",
  });
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["met"], true) << replies[0].dump();
  // Fatal, because looking up "title" in a JSON value that is not an object is an error in itself.
  ASSERT_TRUE(replies[0]["dialog"].is_object()) << replies[0].dump();
  EXPECT_EQ(replies[0]["dialog"]["title"], "Your privacy");
  EXPECT_NE(replies[0]["dialog"]["message"].get<std::string>().find("consent"), std::string::npos);
  EXPECT_EQ(replies[2]["met"], true) << "answered, the question goes: " << replies[2].dump();
}

// A bad command is answered with what is wrong, and the game goes on.
TEST_F(Driver, ABadCommandIsAnsweredAndTheGameGoesOn) {
  // The error column holds only a part of the expected message, looked for with find, so the
  // wording around it may change. The range cases sit just outside 32 bits: 2147483648 is one
  // above the highest value and -2147483649 one below the lowest. 18446744073709551615 is the
  // largest unsigned 64-bit number, which would turn into -1 if it were simply cast to a signed
  // type.
  const struct {
    std::string command;
    std::string error;
  } cases[] = {
      {"not json", "malformed JSON"},
      {R"({"op":"state")", "malformed JSON"},
      {"[1,2]", "JSON object"},
      {R"({"seconds":1})", "\"op\""},
      {R"({"op":7})", "\"op\" must be a string"},
      {R"({"op":"fly"})", "unknown op \"fly\""},
      {R"({"op":"wait"})", "missing \"seconds\""},
      {R"({"op":"wait","seconds":"2"})", "\"seconds\" must be a number"},
      {R"({"op":"wait","seconds":-1})", "\"seconds\""},
      {R"({"op":"wait","seconds":1e12})", "\"seconds\""},
      {R"({"op":"waitFor","timeout":1})", "missing \"until\""},
      {R"({"op":"waitFor","until":"scene:Menu"})", "missing \"timeout\""},
      {R"({"op":"waitFor","until":"sunrise","timeout":1})", "unknown condition \"sunrise\""},
      {R"({"op":"waitFor","until":"scene:","timeout":1})", "scene name"},
      {R"({"op":"prefs"})", "\"get\""},
      {R"({"op":"prefs","get":"Coins","set":{"Coins":1}})", "either"},
      {R"({"op":"prefs","get":5})", "\"get\" must be a string"},
      {R"({"op":"prefs","set":[1]})", "\"set\" must be an object"},
      {R"({"op":"prefs","set":{"Coins":"many"}})", "\"Coins\""},
      {R"({"op":"prefs","set":{"Coins":1.5}})", "\"Coins\""},
      {R"({"op":"prefs","set":{"Coins":2147483648}})", "32-bit"},
      {R"({"op":"prefs","set":{"Coins":-2147483649}})", "32-bit"},
      {R"({"op":"prefs","set":{"Coins":18446744073709551615}})", "32-bit"},
      {R"({"op":"prefs","set":{"Coins":7,"level":null}})", "\"level\""},
      {R"({"op":"prefs","set":{"":1}})", "empty"},
  };
  std::vector<std::string> script;
  for (const auto& c : cases) script.push_back(c.command);
  script.push_back("");  // a blank line is no command and gets no reply
  script.push_back(R"({"op":"prefs","get":"Coins"})");
  script.push_back(R"({"op":"wait","seconds":0.25})");
  const auto replies = Drive(script);
  // 25 bad commands and the two good ones give 27 replies for 28 lines sent; a reply to the blank
  // line would make it 28.
  ASSERT_EQ(replies.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(replies[i]["ok"], false) << cases[i].command;
    // Fatal, because get<std::string>() below throws on any other JSON type.
    ASSERT_TRUE(replies[i]["error"].is_string()) << cases[i].command;
    EXPECT_NE(replies[i]["error"].get<std::string>().find(cases[i].error), std::string::npos)
        << cases[i].command << " → " << replies[i]["error"];
  }
  // The first reply after the bad commands. Coins was offered as 7 beside a null level, so its
  // absence shows that the good half of that set was not kept either.
  EXPECT_EQ(replies[std::size(cases)]["present"], false) << "a set with one bad value writes nothing";
  EXPECT_EQ(replies.back()["ok"], true);
  // The clock shows the 0.25 s of the last wait alone, although several refused commands were
  // waits themselves.
  EXPECT_NEAR(replies.back()["unscaledTime"].get<double>(), 0.25, 1e-4) << "no bad command let time pass";
}

TEST_F(Driver, QuitEndsTheRunAndNothingAfterItIsRead) {
  // Starts at -1 so that the 0 checked below must have come from the run.
  int exitCode = -1;
  const auto replies = Drive({R"({"op":"quit"})", R"({"op":"prefs","set":{"Coins":5}})"}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], json::parse(R"({"ok":true})"));
  // The single reply above would not reveal a write made silently after quit, so a second run
  // looks for Coins in the same folder.
  const auto after = Drive({R"({"op":"prefs","get":"Coins"})"});
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["present"], false);
}

TEST_F(Driver, TheEndOfInputEndsTheRunCleanly) {
  int exitCode = -1;
  // With no commands the input ends at once: no reply is due, not even a closing one.
  EXPECT_TRUE(Drive({}, &exitCode).empty());
  EXPECT_EQ(exitCode, 0);
}

TEST_F(Driver, StartsInTheSceneNamed) {
  // Started without Drive, whose arguments are fixed. Only the scene is checked; the seed and the
  // size merely have to be accepted beside it.
  const auto result = bftest::RunBannerfield({"drive", "--headless", "--assets", BF_SOURCE_ASSETS_DIR, "--data-dir",
                                              data.path().string(), "--scene", "End screen", "--seed", "9", "--size",
                                              "1080x1920"},
                                             "{\"op\":\"state\"}\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_EQ(result.outLines().size(), 1u) << result.out;
  EXPECT_EQ(json::parse(result.outLines()[0])["scene"], "End screen");
}

}  // namespace

namespace {

// The game's log lines go to standard error, so a script reads nothing but replies.
TEST(DriverOutput, LogLinesNeverReachTheReplies) {
  // This test needs a folder for the assets too: it overwrites a scene, which must happen in a
  // copy and not in the source tree.
  bftest::TempFolder folder;
  const auto assets = folder.path() / "assets";
  std::filesystem::copy(BF_SOURCE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  // The menu cannot be loaded, so the loading screen's move to it is refused with a log line.
  bftest::WriteBytes(assets / "scenes/Menu.json", R"({"objects": [{"name": "M", "components": [{"type": "Camera", "depth": "top"}]}]})");
  // Three seconds must be enough for the splash to end and the loading screen to try the menu; a
  // shorter wait would end before the log line this test is about.
  const auto result = bftest::RunBannerfield(
      {"drive", "--headless", "--assets", assets.string(), "--data-dir", (folder.path() / "data").string()},
      // A later run, so the splash moves on without the privacy question.
      "{\"op\":\"prefs\",\"set\":{\"START_POLICY_SHOWN\":1}}\n{\"op\":\"wait\",\"seconds\":3}\n");
  EXPECT_EQ(result.exitCode, 0);
  // Lines are counted before any is parsed, so a log line on standard output would show up as a
  // third one.
  const auto lines = result.outLines();
  ASSERT_EQ(lines.size(), 2u) << result.out;
  // The refused move leaves the game on the loading screen, still answering commands.
  EXPECT_EQ(json::parse(lines[1])["scene"], "Loading");
  // The path in the message leads to the "top" written above: first object, first component, its
  // depth.
  EXPECT_NE(result.err.find("scenes/Menu.json: /objects/0/components/0/depth: expected an integer"), std::string::npos)
      << result.err;
}

}  // namespace

namespace {

// Lines that must be refused one by one while the session goes on.
TEST_F(Driver, LinesOutOfRangeTooDeepOrTooLongAreRefusedAndTheSessionGoesOn) {
  // These messages are compared whole, positions included. In the first line the number starts at
  // character 24; in the second the 33rd bracket opens the first level beyond 32; the third passes
  // 65536 bytes through its 70000 letters of padding.
  const struct {
    std::string line;
    const char* says;
  } refused[] = {
      {R"({"op":"wait","seconds":1e400})", "malformed JSON at line 1, column 24: the number 1e400 is beyond the range of a double"},
      {std::string(10000, '[') + std::string(10000, ']'), "malformed JSON at line 1, column 33: nested deeper than 32 levels"},
      {R"({"op":"state","pad":")" + std::string(70000, 'x') + R"("})", "a command line is longer than 65536 bytes; ignored"},
  };
  std::vector<std::string> commands;
  for (const auto& c : refused) commands.push_back(c.line);
  commands.push_back(R"({"op":"state"})");
  const auto replies = Drive(commands);
  // One reply for each line: the rest of an overlong line must not be taken for a further command.
  ASSERT_EQ(replies.size(), commands.size());
  for (size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(replies[i]["ok"], false);
    EXPECT_EQ(replies[i]["error"], refused[i].says);
  }
  EXPECT_EQ(replies.back()["ok"], true) << "the session goes on";
}

}  // namespace

namespace {

// Rows a hand edit or another tool may leave in the settings file: each is read back as the game
// reads it, a row without a number as there but unusable rather than as a stored 0, and no row
// is changed by reading it.
TEST_F(Driver, PrefsGetTellsARowWithoutANumberFromAStoredZero) {
  {
    // Creates the rows, since an UPDATE for a key that does not exist succeeds without changing
    // anything. The block ends the store's life before SQLite opens the same file below.
    bf::SettingsStore store(data.path());
    for (const char* key : {"AsText", "AsBlob", "AsFraction", "TooLarge", "Zero"}) store.SetInt(key, 0);
  }
  const std::string file = (data.path() / bf::SettingsStore::kFileName).string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const char* edits =
      "UPDATE settings SET value = 'many' WHERE key = 'AsText';"
      "UPDATE settings SET value = x'00ff' WHERE key = 'AsBlob';"
      "UPDATE settings SET value = 2.75 WHERE key = 'AsFraction';"
      "UPDATE settings SET value = 1000000000000 WHERE key = 'TooLarge';";
  ASSERT_EQ(sqlite3_exec(db, edits, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before the game opens the file from its own process.
  sqlite3_close(db);

  // A fraction is cut, not rounded (2.75 gives 2), and a number too large stops at the highest
  // 32-bit value (1000000000000 gives 2147483647). Text and blobs have no number to give, so they
  // read as null.
  const struct {
    const char* key;
    const char* reply;
  } rows[] = {
      {"AsText", R"({"ok":true,"value":null,"present":true,"unreadable":true})"},
      {"AsBlob", R"({"ok":true,"value":null,"present":true,"unreadable":true})"},
      {"AsFraction", R"({"ok":true,"value":2,"present":true})"},
      {"TooLarge", R"({"ok":true,"value":2147483647,"present":true})"},
      {"Zero", R"({"ok":true,"value":0,"present":true})"},
      {"Missing", R"({"ok":true,"value":0,"present":false})"},
  };
  std::vector<std::string> commands;
  for (const auto& row : rows) commands.push_back(std::string(R"({"op":"prefs","get":")") + row.key + R"("})");
  const auto replies = Drive(commands);
  ASSERT_EQ(replies.size(), std::size(rows));
  // Whole objects are compared, so "unreadable" must also be missing from the rows that do hold a
  // number.
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(replies[i], json::parse(rows[i].reply)) << rows[i].key;

  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'AsText'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Compared before the statement is finalized, as the text belongs to the statement and is gone
  // after that.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "many") << "reading the row kept it as it was";
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace

