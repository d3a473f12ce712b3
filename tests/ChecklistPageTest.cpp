// The checklist page of the editor: rows built from the processor's list, and
// every add, tick, edit, delete and clear written back at once.
#include "helpers/EditorAccess.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using Row = Access::Row;

    // A stored checklist entry as a plain value pair. The field-by-field equality lets whole
    // vectors of items be compared.
    struct Item
    {
        bool checked;
        juce::String text;

        bool operator== (const Item& other) const { return checked == other.checked && text == other.text; }
    };

    // gtest calls this to print Items in failure messages. A ticked item shows as [x], and the
    // text is quoted so that spaces at either end stay visible.
    void PrintTo (const Item& item, std::ostream* os)
    {
        *os << (item.checked ? "[x] \"" : "[ ] \"") << item.text << '"';
    }

    // Each test gets a fresh harness. The members are built in declaration order, so the harness
    // exists before the change counter is attached to its processor.
    class ChecklistPage : public testing::Test
    {
    protected:
        ~ChecklistPage() override
        {
            // The mouse is null when a test never opened the page or has already reset it.
            if (mouse != nullptr)
                mouse->leave();

            // The synthetic mouse was built on the editor, so it is let go of the editor and
            // destroyed before the editor is closed.
            mouse.reset();
            harness.closeEditor();
        }

        // Replaces the processor's list in place. Call it before an editor is opened, because the
        // rows are built from the list when the editor opens.
        void setStore (const std::vector<Item>& items)
        {
            auto& list = harness.processor().checklist;
            list.clear();

            for (const auto& item : items)
                list.push_back ({ item.checked, item.text });
        }

        // Copies the processor's list into Items so that it can be compared with a whole vector in
        // a single EXPECT_EQ.
        std::vector<Item> store()
        {
            std::vector<Item> items;

            for (const auto& item : harness.processor().checklist)
                items.push_back ({ item.checked, item.text });

            return items;
        }

        /** Opens the editor as a window on the checklist page, painted once so
            that every row knows its delete zone.
        */
        NoteloftAudioProcessorEditor& openOnChecklistPage()
        {
            // The editor is shown on the desktop so that synthetic mouse events take the real
            // path. Page 1 is the checklist page.
            auto& e = harness.openEditorOnDesktop();
            Access::setPage (e, 1);
            paintEditor();
            // The mouse is made last, bound to this editor. Calling this a second time replaces
            // the earlier mouse.
            mouse = std::make_unique<SyntheticMouse> (e);
            return e;
        }

        // Rendering a snapshot runs paint, and a row only gets its delete zone from a paint. The
        // tests call this after rows change and before they click.
        void paintEditor() { editor().createComponentSnapshot (editor().getLocalBounds()); }

        NoteloftAudioProcessorEditor& editor() { return *harness.currentEditor(); }
        juce::OwnedArray<Row>& rows() { return Access::rows (editor()); }

        // These are the numbers the rows carry, not their positions. After a delete they can
        // differ from 1..n.
        std::vector<int> numbers()
        {
            std::vector<int> result;

            for (auto* row : rows())
                result.push_back (Access::itemNumber (*row));

            return result;
        }

        std::vector<Item> shownItems()
        {
            std::vector<Item> result;

            for (auto* row : rows())
                result.push_back ({ row->isChecked(), row->getText() });

            return result;
        }

        /** The whole list the page holds: its rows, then the items below them
            that have no row yet.
        */
        std::vector<Item> heldItems()
        {
            auto result = shownItems();

            // Each entry below the rows pairs an item with its number. Only the item goes into
            // this list.
            for (const auto& [item, number] : Access::itemsBelowRows (editor()))
                result.push_back ({ item.checked, item.text });

            return result;
        }

        // Gives the numbers of the rows, then the numbers of the items that have no row, in list
        // order.
        std::vector<int> heldNumbers()
        {
            auto result = numbers();

            for (const auto& [item, number] : Access::itemsBelowRows (editor()))
                result.push_back (number);

            return result;
        }

        /** How many row places start inside the window at its current size. */
        int placesInView()
        {
            int count = 0;

            // Each place is one row height, L (34), plus a gap, L (8), below the one above it. A
            // place counts while its top is above the window's bottom edge.
            while (firstRowY() + count * (L (34) + L (8)) < editor().getHeight())
                ++count;

            return count;
        }

        void clickDeleteMark (Row& row)
        {
            // The point is 12 pixels in from the right edge at half the height, in the row's own
            // coordinates. That lands inside the 24-wide delete zone at the row's right end.
            mouse->click (mouse->pointIn (row, { row.getWidth() - 12, row.getHeight() / 2 }));
        }

        void clickTick (Row& row) { mouse->click (mouse->centreOf (Access::checkbox (row))); }
        void clickAdd() { mouse->click (mouse->centreOf (Access::addItemButton (editor()))); }
        void clickClearCompleted() { mouse->click (mouse->centreOf (Access::clearCompletedButton (editor()))); }

        void type (Row& row, const juce::String& text)
        {
            // Key presses go straight to the row's text editor, without needing the keyboard
            // focus. The row reports the change only once the message loop has run.
            for (const auto c : text)
                Access::textEditor (row).keyPressed (juce::KeyPress (c, {}, c));
        }

        // Scales a design length to the editor's current size. Each call rounds on its own, so
        // firstRowY adds two rounded values.
        int L (float k) { return Access::scaledLength (editor(), k); }

        /** Where the first row stands, and where the buttons go when there is none. */
        int firstRowY() { return L (320) + L (34); }

        PluginHarness harness;
        // Counts how many times the processor tells the host that its state changed.
        HostChangeCounter modified { harness.processor() };
        std::unique_ptr<SyntheticMouse> mouse;
    };
}

