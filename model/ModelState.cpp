#include "ModelState.h"

#include "HostPlatform.h"

namespace NsDorna
{
void resetModelState() { resetHostPlatform(); }
} // namespace NsDorna
