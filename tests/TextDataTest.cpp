// JUCE's font list and Unicode table as this plug-in builds them (see
// patches/): the system's fonts are scanned only when something asks for one,
// and the Unicode table is unpacked only as far as the text needs. Neither
// may change what text finds: every installed font is still listed, a
// typeface from memory keeps its place ahead of them, and every code point
// reads its own line-breaking class wherever the table stood when asked.
// A laid-out line's glyphs are matched to their characters by walking the
// text once, not by indexing it from its start for every glyph; each glyph
// still carries its own character.
#include "EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    juce::Typeface::Ptr embeddedTypewriter()
    {
        int size = 0;
        const auto* data = EmbeddedResources::getNamedResource ("ELEGANT_TYPEWRITER_Regular_ttf", size);
        return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
    }

    int linesOf (const juce::String& text)
    {
        juce::AttributedString attributed;
        attributed.append (text, juce::Font (juce::FontOptions (16.0f)));

        juce::TextLayout layout;
        layout.createLayout (attributed, 10000.0f);
        return layout.getNumLines();
    }
}

// Each test runs in a process of its own, so the typeface below is the first
// thing that reaches the font list.
TEST (FontList, ListsTheInstalledFontsAfterATypefaceFromMemory)
{
    auto typewriter = embeddedTypewriter();
    ASSERT_NE (typewriter, nullptr);
    const auto family = typewriter->getName();

    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family));

    // The same typeface is installed on the system (see scripts/setup.sh):
    // once the one from memory is gone, the scanned copy is still listed.
    typewriter = nullptr;
    const auto names = juce::Font::findAllTypefaceNames();
    EXPECT_TRUE (names.contains (family)) << names.joinIntoString (", ");
    EXPECT_EQ (juce::Font (juce::FontOptions (family, 16.0f, juce::Font::plain)).getTypefacePtr()->getName(), family);
}

// Mandatory breaks (line separator, paragraph separator, next line) each
// start a new line. The first text reaches far into the table before it
// looks back at the separators; the later ones reach further still.
TEST (UnicodeData, MandatoryBreaksStartNewLinesWhereverTheTextReachesInTheTable)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int lines;
    };

    const auto cp = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
    const auto ls = cp (0x2028), ps = cp (0x2029), nel = cp (0x85);

    const Case cases[] = {
        { "ideographs first", cp (0x4e00) + ls + cp (0x4e8c) + ps + cp (0x4e09), 3 },
        { "beyond the first plane", cp (0x20000) + ls + cp (0x20001), 2 },
        { "Latin", "one" + nel + "two" + ls + "three", 3 },
        { "no break", "one two" + cp (0x4e00) + cp (0x3000) + cp (0x4e8c), 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (linesOf (c.text), c.lines) << c.name;
}

// Characters of one to four UTF-8 bytes, and a right-to-left run whose glyphs
// come in the opposite order to its characters: each glyph carries the
// character it was made from.
TEST (GlyphArrangement, EachGlyphCarriesItsOwnCharacter)
{
    const auto glyphCharacters = [] (const juce::String& text) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (juce::FontOptions (16.0f)), text, 0.0f, 0.0f);

        juce::Array<juce::juce_wchar> characters;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            characters.add (glyphs.getGlyph (i).getCharacter());

        return characters;
    };

    const auto charactersOf = [] (const juce::String& text) {
        juce::Array<juce::juce_wchar> characters;

        for (auto c = text.getCharPointer(); ! c.isEmpty();)
            characters.add (c.getAndAdvance());

        return characters;
    };

    const auto leftToRight = juce::String::fromUTF8 ("ab \xc3\xa9\xe2\x82\xac \xf0\x9f\x8e\xb5z");
    EXPECT_EQ (glyphCharacters (leftToRight), charactersOf (leftToRight));

    const auto mixed = juce::String::fromUTF8 ("ab \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d cd");
    auto glyphs = glyphCharacters (mixed);
    auto characters = charactersOf (mixed);
    EXPECT_NE (glyphs, characters); // the Hebrew run is reversed
    glyphs.sort();
    characters.sort();
    EXPECT_EQ (glyphs, characters);
}