//==============================================================================
TEST_F (ChecklistPage, EmptyStoreShowsOneBlankRowAndStaysEmptyUntilTouched)
{
    auto& e = openOnChecklistPage();

    // An empty store still shows one row, so that there is something to type into.
    ASSERT_EQ (rows().size(), 1);
    auto& row = *rows()[0];
    EXPECT_EQ (numbers(), std::vector<int> { 1 });
    EXPECT_EQ (shownItems(), (std::vector<Item> { { false, "" } }));
    EXPECT_EQ (row.getParentComponent(), &e);
    EXPECT_TRUE (row.isVisible());
    EXPECT_EQ (Access::typeface (row), Access::customTypeface (e));

    // Pending asynchronous work is let run, to show that opening the page wrote nothing into the
    // store.
    PluginHarness::pumpMessages (50);
    EXPECT_TRUE (store().empty());
    EXPECT_EQ (modified.stateChanges, 0) << "opening the window is not an edit";

    // A tick reaches the store inside the click itself, with no pass of the message loop. Typing
    // is different.
    clickTick (row);
    EXPECT_EQ (store(), (std::vector<Item> { { true, "" } })) << "stored within the click";
    EXPECT_EQ (modified.stateChanges, 1);
}

TEST_F (ChecklistPage, TypingIsStoredWhenTheRowReportsIt)
{
    openOnChecklistPage();
    auto& row = *rows()[0];

    type (row, " a b ");
    // The key presses have changed the row's text, but the row has not reported it yet.
    EXPECT_TRUE (store().empty()) << "the report comes through the message loop";

    PluginHarness::pumpMessages();
    EXPECT_EQ (store(), (std::vector<Item> { { false, " a b " } })) << "spaces at the ends are kept";
    // Several key presses may come out as one report or as several, so only a lower bound is
    // checked.
    EXPECT_GE (modified.stateChanges, 1);
}

