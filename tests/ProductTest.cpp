/*
 * Checks korvel::Product, a value that wraps a product number where 2000 means unknown, and the
 * catalogue lookups around it: names, device-name matching and per-product columns. A ProductState
 * passed in chooses the catalogue: catalogueSwitch 1 selects a special one without a Dorna row,
 * and rows added at run time join the lookup after the compiled-in rules.
 */
#include "device/Product.h"
#include "device/ProductState.h"

#include <gtest/gtest.h>

using korvel::Product;

namespace
{
using ProductCatalogue = ::testing::Test;
} // namespace

TEST_F (ProductCatalogue, ValueClass)
{
    // A default Product holds 2000, the unknown value, and so is not valid.
    EXPECT_EQ (static_cast<int> (Product()), 2000);
    EXPECT_TRUE (Product().isUnknown());
    EXPECT_FALSE (Product().isValid());

    const Product dorna (2054);
    EXPECT_TRUE (dorna.isValid());
    EXPECT_TRUE (dorna == 2054);
    EXPECT_EQ (static_cast<Product::PID> (dorna), Product::dorna);
    EXPECT_EQ (dorna.getName(), "Dorna");

    // Any value but 2000 is valid, listed or not; it converts to itself as int, to 2000 only when invalid.
    const Product unlisted (4711);
    EXPECT_TRUE (unlisted.isValid());
    EXPECT_FALSE (unlisted.isUnknown());
    EXPECT_EQ (static_cast<int> (unlisted), 4711);
    EXPECT_EQ (static_cast<int> (static_cast<Product::PID> (unlisted)), 4711);
    EXPECT_EQ (unlisted.getName(), "Unknown");
    // Negative numbers are valid too and convert unchanged.
    EXPECT_EQ (static_cast<int> (Product (-5)), -5);

    for (int v : { -1, 0, 1999, 2001, 2054, 65535 })
        EXPECT_TRUE (Product::validPID (v)) << v;
    EXPECT_FALSE (Product::validPID (2000));

    Product copy;
    copy = dorna;
    EXPECT_TRUE (copy == 2054);
}

TEST_F (ProductCatalogue, NamesFromTheActiveCatalogue)
{
    EXPECT_EQ (Product::getName (Product::dorna), "Dorna");
    EXPECT_EQ (Product::getName (Product::unknown), "Unknown");
    // 2053 has no row, so it reads as Unknown.
    EXPECT_EQ (Product::getName (static_cast<Product::PID> (2053)), "Unknown");
    EXPECT_EQ (korvel::jstrTarDevcNotFound (2054), "The target device of \"Dorna\" is not found!");
    EXPECT_EQ (korvel::jstrTarDevcNotFound (2000), "The target device of \"Unknown\" is not found!");

    korvel::ProductState special;
    special.catalogueSwitch = 1; // the special catalogue holds no Dorna row
    EXPECT_EQ (Product::getName (Product::dorna, special), "Unknown");
    EXPECT_EQ (korvel::jstrTarDevcNotFound (2054, special), "The target device of \"Unknown\" is not found!");
    special.catalogueSwitch = 2; // only exactly 1 switches
    EXPECT_EQ (Product::getName (Product::dorna, special), "Dorna");
}

TEST_F (ProductCatalogue, IdentifiesEveryDornaPortNameAndNothingElse)
{
    const struct
    {
        const char* name;
        int pid;
    } cases[] = {
        { "Dorna", 2054 },
        { "DORNA Port 4", 2054 },
        { "  dOrNa 2  ", 2054 },
        { "Arvix Dorna MIDI 3", 2054 },
        { "\tdorna\n", 2054 },
        { "xdornax", 2054 },
        { "Dor na", 2000 },
        { "Arvix firmware upgrade", 2000 },
        { "ARVIX Midi 1", 2000 },
        { "", 2000 },
        { "   ", 2000 },
        { "Microsoft GS Wavetable Synth", 2000 },
    };
    for (const auto& c : cases)
    {
        // Matching ignores case and surrounding white space and finds the name anywhere in the
        // text, but a split word such as "Dor na" does not match; empty and blank names give 2000.
        const auto p = Product::pidFromDeviceName (c.name);
        EXPECT_EQ (static_cast<int> (p), c.pid) << c.name;
        EXPECT_EQ (p.getName(), c.pid == 2054 ? "Dorna" : "Unknown") << c.name;
    }

    korvel::ProductState special;
    special.catalogueSwitch = 1;
    // The special catalogue identifies no Dorna name, not even an exact one.
    EXPECT_EQ (static_cast<int> (Product::pidFromDeviceName ("Dorna Port 4", special)), 2000);

    // A row added at run time comes after the compiled-in rules, and only where it was added.
    korvel::ProductState withRow;
    withRow.addProduct ({ 2091, "Arvix Test", "arvix test*", {} });
    withRow.addProduct ({ 2091, "Arvix Test Two", "arvix test*", {} }); // replaces the first
    // Only one extra row remains, and getName returns the name added later.
    EXPECT_EQ (withRow.extraProducts.size(), 1u);
    EXPECT_EQ (static_cast<int> (Product::pidFromDeviceName ("Arvix Test 2", withRow)), 2091);
    EXPECT_EQ (Product::getName (static_cast<Product::PID> (2091), withRow), "Arvix Test Two");
    // A name that matches both Dorna and the added pattern resolves to Dorna, the compiled-in
    // rule.
    EXPECT_EQ (static_cast<int> (Product::pidFromDeviceName ("Arvix Test Dorna", withRow)), 2054);
    // Without the ProductState that holds the row, the same name is unknown.
    EXPECT_EQ (static_cast<int> (Product::pidFromDeviceName ("Arvix Test 2")), 2000);
}

TEST_F (ProductCatalogue, DornaColumnsAndDefaultsForUnlistedProducts)
{
    EXPECT_EQ (korvel::pid2Upgpid (2054), 2054);
    EXPECT_EQ (korvel::pid2QueryPid (2054), 2054);
    EXPECT_TRUE (korvel::blhostP (2054));
    EXPECT_FALSE (korvel::opensSpecialCatalogue (2054));
    const korvel::ProductState none;
    EXPECT_EQ (korvel::firmwareNameRule (2054, none), "*dorna_*");

    // Unlisted numbers, 2000 included, map to themselves, are not blhost products and get an empty
    // name rule.
    for (int pid : { 2000, 1234, 2055 })
    {
        EXPECT_EQ (korvel::pid2Upgpid (pid), pid);
        EXPECT_EQ (korvel::pid2QueryPid (pid), pid);
        EXPECT_FALSE (korvel::blhostP (pid));
        EXPECT_FALSE (korvel::opensSpecialCatalogue (pid));
        EXPECT_EQ (korvel::firmwareNameRule (pid, none), "");
    }
}
