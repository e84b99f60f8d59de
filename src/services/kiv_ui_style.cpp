/*
 * Zeroes a widget's offsets within its parent and compares the current screen sides, so that a
 * square screen does not count as portrait.
 */
#include "services/kiv_ui_style.h"

#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"

namespace kivstyle {

void FillParent(bf::GameObject& object) {
  auto& rect = bf::RectTransform::Of(object);
  rect.anchoredPosition = {0, 0};
  rect.setOffsetMin({0, 0});
  rect.setOffsetMax({0, 0});
  object.transform().setLocalScale({1, 1, 1});
}

bool ScreenIsPortrait() { return bf::Screen::height() > bf::Screen::width(); }

}  // namespace kivstyle
