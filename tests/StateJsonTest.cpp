/*
 * Holds StateJson::read, which turns document bytes into a StateJson::Notebook or into no value,
 * to the result of reading the same bytes with JUCE: fixed documents and thousands of seeded
 * random numbers and strings must match on acceptance and on every field. Further tests pin where
 * the reader refuses input that juce::JSON::parse accepts, give defined results for extreme
 * numbers, cut-off blocks and deep nesting, and check the SaturatingInt conversions that the
 * integer and checked fields depend on.
 */
#include "helpers/StateReference.h"

#include "processor/SaturatingInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Passes the byte count explicitly, so embedded NUL bytes and the block's end are the reader's
    // to handle.
    std::optional<StateJson::Notebook> readBytes (const std::string& text)
    {
        return StateJson::read (text.data(), text.size());
    }

    /** Checks that the reader and juce::JSON::parse (with juce::var's
        conversions) agree on validity and on every field.
    */
    void expectSameAsJuce (const std::string& text)
    {
        const auto ours = readBytes (text);
        // The JUCE side decodes the same bytes with their explicit length before parsing.
        const auto theirs = StateReference::readWithJuce (juce::String::fromUTF8 (text.data(), (int) text.size()));

        ASSERT_EQ (ours.has_value(), theirs.has_value()) << text;

        // Fields are compared only when both sides accepted the document; on a mismatch both
        // descriptions are printed.
        if (ours.has_value())
        {
            EXPECT_TRUE (StateReference::identical (*ours, *theirs))
                << text << "\n ours: " << StateReference::describe (ours) << "\n JUCE: " << StateReference::describe (theirs);
        }
    }

    /** A document with one value in every place a value is read. */
    std::string everywhere (const std::string& value)
    {
        // The value lands in a date, a text, a size, a note, a checklist item's checked and text,
        // and as a bare checklist element, so each conversion and the skipping of non-object items
        // all see it.
        return "{\"currentDate\": " + value + ", \"sticky\": " + value + ", \"editorW\": " + value
               + ", \"notes\": {\"2001-01-01\": " + value + "}, \"checklist\": [{\"checked\": " + value
               + ", \"text\": " + value + "}, " + value + "]}";
    }
}

