#pragma once

// The shape of a mapping, as the device and the mapping files have it.
namespace korvel
{
constexpr int firstSlot = 0;
constexpr int lastSlot = firstSlot + 3 - 1;
constexpr int defaultSlot = firstSlot;
constexpr int slotCount = lastSlot - firstSlot + 1;

constexpr int modeCount = 18;           // DAW modes of a slot
constexpr int controlsPerMode = 226;    // control nodes per mode node
constexpr int lastEditableControl = 214; // ids a user can select and edit
constexpr int recordsPerSlot = 226;     // device records per slot

constexpr int noControl = 0;
constexpr int huiModeNumber = 3;        // the one DAW mode that speaks HUI

constexpr int huiFunctionCount = 121;   // functions a HUI button chooses from

// The version of the mapping-file format (the program's own version is in ProjectInfo.h).
constexpr const char* mappingFormatVersion = "1.32";
} // namespace korvel
