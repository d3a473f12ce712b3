// The notebook window as a whole: the size it opens with, the one-time size
// restore when it is first shown, the size write-back, what building it
// writes into the processor, the fonts, and its teardown.
#include "helpers/EditorAccess.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using A = NoteloftEditorTestAccess;

    /** Hides one embedded resource from the editors built while it lives. */
    class HiddenResource final
    {
    public:
        // The current lookup is saved so the destructor can put it back.
        explicit HiddenResource (const char* name)
            : previous (A::resourceLookup())
        {
            hidden = name;
            originalLookup = previous;
            // The lambda captures nothing and reads only the static members, which is what lets it
            // be assigned to A::ResourceLookup. The statics are shared, so one HiddenResource
            // lives at a time in these tests.
            A::resourceLookup() = [] (const char* n, int& size) -> const char* {
                if (n != nullptr && std::strcmp (n, hidden) == 0)
                {
                    // The hidden name is reported as absent, with a size of 0 and a null pointer.
                    size = 0;
                    return nullptr;
                }

                // Every other name is answered by the lookup that was in place before.
                return originalLookup (n, size);
            };
        }

        // Restoring on destruction ends the hiding once the object's scope ends.
        ~HiddenResource() { A::resourceLookup() = previous; }

    private:
        static inline const char* hidden = nullptr;
        static inline A::ResourceLookup originalLookup = nullptr;
        // Kept per instance so the destructor restores the exact lookup it replaced.
        A::ResourceLookup previous;
    };

    // Builds a real, decodable PNG (8 x 8, transparent but for one black pixel) as Base64, to
    // serve as the saved drawing.
    juce::String readablePngAsBase64()
    {
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        image.setPixelAt (3, 4, juce::Colours::black);

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }
}

//==============================================================================
TEST (EditorSize, OpensAtTheSizeTheSavedHeightGives)
{
    struct Case
    {
        int savedHeight, width, height;
    };
    // Heights of 0 or below give 1024; others are held to 717 to 1024. Width is 0.75 * height
    // rounded half away from zero, so 718 gives 538.5, which becomes 539, and 717 gives 537.75,
    // which becomes 538.
    const Case cases[] = { { 1024, 768, 1024 }, { 0, 768, 1024 }, { -5, 768, 1024 }, { 500, 538, 717 }, { 2000, 768, 1024 }, { 718, 539, 718 }, { 717, 538, 717 }, { 800, 600, 800 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.savedHeight);

        PluginHarness harness;
        harness.processor().editorW = 300; // the saved width plays no part
        harness.processor().editorH = c.savedHeight;

        auto& editor = harness.openEditor();

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        // Opening writes the resulting size back, replacing the saved width of 300.
        EXPECT_EQ (harness.processor().editorW, c.width);
        EXPECT_EQ (harness.processor().editorH, c.height);
        // The saved size is not applied yet; that waits for the first showing, while size tracking
        // is already on.
        EXPECT_FALSE (A::initialSizeApplied (editor));
        EXPECT_TRUE (A::sizeTrackingEnabled (editor));
    }
}

TEST (EditorSize, CornerAndHostResizeHeldToTheLimitsAndTheAspectRatio)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    EXPECT_TRUE (editor.isResizable());
    ASSERT_NE (editor.resizableCorner, nullptr);

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits run from 538 x 717 to 768 x 1024, with width to height fixed at 0.75.
    EXPECT_EQ (constrainer->getMinimumWidth(), 538);
    EXPECT_EQ (constrainer->getMinimumHeight(), 717);
    EXPECT_EQ (constrainer->getMaximumWidth(), 768);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1024);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 0.75);

    // A host asking for a size out of bounds gets the nearest allowed one.
    editor.setBoundsConstrained ({ 0, 0, 2000, 2000 });
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 768, 1024));
}

