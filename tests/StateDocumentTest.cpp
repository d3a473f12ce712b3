/*
 * Tests the processor's saved state in both directions: getStateInformation must write exactly the
 * bytes of StateReference::document, and setStateInformation must read a document into every field
 * or, when the data is rejected, leave all fields as they were. The helpers wrap the two calls,
 * snapshot every field into Fields for one equality check, and fill a notebook whose values all
 * differ from the defaults, so that a partial or rejected load shows up. Other tests pin how
 * values of the wrong JSON type convert, that keys must match exactly, and how the selected day is
 * corrected against a TestClock day.
 */
#include "helpers/StateReference.h"
#include "helpers/TestClock.h"

#include "processor/DayKey.h"
#include "processor/NotebookState.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
    // Starts from an empty block, so the result holds only what getStateInformation wrote.
    juce::MemoryBlock save (NoteloftAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void load (NoteloftAudioProcessor& p, const std::string& bytes)
    {
        p.setStateInformation (bytes.data(), (int) bytes.size());
    }

    // Copies the block's bytes into a std::string, so a failed comparison prints readable text.
    std::string asBytes (const juce::MemoryBlock& block)
    {
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    /** Every field, for comparing a processor before and after. */
    struct Fields
    {
        std::map<juce::String, juce::String> notes;
        juce::String currentDate, sticky, ideas, lyrics, draw;
        int editorW, editorH;
        std::vector<std::pair<bool, juce::String>> checklist;

        // Each checklist item becomes a (checked, text) pair, so the whole list compares with ==.
        explicit Fields (const NoteloftAudioProcessor& p)
            : notes (p.notes), currentDate (p.currentDate), sticky (p.sticky), ideas (p.ideas),
              lyrics (p.lyrics), draw (p.draw), editorW (p.editorW), editorH (p.editorH)
        {
            for (const auto& item : p.checklist)
                checklist.emplace_back (item.checked, item.text);
        }

        bool operator== (const Fields& o) const
        {
            return notes == o.notes && currentDate == o.currentDate && sticky == o.sticky && ideas == o.ideas
                   && lyrics == o.lyrics && draw == o.draw && editorW == o.editorW && editorH == o.editorH
                   && checklist == o.checklist;
        }
    };

    /** A notebook in which every field differs from its default, with a
        selected day that a load's date correction would change.
    */
    void fillNotebook (NoteloftAudioProcessor& p)
    {
        // A non-ASCII note and an empty note; the selected day is far in the future, so a load
        // that runs the date correction changes it to today.
        p.notes = { { "2001-02-03", juce::String::fromUTF8 ("caf\xc3\xa9") }, { "2001-02-04", {} } };
        p.currentDate = "2999-12-31";
        p.sticky = "sticky";
        p.ideas = "ideas";
        p.lyrics = "lyrics";
        // 640 by 480 differs from the default 768 by 1024, so a load that resets the size is
        // detected.
        p.editorW = 640;
        p.editorH = 480;
        p.checklist = { { true, "one" }, { false, "" } };
        p.draw = "iVBORw0KGgo=";
    }

    // Starts from noon of the TestClock day, so adding whole days of 24 hours still lands on the
    // intended calendar day even when a clock change shifts the time by an hour; dayKey (-1) is
    // yesterday's key.
    juce::String dayKey (int daysFromToday)
    {
        const auto now = TestClock::now();
        const juce::Time noon (now.getYear(), now.getMonth(), now.getDayOfMonth(), 12, 0, 0, 0, true);
        return DayKey::fromTime (noon + juce::RelativeTime::days (daysFromToday));
    }

    // Always with the size: juce::String's UTF-8 constructor without one
    // sizes its buffer by decoding and overruns it on malformed input.
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text, (int) std::strlen (text)); }
}

