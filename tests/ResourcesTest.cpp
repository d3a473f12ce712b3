// The embedded resource table: every resource is found by its name and is the
// unchanged content of its file; other names find nothing, except a name that
// shares a resource's hash, which finds that resource.
#include "EmbeddedResources.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // PNG and TrueType store multi-byte integers big-endian, so the four bytes at offset are read
    // most significant first whatever the host's byte order.
    juce::uint32 bigEndianAt (const char* data, int offset)
    {
        return juce::ByteOrder::bigEndianInt (data + offset);
    }

    // Casting through uint8 makes bytes from 0x80 upward compare as 128 to 255 rather than as
    // negative chars.
    juce::uint8 byteAt (const char* data, int offset)
    {
        return (juce::uint8) data[offset];
    }

    struct NamedResource
    {
        const char* name;
        juce::File source;
        int width, height; // 0 for the font
    };

    const juce::File resourcesDir { NOTELOFT_RESOURCES_DIR };

    // Each entry pairs a lookup name with the file its bytes must equal; width and height are what
    // the PNG header must declare.
    const NamedResource namedResources[] = {
        { "notebook_png", resourcesDir.getChildFile ("notebook.png"), 1024, 1536 },
        { "Checklists_png", resourcesDir.getChildFile ("Checklists.png"), 1024, 1536 },
        { "About_png", resourcesDir.getChildFile ("About.png"), 1024, 1536 },
        { "yellow_sticky_png", resourcesDir.getChildFile ("yellow_sticky.png"), 452, 423 },
        { "ELEGANT_TYPEWRITER_Regular_ttf", juce::File (NOTELOFT_FONT_FILE), 0, 0 },
    };
}

// ASSERT stops the whole test at the first failing resource, and SCOPED_TRACE names that resource
// in the message.
TEST (EmbeddedResources, EveryNameGivesItsFileUnchanged)
{
    for (const auto& resource : namedResources)
    {
        SCOPED_TRACE (resource.name);

        juce::MemoryBlock fileContent;
        ASSERT_TRUE (resource.source.loadFileAsData (fileContent)) << resource.source.getFullPathName();

        // Starting at -1 makes the size check fail unless the lookup writes the size.
        int size = -1;
        const auto* data = EmbeddedResources::getNamedResource (resource.name, size);

        ASSERT_NE (data, nullptr);
        ASSERT_EQ ((size_t) size, fileContent.getSize());
        EXPECT_EQ (std::memcmp (data, fileContent.getData(), fileContent.getSize()), 0);

        // The bytes are handed out in place, never copied.
        int again = 0;
        EXPECT_EQ (EmbeddedResources::getNamedResource (resource.name, again), data);
        EXPECT_EQ (again, size);

        // A width of 0 marks the font, whose only check is its four-byte version tag.
        if (resource.width == 0)
        {
            ASSERT_GE (size, 4);
            EXPECT_EQ (bigEndianAt (data, 0), 0x00010000u) << "not a TrueType font";
            continue;
        }

        // PNG signature, then the header chunk: 8-bit RGBA, not interlaced.
        ASSERT_GE (size, 33);
        EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (bigEndianAt (data, 8), 13u);
        EXPECT_EQ (std::memcmp (data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndianAt (data, 16), (juce::uint32) resource.width);
        EXPECT_EQ (bigEndianAt (data, 20), (juce::uint32) resource.height);
        EXPECT_EQ (byteAt (data, 24), 8) << "bit depth";
        EXPECT_EQ (byteAt (data, 25), 6) << "colour type";
        EXPECT_EQ (byteAt (data, 28), 0) << "interlace method";
    }
}

TEST (EmbeddedResources, OtherNamesFindNothingUnlessTheyShareAHash)
{
    int aboutSize = 0;
    // About_png's pointer and size are the expected answer for the two cases whose names share its
    // hash.
    const auto* about = EmbeddedResources::getNamedResource ("About_png", aboutSize);
    ASSERT_NE (about, nullptr);

    struct Case
    {
        const char* description;
        const char* name;
        const char* expected;
        int expectedSize;
    };

    const Case cases[] = {
        { "null name", nullptr, nullptr, 0 },
        { "empty name", "", nullptr, 0 },
        { "names are case-sensitive", "about_png", nullptr, 0 },
        { "a file name is not a resource name", "notebook.png", nullptr, 0 },
        { "bytes from 0x80 count as negative", "\xc3\xa9", nullptr, 0 },
        { "same hash as About_png", "About_poH", about, aboutSize },
        // Equal to About_png's hash only when 0xf6 and 0xeb count as -10 and -21.
        { "same hash through negative bytes", "About_t\xf6\xeb", about, aboutSize },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);

        // Starting at 12345 shows that a miss still writes 0 into size, including for the null
        // name.
        int size = 12345;
        EXPECT_EQ (EmbeddedResources::getNamedResource (c.name, size), c.expected);
        EXPECT_EQ (size, c.expectedSize);
    }
}
