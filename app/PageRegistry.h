#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The shell's registry of pages by category. The application owns one and hands it to the window.
namespace JUCEDemos
{
struct FileAndCallback
{
    juce::File demoFile;
    std::function<juce::Component*()> callback;
    bool isHeavyweight;
};

struct DemoCategory
{
    juce::String name;
    std::vector<FileAndCallback> demos;
};

class Registry
{
public:
    std::vector<DemoCategory>& getCategories() noexcept { return categories; }
    const std::vector<DemoCategory>& getCategories() const noexcept { return categories; }
    DemoCategory& getCategory (const juce::String& name);
    // The category of that exact name, or null; unlike getCategory it never adds one.
    const DemoCategory* findCategory (const juce::String& name) const;
    void registerDemo (std::function<juce::Component*()> constructorCallback, const juce::String& filePath,
                       const juce::String& category, bool isHeavyweight);
    // The first registered page, new; null when there is none.
    juce::Component* createDefaultDemo() const;

private:
    std::vector<DemoCategory> categories;
};
} // namespace JUCEDemos

// The editor's page: `createEditor` makes it (the application's document and link go into it).
void registerDemos_Korvels (JUCEDemos::Registry& registry, std::function<juce::Component*()> createEditor);