//==============================================================================
TEST (StateDocument, FreshInstanceWritesTheDefaultDocument)
{
    // The default document uses CRLF line ends and two-space indents, writes the keys in a fixed
    // order, shows the editor size as 768 by 1024, opens and closes the empty notes object on
    // separate lines, and writes the empty checklist as [].
    NoteloftAudioProcessor p;

    const std::string expected =
        "{\r\n"
        "  \"currentDate\": \"\",\r\n"
        "  \"sticky\": \"\",\r\n"
        "  \"ideas\": \"\",\r\n"
        "  \"lyrics\": \"\",\r\n"
        "  \"draw\": \"\",\r\n"
        "  \"editorW\": 768,\r\n"
        "  \"editorH\": 1024,\r\n"
        "  \"notes\": {\r\n"
        "  },\r\n"
        "  \"checklist\": []\r\n"
        "}";

    EXPECT_EQ (asBytes (save (p)), expected);
}

TEST (StateDocument, ReplacesWhateverTheBlockHeld)
{
    NoteloftAudioProcessor p;
    // The block starts with 100,000 zero bytes; it must end equal to the document alone, so the
    // writer replaces the old contents rather than appending to them.
    juce::MemoryBlock block (100000, true);
    p.getStateInformation (block);
    EXPECT_EQ (block, StateReference::document (p));
}

TEST (StateDocument, WritesTheBytesJuceJsonWrites)
{
    // Strings cover every escape, non-ASCII text, and malformed UTF-8 (which
    // the writer must decode exactly as JUCE does, down to a byte read as NUL
    // ending the text).
    std::string controls;

    // Every byte from 1 to 0x1f; together with 0x7f these are the control characters the writer
    // has to escape or pass through.
    for (char c = 1; c < 0x20; ++c)
        controls += c;

    controls += "\x7f";

    // Each text goes into every text field, into a note value, and into a note key; ideas and
    // lyrics change it slightly, so the text is tested at more than one offset from the quote.
    const juce::String texts[] = {
        {},
        "plain",
        utf8 (controls.c_str()),
        "quote \" backslash \\ slash / apostrophe '",
        utf8 ("accents \xc3\xa9\xc3\xa8\xc3\xbc, CJK \xe6\x97\xa5\xe8\xae\xb0, emoji \xf0\x9f\x98\x80\xf0\x9f\x8e\xb5"),
        utf8 ("lone continuation \x80 here"),
        utf8 ("byte read as quote \xa2 and as control \x85"),
        utf8 ("truncated \xe6\x97 then \xf0\x9f\x98"),
        utf8 ("overlong \xc0\xaf and \xc1\x81"),
        utf8 ("surrogate \xed\xa0\x80 and beyond \xf4\x90\x80\x80 and \xf8\x88\x80\x80"),
        utf8 ("ends on a lead byte \xe2"),
        utf8 ("\xff\xfe\xfd"),
        utf8 ("edges \xc2\x80\xdf\xbf \xe0\xa0\x80\xe0\x9f\xbf \xed\x9f\xbf\xef\xbf\xbf \xf0\x90\x80\x80\xf0\x8f\xbf\xbf \xf4\x8f\xbf\xbf\xf5\x80\x80\x80 \xc3\xa9\x80\x80"),
        juce::String::repeatedString ("long line ", 2000),
    };

    for (const auto& text : texts)
    {
        NoteloftAudioProcessor p;
        p.currentDate = text;
        p.sticky = text;
        p.ideas = text + "!";
        p.lyrics = "\n" + text;
        p.draw = text;
        p.notes = { { "2024-01-01", text }, { text.isEmpty() ? juce::String ("k") : text, {} }, { "2024-01-02", "" } };
        p.checklist = { { true, text }, { false, {} } };

        // Labels a failure with the first 40 characters of the text.
        EXPECT_EQ (save (p), StateReference::document (p)) << text.substring (0, 40);
    }

    // The writer copies plain text eight bytes at a time: each byte that is
    // not copied as it stands, at every place in such a run of bytes.
    for (const char* special : { "\x01", "\x1f", "\"", "\\", "\xc3\xa9", "\x85", "\x1f " })
    {
        // The special character sits after 0 to 15 plain characters, so it is tried at each of the
        // eight positions in both the first and the second eight-byte run; the trailing q
        // characters keep a full run after it.
        for (int at = 0; at < 16; ++at)
        {
            const auto text = juce::String::repeatedString ("p", at) + utf8 (special) + juce::String::repeatedString ("q", 24 - at);
            NoteloftAudioProcessor p;
            p.sticky = text;
            p.notes = { { "2024-01-01", text } };
            EXPECT_EQ (save (p), StateReference::document (p)) << special << " at " << at;
        }
    }

    // Sizes are written as plain integers, including negative values and both int limits.
    const std::pair<int, int> sizes[] = { { 0, -5 }, { INT_MIN, INT_MAX }, { -1, 10000 } };

    for (const auto& [w, h] : sizes)
    {
        NoteloftAudioProcessor p;
        p.editorW = w;
        p.editorH = h;
        p.checklist = { { false, "only" } };
        EXPECT_EQ (save (p), StateReference::document (p)) << w << " " << h;
    }
}

