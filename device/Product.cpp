#include "Product.h"

namespace korvel
{
namespace
{
struct NameRow
{
    int pid;
    const char* name;
};

struct PortRule
{
    const char* pattern; // wildcard over the lower-cased, trimmed port name, ignoring case
    int pid;
};

struct Catalogue
{
    const NameRow* names;
    size_t numNames;
    const PortRule* rules;
    size_t numRules;
};

// Only the Dorna's rows are carried; for every Dorna port name and every unidentified name the result
// is what the full tables give. The rules stay ordered: first match wins.
constexpr NameRow mainNames[] = { { Product::dorna, "Dorna" } };
constexpr PortRule mainRules[] = { { "*dorna*", Product::dorna } };

// The special catalogue serves another family of the maker's products and has no Dorna row.
constexpr NameRow* specialNames = nullptr;
constexpr PortRule* specialRules = nullptr;

Catalogue activeCatalogue (const ProductState& state)
{
    if (state.catalogueSwitch == 1)
        return { specialNames, 0, specialRules, 0 };
    return { mainNames, std::size (mainNames), mainRules, std::size (mainRules) };
}

const ExtraProductRow* extraRow (int pid, const ProductState& state)
{
    if (state.catalogueSwitch == 1)
        return nullptr;
    for (const auto& row : state.extraProducts)
        if (row.pid == pid)
            return &row;
    return nullptr;
}
} // namespace

juce::String Product::getName (PID p, const ProductState& state)
{
    const auto c = activeCatalogue (state);
    for (size_t i = 0; i < c.numNames; ++i)
        if (c.names[i].pid == static_cast<int> (p))
            return c.names[i].name;
    if (const auto* row = extraRow (static_cast<int> (p), state))
        return row->name;
    return "Unknown";
}

Product Product::pidFromDeviceName (const juce::String& name, const ProductState& state)
{
    const auto n = name.toLowerCase().trim();
    const auto c = activeCatalogue (state);
    for (size_t i = 0; i < c.numRules; ++i)
        if (n.matchesWildcard (c.rules[i].pattern, true))
            return Product (c.rules[i].pid);
    if (state.catalogueSwitch != 1)
        for (const auto& row : state.extraProducts)
            if (n.matchesWildcard (row.portPattern, true))
                return Product (row.pid);
    return Product (static_cast<int> (unknown));
}

juce::String jstrTarDevcNotFound (int pid, const ProductState& state)
{
    return "The target device of \"" + Product::getName (static_cast<Product::PID> (pid), state) + "\" is not found!";
}

int pid2Upgpid (int pid) { return pid; }
int pid2QueryPid (int pid) { return pid; }
bool blhostP (int pid) { return pid == Product::dorna; }
bool opensSpecialCatalogue (int) { return false; }
juce::String firmwareNameRule (int pid, const ProductState& state)
{
    if (pid == Product::dorna)
        return "*dorna_*";
    if (const auto* row = extraRow (pid, state))
        return row->firmwareNameRule;
    return {};
}
} // namespace korvel
