// The built-in skins as carried in the program's resources ("SKIN00".."SKIN15",
// "MASK09".."MASK15", from resources/Skins.rc).
#pragma once

#include "MenuRender.h"

SkinLoader SkinsFromResources();