TEST_F (ChecklistPage, OpeningAndClosingLeavesTheStoreAsLoaded)
{
    // The lists are an empty one, a single ticked blank item, a mix with padding, an empty text
    // and a line break, and non-ASCII text.
    const std::vector<std::vector<Item>> stores {
        {},
        { { true, "" } },
        { { false, "  padded  " }, { true, "done" }, { false, "" }, { true, "two\nlines" } },
        { { false, juce::String::fromUTF8 ("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac") } },
    };

    for (const auto& items : stores)
    {
        SCOPED_TRACE (std::to_string (items.size()) + " items");
        setStore (items);
        const auto before = modified.stateChanges;

        // The editor is opened without a desktop window or a mouse, since nothing is clicked here.
        auto& e = harness.openEditor();

        // An empty store shows a blank row rather than its items, so it is only checked after
        // closing.
        if (! items.empty())
        {
            EXPECT_EQ (shownItems(), items);

            std::vector<int> expectedNumbers;
            for (int n = 1; n <= (int) items.size(); ++n)
                expectedNumbers.push_back (n);

            EXPECT_EQ (numbers(), expectedNumbers);
        }

        // Page changes, a repaint and a pass of the message loop write nothing.
        Access::setPage (e, 1);
        paintEditor();
        Access::setPage (e, 0);
        PluginHarness::pumpMessages (50);
        // The editor is closed each time round, so that the next setStore is loaded by a fresh
        // editor.
        harness.closeEditor();

        EXPECT_EQ (store(), items);
        // Neither loading nor closing counted as a change for the host.
        EXPECT_EQ (modified.stateChanges, before);
    }
}

namespace
{
    // Items whose zero-based index is divisible by 3 are ticked, so items 1, 4, 7 and so on. The
    // texts run from "item 1" to "item count".
    std::vector<Item> makeLongList (int count)
    {
        std::vector<Item> items;

        for (int i = 0; i < count; ++i)
            items.push_back ({ i % 3 == 0, "item " + juce::String (i + 1) });

        return items;
    }

    std::vector<int> oneTo (int count)
    {
        std::vector<int> result;

        for (int n = 1; n <= count; ++n)
            result.push_back (n);

        return result;
    }
}

TEST_F (ChecklistPage, ALongListIsKeptInFullWithRowsOnlyWhereTheyCanBeSeen)
{
    const auto items = makeLongList (40);
    setStore (items);
    auto& e = openOnChecklistPage();

    // Rows stand only at the places that start inside the window; the rest
    // of the list waits below them, in order, numbered by position.
    ASSERT_EQ (rows().size(), placesInView());
    // The list is longer than the window, so some items must be waiting without a row.
    ASSERT_LT (rows().size(), 40);
    EXPECT_LT (rows().getLast()->getY(), e.getHeight());
    EXPECT_EQ (heldItems(), items);
    EXPECT_EQ (heldNumbers(), oneTo (40));
    EXPECT_GT (Access::addItemButton (e).getY(), e.getHeight()) << "the buttons stay after the last item";

    for (int i = 0; i < rows().size(); ++i)
    {
        // The rows stack from firstRowY with one place, L (34) + L (8), between tops.
        EXPECT_EQ (rows()[i]->getY(), firstRowY() + i * (L (34) + L (8)));
        EXPECT_TRUE (rows()[i]->isVisible());
        EXPECT_EQ (rows()[i]->getParentComponent(), &e);
    }

    PluginHarness::pumpMessages (50);
    mouse->leave();
    // The mouse is let go before the close, as in the fixture's destructor, so that the store can
    // be checked after the editor has gone.
    mouse.reset();
    harness.closeEditor();
    EXPECT_EQ (store(), items);
    // No state change is reported for loading, scrolling rows into place or closing.
    EXPECT_EQ (modified.stateChanges, 0);
}

