// Painting: each page's artwork with its fallbacks, beige when none is left,
// the sticky note on every page, and typed text drawn as it now reads.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticKeyboard.h"
#include "helpers/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
    using A = NoteloftEditorTestAccess;

    // Bit flags, combined with | into the missing mask that setArtwork reads.
    enum Artwork
    {
        notebook = 1,
        checklists = 2,
        about = 4,
        sticky = 8
    };

    // Distinct opaque colours, so one pixel tells which artwork, if any, was drawn there.
    const juce::Colour notebookColour { 0xff2040a0 };
    const juce::Colour checklistsColour { 0xff20a040 };
    const juce::Colour aboutColour { 0xffa02040 };
    const juce::Colour stickyColour { 0xffffe040 };
    const juce::Colour beige { 0xfff5f5dc };

    // The image is filled completely with the colour, so any scaled part of it reads as that exact
    // colour.
    juce::Image solidImage (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    /** Gives the editor solid-coloured artwork, leaving out the pieces in `missing`. */
    void setArtwork (NoteloftAudioProcessorEditor& editor, int missing)
    {
        // Each piece is either a solid image or an empty Image. The page images are 64 x 96, so
        // they must be stretched to fill the window.
        A::notebookImage (editor) = (missing & notebook) != 0 ? juce::Image() : solidImage (64, 96, notebookColour);
        A::checklistsImage (editor) = (missing & checklists) != 0 ? juce::Image() : solidImage (64, 96, checklistsColour);
        A::aboutImage (editor) = (missing & about) != 0 ? juce::Image() : solidImage (64, 96, aboutColour);
        A::stickyImage (editor) = (missing & sticky) != 0 ? juce::Image() : solidImage (452, 423, stickyColour);
    }

    juce::Image render (NoteloftAudioProcessorEditor& editor)
    {
        // The snapshot includes children and is taken at scale 1, so pixel coordinates match
        // editor coordinates.
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }
}

//==============================================================================
TEST (EditorPaint, EachPageFallsBackThroughItsArtworkToBeige)
{
    struct Case
    {
        int page;
        int missing;
        juce::Colour background;
    };

    // Page 0 falls back from the notebook artwork straight to beige and never uses the checklist
    // artwork. Page 5 tries the about artwork, then checklists, then notebook, and only then
    // beige.
    const Case cases[] = {
        { 0, 0, notebookColour },
        { 0, notebook, beige }, // the checklist artwork is never page 0's
        { 0, checklists | about, notebookColour },
        { 5, 0, aboutColour },
        { 5, about, checklistsColour },
        { 5, about | checklists, notebookColour },
        { 5, about | checklists | notebook, beige },
        { 5, checklists | notebook, aboutColour },
    };

    // The fixed cases are copied into a vector so the per-page cases for pages 1 to 4 can be
    // appended.
    std::vector<Case> allCases (std::begin (cases), std::end (cases));

    // Pages 1 to 4 try the checklist artwork, then notebook, then beige; the about artwork never
    // plays a part for them.
    for (int page = 1; page <= 4; ++page)
    {
        allCases.push_back ({ page, 0, checklistsColour });
        allCases.push_back ({ page, about, checklistsColour });
        allCases.push_back ({ page, checklists, notebookColour });
        allCases.push_back ({ page, checklists | notebook, beige });
    }

    PluginHarness harness;
    auto& editor = harness.openEditor();

    // Both the largest and the smallest window are checked. For 717 high the width is 0.75 * 717 =
    // 537.75, which rounds to 538.
    for (const auto size : { 1024, 717 })
    {
        editor.setSize ((int) std::roundf (0.75f * (float) size), size);
        // The actual size is read back, so the sample points follow the size the editor really
        // took.
        const auto w = editor.getWidth(), h = editor.getHeight();

        for (const auto& c : allCases)
        {
            SCOPED_TRACE ("page " + juce::String (c.page) + ", missing " + juce::String (c.missing) + ", height " + juce::String (size));

            // Artwork is reset for every case, since setArtwork replaces all four images together.
            setArtwork (editor, c.missing);
            A::setPage (editor, c.page);
            const auto snapshot = render (editor);

            // Stretched over the whole window: corners and edges away from children.
            for (const auto& [x, y] : { std::pair { 2, 2 }, std::pair { w - 3, 30 }, std::pair { 2, h - 3 }, std::pair { w / 2, 10 } })
                EXPECT_EQ (snapshot.getPixelAt (x, y), c.background) << "at " << x << ", " << y;

            // The sticky note covers its rectangle, over the background.
            const auto note = A::stickyBounds (editor);
            // The sticky colour is checked 3 pixels inside the top-left corner and 4 inside the
            // bottom-right, since getRight and getBottom lie just outside the rectangle.
            EXPECT_EQ (snapshot.getPixelAt (note.getX() + 3, note.getY() + 3), stickyColour);
            EXPECT_EQ (snapshot.getPixelAt (note.getRight() - 4, note.getBottom() - 4), stickyColour);
            // Just left of the note the background shows, so the note is drawn only over its own
            // rectangle.
            EXPECT_EQ (snapshot.getPixelAt (note.getX() - 3, note.getY() + 3), c.background);
        }
    }
}

TEST (EditorPaint, WithoutTheStickyPictureTheNoteAreaShowsThePage)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    for (int page = 0; page < 6; ++page)
    {
        SCOPED_TRACE (page);
        // Only the sticky picture is missing, so the note's area must show the page's own
        // background.
        setArtwork (editor, sticky);
        A::setPage (editor, page);
        const auto snapshot = render (editor);
        const auto note = A::stickyBounds (editor);
        // Page 0 uses the notebook artwork, page 5 the about artwork, and every other page the
        // checklist artwork.
        const auto expected = page == 0 ? notebookColour : page == 5 ? aboutColour
                                                                     : checklistsColour;

        EXPECT_EQ (snapshot.getPixelAt (note.getX() + 3, note.getY() + 3), expected);
        // Losing the picture does not hide the note's text editor.
        EXPECT_TRUE (A::stickyEditor (editor).isVisible());
    }
}

