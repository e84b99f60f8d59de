#pragma once
// Pictures generated at run time, so screens look finished without image files.
#include <memory>
#include <string>

#include "platform/ui/sprite.h"

namespace bf {

// "shape/square", "shape/rounded", "shape/circle", "shape/ring", and the icons "icon/coin",
// "icon/lock", "icon/pause", "icon/play", "icon/close", "icon/check", "icon/star"; nullptr for
// other names.
std::shared_ptr<const Sprite> GeneratedShape(const std::string& name);

}  // namespace bf
