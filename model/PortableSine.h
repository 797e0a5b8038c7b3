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
// Two sines at once, each exactly portableSine's: two digests folded side by side take little longer
// than one.
void portableSinePair (double x0, double x1, double& sine0, double& sine1);
} // namespace korvel
