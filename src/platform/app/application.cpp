/*
 * Hands web addresses to a replaceable opener and passes a quit request on to the current engine.
 * An address first has to pass the web address check; only then does the opener held in
 * CurrentOpener() see it, and a refusal or a failed start is logged with the address made
 * printable.
 */
#include "platform/app/application.h"

#include <SDL.h>

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bf {
namespace {

bool SystemBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

// Held in a function so that it is built on first use; the reference lets SetUrlOpener replace it
// in place.
Application::UrlOpener& CurrentOpener() {
  static Application::UrlOpener opener = SystemBrowser;
  return opener;
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A short, printable form of an address for the log.
std::string Printable(const std::string& url) {
  constexpr size_t kShown = 80;
  std::string out;
  for (size_t i = 0; i < url.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  if (url.size() > kShown) out += "...";
  return out;
}

}  // namespace

bool Application::IsWebAddress(const std::string& url) {
  size_t hostStart = 0;
  if (StartsWithIgnoringCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithIgnoringCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::Log("OpenURL refused \"" + Printable(url) + "\": only http:// and https:// addresses are opened");
    return false;
  }
  if (CurrentOpener()(url)) return true;
  Debug::Log("OpenURL: the browser could not be started for \"" + Printable(url) + "\"");
  return false;
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(CurrentOpener());
  // An empty function is never stored, so OpenURL can call the opener unchecked.
  CurrentOpener() = opener ? std::move(opener) : UrlOpener(SystemBrowser);
  return previous;
}

void Application::Quit() {
  if (Engine::exists()) Engine::current().RequestQuit();
}

}  // namespace bf
