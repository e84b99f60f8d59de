/*
 * Ties a sound entry's name and clip to their data fields.
 */
#include "screens/sound_properties.h"

BF_RECORD(SoundProperties) {
  t.field("name", &SoundProperties::name);
  t.field("sound", &SoundProperties::sound);
}