TEST (StateDocument, WriterMatchesJuceOnRandomBytes)
{
    // A fixed seed makes the 300 rounds the same on every run.
    juce::Random random (7);

    for (int round = 0; round < 300; ++round)
    {
        char bytes[48];

        // Bytes range from 1 to 255, so no NUL ends a text early; the length ranges from 0 to 47.
        for (auto& b : bytes)
            b = (char) (1 + random.nextInt (255));

        const auto length = random.nextInt ((int) sizeof (bytes));
        NoteloftAudioProcessor p;
        p.sticky = juce::String::fromUTF8 (bytes, length);
        // The note key falls back to "x" when the decoded text is empty, and the value reuses the
        // same bytes from the second one on, with half the length.
        p.notes[p.sticky.isEmpty() ? juce::String ("x") : p.sticky] = juce::String::fromUTF8 (bytes + 1, length / 2);

        ASSERT_EQ (save (p), StateReference::document (p)) << round;
    }
}

TEST (StateDocument, RoundTripsEveryField)
{
    NoteloftAudioProcessor original;
    original.notes = {
        { "2020-02-29", utf8 ("leap day \xe6\x97\xa5\xe8\xae\xb0 \xf0\x9f\x8e\xb6\r\nline two") },
        { "2021-01-01", {} },
        { utf8 ("2021-06-\xc3\xa9"), "key with an accent" },
        { "2022-12-31", "tab\tquote\"back\\slash" },
    };
    // A past date, so the date correction on load keeps it unchanged.
    original.currentDate = "2020-02-29";
    original.sticky = utf8 ("sticky \xc3\xa0\xc3\xa7\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80");
    original.ideas = utf8 ("ideas\n\n\xe2\x80\x94 dash");
    original.lyrics = utf8 ("la la \xf0\x9f\x8e\xb5"
                            "\x01 control");
    original.draw = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    original.editorW = 1000;
    original.editorH = 1333;
    original.checklist = { { true, utf8 ("caf\xc3\xa9") }, { false, {} }, { true, utf8 ("\xe6\x9d\xb1\xe4\xba\xac") } };

    // Saving the restored processor must give the same bytes again, so the writer and the reader
    // agree on every field and on its encoding.
    const auto block = save (original);

    NoteloftAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_TRUE (Fields (restored) == Fields (original));
    EXPECT_EQ (save (restored), block);
}

