// The app's SDL events reach the same pointer path and keys as everything else.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace {

class InputSdlEvents : public bftest::UiTest {
 protected:
  // Coordinates are window pixels counted from the top, as SDL gives them, so y runs opposite to
  // the engine's.
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, with y again counted from the
  // top.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

// The window is 1920 high, so 50 from the top becomes 1870 from the bottom, inside the button's
// 1820 to 1920.
TEST_F(InputSdlEvents, MouseClickPressesTheButtonUnderIt) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Top", {{0.5f, 1}, {0.5f, 1}, {0, -50}, {200, 100}}, &clicks);  // y 1820..1920 from the bottom
  ASSERT_TRUE(bf::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 540, 50)));  // 50 from the top of the window
  ASSERT_TRUE(bf::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 540, 50)));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(bf::Input::pointerPosition(), bf::Vector2(540, 1870));
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 540, 50);
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(bf::HandleSdlEvent(fromTouch)) << "touches copied as mouse events are not counted twice";
}

// The fractions (0.25, 0.75) become 0.25 × 1080 = 270 and (1 - 0.75) × 1920 = 480. SDL's finger
// ids can be large, so small ones are given out from 1 in order of arrival.
TEST_F(InputSdlEvents, FingersArriveNormalisedAndGetSmallIds) {
  std::vector<bf::Vector2> picked;
  // The picker keeps a reference to the local vector, so the vector has to outlive every press
  // made here.
  bf::Input::SetWorldPicker([&](bf::Vector2 p) { picked.push_back(p); });
  bf::HandleSdlEvent(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.75f));
  bf::HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  ASSERT_EQ(bf::Input::touchCount(), 2);
  EXPECT_EQ(bf::Input::touches()[0].fingerId, 1);
  EXPECT_EQ(bf::Input::touches()[1].fingerId, 2);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0], bf::Vector2(270, 480));
  bf::HandleSdlEvent(Finger(SDL_FINGERUP, 987654321, 0.25f, 0.75f));
  bf::HandleSdlEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  // Clears the two ended touches, so that the first entry below is the new finger.
  Frame();
  bf::HandleSdlEvent(Finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f));
  EXPECT_EQ(bf::Input::touches()[0].fingerId, 1) << "ids are reused once the fingers are lifted";
  bf::HandleSdlEvent(Finger(SDL_FINGERUP, 777, 0.1f, 0.1f));
}

// The Frame uses up the first press. The second event differs from it only in its repeat flag, and
// must not raise GetKeyDown again although the key is still held.
TEST_F(InputSdlEvents, KeysAndTheirRepeats) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_d;
  bf::HandleSdlEvent(down);
  EXPECT_EQ(bf::Input::GetAxis("Horizontal"), 1.0f);
  Frame();
  down.key.repeat = 1;
  bf::HandleSdlEvent(down);
  EXPECT_FALSE(bf::Input::GetKeyDown(bf::KeyCode::D)) << "a held key's repeats are not new presses";
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_d;
  bf::HandleSdlEvent(up);
  EXPECT_EQ(bf::Input::GetAxis("Horizontal"), 0.0f);
}

// Android's back key and a desktop's Escape are both the "Back" press, for the frame it arrives.
TEST_F(InputSdlEvents, ThePhonesBackKeyAndEscapeAreBothBack) {
  // The key is what the engine should report for the pair of SDL codes. The case with an unknown
  // keycode shows that the scancode alone is enough to recognise Back.
  struct Case {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bf::KeyCode key;
  };
  const Case cases[] = {
      {"AC_BACK", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, bf::KeyCode::Back},
      {"AC_BACK scancode only", SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, bf::KeyCode::Back},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, bf::KeyCode::Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = c.sym;
    down.key.keysym.scancode = c.scancode;
    ASSERT_TRUE(bf::HandleSdlEvent(down));
    EXPECT_TRUE(bf::Input::GetKeyDown(c.key));
    EXPECT_TRUE(bf::Input::GetBackDown());
    Frame();
    EXPECT_FALSE(bf::Input::GetBackDown()) << "one press is one Back, on the frame it arrives";
    // Copied from the press, so the release carries the same codes and is matched to the same key.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    bf::HandleSdlEvent(up);
    EXPECT_FALSE(bf::Input::GetKey(c.key));
    // Moves past the release, so the next case starts with no key flags left over from this one.
    Frame();
  }
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_BACKSPACE;
  other.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  bf::HandleSdlEvent(other);
  EXPECT_FALSE(bf::Input::GetBackDown()) << "Backspace is not Back";
}

}  // namespace

namespace {

// The finger at (0.5, 0.5) lands on the centred button and presses it. Losing the focus must undo
// that press without counting it as a click, and must let go of W as well, since its release may
// never reach the window.
TEST_F(InputSdlEvents, LosingTheFocusLiftsFingersWithoutATapAndReleasesKeys) {
  bf::GameObject* canvas = MakeCanvas();
  int clicks = 0;
  bf::Button* button = MakeButton(canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, &clicks);
  bf::Input::KeyDown(bf::KeyCode::W);
  bf::HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  EXPECT_EQ(button->currentState(), bf::SelectionState::Pressed);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(bf::HandleSdlEvent(focus));
  EXPECT_EQ(button->currentState(), bf::SelectionState::Normal);
  EXPECT_EQ(bf::Input::GetAxis("Vertical"), 0.0f) << "a key held while the window lost the focus is not stuck";
  // The finger was already lifted by the focus loss, so this event finds nothing to release and
  // must not complete the click.
  bf::HandleSdlEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));  // a late release does nothing
  EXPECT_EQ(clicks, 0);
}

}  // namespace
