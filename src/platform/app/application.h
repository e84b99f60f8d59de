#pragma once
// The running application as the game sees it: opening a web address in the system browser and
// asking to quit.
#include <functional>
#include <string>

namespace bf {

class Application {
 public:
  // Opens an http:// or https:// address in the system browser (no shell is involved). Anything
  // else — file:, javascript:, an address with spaces or control characters — is refused with
  // one log line. True when the address was handed to the browser.
  static bool OpenURL(const std::string& url);
  static bool IsWebAddress(const std::string& url);

  // What opens an accepted address; tests put their own in place of the browser. An empty
  // function restores the system browser. Returns the one it replaces.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static UrlOpener SetUrlOpener(UrlOpener opener);

  // Ends the game at the end of the current frame.
  static void Quit();
};

}  // namespace bf
