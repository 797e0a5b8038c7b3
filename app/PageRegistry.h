#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvel
{
// The shell's registry of pages by category. The application owns one and hands it to the window.
struct FileAndCallback
{
    juce::File pageFile;
    std::function<juce::Component*()> callback;
    bool drawsNatively;
};

struct PageCategory
{
    juce::String name;
    std::vector<FileAndCallback> pages;
};

class PageRegistry
{
public:
    std::vector<PageCategory>& getCategories() noexcept { return categories; }
    const std::vector<PageCategory>& getCategories() const noexcept { return categories; }
    PageCategory& getCategory (const juce::String& name);
    // The category of that exact name, or null; unlike getCategory it never adds one.
    const PageCategory* findCategory (const juce::String& name) const;
    void registerPage (std::function<juce::Component*()> constructorCallback, const juce::String& filePath,
                       const juce::String& category, bool drawsNatively);
    // The first registered page, new; null when there is none.
    juce::Component* createDefaultPage() const;

private:
    std::vector<PageCategory> categories;
};

// The editor's page: `createEditor` makes it (the application's document and link go into it).
void registerEditorPage (PageRegistry& registry, std::function<juce::Component*()> createEditor);
} // namespace korvel