TEST_F (ChecklistPage, ItemsBelowTheRowsComeIntoViewInOrderAndAreStoredWithThem)
{
    // Items 1 to 40, every third ticked (1, 4, 7, ...).
    const auto items = makeLongList (40);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<bool (int number)> kept; // which of the numbered items remain
    };

    // With 16 rows, the last row shows item 16. "Clear completed" is called directly because its
    // button lies below the window edge. It removes items 1, 4, 7 and so on, the ones for which (n
    // - 1) % 3 == 0.
    const Case cases[] = {
        { "the delete mark of the first row", [this] { clickDeleteMark (*rows()[0]); }, [] (int n) { return n != 1; } },
        { "the delete mark of the last row", [this] { clickDeleteMark (*rows().getLast()); }, [] (int n) { return n != 16; } },
        { "\"Clear completed\", below the edge", [this] { Access::clearCompletedItems (editor()); }, [] (int n) { return (n - 1) % 3 != 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setStore (items);
        auto& e = openOnChecklistPage();
        ASSERT_EQ (rows().size(), 16) << "the test's item numbers assume 16 rows at the default size";
        // The first row's pointer is kept, to check afterwards that the row object was reused.
        const auto firstRow = rows()[0];

        c.act();

        std::vector<Item> expected;
        std::vector<int> expectedNumbers;

        // The expected list and numbers come from the case's predicate. A kept item keeps its
        // original number.
        for (int n = 1; n <= 40; ++n)
        {
            if (c.kept (n))
            {
                expected.push_back (items[(size_t) n - 1]);
                expectedNumbers.push_back (n);
            }
        }

        EXPECT_EQ (store(), expected);
        EXPECT_EQ (heldItems(), expected);
        EXPECT_EQ (heldNumbers(), expectedNumbers) << "an item keeps the number of its place in the stored list";
        ASSERT_EQ (rows().size(), placesInView()) << "the places that came free are filled";

        // Only when item 1 survives should row 0 still be the same object.
        if (c.kept (1))
        {
            EXPECT_EQ (rows()[0], firstRow) << "rows are kept, not made again";
        }

        for (int i = 0; i < rows().size(); ++i)
        {
            EXPECT_EQ (rows()[i]->getY(), firstRowY() + i * (L (34) + L (8)));
            EXPECT_TRUE (rows()[i]->isVisible());
            EXPECT_EQ (rows()[i]->getParentComponent(), &e);
        }

        // A row that came into view works as any other: a tick is stored in place.
        auto& last = *rows().getLast();
        // The rows show the head of the stored list in order, so a row's index is also its item's
        // index in the store.
        const auto index = (size_t) rows().size() - 1;
        clickTick (last);
        expected[index].checked = ! expected[index].checked;
        EXPECT_EQ (store(), expected);

        // Each case tears down its editor and mouse, so that the next case starts from a fresh
        // page.
        mouse->leave();
        mouse.reset();
        harness.closeEditor();
    }
}

TEST_F (ChecklistPage, AddingBehindItemsWithoutRowsAppendsToTheList)
{
    auto items = makeLongList (20);
    setStore (items);
    openOnChecklistPage();
    const auto rowCount = rows().size();

    // With 20 items the last places are below the window. The new item goes to the end of the
    // store and gets no row, and its number is 21.
    Access::addChecklistItem (editor());

    items.push_back ({ false, "" });
    EXPECT_EQ (store(), items);
    EXPECT_EQ (heldItems(), items);
    EXPECT_EQ (rows().size(), rowCount);
    EXPECT_EQ (heldNumbers(), oneTo (21));
}

TEST_F (ChecklistPage, AWindowWithRoomForMoreRowsGetsThemAndKeepsThemWhenItShrinks)
{
    // At 717 pixels 16 row places start inside the window, at 734 there are 17.
    harness.processor().editorH = 717;
    const auto items = makeLongList (40);
    setStore (items);
    auto& e = openOnChecklistPage();
    ASSERT_EQ (rows().size(), 16);
    // The row pointers are kept, to check that growing the window adds rows without remaking the
    // old ones.
    std::vector<Row*> before (rows().begin(), rows().end());

    e.setSize (551, 734);
    ASSERT_EQ (rows().size(), 17);
    // The first 16 are the same objects. The new row at index 16 shows item 17 at the 17th place.
    EXPECT_EQ (std::vector<Row*> (rows().begin(), rows().begin() + 16), before);
    EXPECT_EQ (rows()[16]->getText(), "item 17");
    EXPECT_EQ (Access::itemNumber (*rows()[16]), 17);
    EXPECT_TRUE (rows()[16]->isVisible());
    EXPECT_EQ (rows()[16]->getY(), firstRowY() + 16 * (L (34) + L (8)));

    // Back to the smaller window: every row stays, the last one out of view,
    // and a row's caret stays where it was.
    auto& caretRow = *rows()[15];
    // A click into the text gives that row the focus. Then its caret is moved to a known place.
    mouse->click (mouse->centreOf (Access::textEditor (caretRow)));
    ASSERT_TRUE (Access::textEditor (caretRow).hasKeyboardFocus (false));
    Access::textEditor (caretRow).setCaretPosition (3);

    // Shrinking leaves all 17 rows, and the caret stays at 3, so the row's text editor was not
    // reset.
    e.setSize (538, 717);
    EXPECT_EQ (rows().size(), 17);
    EXPECT_EQ (Access::textEditor (caretRow).getCaretPosition(), 3);
    EXPECT_EQ (heldItems(), items);
    EXPECT_EQ (heldNumbers(), oneTo (40));

    // Any pending text reports are let run. The store must still match what was loaded.
    PluginHarness::pumpMessages (50);
    EXPECT_EQ (store(), items);
}

namespace
{
    /** The caret components inside a row's text area: one is a blink timer. */
    int caretsIn (Row& row)
    {
        int count = 0;
        // The visitor is a std::function so that the lambda can call itself while it walks the
        // text editor's whole subtree.
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
            if (dynamic_cast<juce::CaretComponent*> (&c) != nullptr)
                ++count;

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (Access::textEditor (row));
        return count;
    }
}

TEST_F (ChecklistPage, TenThousandItemsAreAllKeptAndOnlyTheFocusedRowRunsACaret)
{
    std::vector<Item> items;
    // Every third item is ticked, and each has a longer text, to make a large store.
    for (int i = 0; i < 10000; ++i)
        items.push_back ({ i % 3 == 0, "item " + juce::String (i + 1) + " of a long list" });

    setStore (items);
    openOnChecklistPage();

    // Even with 10000 items, only the places in view get rows.
    EXPECT_EQ (rows().size(), placesInView());
    EXPECT_EQ (heldItems(), items);
    EXPECT_EQ (heldNumbers(), oneTo (10000));

    // Adds up the carets over every row that exists. Items without a row have no text editor to
    // count.
    const auto caretsInAllRows = [this] {
        int count = 0;
        for (auto* row : rows())
            count += caretsIn (*row);
        return count;
    };

    // No row has the focus, so no row runs a blink timer, and the message
    // loop is free: a message posted now is delivered by the next pass.
    EXPECT_EQ (caretsInAllRows(), 0);
    // The lambda holds its own copy of the shared pointer, so the flag it sets stays alive even if
    // the message were delivered late.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    PluginHarness::pumpMessages (50);
    EXPECT_TRUE (*delivered);

    // A click into a row's text gives that row, and only it, a caret; it
    // moves on with the focus.
    auto& first = *rows()[0];
    auto& second = *rows()[1];
    mouse->click (mouse->centreOf (Access::textEditor (first)));
    ASSERT_TRUE (Access::textEditor (first).hasKeyboardFocus (false));
    EXPECT_EQ (caretsIn (first), 1);
    EXPECT_EQ (caretsInAllRows(), 1);

    // "!" is typed into the first row before the focus moves, so the report is pending when the
    // second row takes the focus.
    type (first, "!");
    mouse->click (mouse->centreOf (Access::textEditor (second)));
    ASSERT_TRUE (Access::textEditor (second).hasKeyboardFocus (false));
    EXPECT_EQ (caretsIn (first), 0);
    EXPECT_EQ (caretsIn (second), 1);
    EXPECT_EQ (caretsInAllRows(), 1);

    // The edit rewrites the whole store: every row, those below the edge too.
    PluginHarness::pumpMessages();
    // The text is taken from the row, because where the "!" lands depends on the caret that the
    // click placed.
    items[0].text = first.getText();
    EXPECT_TRUE (items[0].text.contains ("!"));
    EXPECT_EQ (store(), items);

    mouse->leave();
    mouse.reset();
    // Closing the editor after an edit leaves the store as it was written.
    harness.closeEditor();
    EXPECT_EQ (store(), items);
}

//==============================================================================
TEST_F (ChecklistPage, DeletingTheOnlyRowLeavesNoRowAndAnEmptyStore)
{
    setStore ({ { true, "only" } });
    auto& e = openOnChecklistPage();
    auto& add = Access::addItemButton (e);
    auto& clear = Access::clearCompletedButton (e);

    // With one row, the buttons sit one place below the first row, plus a margin of L (6).
    EXPECT_EQ (add.getY(), firstRowY() + L (34) + L (8) + L (6));

    // A SafePointer becomes null when the component it watches is deleted. This shows that the row
    // was really destroyed.
    juce::Component::SafePointer<Row> watch (rows()[0]);
    clickDeleteMark (*rows()[0]);

    EXPECT_EQ (watch, nullptr);
    EXPECT_EQ (rows().size(), 0);
    EXPECT_TRUE (store().empty());
    EXPECT_EQ (modified.stateChanges, 1);
    EXPECT_EQ (add.getY(), firstRowY() + L (6)) << "the buttons move up to the first row's place";
    EXPECT_EQ (clear.getY(), add.getY());

    // The editor is painted again after the layout changed, before the add button is clicked.
    paintEditor();
    clickAdd();
    ASSERT_EQ (rows().size(), 1);
    EXPECT_EQ (numbers(), std::vector<int> { 1 });
    EXPECT_EQ (rows()[0]->getY(), firstRowY());
    EXPECT_EQ (store(), (std::vector<Item> { { false, "" } }));
    EXPECT_EQ (modified.stateChanges, 2);
    // A row made by the add button does not take the focus.
    EXPECT_FALSE (Access::textEditor (*rows()[0]).hasKeyboardFocus (true)) << "a new row does not take the focus";
}

TEST_F (ChecklistPage, NumbersAreKeptUntilTheEditorIsBuiltAgain)
{
    setStore ({ { false, "a" }, { true, "b" }, { false, "c" } });
    openOnChecklistPage();
    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3 }));

    clickDeleteMark (*rows()[0]);
    // The two remaining rows keep their numbers 2 and 3 rather than being renumbered.
    EXPECT_EQ (numbers(), (std::vector<int> { 2, 3 }));
    EXPECT_EQ (store(), (std::vector<Item> { { true, "b" }, { false, "c" } }));
    EXPECT_EQ (rows()[0]->getY(), firstRowY()) << "the rows below move up";
    // The placeholder text follows the row's number, not its new position.
    EXPECT_EQ (Access::textEditor (*rows()[0]).getTextToShowWhenEmpty(), "Item 2.");

    paintEditor();
    clickAdd();
    // The new row is numbered by the list's new size, 3, so it repeats the number of the row above
    // it.
    EXPECT_EQ (numbers(), (std::vector<int> { 2, 3, 3 }));
    EXPECT_EQ (store(), (std::vector<Item> { { true, "b" }, { false, "c" }, { false, "" } }));
    // One change is counted for the delete and one for the add.
    EXPECT_EQ (modified.stateChanges, 2);

    openOnChecklistPage();
    // A freshly built editor numbers the rows by position again.
    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3 }));
}

