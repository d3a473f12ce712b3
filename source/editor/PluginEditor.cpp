// The notebook window: its size rules, its resources, the order in which it
// builds its pages, and its teardown.
#include "editor/PluginEditor.h"

#include "EmbeddedResources.h"
#include "editor/EditorResources.h"

#include <utility>

namespace
{
    constexpr int minWidth = 538, minHeight = 717, maxWidth = 768, maxHeight = 1024;
    constexpr int defaultHeight = 1024;
    constexpr double aspectRatio = 0.75;

    /** The resource names of the page artwork, in PagePicture order. */
    constexpr const char* pagePictureNames[] { "notebook_png", "Checklists_png", "About_png" };
}

NoteloftAudioProcessorEditor::ResourceLookup NoteloftAudioProcessorEditor::resourceLookup = EmbeddedResources::getNamedResource;

//==============================================================================
NoteloftAudioProcessorEditor::NoteloftAudioProcessorEditor (NoteloftAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      resources (p.getEditorResources())
{
    // Everything below is built from the notebook as it is now; a state
    // loaded later is shown by showLoadedNotebook().
    shownStateCount = audioProcessor.getLoadedStateCount();

    // The size limits take effect at once: the still empty editor becomes
    // 538 x 717 and is laid out before anything else exists. Nothing is
    // written back until the saved size has been applied.
    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);

    if (auto* sizeConstrainer = getConstrainer())
        sizeConstrainer->setFixedAspectRatio (aspectRatio);

    applySizeRule();
    sizeTrackingEnabled = true;

    // Resources, the typeface before any text component is set up. The
    // instance keeps them decoded, so that only its first window decodes.
    // The page artwork waits until a page is painted (see pagePicture()).
    customTypeface = resources.typeface (resourceLookup, "ELEGANT_TYPEWRITER_Regular_ttf");
    stickyImage = resources.image (resourceLookup, "yellow_sticky_png");

    // The pages, in z-order from back to front.
    setUpNotesPage();
    chooseFirstDay();
    loadFirstNote();
    setUpTextPages();

    // The four editors were empty until their texts went in just now, so
    // each whole text is in its editor's font: a layout at that font has
    // nothing to measure again.
    fontOfText = { notesEditor.getFont(), ideasEditor.getFont(), lyricsEditor.getFont(), stickyEditor.getFont() };

    setUpDayButtons();
    setUpTabButtons();
    setUpChecklistPage();
    setUpDrawingPage();

    nameComponents();

    // The first page's layout is the first one that stores the window size.
    setPage (notesPage);

    juce::Desktop::getInstance().addFocusChangeListener (this);

    setUpKeySink();

    resized();
    stickyEditor.setVisible (true);
}

juce::Image& NoteloftAudioProcessorEditor::pagePicture (PagePicture which)
{
    const std::array<juce::Image*, 3> pictures { &notebookImage, &checklistsImage, &aboutImage };
    auto& picture = *pictures[which];

    if (! std::exchange (pagePictureTaken[which], true))
        picture = resources.image (resourceLookup, pagePictureNames[which]);

    return picture;
}

NoteloftAudioProcessorEditor::~NoteloftAudioProcessorEditor()
{
    // No focus change may reach the editor while its members are going.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    audioProcessor.editorClosed();
}

//==============================================================================
void NoteloftAudioProcessorEditor::visibilityChanged()
{
    if (isVisible())
        restoreSavedSize();
}

void NoteloftAudioProcessorEditor::restoreSavedSize()
{
    if (initialSizeApplied)
        return;

    // The flag goes up once the saved size is in place, so that the layout
    // of this restore is not taken for a size the user chose.
    applySizeRule();
    initialSizeApplied = true;
    sizeTrackingEnabled = true;
}

void NoteloftAudioProcessorEditor::applySizeRule()
{
    const auto savedHeight = audioProcessor.readNotebook ([this] { return audioProcessor.editorH; });
    const auto height = juce::jlimit (minHeight, maxHeight, savedHeight > 0 ? savedHeight : defaultHeight);
    const auto width = (int) std::roundf (0.75f * (float) height);

    setBounds (getX(), getY(), width, height);
}

void NoteloftAudioProcessorEditor::nameComponents()
{
    // IDs by which the window's parts can be found from outside (UI tests,
    // accessibility tools); nothing in the editor looks them up.
    const std::pair<juce::Component*, const char*> named[] = {
        { &notesEditor, "notes" },
        { &dateLabel, "date" },
        { &prevDayButton, "previousDay" },
        { &nextDayButton, "nextDay" },
        { &tabButtons[notesPage], "notesTab" },
        { &tabButtons[checklistPage], "checklistTab" },
        { &tabButtons[ideasPage], "ideasTab" },
        { &tabButtons[lyricsPage], "lyricsTab" },
        { &tabButtons[drawingPage], "drawingTab" },
        { &tabButtons[aboutPage], "aboutTab" },
        { &stickyEditor, "sticky" },
        { &ideasEditor, "ideas" },
        { &ideasPlaceholder, "ideasPlaceholder" },
        { &lyricsEditor, "lyrics" },
        { &lyricsPlaceholder, "lyricsPlaceholder" },
        { &canvas, "canvas" },
        { &pencilButton, "pencil" },
        { &eraserButton, "eraser" },
        { &clearButton, "clearDrawing" },
        { &addItemButton, "addItem" },
        { &clearCompletedButton, "clearCompleted" },
    };

    for (const auto& [component, id] : named)
        component->setComponentID (id);
}

juce::Font NoteloftAudioProcessorEditor::makeFont (float height) const
{
    if (customTypeface != nullptr)
        return juce::Font (juce::FontOptions (customTypeface).withHeight (height));

    return juce::Font (juce::FontOptions ("Courier New", height, juce::Font::plain));
}
