#include "MainComp.h"

#include "link/Host.h"

#include <atomic>

namespace NsDorna
{
namespace
{
std::atomic<int> pagesDeleted { 0 };
}

MainComp::MainComp (int pid)
{
    setOpaque (true);
    // The device link keeps the Dorna in step with the mapping from now on.
    if (auto* host = Host::getInstance())
    {
        host->getDeviceLink().setProductId (pid);
        host->getDeviceLink().start();
    }
}

MainComp::~MainComp()
{
    if (auto* host = Host::getInstance())
    {
        host->saveSettings();
        auto& link = host->getDeviceLink();
        link.connDevcOrNot (link.getProductId(), false);
    }
    ++pagesDeleted;
}

void MainComp::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

int MainComp::deletedCount() { return pagesDeleted.load(); }
} // namespace NsDorna
