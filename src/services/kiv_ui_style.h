#pragma once
// How the interface settings style a widget: a set picture is shown tinted white and its colour
// ignored; with no picture the widget keeps its template's picture and takes the colour. A font
// applies only when one is set.
#include <string>

#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace kivstyle {

inline void PictureOrColour(bf::Image* image, const bf::SpriteRef& picture, const bf::Color& colour) {
  if (!image) return;
  if (picture) {
    image->sprite = picture;
    image->color = {1, 1, 1, 1};
  } else {
    image->color = colour;
  }
}

inline void TextStyle(bf::Text* text, const bf::Color& colour, const std::string& font) {
  if (!text) return;
  text->color = colour;
  if (!font.empty()) text->font = font;
}

// Makes a spawned template fill its parent.
void FillParent(bf::GameObject& object);

// Whether the screen the game runs on is upright now. A service screen picks its portrait or
// landscape template by this, not by the settings' isPortrait: a phone held upright gets the
// upright layout whichever way the game was configured.
bool ScreenIsPortrait();

}  // namespace kivstyle
