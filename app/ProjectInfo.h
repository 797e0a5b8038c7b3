#pragma once

#include "KorvelVersion.h"

namespace ProjectInfo
{
constexpr const char* projectName = "Dorna Korvel";
constexpr const char* versionString = KorvelBuild::version;
} // namespace ProjectInfo