// Each case loads into a filled notebook; a rejected document must leave every field equal to its
// state before the load, with nothing partly applied.
TEST (StateDocument, RejectedDataChangesNothing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };

    // 300 open brackets, deeper than the reader accepts, as the "too deep" case shows.
    std::string deep;

    for (int i = 0; i < 300; ++i)
        deep += "[";

    // The explicit lengths keep embedded NUL bytes in the data. The 16-byte case cuts the text
    // before the closing brace, so the object is left unfinished and is rejected, unlike a NUL
    // after a complete object.
    const Case cases[] = {
        { "random bytes", std::string ("\x93\x07q\xfe\x00\x41{\x88", 8) },
        { "not JSON", "sticky = hello" },
        { "array", "[1, 2]" },
        { "string", "\"text\"" },
        { "number", "42" },
        { "true", "true" },
        { "false", "false" },
        { "null", "null" },
        { "white space only", "  \r\n " },
        { "NUL before the end", std::string ("{\"sticky\": \"a\"\0}", 16) },
        { "NUL first", std::string ("\0{}", 3) },
        { "cut short", "{\"sticky\": \"a\", \"ideas\": " },
        { "cut inside a character", "{\"sticky\": \"\xc3" },
        { "bad property", "{\"sticky\": nope}" },
        { "empty property name", "{\"\": 1}" },
        { "minus at the end", "{\"editorW\": -" },
        { "too deep", "{\"notes\": " + deep + "}" },
    };

    for (const auto& c : cases)
    {
        NoteloftAudioProcessor p;
        fillNotebook (p);
        const Fields before (p);

        load (p, c.bytes);
        EXPECT_TRUE (Fields (p) == before) << c.name;
    }

    // A null pointer, a zero size and a negative size are each ignored without reading any bytes.
    NoteloftAudioProcessor p;
    fillNotebook (p);
    const Fields before (p);
    const char text[] = "{}";

    p.setStateInformation (nullptr, 10);
    p.setStateInformation (text, 0);
    p.setStateInformation (text, -2);
    EXPECT_TRUE (Fields (p) == before);
}

TEST (StateDocument, NestingDepthIsBounded)
{
    // The root brace and depth - 1 brackets nest exactly depth levels deep.
    const auto nested = [] (int depth) {
        return "{\"sticky\": \"read\", \"x\": " + std::string ((size_t) depth - 1, '[')
               + std::string ((size_t) depth - 1, ']') + "}";
    };

    NoteloftAudioProcessor p;
    load (p, nested (StateJson::maxNestingDepth));
    EXPECT_EQ (p.sticky, "read");

    p.sticky = "kept";
    // One level more rejects the whole document, so sticky keeps the value set directly.
    load (p, nested (StateJson::maxNestingDepth + 1));
    EXPECT_EQ (p.sticky, "kept");

    // A million unclosed brackets are also rejected, with no change to the fields.
    load (p, "{\"x\": " + std::string (1000000, '['));
    EXPECT_EQ (p.sticky, "kept");
}

// An object without keys empties every text, the notes and the checklist, yet the editor size
// keeps its earlier 640 by 480; the empty selected day is corrected to the TestClock day because
// no notes remain.
TEST (StateDocument, EmptyObjectEmptiesTheTextsAndKeepsTheSize)
{
    NoteloftAudioProcessor p;
    // Set before the load, so the date correction reads the test clock.
    p.currentTime = TestClock::now;
    fillNotebook (p);
    load (p, "{}");

    EXPECT_EQ (p.currentDate, TestClock::today());
    EXPECT_TRUE (p.sticky.isEmpty() && p.ideas.isEmpty() && p.lyrics.isEmpty() && p.draw.isEmpty());
    EXPECT_EQ (p.editorW, 640);
    EXPECT_EQ (p.editorH, 480);
    EXPECT_TRUE (p.notes.empty());
    EXPECT_TRUE (p.checklist.empty());
}

