/*
 * Checks that Application hands only web addresses to the browser and passes a quit request on to
 * the engine. The fixture swaps the URL opener for a lambda that records each address and returns
 * a result the test picks. The tests then read two traces: the recorded addresses and the lines
 * Debug kept. A refusal leaves one line and no address, an accepted address the reverse, and a
 * browser that fails to start leaves one of each.
 */
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bf {
namespace {

// Puts a recording opener in place of the browser for one test.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this fixture, so it must not outlive it; TearDown puts the previous
    // opener back.
    previous_ = Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerSucceeds;
    });
    Debug::ClearRecent();
  }
  void TearDown() override { Application::SetUrlOpener(previous_); }

  std::vector<std::string> opened;
  bool openerSucceeds = true;

 private:
  Application::UrlOpener previous_;
};

TEST_F(OpenUrlTest, RefusesEverythingButWebAddressesWithOneLogLineEach) {
  const std::vector<std::string> refused = {
      "file:///etc/passwd",      "javascript:alert(1)",       " https://example.com/privacy",
      "https://example.com/a b", "https://example.com/\nrm",  "ftp://example.com",
      "https://",                "http:///no-host",           "",
      "httpsx://example.com",    "mailto:someone@example.com", "https://example.com\t"};
  for (const std::string& url : refused) {
    Debug::ClearRecent();
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    ASSERT_EQ(Debug::RecentLines().size(), 1u) << url;
    EXPECT_NE(Debug::RecentLines()[0].find("refused"), std::string::npos);
    EXPECT_EQ(Debug::RecentLines()[0].find('\n'), std::string::npos) << "a control character reached the log";
  }
  // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(opened.empty()) << "a refused address reached the browser: " << opened.front();
}

TEST_F(OpenUrlTest, HandsWebAddressesToTheBrowserUnchanged) {
  const std::vector<std::string> accepted = {"https://example.com/privacy-policy", "http://example.com",
                                             "HTTPS://Example.com/Path?q=1&x=%20"};
  for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  EXPECT_EQ(opened, accepted);
  EXPECT_TRUE(Debug::RecentLines().empty());
}

TEST_F(OpenUrlTest, ABrowserThatCannotStartIsReportedAsAFailure) {
  openerSucceeds = false;
  EXPECT_FALSE(Application::OpenURL("https://example.com/privacy"));
  // The address did reach the opener, which tells this failure apart from a refusal.
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_NE(Debug::RecentLines()[0].find("could not be started"), std::string::npos);
}

TEST(ApplicationQuit, AsksTheEngineToQuit) {
  Engine engine;
  EXPECT_FALSE(engine.quitRequested());
  Application::Quit();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace bf
