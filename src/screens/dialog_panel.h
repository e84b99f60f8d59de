#pragma once
// What the confirmation (Dialog) and the notice (MessageDialog) share: the panel root that a
// showing activates and a press hides, the title and message labels, and what the driver reads
// of an open one. The buttons, their callbacks and the registration stay with each dialog.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class DialogPanel : public bf::Component {
 public:
  using Callback = std::function<void()>;

  bf::Handle<bf::GameObject> dialogParent;
  bf::Handle<bf::Text> titleTmp;
  bf::Handle<bf::Text> messageTmp;

  bool IsShowing() const;
  std::string title() const;
  std::string message() const;

 protected:
  // Sets both labels, then activates the panel.
  void ShowPanel(const std::string& title, const std::string& message);
  // A click, then the panel hidden.
  void Close();
  // The interface sound "Click", when there is a sound manager.
  static void Click();
};
