#pragma once

// Process-wide state of the model, kept together so tests can reset it: only the host platform
// the factory mapping is made for (HostPlatform.h).
namespace NsDorna
{
void resetModelState();
} // namespace NsDorna
