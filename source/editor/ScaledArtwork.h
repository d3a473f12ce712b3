#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    One picture kept resampled to the size it is shown at.

    Drawing the full-size page artwork scaled into the window resamples it
    under every repainted area, at every keystroke and caret blink. This keeps
    the picture already scaled for the current placement and the context's
    pixel density, so that a repaint copies pixels; it is drawn again only
    when the picture, its place or its size changes (in practice: a resize or
    another page's artwork).

    The result matches drawing `picture` with `placement` into `area`
    directly: the cached copy is made with the same transform, moved by
    whole device pixels only, so every sample falls where it would have. It
    is resampled by pixman, whose bilinear filter is several times faster than
    JUCE's renderer and within a few levels of it per channel; JUCE's renderer
    stays for pictures pixman cannot take.
*/
class ScaledArtwork final
{
public:
    ScaledArtwork() = default;

    /** Draws `picture` placed into `area` as juce::Graphics::drawImage does. */
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area, juce::RectanglePlacement placement);

private:
    juce::Image source; // keeps the pixels the copy was made from alive, so their identity stays meaningful
    juce::Image scaled;
    juce::Rectangle<float> scaledArea;
    juce::RectanglePlacement scaledPlacement;
    float scaledDensity = 0.0f;
    juce::Rectangle<int> deviceBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledArtwork)
};
