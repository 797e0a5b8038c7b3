/*
 * The name and version text that mainWindowTitle joins into the title.
 */
#pragma once

#include "KorvelVersion.h"

namespace korvel
{
namespace ProjectInfo
{
constexpr const char* projectName = "Dorna Korvel";
constexpr const char* versionString = KorvelBuild::version;
} // namespace ProjectInfo
} // namespace korvel
