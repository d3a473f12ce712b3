// The checklist page: a column of rows with "+ Add Item" and "Clear completed"
// under the last one. The rows are the editor's working copy; after every
// change of them the processor's whole checklist is replaced with their
// content. Opening the window only reads the checklist.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpChecklistPage()
{
    addAndMakeVisible (addItemButton);
    addAndMakeVisible (clearCompletedButton);

    const auto onClearCompletedClicked = [this] { clearCompletedItems(); };
    const auto onAddItemClicked = [this] { addChecklistItem(); };

    clearCompletedButton.onClick = onClearCompletedClicked;
    addItemButton.onClick = onAddItemClicked;

    rebuildChecklist();
}

//==============================================================================
void NoteloftAudioProcessorEditor::rebuildChecklist()
{
    for (auto* row : rows)
        removeChildComponent (row);

    rows.clear (true);
    itemsBelowRows.clear();

    // The stored items go straight into the list of items without rows, each
    // numbered by its place in the store; rows are made below for those
    // whose places can be seen.
    audioProcessor.readNotebook ([this] {
        int number = 1;

        for (const auto& item : audioProcessor.checklist)
            itemsBelowRows.push_back ({ item.text, number++, item.checked });
    });

    if (itemsBelowRows.empty())
    {
        const auto onBlankRowChanged = [this] { saveChecklist(); };
        const auto onBlankRowDeleted = [this] (ChecklistRow* row) { deleteRow (row); };

        auto row = std::make_unique<ChecklistRow> (customTypeface, 1);
        placeNewRow (*row, 0);
        row->onChange = onBlankRowChanged;
        row->onDelete = onBlankRowDeleted;
        addAndMakeVisible (rows.add (std::move (row)));
    }
    else
    {
        bringItemsIntoView (true);
    }

    layoutChecklist();
}

/*  Makes rows for the items kept as data, first to last, for as long as the
    next row's place starts inside the window. Rows that fall out of view
    later (a smaller window) stay rows: their carets and text stay as they
    are. Each new row stands among the other rows in the editor's children,
    just in front of the one before it.
*/
void NoteloftAudioProcessorEditor::bringItemsIntoView (bool visible)
{
    const auto onRestoredRowChanged = [this] { saveChecklist(); };
    const auto onRestoredRowDeleted = [this] (ChecklistRow* row) { deleteRow (row); };

    while (! itemsBelowRows.empty() && checklistRowBounds (rows.size()).getY() < getHeight())
    {
        const auto next = std::move (itemsBelowRows.front());
        itemsBelowRows.pop_front();

        // The saved state goes in before the handlers, so restoring it
        // reports nothing back.
        auto row = std::make_unique<ChecklistRow> (customTypeface, next.number);
        placeNewRow (*row, rows.size());
        row->setChecked (next.checked);
        row->setText (next.text);
        row->onChange = onRestoredRowChanged;
        row->onDelete = onRestoredRowDeleted;

        const auto zOrder = rows.isEmpty() ? -1 : getIndexOfChildComponent (rows.getLast()) + 1;
        auto* added = rows.add (std::move (row));
        addChildComponent (added, zOrder);
        added->setVisible (visible);
    }
}

/*  A row gets its place and font before its text. Text that arrives in a text
    area still 0 px wide is wrapped at every character, each prefix of every
    word measured on its own: for a long list that was most of the time it
    took to open the window. The checklist layout that follows sets the same
    place and font again.
*/
void NoteloftAudioProcessorEditor::placeNewRow (ChecklistRow& row, int index) const
{
    row.setBounds (checklistRowBounds (index));
    row.setFontHeight (checklistFontHeight());
}

void NoteloftAudioProcessorEditor::saveChecklist()
{
    // The store is rewritten every time, item by item in place: an item that
    // already holds the same flag and text (the same shared string, mostly)
    // is left as it is, so a long list costs no copy of itself per edit. The
    // host hears of it only when the rows differ from what it held ("Clear
    // completed" with nothing ticked changes nothing).
    writeNotebook ([this] {
        auto& stored = audioProcessor.checklist;
        const auto itemCount = (size_t) rows.size() + itemsBelowRows.size();
        auto changed = stored.size() != itemCount;
        stored.resize (itemCount);

        auto next = stored.begin();
        const auto put = [&changed, &next] (bool checked, const juce::String& text) {
            auto& item = *next++;

            if (item.checked != checked || item.text != text)
            {
                item.checked = checked;
                item.text = text;
                changed = true;
            }
        };

        for (const auto* row : rows)
            put (row->isChecked(), row->getText());

        for (const auto& below : itemsBelowRows)
            put (below.checked, below.text);

        return changed;
    });
}

void NoteloftAudioProcessorEditor::addChecklistItem()
{
    const auto number = rows.size() + (int) itemsBelowRows.size() + 1;

    // Behind items that have no row yet, the new item waits for its place
    // to come into view like them.
    if (! itemsBelowRows.empty())
    {
        itemsBelowRows.push_back ({ {}, number, false });
        layoutChecklist();
        saveChecklist();
        repaint();
        return;
    }

    const auto onAddedRowChanged = [this] { saveChecklist(); };
    const auto onAddedRowDeleted = [this] (ChecklistRow* row) { deleteRow (row); };

    auto* row = rows.add (std::make_unique<ChecklistRow> (customTypeface, number));
    placeNewRow (*row, rows.size() - 1);
    row->onChange = onAddedRowChanged;
    row->onDelete = onAddedRowDeleted;

    addAndMakeVisible (row);
    layoutChecklist();
    saveChecklist();
    repaint();
}

void NoteloftAudioProcessorEditor::clearCompletedItems()
{
    for (auto i = rows.size(); --i >= 0;)
    {
        if (auto* row = rows.getUnchecked (i); row->isChecked())
        {
            removeChildComponent (row);
            rows.remove (i, true);
        }
    }

    std::erase_if (itemsBelowRows, [] (const ItemWithoutRow& below) { return below.checked; });

    layoutChecklist();
    saveChecklist();
    repaint();
}

/*  Runs from inside the row's own mouse-up: the row, and with it the
    std::function that called us, dies in removeObject. From then on only the
    editor (this, a plain argument of this call) is used, and the caller
    returns straight away without touching its captures.
*/
void NoteloftAudioProcessorEditor::deleteRow (ChecklistRow* row)
{
    removeChildComponent (row);
    rows.removeObject (row, true);

    layoutChecklist();
    saveChecklist();
    repaint();
}