TEST (EditorSize, FirstShowingAppliesTheSavedSizeOnceAndNeverAgain)
{
    struct Case
    {
        const char* name;
        std::function<void (PluginHarness&, NoteloftAudioProcessorEditor&)> beforeShowing;
        int width, height;
    };

    // What happens between opening and first showing decides the size applied: a loaded editorH of
    // 800 gives 600 x 800, and a host's 700 x 700 ends at the smallest allowed size.
    const Case cases[] = {
        { "nothing in between", [] (PluginHarness&, NoteloftAudioProcessorEditor&) {}, 768, 1024 },
        { "a state with editorH 800 loaded", [] (PluginHarness& h, NoteloftAudioProcessorEditor&) { h.loadState (juce::String (R"({"editorH": 800})")); }, 600, 800 },
        { "the host made it 700 x 700", [] (PluginHarness&, NoteloftAudioProcessorEditor& e) { e.setSize (700, 700); }, 538, 717 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        PluginHarness harness;
        auto& editor = harness.openEditor();
        c.beforeShowing (harness, editor);

        // Counting starts just before the first showing, so only the restore itself can count.
        HostChangeCounter hostChanges (harness.processor());
        editor.setVisible (true);

        EXPECT_TRUE (A::initialSizeApplied (editor));
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_EQ (harness.processor().editorW, c.width);
        EXPECT_EQ (harness.processor().editorH, c.height);
        EXPECT_EQ (hostChanges.stateChanges, 0) << "restoring the saved size is not an edit";

        // Later hiding and showing never resizes, whatever the processor holds.
        harness.processor().editorH = 1024;
        editor.setVisible (false);
        editor.setVisible (true);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
    }
}

TEST (EditorSize, EveryLayoutStoresTheSizeWhileTrackingIsOn)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    editor.setVisible (true);
    HostChangeCounter hostChanges (harness.processor());

    // With tracking off, a resize leaves the stored 768 x 1024 alone and makes no state change.
    A::sizeTrackingEnabled (editor) = false;
    editor.setSize (576, 768);
    EXPECT_EQ (harness.processor().editorW, 768);
    EXPECT_EQ (harness.processor().editorH, 1024);

    A::sizeTrackingEnabled (editor) = true;
    editor.setSize (600, 800);
    EXPECT_EQ (harness.processor().editorW, 600);
    EXPECT_EQ (harness.processor().editorH, 800);
    // Only the tracked resize counts; the untracked one before it added none.
    EXPECT_EQ (hostChanges.stateChanges, 1) << "a resize of the open window is an edit";

    // A layout at the same size (a page change) writes the size again.
    harness.processor().editorW = 1;
    harness.processor().editorH = 2;
    A::setPage (editor, 3);
    EXPECT_EQ (harness.processor().editorW, 600);
    EXPECT_EQ (harness.processor().editorH, 800);
}

//==============================================================================
TEST (EditorConstruction, ReadsTheNotebookAndWritesNothingBeyondTheSize)
{
    PluginHarness harness;
    auto& p = harness.processor();
    p.sticky = "pinned";
    p.ideas = "an idea";
    p.lyrics = "la la";
    // The leading and trailing spaces, and an empty note below, check that opening keeps text
    // exactly as stored.
    p.checklist = { { true, "done" }, { false, " spaced " } };
    p.notes = { { "2020-01-02", "old note" }, { "2020-01-03", "" } };
    p.currentDate = "2020-01-02";
    // A valid PNG, so the canvas has a real drawing to load.
    p.draw = readablePngAsBase64();
    p.editorW = 300;
    p.editorH = 800;

    const auto notesBefore = p.notes;
    const auto drawBefore = p.draw;

    HostChangeCounter hostChanges (p);
    auto& editor = harness.openEditor();
    // Pending messages run so any asynchronous write during opening would have happened before the
    // checks.
    PluginHarness::pumpMessages();

    EXPECT_EQ (p.sticky, "pinned");
    EXPECT_EQ (p.ideas, "an idea");
    EXPECT_EQ (p.lyrics, "la la");
    ASSERT_EQ (p.checklist.size(), 2u);
    EXPECT_TRUE (p.checklist[0].checked);
    EXPECT_EQ (p.checklist[0].text, "done");
    EXPECT_FALSE (p.checklist[1].checked);
    EXPECT_EQ (p.checklist[1].text, " spaced ");
    EXPECT_EQ (p.notes, notesBefore);
    EXPECT_EQ (p.currentDate, "2020-01-02");
    EXPECT_EQ (p.draw, drawBefore);
    // Only the size changes: the width becomes 600, which the saved height of 800 gives, and the
    // saved 300 is replaced.
    EXPECT_EQ (p.editorW, 600);
    EXPECT_EQ (p.editorH, 800);
    EXPECT_EQ (hostChanges.stateChanges, 0) << "opening the window is not an edit";

    // The three texts arrive without a change message.
    EXPECT_EQ (A::stickyEditor (editor).getText(), "pinned");
    EXPECT_EQ (A::ideasEditor (editor).getText(), "an idea");
    EXPECT_EQ (A::lyricsEditor (editor).getText(), "la la");
}

