/*
 * Resets the model's process-wide state by resetting the host platform.
 */
#include "ModelState.h"

#include "HostPlatform.h"

namespace korvel
{
void resetModelState() { resetHostPlatform(); }
} // namespace korvel