TEST (StateJson, ReadsStandardJsonLikeJuceJson)
{
    // Non-object roots and broken documents are included, since both readers also have to agree on
    // rejection.
    const char* const documents[] = {
        // roots, white space and what follows the root
        "",
        "   \r\n\t ",
        "{}",
        " { } ",
        "{} trailing text",
        "[]",
        "[{\"sticky\": \"x\"}]",
        "\"root string\"",
        "42",
        "true",
        "null",
        "{",
        "}",
        // the nine keys with every type of value
        "{\"currentDate\": \"2001-01-01\", \"sticky\": \"s\", \"ideas\": \"i\", \"lyrics\": \"l\", \"draw\": \"d\", "
        "\"editorW\": 600, \"editorH\": 800, \"notes\": {\"2001-01-01\": \"n\"}, \"checklist\": [{\"checked\": true, \"text\": \"t\"}]}",
        "{\"sticky\": 12, \"ideas\": -3.5, \"lyrics\": true, \"draw\": null, \"currentDate\": [1, 2]}",
        "{\"editorW\": \"900\", \"editorH\": 800.7}",
        "{\"editorW\": true, \"editorH\": null}",
        "{\"editorW\": [], \"editorH\": {}}",
        "{\"editorW\": \" -12xyz\", \"editorH\": \"+7\"}",
        "{\"editorW\": 4294967296, \"editorH\": -2147483648}",
        "{\"notes\": [\"2001-01-01\"], \"checklist\": {\"checked\": true}}",
        "{\"notes\": {\"not a day\": 5, \"2001-01-01\": false, \"2001-01-02\": null, \"2001-01-03\": [], \"2001-01-04\": {\"a\": 1}}}",
        "{\"checklist\": [1, \"two\", null, [], {\"text\": \"only text\"}, {\"checked\": true}, {}]}",
        "{\"checklist\": [{\"checked\": \"yes\"}, {\"checked\": \" TRUE \"}, {\"checked\": \"0\"}, {\"checked\": \"12\"}, "
        "{\"checked\": 0.0}, {\"checked\": 0.5}, {\"checked\": []}, {\"checked\": {}}, {\"checked\": null}, {\"checked\": \"no\"}]}",
        "{\"checklist\": [{\"text\": 1.25, \"checked\": 2}, {\"text\": {\"x\": 1}}, {\"text\": [\"x\"]}]}",
        // keys: case, repeats (the last value counts), extra keys, escapes
        "{\"Sticky\": \"x\", \"STICKY\": \"y\", \"sticky \": \"z\"}",
        "{\"sticky\": \"a\", \"sticky\": \"b\", \"ideas\": \"c\", \"sticky\": 3}",
        "{\"notes\": {\"2001-01-01\": \"a\"}, \"notes\": {\"2001-01-02\": \"b\"}}",
        "{\"notes\": {\"2001-01-01\": \"a\"}, \"notes\": 7}",
        "{\"checklist\": [{\"text\": \"a\"}], \"checklist\": [{\"text\": \"b\"}, {\"text\": \"c\"}]}",
        "{\"notes\": {\"b\": 1, \"a\": 2, \"b\": 3, \"c\": 4, \"a\": 5}}",
        "{\"checklist\": [{\"text\": \"a\", \"text\": \"b\", \"checked\": true, \"checked\": false}]}",
        "{\"\\u0073ticky\": \"escaped name\", \"ide\\u0061s\": 1}",
        "{\"sticky\\u0000tail\": \"name cut at NUL\"}",
        "{\"notes\": {\"2001-01-01\\u0000a\": \"x\", \"2001-01-01\\u0000b\": \"y\"}}",
        "{\"other\": {\"deep\": [1, {\"x\": [true, null]}]}, \"sticky\": \"after\"}",
        // numbers
        "{\"notes\": {\"a\": 0, \"b\": -0, \"c\": 2147483647, \"d\": 2147483648, \"e\": -2147483649, \"f\": 9223372036854775807}}",
        "{\"notes\": {\"a\": 1.5, \"b\": -0.0, \"c\": 1e3, \"d\": 1E-3, \"e\": 2.5e+10, \"f\": 123.456e-7, \"g\": 1e308, \"h\": 2.2250738585072014e-308}}",
        "{\"notes\": {\"a\": 0.1, \"b\": 0.30000000000000004, \"c\": 12345678901234567, \"d\": 1.7976931348623157e308}}",
        "{\"notes\": {\"a\": 0e300, \"b\": -0.0e-30, \"c\": 0.000E+99}, \"checklist\": [{\"checked\": 0e300}], \"editorW\": -0e300}",
        // strings
        "{\"sticky\": \"say \\\"hi\\\" \\\\ \\/ \\b\\f\\n\\r\\t\"}",
        "{\"sticky\": \"\\u0041\\u00e9\\u4e2d\\uD83D\\uDE00\\ud83c\\udfb5\"}",
        "{\"sticky\": \"before\\u0000after\"}",
        "{\"sticky\": \"caf\xc3\xa9 \xe6\x97\xa5\xe8\xae\xb0 \xf0\x9f\x98\x80\", \"notes\": {\"\xc3\xa9t\xc3\xa9\": \"\xf0\x9f\x8e\xb5\"}}",
        // broken documents
        "{,}",
        "{\"a\" 1}",
        "{\"a\": 1 \"b\": 2}",
        "{\"a\": }",
        "{\"a\": 1",
        "{\"\": 1}",
        "{\"sticky\": [1 2]}",
        "{\"sticky\": tru}",
        "{\"sticky\": 1e}",
        "{\"sticky\": -}",
        "{\"sticky\": \"\\u12\"}",
        "{\"sticky\": \"\\ud800\"}",
        "{\"sticky\": \"\\ud800\\u0041\"}",
        "{\"sticky\": \"unterminated}",
        "{\"sticky\": \"ends in escape\\",
    };

    for (const auto* document : documents)
        expectSameAsJuce (document);

    // A large object whose names repeat, in ascending and in mixed order.
    for (const auto* format : { "%02d", "%d" })
    {
        std::string notes;

        for (int i = 0; i < 40; ++i)
            notes += "\"k" + juce::String::formatted (format, i).toStdString() + "\": " + std::to_string (i) + ", ";

        expectSameAsJuce ("{\"notes\": {" + notes + "\"k03\": \"again\", \"k3\": \"again\", \"k39\": [], \"k17\": null}}");
    }
}

