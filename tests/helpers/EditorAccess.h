/*
 * Gives tests static access to the editor's internals, the nested checklist rows and the drawing
 * canvas, mostly through references, so a test can both read and change them. The window's visible
 * parts are reached through findById by component ID, which throws std::logic_error when no child
 * with that ID exists or it has another type. The remaining members are reached directly and the
 * private operations are forwarded as they are. The class holds no state of its own, so calls may
 * come in any order.
 */
#pragma once

#include "editor/PluginEditor.h"
#include "helpers/FindComponent.h"

#include <utility>
#include <vector>

/** Reaches into the editor and its nested components so that tests can look
    at (and, for the fallback tests, replace) what the user cannot reach.
*/
class NoteloftEditorTestAccess final
{
public:
    using Editor = NoteloftAudioProcessorEditor;
    using Row = Editor::ChecklistRow;
    using Canvas = Editor::DrawCanvas;

    // Editor members. The window's parts are found by their component IDs, as
    // code outside the editor finds them; the rest are internals.
    static bool& initialSizeApplied (Editor& e) { return e.initialSizeApplied; }
    static bool& sizeTrackingEnabled (Editor& e) { return e.sizeTrackingEnabled; }
    // Picture slots come from pagePicture keyed by the editor's constants, while the sticky
    // picture is a member of its own.
    static juce::Image& notebookImage (Editor& e) { return e.pagePicture (Editor::notebookPicture); }
    static juce::Image& checklistsImage (Editor& e) { return e.pagePicture (Editor::checklistsPicture); }
    static juce::Image& stickyImage (Editor& e) { return e.stickyImage; }
    static juce::Image& aboutImage (Editor& e) { return e.pagePicture (Editor::aboutPicture); }
    static juce::TextEditor& notesEditor (Editor& e) { return findById<juce::TextEditor> (e, "notes"); }
    static juce::Label& dateLabel (Editor& e) { return findById<juce::Label> (e, "date"); }
    static juce::TextButton& prevDayButton (Editor& e) { return findById<juce::TextButton> (e, "previousDay"); }
    static juce::TextButton& nextDayButton (Editor& e) { return findById<juce::TextButton> (e, "nextDay"); }
    // Index 0 to 5 picks the tab in the order of the array below; any other index reads outside
    // the array.
    static juce::TextButton& tabButton (Editor& e, int i)
    {
        static constexpr const char* ids[] { "notesTab", "checklistTab", "ideasTab", "lyricsTab", "drawingTab", "aboutTab" };
        return findById<juce::TextButton> (e, ids[i]);
    }
    // Returned by value, unlike most neighbours, so changing the result leaves the editor's bounds
    // as they are.
    static juce::Rectangle<int> stickyBounds (Editor& e) { return e.stickyBounds; }
    static juce::TextEditor& stickyEditor (Editor& e) { return findById<juce::TextEditor> (e, "sticky"); }
    static juce::TextEditor& ideasEditor (Editor& e) { return findById<juce::TextEditor> (e, "ideas"); }
    static juce::Label& ideasPlaceholder (Editor& e) { return findById<juce::Label> (e, "ideasPlaceholder"); }
    static juce::TextEditor& lyricsEditor (Editor& e) { return findById<juce::TextEditor> (e, "lyrics"); }
    static juce::Label& lyricsPlaceholder (Editor& e) { return findById<juce::Label> (e, "lyricsPlaceholder"); }
    static Canvas& canvas (Editor& e) { return findById<Canvas> (e, "canvas"); }
    static juce::TextButton& pencilButton (Editor& e) { return findById<juce::TextButton> (e, "pencil"); }
    static juce::TextButton& eraserButton (Editor& e) { return findById<juce::TextButton> (e, "eraser"); }
    static juce::TextButton& clearButton (Editor& e) { return findById<juce::TextButton> (e, "clearDrawing"); }
    static juce::Typeface::Ptr& customTypeface (Editor& e) { return e.customTypeface; }
    static juce::Time& displayedDate (Editor& e) { return e.displayedDate; }
    static bool& isLoadingNote (Editor& e) { return e.isLoadingNote; }
    static juce::OwnedArray<Row>& rows (Editor& e) { return e.rows; }
    /** The checklist items after the last row, which have no row yet, with
        the numbers their rows will show.
    */
    static std::vector<std::pair<ChecklistItem, int>> itemsBelowRows (Editor& e)
    {
        std::vector<std::pair<ChecklistItem, int>> result;

        // Copies each pending entry into a ChecklistItem and its number, so a test can change the
        // result without touching the editor.
        for (const auto& below : e.itemsBelowRows)
            result.emplace_back (ChecklistItem { below.checked, below.text }, below.number);

        return result;
    }
    static juce::TextButton& addItemButton (Editor& e) { return findById<juce::TextButton> (e, "addItem"); }
    static juce::TextButton& clearCompletedButton (Editor& e) { return findById<juce::TextButton> (e, "clearCompleted"); }
    static int currentPage (Editor& e) { return e.currentPage; }

    // Editor operations.
    static void setPage (Editor& e, int page) { e.setPage (page); }
    static void layoutChecklist (Editor& e) { e.layoutChecklist(); }
    static int scaledLength (Editor& e, float k) { return e.scaledLength (k); }
    static int roundToPixel (float v) { return Editor::roundToPixel (v); }
    static void goToNextDate (Editor& e) { e.goToNextDate(); }
    static void goToPreviousDate (Editor& e) { e.goToPreviousDate(); }
    static juce::String getRandomPrompt() { return Editor::getRandomPrompt(); }
    static void addChecklistItem (Editor& e) { e.addChecklistItem(); }
    static void clearCompletedItems (Editor& e) { e.clearCompletedItems(); }
    static void restoreSavedSize (Editor& e) { e.restoreSavedSize(); }
    static juce::Font makeFont (Editor& e, float height) { return e.makeFont (height); }
    using ResourceLookup = Editor::ResourceLookup;
    // A reference to the editor's static lookup, which the fallback tests replace; any replacement
    // stays in effect for every editor until it is put back.
    static ResourceLookup& resourceLookup() { return Editor::resourceLookup; }

    // Checklist row members.
    static juce::ToggleButton& checkbox (Row& r) { return r.checkbox; }
    static juce::TextEditor& textEditor (Row& r) { return r.textEditor; }
    // Copies of the row's state, for checking only.
    static bool checked (Row& r) { return r.checked; }
    static juce::Typeface::Ptr typeface (Row& r) { return r.typeface; }
    static int itemNumber (Row& r) { return r.itemNumber; }
    static juce::Rectangle<int> deleteBounds (Row& r) { return r.deleteBounds; }
    static bool deleteHover (Row& r) { return r.deleteHover; }

    // Drawing canvas members and operations.
    static juce::Image& image (Canvas& c) { return c.image; }
    static juce::Image& drawing (Canvas& c) { return c.drawing; }
    static juce::Point<int>& lastPoint (Canvas& c) { return c.lastPoint; }
    // Dereferences the canvas's writer pointer, so the canvas must already have a writer.
    static DrawingPngWriter& pngWriter (Canvas& c) { return *c.pngWriter; }
    static void ensureImage (Canvas& c) { c.ensureImage(); }
    // With erase true the segment is drawn as the eraser, otherwise as the pencil.
    static void drawSegment (Canvas& c, juce::Point<int> from, juce::Point<int> to, bool erase) { c.drawSegment (from, to, erase); }
    static void eraseAt (Canvas& c, juce::Point<int> centre) { c.eraseAt (centre); }
};