TEST (StateDocument, TextAfterTheRootObjectAndAfterANulIsIgnored)
{
    NoteloftAudioProcessor p;
    // 34 bytes: the complete object followed by text that is not JSON, which is never parsed.
    load (p, std::string ("{\"sticky\": \"a\"} trailing [ garbage", 34));
    EXPECT_EQ (p.sticky, "a");

    // 31 bytes: a NUL after the first complete object ends the read, so the second object's "c" is
    // never applied.
    load (p, std::string ("{\"sticky\": \"b\"}\0{\"sticky\": \"c\"}", 31));
    EXPECT_EQ (p.sticky, "b");

    // Only the block's own bytes are read, even when a multi-byte character
    // follows in memory.
    const std::string memory = "{\"sticky\": \"\xc3\xa9\"}\xe6\x97\xa5";
    // The size leaves out the last three bytes, so only the two-byte character inside the string
    // is read.
    p.setStateInformation (memory.data(), (int) memory.size() - 3);
    EXPECT_EQ (p.sticky, utf8 ("\xc3\xa9"));
}

TEST (StateDocument, ConvertsTheWindowSizeToInt)
{
    struct Case
    {
        const char* value;
        int expected;
    };

    // Strings are read as a leading integer after white space and an optional plus sign, with 0
    // when no digits follow; doubles are truncated toward zero; values out of range saturate at
    // the int limits; true is 1; false, null, arrays and objects are 0. 4294968096 is 2^32 + 800,
    // so its low 32 bits give 800.
    const Case cases[] = {
        { "900", 900 },
        { "10000", 10000 },
        { "-5", -5 },
        { "\"900\"", 900 },
        { "\" +12px\"", 12 },
        { "\"wide\"", 0 },
        { "800.7", 800 },
        { "-800.7", -800 },
        { "1e300", INT_MAX },
        { "-1e300", INT_MIN },
        { "1.7976931348623157e308", INT_MAX },
        { "\"-2147483648\"", INT_MIN },
        { "\"99999999999\"", INT_MAX },
        { "\"-99999999999\"", INT_MIN },
        { "4294968096", 800 }, // an int64 keeps its low 32 bits
        { "true", 1 },
        { "false", 0 },
        { "null", 0 },
        { "[5]", 0 },
        { "{\"w\": 5}", 0 },
    };

    for (const auto& c : cases)
    {
        NoteloftAudioProcessor p;
        // The same value goes to both size keys.
        load (p, std::string ("{\"editorW\": ") + c.value + ", \"editorH\": " + c.value + "}");
        EXPECT_EQ (p.editorW, c.expected) << c.value;
        EXPECT_EQ (p.editorH, c.expected) << c.value;
    }

    NoteloftAudioProcessor p;
    fillNotebook (p);
    // A key that is absent leaves its size as it was; only editorH changes.
    load (p, "{\"editorH\": 700}");
    EXPECT_EQ (p.editorW, 640);
    EXPECT_EQ (p.editorH, 700);
}

TEST (StateDocument, ConvertsOtherValuesToText)
{
    struct Case
    {
        const char* value;
        const char* expected;
    };

    const Case cases[] = {
        { "42", "42" },
        { "-7", "-7" },
        { "12345678901", "12345678901" },
        { "1.5", "1.5" },
        { "2.0", "2.0" },
        { "true", "1" },
        { "false", "0" },
        { "null", "" },
        { "[1, 2]", "[Array]" },
        { "-0.0", "-0.0" },
        { "1e-7", "1.0e-7" },
        { "123456.789", "123456.789" },
        { "\"\\u00e9\\ud83d\\ude00\"", "\xc3\xa9\xf0\x9f\x98\x80" },
    };

    for (const auto& c : cases)
    {
        NoteloftAudioProcessor p;
        load (p, std::string ("{\"sticky\": ") + c.value + ", \"ideas\": " + c.value + ", \"lyrics\": " + c.value + ", \"draw\": " + c.value + "}");

        for (const auto* field : { &p.sticky, &p.ideas, &p.lyrics, &p.draw })
            EXPECT_EQ (*field, utf8 (c.expected)) << c.value;
    }

    // An object reads as a fixed text, never as anything that depends on
    // where it happened to be in memory.
    NoteloftAudioProcessor p;
    // Objects in a text field, in a note value and in a checklist item's text are each read as the
    // fixed text "[Object]".
    load (p, "{\"sticky\": {\"a\": 1}, \"notes\": {\"2001-01-01\": {}}, \"checklist\": [{\"text\": {\"b\": []}}]}");
    EXPECT_EQ (p.sticky, "[Object]");
    EXPECT_EQ (p.notes["2001-01-01"], "[Object]");
    ASSERT_EQ (p.checklist.size(), 1u);
    EXPECT_EQ (p.checklist[0].text, "[Object]");
}

