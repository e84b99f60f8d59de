#include "platform/core/object.h"

namespace bf {
namespace {
unsigned long nextObjectId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(nextObjectId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace bf
