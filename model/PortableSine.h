#pragma once

// The sine, rounded correctly to the nearest double, the same on every platform. The digest folds
// thousands of sines into each other, so the last bit of one changes the whole digest: the C
// libraries differ in that bit (Windows' from Linux'), and a digest written on one would not be found
// on the other. Linux' library rounds these correctly, so the digests it wrote stay as they were.
namespace korvel
{
double portableSine (double x);
// The same, looked up for the whole numbers -256 … 255 that digests mostly take the sine of.
double portableSineOfElement (double x);
} // namespace korvel