TEST (StateDocument, ReadsTheChecklistItemsThatAreObjects)
{
    NoteloftAudioProcessor p;
    // Only the three items that are objects become entries: a missing text reads as empty and a
    // missing checked as false.
    load (p, "{\"checklist\": [1, \"text\", {\"text\": \"only text\"}, {\"checked\": true}, null, [], {}]}");

    ASSERT_EQ (p.checklist.size(), 3u);
    EXPECT_FALSE (p.checklist[0].checked);
    EXPECT_EQ (p.checklist[0].text, "only text");
    EXPECT_TRUE (p.checklist[1].checked);
    EXPECT_TRUE (p.checklist[1].text.isEmpty());
    EXPECT_FALSE (p.checklist[2].checked);
    EXPECT_TRUE (p.checklist[2].text.isEmpty());

    struct Case
    {
        const char* checked;
        bool expected;
    };

    // Non-zero numbers, arrays and objects count as checked, and 0, 0.0 and null do not; by these
    // cases a string counts when its leading integer is non-zero or when, trimmed, it is "true" or
    // "yes" in any case.
    const Case cases[] = {
        { "true", true },
        { "false", false },
        { "1", true },
        { "0", false },
        { "-3", true },
        { "0.0", false },
        { "0.25", true },
        { "null", false },
        { "[]", true },
        { "{}", true },
        { "\"yes\"", true },
        { "\" TRUE \"", true },
        { "\"no\"", false },
        { "\"0\"", false },
        { "\"12\"", true },
        { "\"false\"", false },
        { "\"-2147483648\"", true },
        { "\"99999999999\"", true },
    };

    for (const auto& c : cases)
    {
        load (p, std::string ("{\"checklist\": [{\"checked\": ") + c.checked + "}]}");
        ASSERT_EQ (p.checklist.size(), 1u) << c.checked;
        EXPECT_EQ (p.checklist[0].checked, c.expected) << c.checked;
    }

    // A checklist that is an object or a string, or is missing, empties the filled list instead of
    // keeping it.
    for (const auto* other : { "{\"checklist\": {\"0\": {\"text\": \"a\"}}}", "{\"checklist\": \"a\"}", "{}" })
    {
        fillNotebook (p);
        load (p, other);
        EXPECT_TRUE (p.checklist.empty()) << other;
    }
}

TEST (StateDocument, ReadsNotesOnlyFromAnObject)
{
    NoteloftAudioProcessor p;

    // A notes value that is not an object, or no notes key at all, empties the filled notes.
    for (const auto* other : { "{\"notes\": [\"2020-01-01\", \"a\"]}", "{\"notes\": \"a\"}", "{\"notes\": 5}", "{}" })
    {
        fillNotebook (p);
        load (p, other);
        EXPECT_TRUE (p.notes.empty()) << other;
    }

    // For the repeated key "2020-01-02" the later value "c" wins; keys that are not days are kept,
    // and the number 42 becomes the text "42".
    load (p, "{\"notes\": {\"2020-01-02\": \"b\", \"not a day\": 42, \"2020-01-01\": \"a\", \"2020-01-02\": \"c\", \"e\": \"\"}}");

    const std::map<juce::String, juce::String> expected {
        { "2020-01-01", "a" }, { "2020-01-02", "c" }, { "not a day", "42" }, { "e", "" }
    };
    EXPECT_EQ (p.notes, expected);
}