TEST (EditorConstruction, ChildrenStayTheEditorsOnEveryPageInTheirZOrder)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    // A new window starts on page 0.
    EXPECT_EQ (A::currentPage (editor), 0);

    // Children are never removed to hide them: on every page all are still the editor's.
    const auto childCount = editor.getNumChildComponents();

    for (int page = 0; page < 6; ++page)
    {
        A::setPage (editor, page);
        EXPECT_EQ (editor.getNumChildComponents(), childCount) << page;

        for (auto* child : std::initializer_list<juce::Component*> {
                 &A::notesEditor (editor), &A::dateLabel (editor), &A::prevDayButton (editor), &A::nextDayButton (editor), &A::stickyEditor (editor), &A::ideasEditor (editor), &A::ideasPlaceholder (editor), &A::lyricsEditor (editor), &A::lyricsPlaceholder (editor), &A::canvas (editor), &A::pencilButton (editor), &A::eraserButton (editor), &A::clearButton (editor), &A::addItemButton (editor), &A::clearCompletedButton (editor) })
            EXPECT_EQ (child->getParentComponent(), &editor) << page;
    }

    // Front to back: each placeholder lies in front of its text editor.
    EXPECT_GT (editor.getIndexOfChildComponent (&A::ideasPlaceholder (editor)), editor.getIndexOfChildComponent (&A::ideasEditor (editor)));
    EXPECT_GT (editor.getIndexOfChildComponent (&A::lyricsPlaceholder (editor)), editor.getIndexOfChildComponent (&A::lyricsEditor (editor)));
    EXPECT_GT (editor.getIndexOfChildComponent (&A::tabButton (editor, 0)), editor.getIndexOfChildComponent (&A::lyricsPlaceholder (editor)));
}

//==============================================================================
TEST (EditorFonts, TypewriterTypefaceOrCourierNewAtTheSameHeights)
{
    for (const auto hideTypeface : { false, true })
    {
        SCOPED_TRACE (hideTypeface ? "without the typeface" : "with the typeface");

        // The optional is declared before the harness, so the harness, and with it the editor, is
        // destroyed before the lookup is restored.
        std::optional<HiddenResource> hidden;

        if (hideTypeface)
            hidden.emplace ("ELEGANT_TYPEWRITER_Regular_ttf");

        PluginHarness harness;
        auto& editor = harness.openEditor();
        const auto typeface = A::customTypeface (editor);
        // The typeface is null exactly when its resource was hidden.
        ASSERT_EQ (typeface == nullptr, hideTypeface);

        // Without the embedded typeface the texts must use "Courier New"; with it, the typeface's
        // own name.
        const auto expectedName = hideTypeface ? juce::String ("Courier New") : typeface->getName();

        for (const auto height : { 1024, 717 })
        {
            editor.setSize ((int) std::roundf (0.75f * (float) height), height);
            // e is the scale, e.g. 717 / 1024, about 0.7002.
            const auto e = (float) height / 1024.0f;

            struct Text
            {
                const char* name;
                juce::Font font;
                float height;
                bool setUpHere;
            };
            // Full-size heights are 27 for the page texts, 33 for the date and 24 for the sticky
            // note, each times e. setUpHere is false for the notes and date, whose typeface this
            // test leaves alone.
            const Text texts[] = {
                { "notes", A::notesEditor (editor).getFont(), 27.0f * e, false },
                { "date", A::dateLabel (editor).getFont(), 33.0f * e, false },
                { "sticky", A::stickyEditor (editor).getFont(), 24.0f * e, true },
                { "ideas", A::ideasEditor (editor).getFont(), 27.0f * e, true },
                { "ideas placeholder", A::ideasPlaceholder (editor).getFont(), 27.0f * e, true },
                { "lyrics", A::lyricsEditor (editor).getFont(), 27.0f * e, true },
                { "lyrics placeholder", A::lyricsPlaceholder (editor).getFont(), 27.0f * e, true },
            };

            for (const auto& t : texts)
            {
                SCOPED_TRACE (t.name);
                EXPECT_FLOAT_EQ (t.font.getHeight(), t.height);

                // The dated notes page sets its own typeface; its tests cover it.
                if (t.setUpHere)
                {
                    EXPECT_EQ (t.font.getTypefaceName(), expectedName);
                    EXPECT_FALSE (t.font.isBold() || t.font.isItalic());
                }
            }
        }
    }
}

