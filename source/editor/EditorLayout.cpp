// Layout, page switching and painting of the notebook window. Every length
// follows one scale, e = height / 1024, so the components stay over the same
// places of the page artwork at every window size.
#include "editor/EditorResources.h"
#include "editor/PluginEditor.h"

#include <limits>
#include <optional>

namespace
{
    constexpr float stickyAspect = 0.9358407f; // 423 / 452, the sticky-note picture

    // The tabs' hot-spots in the artwork's 768 x 1152 reference frame.
    struct TabSpot
    {
        float y, height;
    };
    constexpr std::array<TabSpot, 6> tabSpots { { { 100.0f, 118.0f }, { 240.0f, 118.0f }, { 385.0f, 118.0f }, { 507.0f, 118.0f }, { 637.0f, 118.0f }, { 750.0f, 128.0f } } };

    void setFontHeight (juce::TextEditor& editor, float height)
    {
        auto font = editor.getFont();
        font.setHeight (height);
        editor.setFont (font);
    }

    void setFontHeight (juce::Label& label, float height)
    {
        auto font = label.getFont();
        font.setHeight (height);
        label.setFont (font);
    }

    /** Re-sets an editor's text without a change message so that it is laid
        out again in the current font, keeping the caret where it was.
    */
    void refreshEditorText (juce::TextEditor& editor)
    {
        const auto text = editor.getText();
        const auto caret = editor.getCaretPosition();
        editor.setText (text, false);
        editor.setCaretPosition (juce::jmin (caret, editor.getTotalNumChars()));
    }
}

//==============================================================================
int NoteloftAudioProcessorEditor::roundToPixel (float v)
{
    return (int) std::roundf (v);
}

int NoteloftAudioProcessorEditor::scaledLength (float k) const
{
    const auto e = (float) getHeight() / 1024.0f;
    return roundToPixel (k * e);
}

//==============================================================================
void NoteloftAudioProcessorEditor::setUpTabButtons()
{
    for (auto& tab : tabButtons)
        addAndMakeVisible (tab);

    for (auto& tab : tabButtons)
    {
        tab.setAlpha (0.0f);
        tab.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        tab.setWantsKeyboardFocus (false);
    }

    // Each tab shows its page and sends the keys to that page's text.
    const auto selectPage = [this] (int page) {
        return [this, page] {
            setPage (page);
            focusPage (page);
        };
    };

    tabButtons[notesPage].onClick = selectPage (notesPage);
    tabButtons[checklistPage].onClick = selectPage (checklistPage);
    tabButtons[ideasPage].onClick = selectPage (ideasPage);
    tabButtons[lyricsPage].onClick = selectPage (lyricsPage);
    tabButtons[drawingPage].onClick = selectPage (drawingPage);
    tabButtons[aboutPage].onClick = selectPage (aboutPage);
}

void NoteloftAudioProcessorEditor::setPage (int page)
{
    currentPage = page;

    if (page == ideasPage && ideasEditor.isEmpty())
        ideasPlaceholder.setText (getRandomPrompt(), juce::dontSendNotification);

    updateIdeasPlaceholder();
    updateLyricsPlaceholder();
    resized();
    repaint();
}