TEST (StateDocument, MatchesKeysExactly)
{
    NoteloftAudioProcessor p;
    p.currentTime = TestClock::now;
    fillNotebook (p);
    // Every key differs from a known one only in case or in a trailing space, so the load behaves
    // like "{}": texts empty, notes and checklist empty, size kept, date corrected.
    load (p, "{\"Sticky\": \"x\", \"IDEAS\": \"x\", \"EditorW\": 5, \"editorh\": 5, \"Notes\": {\"2020-01-01\": \"x\"}, "
             "\"CheckList\": [{\"text\": \"x\"}], \"currentdate\": \"2020-01-01\", \"sticky \": \"x\"}");

    EXPECT_TRUE (p.sticky.isEmpty());
    EXPECT_TRUE (p.ideas.isEmpty());
    EXPECT_EQ (p.editorW, 640);
    EXPECT_EQ (p.editorH, 480);
    EXPECT_TRUE (p.notes.empty());
    EXPECT_TRUE (p.checklist.empty());
    EXPECT_EQ (p.currentDate, TestClock::today());
}

TEST (StateDocument, CorrectsTheSelectedDayAgainstToday)
{
    struct Case
    {
        const char* name;
        juce::String currentDate;
        std::vector<juce::String> noteDays;
        juce::String expected;
    };

    const auto today = TestClock::today();

    // A day after today becomes today and a past day stays, with days compared as text: "1999"
    // sorts before today and is kept, while "Monday" sorts after it and is replaced. An empty day
    // takes the greatest note day not after today, for example dayKey (-2) rather than dayKey
    // (-400), and falls back to today when there is none.
    const Case cases[] = {
        { "tomorrow", dayKey (1), {}, today },
        { "a year ago", dayKey (-365), {}, dayKey (-365) },
        { "today", today, { dayKey (-3) }, today },
        { "text starting with a letter", "Monday", { dayKey (-3) }, today },
        { "text sorting before today", "1999", {}, "1999" },
        { "empty, no notes", {}, {}, today },
        { "empty, notes after today", {}, { dayKey (1), dayKey (30) }, today },
        { "empty, notes around today", {}, { dayKey (-400), dayKey (-2), dayKey (5) }, dayKey (-2) },
        { "empty, a note today", {}, { dayKey (-2), today, dayKey (5) }, today },
        { "empty, notes before only", {}, { dayKey (-9), dayKey (-1) }, dayKey (-1) },
    };

    for (const auto& c : cases)
    {
        NoteloftAudioProcessor source;
        source.currentDate = c.currentDate;

        for (const auto& day : c.noteDays)
            source.notes[day] = {};

        // The day is written by a processor without the test clock and corrected only while
        // loading into p.
        const auto block = save (source);
        NoteloftAudioProcessor p;
        p.currentTime = TestClock::now;
        p.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (p.currentDate, c.expected) << c.name;
        // The correction changes only the selected day, never which notes exist.
        EXPECT_EQ (p.notes.size(), c.noteDays.size()) << c.name;
    }

    // A greatest key that is the empty text is still the key before the
    // first key after today.
    const std::map<juce::String, juce::String> notes { { "", "x" }, { "2999-01-01", "y" } };
    // The empty key sorts first, so it is the greatest key before "2999-01-01", the first key
    // after today, and the corrected day is empty; without it, the result is today.
    EXPECT_EQ (NotebookState::correctedDay ({}, notes, "2024-05-05"), juce::String());
    EXPECT_EQ (NotebookState::correctedDay ({}, { { "2999-01-01", "y" } }, "2024-05-05"), "2024-05-05");
}
