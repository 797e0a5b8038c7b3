#include "PageRegistry.h"

#include "editor/Assets.h"

namespace JUCEDemos
{
DemoCategory& Registry::getCategory (const juce::String& name)
{
    for (auto& c : categories)
        if (c.name == name)
            return c;

    categories.push_back ({ name, {} });
    return categories.back();
}

const DemoCategory* Registry::findCategory (const juce::String& name) const
{
    for (const auto& c : categories)
        if (c.name == name)
            return &c;
    return nullptr;
}

void Registry::registerDemo (std::function<juce::Component*()> constructorCallback, const juce::String& filePath,
                             const juce::String& category, bool isHeavyweight)
{
    const auto resources = getResourcesDirectory();
    if (resources == juce::File())
        return;

    getCategory (category).demos.push_back ({ resources.getChildFile (filePath), std::move (constructorCallback), isHeavyweight });
}

juce::Component* Registry::createDefaultDemo() const
{
    for (const auto& c : categories)
        for (const auto& d : c.demos)
            if (d.callback != nullptr)
                return d.callback();
    return nullptr;
}
} // namespace JUCEDemos

void registerDemos_Korvels (JUCEDemos::Registry& registry, std::function<juce::Component*()> createEditor)
{
    registry.registerDemo (std::move (createEditor), "Controllers/Dorna", "Controllers", false);
}
