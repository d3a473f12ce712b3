#pragma once

#include "editor/EditorResources.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <deque>
#include <memory>
#include <optional>

class DrawingPngWriter;
class EditorResources;

//==============================================================================
/** The day key of `time` in local time ("%Y-%m-%d"). */
juce::String formatDate (juce::Time time);

/** Local midnight of the day a key names; see the notes page for the rules. */
juce::Time parseDate (const juce::String& key);

//==============================================================================
/**
    The notebook window: six pages over the page artwork, a sticky note on
    every page, and every edit written straight into the processor.

    The class is split over several files, one per job: the window itself
    (PluginEditor.cpp), layout and painting (EditorLayout.cpp), the dated notes
    (NotesPage.cpp), the sticky note, ideas and lyrics (TextPages.cpp), the
    checklist page (ChecklistPage.cpp) and the drawing page (DrawingPage.cpp),
    with the two nested components in ChecklistRow.cpp and DrawCanvas.cpp.
*/
class NoteloftAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                           public juce::FocusChangeListener
{
public:
    explicit NoteloftAudioProcessorEditor (NoteloftAudioProcessor&);
    ~NoteloftAudioProcessorEditor() override;

    //==============================================================================
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Shows the notebook that the host has just read into the processor, as
        a newly opened window would show it, on the page that is shown now.
        Called by the processor on the message thread after each load; does
        nothing when the editor was built from that notebook already.
    */
    void showLoadedNotebook();

    /** The six pages, numbered as their tabs run down the artwork's edge. */
    enum Page
    {
        notesPage = 0,
        checklistPage = 1,
        ideasPage = 2,
        lyricsPage = 3,
        drawingPage = 4,
        aboutPage = 5
    };

    //==============================================================================
    /** One line of the checklist: tick box, text and a delete mark. */
    class ChecklistRow final : public juce::Component
    {
    public:
        ChecklistRow (juce::Typeface::Ptr typeface, int itemNumber);
        ~ChecklistRow() override;

        void setFontHeight (float height);
        juce::String getText() const;
        void setText (const juce::String& text);
        bool isChecked() const;
        void setChecked (bool value);

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;
        void focusOfChildComponentChanged (FocusChangeType) override;

        std::function<void()> onChange;
        std::function<void (ChecklistRow*)> onDelete;

    private:
        friend class NoteloftEditorTestAccess;

        juce::ToggleButton checkbox;
        juce::TextEditor textEditor;
        bool checked = false;
        juce::Typeface::Ptr typeface;
        int itemNumber;
        juce::Rectangle<int> deleteBounds;
        bool deleteHover = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChecklistRow)
    };

    //==============================================================================
    /** The drawing page's surface: a bitmap of the component's own size. */
    class DrawCanvas final : public juce::Component
    {
    public:
        /** The tools, the values of `mode`. */
        static constexpr int pencilMode = 0;
        static constexpr int eraserMode = 1;

        DrawCanvas();
        ~DrawCanvas() override;

        /** Where loadFromBase64 keeps what it decodes and looks first; it
            must outlive the canvas.
        */
        void keepDecodedDrawingIn (EditorResources::DecodedDrawing& kept) noexcept { decodedDrawing = &kept; }

        void clear();
        /** True when no pixel of the drawing shows (all fully transparent). */
        bool isBlank() const;
        juce::String getImageAsBase64() const;
        void loadFromBase64 (const juce::String& text);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        std::function<void()> onChange;

    private:
        friend class NoteloftEditorTestAccess;

        void ensureImage();
        void makeBlankImage();
        void drawSegment (juce::Point<int> from, juce::Point<int> to, bool erase);
        void eraseAt (juce::Point<int> centre);

        void drawingChanged();
        void showDrawing (const juce::Image& fallback);
        void showLoadedPicture (const juce::Image& picture);

        juce::Image image;
        /** The drawing as last drawn or loaded, at the size it was made at.
            Every resize fits the shown bitmap from this, never from the
            previous fitted copy, so no sequence of sizes wears it down.
        */
        juce::Image drawing;
        juce::Point<int> lastPoint;
        std::unique_ptr<DrawingPngWriter> pngWriter;
        EditorResources::DecodedDrawing* decodedDrawing = nullptr;

    public:
        float brushSize = 3.0f;
        int mode = pencilMode;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawCanvas)
    };

