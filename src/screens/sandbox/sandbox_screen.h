#pragma once
// The sandbox screen: both armies built freely on one battlefield, then fought out by the battle
// every level fights.
//
//   Setup --Start (units on both sides)--> Battle --a side has none left--> End (survivors)
//
// Setup: a kind is picked (any troop, caster, hero or orc), with the units per block and their
// spacing; a tap on the kind's own half of the field drops a block there, and a finger dragged
// across it paints a block wherever it has moved a block's width. Setups are saved in and
// loaded from numbered slots, and any battle scene's ground may be the field. Battle: pause, slow motion (0.25x, 0.5x), normal and fast (2x, 4x),
// with a live count of each side. End: the survivors of each side by kind; again (the same setup
// anew) or back to the menu. The back key leaves for the menu from any of them.
#include <optional>
#include <string>
#include <vector>

#include "army/sandbox/sandbox_setup.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "battle/character_enums.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class SandboxScreen : public bf::Component {
 public:
  static inline bf::Handle<SandboxScreen> Instance;

  bf::Handle<bf::GameObject> setupPanel;
  bf::Handle<bf::GameObject> battlePanel;
  bf::Handle<bf::GameObject> endPanel;
  bf::Handle<bf::Text> playersText;
  bf::Handle<bf::Text> enemiesText;
  bf::Handle<bf::Text> kindText;
  bf::Handle<bf::Text> countText;
  bf::Handle<bf::Text> spacingText;
  bf::Handle<bf::Text> slotText;
  bf::Handle<bf::Text> battlefieldText;
  bf::Handle<bf::Text> speedText;
  bf::Handle<bf::Text> statusText;
  bf::Handle<bf::Text> resultText;
  bf::Handle<bf::Text> survivorsText;
  std::string battlefield = "Desert";
  // The steps the count and spacing buttons move through.
  std::vector<int> counts{1, 10, 25, 50, 100, 250, 500, 1000};
  std::vector<float> spacings{0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
  int slots = 3;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The buttons.
  void ChangeKind(int step);
  void ChangeCount(int step);
  void ChangeSpacing(int step);
  void ChangeSlot();
  // The next battle scene of the build as the ground, the fielded blocks standing on it anew.
  void ChangeBattlefield();
  void ClearField();
  void SaveSetup();
  void LoadSetup();
  void StartBattle();
  void SetSpeed(float timeScale);
  void Again();
  void MainMenu();

  // A finger on the battlefield: pressed at a screen point, held (the paint follows it), lifted.
  void PressField(const bf::Vector2& screenPoint);
  void LiftField();

  // Drops the chosen block with its centre as near `ground` (x, z) as its side's half allows;
  // "" when it stands, else the reason, which the status line shows too.
  std::string DropAt(const bf::Vector2& ground);

  enum class Phase { Setup, Battle, End };
  Phase phase() const { return _phase; }
  const std::string& kind() const { return _kind; }
  int count() const;
  float spacing() const;
  std::string slotName() const;
  const std::string& status() const { return _status; }

  // A setup that the next sandbox scene starts from (Again, and a setup handed over by a tool).
  static void HandOver(const SandboxSetup& setup);

  static constexpr float kEndDelay = 0.5f;  // seconds after the last blow before the survivors show

 private:
  void Show(Phase phase);
  void Tell(const std::string& status);
  void RefreshLabels();
  std::optional<bf::Vector2> GroundPoint(const bf::Vector2& screenPoint) const;
  std::string SurvivorsLine(CharacterFaction side) const;
  void ShowEnd();

  void TouchTheNewBattlefield();

  Phase _phase = Phase::Setup;
  bf::Handle<bf::GameObject> _touchedField;
  std::string _kind;
  int _countIndex = 4;
  int _spacingIndex = 2;
  int _slot = 1;
  std::string _status;
  bool _painting = false;
  bf::Vector2 _lastDrop{0, 0};
  float _overFor = 0;  // unscaled seconds since the battle ended
};