TEST (EditorPaint, RealArtworkFillsEveryPageAndPageZeroTurnsBeigeWithoutItsOwn)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    // The real embedded images must decode before their pixels can be compared.
    ASSERT_TRUE (A::notebookImage (editor).isValid());
    ASSERT_TRUE (A::checklistsImage (editor).isValid());
    ASSERT_TRUE (A::aboutImage (editor).isValid());
    ASSERT_TRUE (A::stickyImage (editor).isValid());

    // The embedded artwork: the top-left corner shows the artwork's own pixel.
    for (int page = 0; page < 6; ++page)
    {
        SCOPED_TRACE (page);
        A::setPage (editor, page);
        const auto& artwork = page == 0 ? A::notebookImage (editor) : page == 5 ? A::aboutImage (editor)
                                                                                : A::checklistsImage (editor);
        const auto expected = artwork.getPixelAt (0, 0);
        const auto actual = render (editor).getPixelAt (0, 0);
        // A difference of up to 2 per channel is accepted here instead of exact equality.
        EXPECT_LE (std::abs ((int) actual.getRed() - (int) expected.getRed()), 2);
        EXPECT_LE (std::abs ((int) actual.getGreen() - (int) expected.getGreen()), 2);
        EXPECT_LE (std::abs ((int) actual.getBlue() - (int) expected.getBlue()), 2);
    }

    // An empty Image leaves page 0 nothing to draw, and it never falls back to other artwork.
    A::notebookImage (editor) = {};
    A::setPage (editor, 0);
    EXPECT_EQ (render (editor).getPixelAt (2, 2), beige);
}

// A drawn word keeps its glyphs for the next repaint. After typing into a
// word, joining two words, or a resize that changes the font, the page must
// look exactly as it does once the same text is set afresh.
TEST (EditorPaint, TypedTextLooksAsTheSameTextSetAfresh)
{
    PluginHarness harness;
    harness.processor().ideas = "verse bridge the tape\nhiss and a borrowed guitar";
    // The editor is put on the desktop so the synthetic mouse and keyboard deliver real events.
    auto& editor = harness.openEditorOnDesktop();
    SyntheticMouse mouse (editor);
    SyntheticKeyboard keys (editor);
    mouse.click (mouse.centreOf (A::tabButton (editor, 2)));
    PluginHarness::pumpMessages();

    auto& ideas = A::ideasEditor (editor);
    // Taking a snapshot paints the ideas editor, which is what gets words drawn and kept.
    const auto snapshot = [&] { return ideas.createComponentSnapshot (ideas.getLocalBounds(), true, 1.0f); };

    // Each edit draws every word once, right before it changes the text.
    const auto typeAt = [&] (int caret, const juce::String& text) {
        // The click gives the ideas editor focus before the caret is set.
        mouse.click (mouse.centreOf (ideas));
        ideas.setCaretPosition (caret);
        PluginHarness::pumpMessages();
        // This paint draws every word once before the text changes, so the edit that follows works
        // on kept glyphs.
        snapshot();
        keys.type (text);
        PluginHarness::pumpMessages();
    };

    const auto backspacesAt = [&] (int caret, int count) {
        mouse.click (mouse.centreOf (ideas));
        ideas.setCaretPosition (caret);
        PluginHarness::pumpMessages();
        snapshot();

        for (int i = 0; i < count; ++i)
            keys.press (juce::KeyPress (juce::KeyPress::backspaceKey));

        PluginHarness::pumpMessages();
    };

    struct Step
    {
        const char* what;
        std::function<void()> edit;
        const char* expected;
    };

    // The steps build on each other. Caret 9 lies before the d of "bridge", giving "brixdge". Two
    // backspaces at 10 remove x and i, leaving "brdge". One backspace at 16 removes the space
    // before "tape".
    const Step steps[] = {
        { "a letter inside a word", [&] { typeAt (9, "x"); }, "verse brixdge the tape\nhiss and a borrowed guitar" },
        { "letters taken out of a word", [&] { backspacesAt (10, 2); }, "verse brdge the tape\nhiss and a borrowed guitar" },
        { "two words joined", [&] { backspacesAt (16, 1); }, "verse brdge thetape\nhiss and a borrowed guitar" },
        { "a smaller font", [&] {
             // Painting before the resize keeps glyphs drawn in the larger font.
             snapshot();
             editor.setSize (576, 768);
         },
          "verse brdge thetape\nhiss and a borrowed guitar" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.edit();
        ASSERT_EQ (ideas.getText(), juce::String (step.expected));

        // The word that holds the caret is laid out afresh on every repaint;
        // with the caret at the end, every edited word is drawn as kept.
        ideas.moveCaretToEnd();
        // Both snapshots are taken with nothing focused, so focus alone cannot make them differ.
        juce::Component::unfocusAllComponents();
        const auto typed = snapshot();

        // Clearing first makes the following setText lay the same text out from nothing.
        ideas.setText ({}, false);
        ideas.setText (step.expected, false);
        const auto fresh = snapshot();

        ASSERT_EQ (typed.getBounds(), fresh.getBounds());
        int differing = 0;

        // Every pixel is compared and the differences are counted; any count above zero fails the
        // step.
        for (int y = 0; y < fresh.getHeight(); ++y)
            for (int x = 0; x < fresh.getWidth(); ++x)
                differing += typed.getPixelAt (x, y) != fresh.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}