TEST (EditorResources, AMissingImageLeavesItsMemberNull)
{
    struct Case
    {
        const char* resource;
        juce::Image& (*member) (NoteloftAudioProcessorEditor&);
    };
    // Each pairs a resource name with the accessor for the image it fills.
    const Case cases[] = { { "notebook_png", A::notebookImage }, { "Checklists_png", A::checklistsImage }, { "About_png", A::aboutImage }, { "yellow_sticky_png", A::stickyImage } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        // Only this case's resource is hidden, and only while this iteration runs.
        const HiddenResource hidden (c.resource);

        PluginHarness harness;
        auto& editor = harness.openEditor();

        for (const auto& other : cases)
            EXPECT_EQ (other.member (editor).isValid(), &other != &c) << other.resource;

        // Hiding an image leaves the typeface loaded.
        EXPECT_NE (A::customTypeface (editor), nullptr);
    }
}

// One instance decodes its resources once for all its windows, yet a window
// never shows what the lookup no longer gives, nor misses what it gives again.
TEST (EditorResources, LaterWindowsOfAnInstanceShareItsDecodedResourcesAndFollowTheLookup)
{
    // Two harnesses give two separate processor instances.
    PluginHarness harness, other;
    // The pixel-data pointer identifies the decoded image, so equal pointers mean shared, not
    // re-decoded, data.
    const auto first = A::notebookImage (harness.openEditor()).getPixelData();
    const auto typeface = A::customTypeface (*harness.currentEditor());
    ASSERT_NE (first, nullptr);

    auto& again = harness.openEditor();
    EXPECT_EQ (A::notebookImage (again).getPixelData(), first);
    EXPECT_EQ (A::customTypeface (again), typeface);

    // Another instance decodes its own copy.
    EXPECT_NE (A::notebookImage (other.openEditor()).getPixelData(), first);

    {
        // While hidden, a new window of the same instance lacks the notebook image but keeps the
        // rest, though an earlier window decoded it.
        const HiddenResource hidden ("notebook_png");
        auto& without = harness.openEditor();
        EXPECT_FALSE (A::notebookImage (without).isValid());
        EXPECT_TRUE (A::checklistsImage (without).isValid());
    }

    {
        const HiddenResource hidden ("ELEGANT_TYPEWRITER_Regular_ttf");
        EXPECT_EQ (A::customTypeface (harness.openEditor()), nullptr);
    }

    // With the lookup restored after the scopes close, the next window has both again.
    auto& restored = harness.openEditor();
    EXPECT_TRUE (A::notebookImage (restored).isValid());
    EXPECT_NE (A::customTypeface (restored), nullptr);
}

// The resources outlive a window only for a while: the release that closing
// a window schedules keeps them while a window is open again, and lets them
// go once none is, so the next window decodes afresh.
TEST (EditorResources, AreLetGoOnceNoWindowOfTheInstanceIsOpen)
{
    PluginHarness harness;
    auto& p = harness.processor();
    // juce::Image shares its pixel data, so keeping this copy keeps the old data alive and its
    // address cannot be reused for the new decode.
    const auto decoded = A::notebookImage (harness.openEditor());

    // With a window still open, the release call keeps the resources.
    p.releaseEditorResourcesIfClosed();
    EXPECT_TRUE (p.holdsEditorResources());

    harness.closeEditor();
    // Closing alone does not release them; the scheduled release call does.
    EXPECT_TRUE (p.holdsEditorResources());

    p.releaseEditorResourcesIfClosed();
    EXPECT_FALSE (p.holdsEditorResources());

    const auto again = A::notebookImage (harness.openEditor());
    EXPECT_TRUE (again.isValid());
    // A different pixel-data pointer shows the reopened window decoded afresh.
    EXPECT_NE (again.getPixelData(), decoded.getPixelData());
}

//==============================================================================
TEST (EditorTeardown, LeavesTheFocusListenersBeforeItsChildrenGo)
{
    // A focused text component that goes with the editor moves the focus;
    // the notification of that move must find no listener left behind.
    PluginHarness harness;
    // Putting the editor on the desktop gives it real keyboard focus to move.
    auto& editor = harness.openEditorOnDesktop();
    A::stickyEditor (editor).grabKeyboardFocus();
    // Messages are pumped so the focus change settles before the close.
    PluginHarness::pumpMessages (50);

    harness.closeEditor();
    PluginHarness::pumpMessages (50);

    // The test passes when closing and pumping the messages that follow complete without a crash.
    SUCCEED();
}