//==============================================================================
void NoteloftAudioProcessorEditor::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto e = (float) H / 1024.0f;
    const auto L = [this] (float k) { return scaledLength (k); };

    // Fonts scale with the window; the editors' existing text takes the new font.
    setFontHeight (notesEditor, 27.0f * e);
    setFontHeight (ideasEditor, 27.0f * e);
    setFontHeight (lyricsEditor, 27.0f * e);
    setFontHeight (stickyEditor, 24.0f * e);
    setFontHeight (dateLabel, 33.0f * e);
    setFontHeight (ideasPlaceholder, 27.0f * e);
    setFontHeight (lyricsPlaceholder, 27.0f * e);

    // The existing text takes the new font. Measuring a long text in a new
    // font is the costly part of a layout, so it is done only for the editors
    // on screen; a hidden page's text follows when the page is next shown.
    // fontOfText remembers the font an editor's whole text is known to be in;
    // it is forgotten whenever the font changes while the text is hidden, so
    // a hidden page never keeps text in a stale font.
    const std::array<juce::TextEditor*, 4> texts { &notesEditor, &ideasEditor, &lyricsEditor, &stickyEditor };
    const std::array<bool, 4> onScreen { currentPage == 0, currentPage == 2, currentPage == 3, true };

    for (size_t i = 0; i < texts.size(); ++i)
    {
        const auto font = texts[i]->getFont();

        if (fontOfText[i].has_value() && *fontOfText[i] == font)
            continue;

        if (onScreen[i])
        {
            texts[i]->applyFontToAllText (font);
            fontOfText[i] = font;
        }
        else
        {
            fontOfText[i].reset();
        }
    }

    for (size_t i = 0; i < texts.size(); ++i)
        if (onScreen[i])
            refreshEditorText (*texts[i]);

    const juce::Rectangle<int> content { L (80), L (320), W - L (180), H - L (420) };
    const auto placeholderArea = content.reduced (L (4), L (2));

    notesEditor.setBounds (content);
    dateLabel.setBounds (L (107), L (220), L (160), L (28));
    prevDayButton.setBounds (L (130), L (285), L (40), L (35));
    nextDayButton.setBounds (L (200), L (285), L (40), L (35));

    const auto s = L (220);
    stickyBounds = { W - 2 * s, L (60), s, roundToPixel ((float) s * stickyAspect) };
    stickyEditor.setBounds (stickyBounds.reduced (L (18)));

    ideasEditor.setBounds (content);
    ideasPlaceholder.setBounds (placeholderArea);
    lyricsEditor.setBounds (content);
    lyricsPlaceholder.setBounds (placeholderArea);

    const auto U = (float) H / 1152.0f;
    const auto tabWidth = roundToPixel (((float) W / 768.0f) * 74.0f);

    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i].setBounds (W - tabWidth, roundToPixel (tabSpots[i].y * U), tabWidth, roundToPixel (tabSpots[i].height * U));

    layoutChecklist();

    canvas.setBounds (content);
    canvas.brushSize = 3.0f * e;

    const auto toolY = L (320) - L (6) - L (28);
    pencilButton.setBounds (L (80), toolY, L (56), L (28));
    eraserButton.setBounds (L (80) + L (56) + L (6), toolY, L (56), L (28));
    clearButton.setBounds (L (80) + L (56) + L (6) + L (56) + L (10), toolY, L (72), L (28));

    // Which components the user sees follows the page alone.
    for (auto* c : std::initializer_list<juce::Component*> { &notesEditor, &dateLabel, &prevDayButton, &nextDayButton })
        c->setVisible (currentPage == notesPage);

    for (auto* row : rows)
        row->setVisible (currentPage == checklistPage);

    addItemButton.setVisible (currentPage == checklistPage);
    clearCompletedButton.setVisible (currentPage == checklistPage);
    ideasEditor.setVisible (currentPage == ideasPage);
    ideasPlaceholder.setVisible (currentPage == ideasPage && ideasEditor.isEmpty());
    lyricsEditor.setVisible (currentPage == lyricsPage);
    lyricsPlaceholder.setVisible (currentPage == lyricsPage && lyricsEditor.isEmpty());

    for (auto* c : std::initializer_list<juce::Component*> { &canvas, &pencilButton, &eraserButton, &clearButton })
        c->setVisible (currentPage == drawingPage);

    if (sizeTrackingEnabled)
    {
        // Only a size the user or the host chose once the window is shown is
        // an edit; the sizes it opens with, or takes from a loaded notebook,
        // are not.
        writeNotebook ([&] {
            const auto widthChanged = replaceIfDifferent (audioProcessor.editorW, W);
            const auto heightChanged = replaceIfDifferent (audioProcessor.editorH, H);
            return widthChanged || heightChanged;
        },
                       initialSizeApplied && ! isShowingLoadedState ? NoteloftAudioProcessor::HostNotification::markModified : NoteloftAudioProcessor::HostNotification::silent);
    }

    notesEditor.repaint();
    ideasEditor.repaint();
    lyricsEditor.repaint();
    stickyEditor.repaint();
}

void NoteloftAudioProcessorEditor::layoutChecklist()
{
    // A taller window, or rows gone, may make room for items without rows.
    bringItemsIntoView (currentPage == checklistPage);

    const auto L = [this] (float k) { return scaledLength (k); };
    const auto fontHeight = checklistFontHeight();

    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        row->setBounds (checklistRowBounds (i));
        row->setFontHeight (fontHeight);
    }

    // The buttons stand where a further row would go, after the items that
    // have no row yet too (far below the edge for a long list, kept within
    // the range of a component's position).
    const auto itemCount = (juce::int64) rows.size() + (juce::int64) itemsBelowRows.size();
    const auto pitch = (juce::int64) (L (34) + L (8));
    const auto y = (int) juce::jmin ((juce::int64) checklistRowBounds (0).getY() + itemCount * pitch,
                                     (juce::int64) std::numeric_limits<int>::max() / 2);
    addItemButton.setBounds (L (80), y + L (6), L (120), L (28));
    clearCompletedButton.setBounds (L (80) + L (120) + L (12), y + L (6), L (150), L (28));
}

juce::Rectangle<int> NoteloftAudioProcessorEditor::checklistRowBounds (int index) const
{
    const auto L = [this] (float k) { return scaledLength (k); };
    const auto pitch = L (34) + L (8);

    return { L (80), L (320) + L (34) + index * pitch, getWidth() - L (180), L (34) };
}

float NoteloftAudioProcessorEditor::checklistFontHeight() const
{
    return 24.0f * ((float) getHeight() / 1024.0f);
}

//==============================================================================
void NoteloftAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Each picture has its own resampled copy, so that changing pages does
    // not resample the artwork again.
    const auto firstValid = [&] (std::initializer_list<PagePicture> candidates) -> std::optional<PagePicture> {
        for (const auto which : candidates)
            if (pagePicture (which).isValid())
                return which;

        return {};
    };

    std::optional<PagePicture> background;

    switch (currentPage)
    {
        case notesPage:
            background = firstValid ({ notebookPicture });
            break;
        case aboutPage:
            background = firstValid ({ aboutPicture, checklistsPicture, notebookPicture });
            break;
        default:
            background = firstValid ({ checklistsPicture, notebookPicture });
            break;
    }

    if (background.has_value())
        resources.scaledPages[*background].draw (g, pagePicture (*background), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (juce::Colours::beige);

    if (stickyImage.isValid())
        resources.scaledSticky.draw (g, stickyImage, stickyBounds.toFloat(), juce::RectanglePlacement::fillDestination);
}
