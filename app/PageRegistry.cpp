/*
 * Keeps categories in a vector, in the order their names first appear. getCategory finds a
 * category or appends one, registerPage files each page under a category with its path resolved in
 * the resources directory, and createDefaultPage builds the first page registered.
 */
#include "PageRegistry.h"

#include "drawing/Assets.h"

namespace korvel
{
PageCategory& PageRegistry::getCategory (const juce::String& name)
{
    for (auto& c : categories)
        if (c.name == name)
            return c;

    // Appending can move the vector's elements, so references from getCategory or findCategory
    // don't hold across a registration that adds a category.
    categories.push_back ({ name, {} });
    return categories.back();
}

const PageCategory* PageRegistry::findCategory (const juce::String& name) const
{
    for (const auto& c : categories)
        if (c.name == name)
            return &c;
    return nullptr;
}

void PageRegistry::registerPage (std::function<juce::Component*()> constructorCallback, const juce::String& filePath,
                             const juce::String& category, bool drawsNatively)
{
    const auto resources = getResourcesDirectory();
    // With no resources directory the page is not registered at all.
    if (resources == juce::File())
        return;

    getCategory (category).pages.push_back ({ resources.getChildFile (filePath), std::move (constructorCallback), drawsNatively });
}

juce::Component* PageRegistry::createDefaultPage() const
{
    // Categories are searched in order, then pages within each; a page without a callback is
    // passed over.
    for (const auto& c : categories)
        for (const auto& d : c.pages)
            if (d.callback != nullptr)
                return d.callback();
    return nullptr;
}

void registerEditorPage (PageRegistry& registry, std::function<juce::Component*()> createEditor)
{
    // Filed under "Controllers" as a page that does not draw natively.
    registry.registerPage (std::move (createEditor), "Controllers/Dorna", "Controllers", false);
}
} // namespace korvel
