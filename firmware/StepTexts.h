#pragma once

#include <juce_core/juce_core.h>

// The wizard's steps: their buttons and descriptions.
namespace korvel::UpgradeHelpers
{
constexpr int numSteps = 5;

// Step 0..4: "Start", "Enter", "Activate", "Select Version" or "Load File", "Upgrade"; else "Invalid Step".
juce::String buttonNameForStep (int step, bool download);
juce::String descriptionForStep (int step, bool download);

// Inverts the flag for its lifetime.
class ScopedFlag
{
public:
    explicit ScopedFlag (bool& f) : flag (f) { flag = ! flag; }
    ~ScopedFlag() { flag = ! flag; }

private:
    bool& flag;
    JUCE_DECLARE_NON_COPYABLE (ScopedFlag)
};
} // namespace korvel::UpgradeHelpers
