#include "frame/events.h"
