#pragma once
// The game's own loading screen: its content comes up, a bar fills towards a random mark, then
// the next scene is loaded in one step. The bar is decoration; the scene loads when it is full
// enough. Placed in the scene "Loading", whose start-up goes on to "Menu".
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

class LoadScreenManager : public bf::Component {
 public:
  // The last loading screen created wins.
  static inline bf::Handle<LoadScreenManager> instance;

  bf::Handle<bf::GameObject> content;
  bf::Handle<bf::Image> bar;
  // Fill added per second of game time; must be above 0 (checked when the scene is read).
  float loadSpeed = 0;

  void Awake() override;
  void Start() override;

  void LoadScene(const std::string& sceneName);
  bf::Routine Load(std::string sceneName);

  // The mark the bar fills to for a drawn value in [0, 1]: below one half it is lifted by 0.45,
  // so a load always shows a good part of the bar.
  static float TargetFill(float drawn);
};
