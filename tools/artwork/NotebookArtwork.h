#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    /** The three page pictures share one design; they differ in what is drawn on the paper. */
    enum class PageKind
    {
        notes, // with the previous-day and next-day arrows
        plain, // the bare ruled page of the checklist, ideas, lyrics and drawing pages
        about // the product's name, maker, version and purpose typed on the page
    };

    /** Draws the plug-in's artwork: a ring-bound paper notebook on a leather cover
        with six index tabs, and the yellow sticky note. Everything is drawn by
        JUCE's software renderer with the typewriter typeface handed in, so the
        same typeface always gives the same pixels.
    */
    class NotebookArtwork final
    {
    public:
        explicit NotebookArtwork (juce::Typeface::Ptr typewriterTypeface);

        static constexpr int pageWidth = 1024, pageHeight = 1536;
        static constexpr int stickyWidth = 452, stickyHeight = 423;

        /** A fully opaque pageWidth x pageHeight picture. */
        juce::Image drawPage (PageKind kind) const;

        /** A stickyWidth x stickyHeight picture on a transparent ground. */
        juce::Image drawStickyNote() const;

    private:
        juce::Font typewriter (float height) const;

        void drawCover (juce::Graphics&) const;
        void drawSheetsBelow (juce::Graphics&) const;
        void drawTabs (juce::Graphics&) const;
        void drawPaper (juce::Graphics&) const;
        void drawRuling (juce::Graphics&) const;
        void drawRings (juce::Graphics&) const;
        void drawDayArrows (juce::Graphics&) const;
        void drawAboutText (juce::Graphics&) const;

        juce::Typeface::Ptr typeface;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotebookArtwork)
    };
}
