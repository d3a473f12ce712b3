#pragma once

#include "editor/ScaledArtwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

//==============================================================================
/**
    The window's decoded pictures and typeface, and the pictures resampled to
    the window's size, kept by one plug-in instance from one window to the next.

    Decoding the page artwork and resampling it to the window are most of the
    cost of opening an empty notebook; with this, only the first window of an
    instance pays it. Each resource is decoded again whenever the lookup hands
    out other bytes for its name than it was decoded from. The memory is
    bounded: one decoded copy and one resampled copy of each picture, and the
    drawing decoded last when it is no larger than maxKeptDrawingPixels.

    Owned by the processor, used on the message thread only.
*/
class EditorResources final
{
public:
    EditorResources() = default;

    /** Finds an embedded resource by name: its bytes and size, or null. */
    using Lookup = const char* (*) (const char* name, int& size);

    /** The picture embedded under `name`, or a null image when it is missing
        or unreadable.
    */
    juce::Image image (Lookup lookup, const char* name);

    /** The typeface embedded under `name`, or null when it is missing. */
    juce::Typeface::Ptr typeface (Lookup lookup, const char* name);

    /** The page artwork (notebook, checklists, about) and the sticky picture
        resampled to the window's size.
    */
    std::array<ScaledArtwork, 3> scaledPages;
    ScaledArtwork scaledSticky;

    /** The drawing decoded last from a "draw" text, with that text, so that a
        window opened again on the same text shows it without decoding it
        again. Only pictures that decoded, and no larger than
        maxKeptDrawingPixels, are kept; the canvas hands out copies.
    */
    struct DecodedDrawing
    {
        juce::String text;
        juce::Image picture;
    };

    DecodedDrawing decodedDrawing;

    /** The drawings kept: larger than any window's canvas, far smaller than
        the largest drawing a project may hold.
    */
    static constexpr int maxKeptDrawingPixels = 1024 * 1024;

private:
    /** What one resource was made from, compared by the bytes' address and size. */
    template <typename Made>
    struct Entry
    {
        juce::String name;
        const char* data = nullptr;
        int size = 0;
        Made made;
    };

    std::array<Entry<juce::Image>, 4> images;
    Entry<juce::Typeface::Ptr> font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorResources)
};