TEST_F (ChecklistPage, DeletingAMiddleRowKeepsTheOrderOfTheOthers)
{
    setStore ({ { false, "1" }, { false, "2" }, { true, "3" }, { false, "4" } });
    openOnChecklistPage();

    clickDeleteMark (*rows()[2]);
    EXPECT_EQ (store(), (std::vector<Item> { { false, "1" }, { false, "2" }, { false, "4" } }));
    EXPECT_EQ (shownItems(), store());
    // The former fourth row has moved up to the third place.
    EXPECT_EQ (rows()[2]->getY(), firstRowY() + 2 * (L (34) + L (8)));
}

TEST_F (ChecklistPage, ThreeAddsStoreThreeBlankItems)
{
    openOnChecklistPage();
    // The blank row of an empty store is removed, leaving no rows at all.
    clickDeleteMark (*rows()[0]);
    ASSERT_EQ (rows().size(), 0);

    for (int i = 0; i < 3; ++i)
    {
        paintEditor();
        clickAdd();
    }

    EXPECT_EQ (store(), (std::vector<Item> (3, Item { false, "" })));
    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3 }));
    // Only the three adds count as changes.
    EXPECT_EQ (modified.stateChanges, 3) << "deleting the blank row of an empty list changes no stored item";

    // After reopening, the three stored blank items each get a row, rather than the single row an
    // empty store would show.
    openOnChecklistPage();
    EXPECT_EQ (shownItems(), (std::vector<Item> (3, Item { false, "" })));
    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2, 3 }));
}