TEST (StateJson, ReadsNumbersLikeJuceJson)
{
    // Numbers as juce::JSON::toString writes them: at most 17 significant
    // digits, which both readers round to the same double.
    juce::Random random (1234);

    for (int round = 0; round < 3000; ++round)
    {
        // Builds an optional minus sign, 1 to 9 integer digits starting with a non-zero digit,
        // and, half of the time, a fraction.
        std::string number = random.nextBool() ? "-" : "";
        const auto integerDigits = 1 + random.nextInt (9);
        number += std::to_string (1 + random.nextInt (9));

        for (int i = 1; i < integerDigits; ++i)
            number += std::to_string (random.nextInt (10));

        if (random.nextBool())
        {
            number += ".";

            // The fraction gets 1 to 17 - integerDigits digits, keeping at most 17 significant
            // digits: with 9 integer digits there are at most 8 fraction digits.
            for (int i = 1 + random.nextInt (17 - integerDigits); --i >= 0;)
                number += std::to_string (random.nextInt (10));
        }

        // One number in three gets an exponent from 0 to 299, with an optional sign; the largest
        // value, just under 1e9 times 1e299, stays inside the double range.
        if (random.nextInt (3) == 0)
        {
            number += random.nextBool() ? "e" : "E";

            if (random.nextBool())
                number += random.nextBool() ? "-" : "+";

            number += std::to_string (random.nextInt (300));
        }

        expectSameAsJuce (everywhere (number));
    }
}