private:
    friend class NoteloftEditorTestAccess;

    //==============================================================================
    // Window (PluginEditor.cpp)
    void restoreSavedSize();
    void applySizeRule();
    void nameComponents();

    /** Every write into the processor passes here: the notebook lock is held
        while `edit` runs, then the host hears of the change unless the write
        is part of opening the window.
    */
    template <typename Edit>
    void writeNotebook (Edit&& edit, NoteloftAudioProcessor::HostNotification notification = NoteloftAudioProcessor::HostNotification::markModified)
    {
        audioProcessor.editNotebook ([this, &edit]() -> bool {
            // A notebook loaded on another thread that this window does not
            // show yet must not be overwritten with the window's older
            // content: the edit is dropped, and the loaded notebook is
            // shown as soon as the message thread gets to it.
            if (audioProcessor.getLoadedStateCount() != shownStateCount)
                return false;

            if constexpr (std::is_void_v<decltype (edit())>)
            {
                edit();
                return true;
            }
            else
            {
                return edit();
            }
        },
                                     notification);
    }

    /** Sets `field` to `value`; returns whether that changed it. */
    template <typename Value>
    static bool replaceIfDifferent (Value& field, const Value& value)
    {
        if (field == value)
            return false;

        field = value;
        return true;
    }

    // The constructor builds the pages in this order, each set-up function
    // making exactly its own steps:
    //   setUpNotesPage      notesEditor, then dateLabel (added, settings)
    //   chooseFirstDay      the first day shown, then updateDateLabel
    //   loadFirstNote       notesEditor's text callback, then its first note
    //   setUpTextPages      sticky note, ideas editor and placeholder, lyrics editor and placeholder
    //   setUpDayButtons     the two day buttons
    //   setUpTabButtons     the six tab buttons
    //   setUpChecklistPage  the two checklist buttons and their handlers, then rebuildChecklist
    //   setUpDrawingPage    the canvas (callback, then the stored drawing), then its three buttons

    // Layout, pages and painting (EditorLayout.cpp)
    void setUpTabButtons();
    void setPage (int page);
    void layoutChecklist();
    juce::Rectangle<int> checklistRowBounds (int index) const;
    float checklistFontHeight() const;
    int scaledLength (float k) const;
    static int roundToPixel (float v);

    // Dated notes (NotesPage.cpp)
    void setUpNotesPage();
    void chooseFirstDay();
    void loadFirstNote();
    void loadShownDayNote();
    void updateNotesHint (juce::Component* focusedComponent);
    void setUpDayButtons();
    /** Shows the day in the label and records it as the selected day; the
        write is silent while the window is being opened.
    */
    void updateDateLabel (NoteloftAudioProcessor::HostNotification notification = NoteloftAudioProcessor::HostNotification::markModified);
    void storeNote();
    void goToNextDate();
    void goToPreviousDate();
    void stepDay (bool forward);

    // Sticky note, ideas and lyrics (TextPages.cpp)
    void setUpTextPages();
    void loadTextPages();
    static juce::String getRandomPrompt();
    void updateIdeasPlaceholder();
    void updateLyricsPlaceholder();

    // Checklist (ChecklistPage.cpp)
    void setUpChecklistPage();
    void rebuildChecklist();
    void placeNewRow (ChecklistRow& row, int index) const;
    void bringItemsIntoView (bool visible);
    void saveChecklist();
    void addChecklistItem();
    void clearCompletedItems();
    void deleteRow (ChecklistRow* row);

    // Drawing (DrawingPage.cpp)
    void setUpDrawingPage();

    // Keyboard focus (EditorFocus.cpp)
    void setUpKeySink();
    /** Where the keys go after the user picked a page: its own text editor,
        or nowhere on a page without one.
    */
    void focusPage (int page);

    // A notebook loaded while the window is open (LoadedNotebook.cpp)
    void loadDrawingQuietly();

    /** Finds an embedded resource by name (EmbeddedResources::getNamedResource
        unless a test has put another lookup here to hide a resource).
    */
    using ResourceLookup = const char* (*) (const char* name, int& size);
    static ResourceLookup resourceLookup;

    /** The font every text component uses: the typewriter typeface at
        `height`, or "Courier New" when the typeface is missing.
    */
    juce::Font makeFont (float height) const;

    //==============================================================================
    bool initialSizeApplied = false;
    bool sizeTrackingEnabled = false;
    NoteloftAudioProcessor& audioProcessor;
    EditorResources& resources;

    /** The page artwork: the notebook, the checklists and the about page. */
    enum PagePicture : size_t
    {
        notebookPicture,
        checklistsPicture,
        aboutPicture
    };

    /** A page's artwork, taken from the instance's resources the first time
        a page needs it: opening the window decodes only what the page it
        shows is drawn with. Null when the picture is missing or unreadable.
    */
    juce::Image& pagePicture (PagePicture which);

    juce::Image notebookImage;
    juce::Image checklistsImage;
    juce::Image stickyImage;
    juce::Image aboutImage;
    std::array<bool, 3> pagePictureTaken {};

    juce::TextEditor notesEditor;
    juce::Label dateLabel;
    juce::TextButton prevDayButton;
    juce::TextButton nextDayButton;
    std::array<juce::TextButton, 6> tabButtons;
    juce::Rectangle<int> stickyBounds;

    juce::TextEditor stickyEditor;
    juce::TextEditor ideasEditor;
    juce::Label ideasPlaceholder;
    juce::TextEditor lyricsEditor;
    juce::Label lyricsPlaceholder;

    DrawCanvas canvas;
    juce::TextButton pencilButton { "Pencil" };
    juce::TextButton eraserButton { "Eraser" };
    juce::TextButton clearButton { "Clear" };

    juce::Typeface::Ptr customTypeface;
    juce::Time displayedDate;
    bool isLoadingNote = false;

    juce::OwnedArray<ChecklistRow> rows;
    juce::TextButton addItemButton { "+ Add Item" };
    juce::TextButton clearCompletedButton { "Clear completed" };

    int currentPage = 0;

    // Kept for speed only: the font the whole text of notesEditor, ideasEditor,
    // lyricsEditor and stickyEditor (in this order) is known to be in, so that
    // a layout re-measures only text whose font changed (EditorLayout.cpp).
    std::array<std::optional<juce::Font>, 4> fontOfText;

    /** The processor's count of loaded states that the shown content was
        built from, and whether a newly loaded notebook is being put on show
        (its writes, like those of opening the window, are no edits).
    */
    juce::uint64 shownStateCount = 0;
    bool isShowingLoadedState = false;

    /** An item of the checklist that has no row yet, with the number its row
        will show in its hint. Laid out in 16 bytes, no more than a stored
        item: the longest lists are copied into such items whole.
    */
    struct ItemWithoutRow
    {
        juce::String text;
        int number = 0;
        bool checked = false;
    };

    /** The checklist items after the last row, in order. A row is made only
        when its place comes inside the window (rows cannot scroll), so a list
        of any length opens at the cost of the rows that can be seen; the
        items below are kept here as plain data and stored with the rows.
    */
    std::deque<ItemWithoutRow> itemsBelowRows;

    /** Takes the keys when no field of the window should: invisible, first
        in the focus order, and doing nothing with what it gets.
    */
    juce::Component keySink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteloftAudioProcessorEditor)
};
