#pragma once

// JUCE reads every font file it can find the first time text is drawn: tens of milliseconds at
// start-up with a hundred fonts, seconds with thousands. The editor draws only the sans-serif face
// JUCE picks, so unless JUCE_FONT_PATH says otherwise it looks only in the folders of the families
// JUCE picks that face from. Call before the first text is drawn.
void narrowFontSearch();
