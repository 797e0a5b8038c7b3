#pragma once

// Process-wide state of the model, kept together so tests can reset it: only the host platform
// the factory mapping is made for (HostPlatform.h).
namespace korvel
{
void resetModelState();
} // namespace korvel
