#include "editor/PluginEditor.h"

#include "EmbeddedResources.h"

namespace
{
    constexpr int minWidth = 538, minHeight = 717, maxWidth = 768, maxHeight = 1024;
    constexpr int defaultHeight = 1024;
    constexpr double aspectRatio = 0.75;

    juce::Image loadImageResource (const char* name)
    {
        int size = 0;

        if (const auto* data = EmbeddedResources::getNamedResource (name, size))
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);

        return {};
    }

    juce::Typeface::Ptr loadTypefaceResource (const char* name)
    {
        int size = 0;

        if (const auto* data = EmbeddedResources::getNamedResource (name, size))
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

        return {};
    }
}

//==============================================================================
NoteloftAudioProcessorEditor::NoteloftAudioProcessorEditor (NoteloftAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p)
{
    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);

    if (auto* sizeConstrainer = getConstrainer())
        sizeConstrainer->setFixedAspectRatio (aspectRatio);

    applySizeRule();
    sizeTrackingEnabled = true;

    notebookImage = loadImageResource ("notebook_png");
    checklistsImage = loadImageResource ("Checklists_png");
    aboutImage = loadImageResource ("About_png");
    customTypeface = loadTypefaceResource ("ELEGANT_TYPEWRITER_Regular_ttf");
    stickyImage = loadImageResource ("yellow_sticky_png");

    setUpNotesPage();
    chooseFirstDay();
    loadFirstNote();
    setUpTextPages();
    setUpDayButtons();
    setUpTabButtons();
    setUpChecklistPage();
    setUpDrawingPage();

    setPage (0);

    juce::Desktop::getInstance().addFocusChangeListener (this);

    resized();
}

NoteloftAudioProcessorEditor::~NoteloftAudioProcessorEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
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

    initialSizeApplied = true;
    applySizeRule();
    sizeTrackingEnabled = true;
}

void NoteloftAudioProcessorEditor::applySizeRule()
{
    const auto savedHeight = audioProcessor.readNotebook ([this] { return audioProcessor.editorH; });
    const auto height = juce::jlimit (minHeight, maxHeight, savedHeight > 0 ? savedHeight : defaultHeight);
    const auto width = (int) std::roundf (0.75f * (float) height);

    setBounds (getX(), getY(), width, height);
}

juce::Font NoteloftAudioProcessorEditor::makeFont (float height) const
{
    if (customTypeface != nullptr)
        return juce::Font (juce::FontOptions (customTypeface).withHeight (height));

    return juce::Font (juce::FontOptions ("Courier New", height, juce::Font::plain));
}
