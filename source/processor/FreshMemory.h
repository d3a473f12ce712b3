#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

/** Hints for blocks of megabytes that the allocator maps afresh: large
    pictures, and the state's text and lists.

    The first write to each page of such a block stops for the system to
    supply the page, and on a virtual machine those stops can cost more than
    the work that fills the block. These calls are hints only: where the
    system cannot follow them, the pages come one by one as before.
*/
namespace FreshMemory
{
    /** Asks for the block's whole 2 MB stretches to come as large pages,
        a few hundred times fewer stops. Call it before the block is first
        written; memory already touched keeps its pages.
    */
    void preferLargePages (void* data, size_t numBytes) noexcept;

    /** preferLargePages, then asks for all the block's pages in one call. */
    void prefault (void* data, size_t numBytes) noexcept;

    /** Appends to a vector that may grow to tens of megabytes. Each larger
        buffer asks for large pages before the items move into it.
    */
    template <typename Item>
    void append (std::vector<Item>& items, Item&& item)
    {
        if (items.size() == items.capacity())
        {
            std::vector<Item> larger;
            larger.reserve (std::max ((size_t) 16, items.capacity() * 2));
            preferLargePages (larger.data(), larger.capacity() * sizeof (Item));
            std::move (items.begin(), items.end(), std::back_inserter (larger));
            items.swap (larger);
        }

        items.push_back (std::move (item));
    }
}