TEST_F (ChecklistPage, AddingToTheBlankRowStoresItToo)
{
    // The blank row of an empty list is a row like any other once something is stored.
    openOnChecklistPage();
    clickAdd();

    // The blank row and the added row are both written in one change.
    EXPECT_EQ (numbers(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (store(), (std::vector<Item> (2, Item { false, "" })));
    EXPECT_EQ (modified.stateChanges, 1);
}

//==============================================================================
TEST_F (ChecklistPage, ClearCompletedRemovesTheTickedRowsAndRewritesTheStore)
{
    struct Case
    {
        const char* what;
        std::vector<Item> before, after;
        std::vector<int> numbersAfter;
    };

    const Case cases[] = {
        { "none ticked",
          { { false, "a" }, { false, " b " } },
          { { false, "a" }, { false, " b " } },
          { 1, 2 } },
        { "some ticked",
          { { true, "a" }, { false, "b" }, { true, "" }, { false, "d" }, { true, "e" } },
          { { false, "b" }, { false, "d" } },
          { 2, 4 } },
        { "all ticked",
          { { true, "a" }, { true, "" } },
          {},
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setStore (c.before);
        auto& e = openOnChecklistPage();
        // The count is taken after opening, so only the clear itself is measured.
        const auto before = modified.stateChanges;

        clickClearCompleted();

        EXPECT_EQ (store(), c.after);
        EXPECT_EQ (shownItems(), c.after);
        EXPECT_EQ (numbers(), c.numbersAfter);
        // When nothing was ticked, the list is unchanged and the host hears nothing.
        EXPECT_EQ (modified.stateChanges, before + (c.after == c.before ? 0 : 1)) << "the host hears only of a real change";

        // The rows left after the clear are stacked from firstRowY again, with no gaps.
        for (int i = 0; i < rows().size(); ++i)
            EXPECT_EQ (rows()[i]->getY(), firstRowY() + i * (L (34) + L (8)));

        // The buttons sit one margin below the last remaining place. With nothing left this is
        // firstRowY + L (6), the same as after deleting the only row.
        EXPECT_EQ (Access::addItemButton (e).getY(), firstRowY() + (int) c.after.size() * (L (34) + L (8)) + L (6));

        // Every Row still among the editor's children must also be in rows(). So a cleared row has
        // been removed from the editor, not only from the list.
        for (int i = 0; i < e.getNumChildComponents(); ++i)
        {
            if (auto* row = dynamic_cast<Row*> (e.getChildComponent (i)))
            {
                EXPECT_TRUE (rows().contains (row)) << "a cleared row is no child any more";
            }
        }
    }
}

TEST_F (ChecklistPage, ClearingEveryRowGivesOneBlankRowNextTime)
{
    setStore ({ { true, "x" } });
    openOnChecklistPage();
    clickClearCompleted();
    // Clearing every row leaves no rows, and no blank row is put in their place.
    EXPECT_EQ (rows().size(), 0) << "no blank row is made while the editor is open";

    openOnChecklistPage();
    // On the next open the empty store shows its single blank row. The store stays empty until
    // that row is touched.
    EXPECT_EQ (numbers(), std::vector<int> { 1 });
    EXPECT_EQ (shownItems(), (std::vector<Item> { { false, "" } }));
    EXPECT_TRUE (store().empty());
}

//==============================================================================
/** Rows come from three places; each gets its own handlers, which must all
    store the list and delete their row safely.
*/
class ChecklistRowOrigins : public ChecklistPage,
                            public testing::WithParamInterface<int>
{
protected:
    // The values 0, 1 and 2 are the parameters given by INSTANTIATE_TEST_SUITE_P, in the same
    // order as the names in originName.
    enum Origin
    {
        blank,
        restored,
        added
    };

    /** Opens the page and returns a row of the origin under test, the second
        row for restored and added ones.
    */
    Row& rowUnderTest()
    {
        // A restored row comes from two stored items. An added row is the one the add button puts
        // after the blank row of an empty store.
        if (GetParam() == restored)
            setStore ({ { false, "first" }, { false, "second" } });

        openOnChecklistPage();

        if (GetParam() == added)
        {
            clickAdd();
            paintEditor();
            // The add has already written once. The counter is reset so that the tests count their
            // own changes from zero.
            modified.stateChanges = 0;
        }

        return *rows()[GetParam() == blank ? 0 : 1];
    }
};

TEST_P (ChecklistRowOrigins, TickAndTextAreStored)
{
    auto& row = rowUnderTest();
    // The row's index is its item's place in the store, because the tests below look up the stored
    // item there.
    const auto index = rows().indexOf (&row);

    clickTick (row);
    // For a blank row the store was empty, and the tick writes the first item.
    EXPECT_TRUE (store().at ((size_t) index).checked);
    EXPECT_EQ (modified.stateChanges, 1);

    const auto textBefore = row.getText();
    type (row, "z");
    PluginHarness::pumpMessages();
    // One character more shows that exactly one key was typed, wherever the caret was.
    EXPECT_EQ (row.getText().length(), textBefore.length() + 1);
    EXPECT_EQ (store().at ((size_t) index).text, row.getText());
    EXPECT_EQ (modified.stateChanges, 2);

    clickTick (row);
    // A second tick writes the untick back in place. The rows and the store then agree item for
    // item.
    EXPECT_FALSE (store().at ((size_t) index).checked);
    EXPECT_EQ (shownItems(), store());
}

TEST_P (ChecklistRowOrigins, DeleteMarkRemovesTheRowFromInsideItsOwnCallback)
{
    auto& row = rowUnderTest();
    const auto countBefore = rows().size();
    juce::Component::SafePointer<Row> watch (&row);

    clickDeleteMark (row);

    EXPECT_EQ (watch, nullptr) << "the row is deleted";
    // The row list shrinks by one and the rows still match the store.
    EXPECT_EQ (rows().size(), countBefore - 1);
    EXPECT_EQ (shownItems(), store());

    // The blank row of an empty list was never stored: its going changes nothing.
    const auto marks = GetParam() == blank ? 0 : 1;
    EXPECT_EQ (modified.stateChanges, marks);

    // The editor carries on normally after the row went inside its own event.
    paintEditor();
    clickAdd();
    EXPECT_EQ (rows().size(), countBefore);
    // The add both restores the row count and counts as a change.
    EXPECT_EQ (modified.stateChanges, marks + 1);
}

namespace
{
    std::string originName (const testing::TestParamInfo<int>& param)
    {
        // The table is indexed straight by the parameter, so it covers only 0, 1 and 2.
        static const std::string originNames[] = { "BlankRow", "RestoredRow", "AddedRow" };
        return originNames[param.param];
    }
}

INSTANTIATE_TEST_SUITE_P (EveryOrigin, ChecklistRowOrigins, testing::Values (0, 1, 2), originName);