TEST (StateJson, ReadsStringsLikeJuceJson)
{
    juce::Random random (99);
    // Malformed UTF-8 too: JUCE decodes it character by character, and the
    // texts it makes hold each character written again.
    const char* const pieces[] = { "\\\\", "\\\"", "\\ud83d\\ude00", "\\u00e9", "\\u0000", "\\u001f", "\\/", "'", "\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80", "a", " ", "\\n", "\\t", "\\r\\n", "\xf9", "\x93", "\xc3", "\xe6\x97", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\xff" };

    for (int round = 0; round < 3000; ++round)
    {
        std::string text = "\"";

        // Zero to eleven random pieces, so the empty string also occurs.
        for (int i = random.nextInt (12); --i >= 0;)
            text += pieces[random.nextInt ((int) std::size (pieces))];

        text += "\"";
        expectSameAsJuce (everywhere (text));
        // The same text is used as a note key and as a note value.
        expectSameAsJuce ("{\"notes\": {" + text + ": 1, \"a\": " + text + "}}");
    }
}

// What juce::JSON::parse took beyond standard JSON is not JSON to the reader.
TEST (StateJson, RejectsWhatOnlyJuceJsonTook)
{
    // Single quotes, leading zeros, a trailing dot, a space after the minus sign, unknown escapes,
    // a raw tab inside a string, a number too large for a double, trailing commas and malformed
    // bytes between members.
    const char* const documents[] = {
        "{\"sticky\": 'single quotes'}",
        "{\"sticky\": 007}",
        "{\"sticky\": 1.}",
        "{\"sticky\": - 5}",
        "{\"sticky\": \"\\a\\x\\q\\'\"}",
        "{\"sticky\": \"raw\ttab\"}",
        "{\"sticky\": 1e400}",
        "{\"sticky\": [1, 2,]}",
        "{\"sticky\": 1,}",
        "{\"sticky\": \"x\"\xc0\xac \"ideas\": 1}",
    };

    for (const auto* document : documents)
    {
        EXPECT_FALSE (readBytes (document).has_value()) << document;

        juce::var juceResult;
        // Confirms that JUCE accepts each one, so the rejection comes from the reader alone.
        EXPECT_TRUE (juce::JSON::parse (juce::String::fromUTF8 (document), juceResult).wasOk()) << document;
    }
}

TEST (StateJson, StaysDefinedOnHostileInput)
{
    struct Case
    {
        std::string document;
        int editorW;
    };

    // 2^64 + 1 saturates to INT_MAX, while 2^63 and -2^63 give 0, as these cases expect. In the
    // last case the 1 is the 100,001st fraction digit, so the number is 1e-100001 times 1e100005,
    // which is 1e4 = 10000.
    const Case cases[] = {
        { "{\"editorW\": 18446744073709551617}", std::numeric_limits<int>::max() },
        { "{\"editorW\": 9223372036854775808}", 0 },
        { "{\"editorW\": -9223372036854775808}", 0 },
        { "{\"editorW\": 1e300}", std::numeric_limits<int>::max() },
        { "{\"editorW\": -1e300}", std::numeric_limits<int>::min() },
        { "{\"editorW\": 1e-99999999999999999999}", 0 },
        { "{\"editorW\": \"99999999999999999999\"}", std::numeric_limits<int>::max() },
        { "{\"editorW\": 0." + std::string (100000, '0') + "1e100005}", 10000 },
    };

    for (const auto& c : cases)
    {
        const auto read = readBytes (c.document);
        ASSERT_TRUE (read.has_value()) << c.document.substr (0, 60);
        EXPECT_EQ (read->editorW, c.editorW) << c.document.substr (0, 60);
    }

    // A text that ends in a cut-short sequence is read as JUCE decodes it:
    // "\xf9" is a tab. Kept as the raw byte, stepping over it would run past
    // the text's end.
    const auto cutShort = readBytes ("{\"notes\": {\"2001-01-01\": \"\xf9\"}, \"checklist\": [{\"checked\": \"\xf9"
                                     "es\"}]}");
    ASSERT_TRUE (cutShort.has_value());
    EXPECT_EQ (cutShort->notes.at ("2001-01-01"), "\t");
    EXPECT_FALSE (cutShort->notes.at ("2001-01-01").containsNonWhitespaceChars());
    EXPECT_FALSE (cutShort->checklist.at (0).checked);

    // An integer part beyond the double range is no number, whatever exponent follows.
    EXPECT_FALSE (readBytes ("{\"editorW\": 1" + std::string (400, '0') + "e-390}").has_value());

    // A minus sign or an open string at the end of the block reads no further.
    for (const std::string cut : { "{\"editorW\": -", "{\"sticky\": \"\\", "{\"sticky\": \"\\u00", "{\"a\": 1e" })
        EXPECT_FALSE (StateJson::read (cut.data(), cut.size()).has_value()) << cut;

    // As in the processor test, the root brace plus depth - 1 brackets nest exactly depth levels.
    const auto nested = [] (int depth) {
        return "{\"sticky\": \"kept\", \"x\": " + std::string ((size_t) depth - 1, '[') + std::string ((size_t) depth - 1, ']') + "}";
    };

    EXPECT_TRUE (readBytes (nested (StateJson::maxNestingDepth)).has_value());
    EXPECT_FALSE (readBytes (nested (StateJson::maxNestingDepth + 1)).has_value());
    // A million nested objects and a million unclosed brackets are both rejected.
    EXPECT_FALSE (readBytes (juce::String::repeatedString ("{\"a\":", 1000000).toStdString()).has_value());
    EXPECT_FALSE (readBytes (std::string (1000000, '[')).has_value());
}

TEST (StateJson, SaturatingIntConversions)
{
    // NaN gives 0 and the infinities saturate; fractions are truncated toward zero, so -0.5 gives
    // 0 and 2147483647.9 gives INT_MAX.
    EXPECT_EQ (SaturatingInt::fromDouble (std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ (SaturatingInt::fromDouble (std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ (SaturatingInt::fromDouble (-std::numeric_limits<double>::infinity()), std::numeric_limits<int>::min());
    EXPECT_EQ (SaturatingInt::fromDouble (2147483647.9), 2147483647);
    EXPECT_EQ (SaturatingInt::fromDouble (-2147483648.9), std::numeric_limits<int>::min());
    EXPECT_EQ (SaturatingInt::fromDouble (-0.5), 0);

    struct Case
    {
        const char* text;
        int expected;
    };

    // Leading white space is skipped, then an optional sign and digits up to the first non-digit
    // are read: "- 7" and "0x1f" give 0, values past the int range saturate, and leading zeros
    // never cause an overflow.
    const Case cases[] = {
        { "", 0 },
        { "12", 12 },
        { "  \t\n-12xyz", -12 },
        { "+7", 7 },
        { "- 7", 0 },
        { "0x1f", 0 },
        { "2147483647", 2147483647 },
        { "2147483648", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "-2147483649", std::numeric_limits<int>::min() },
        { "000000000000000000000042", 42 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (SaturatingInt::fromText (c.text), c.expected) << c.text;

        // Where atoi is defined the results agree.
        const auto wide = std::strtoll (c.text, nullptr, 10);

        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
        {
            EXPECT_EQ (SaturatingInt::fromText (c.text), juce::String (c.text).getIntValue()) << c.text;
        }
    }

    // A length ends the text as a NUL does.
    EXPECT_EQ (SaturatingInt::fromText ("12345", 3), 123);
    // The length of 5 includes the NUL, and the NUL still ends the digits at 12.
    EXPECT_EQ (SaturatingInt::fromText ("12\0"
                                        "34",
                                        5),
               12);
}
