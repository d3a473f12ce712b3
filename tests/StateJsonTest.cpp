#include "helpers/StateReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    /** Checks that both parsers agree on validity and give identical trees. */
    void expectSameAsJuce (const juce::String& text, const std::string& label)
    {
        const auto ours = StateJson::parse (text);
        juce::var theirs;
        const auto theirsValid = juce::JSON::parse (text, theirs).wasOk();

        ASSERT_EQ (ours.has_value(), theirsValid) << label;

        if (ours.has_value())
        {
            EXPECT_TRUE (StateReference::identical (*ours, theirs))
                << label << "\n ours: " << juce::JSON::toString (StateReference::toVar (*ours), true)
                << "\n JUCE: " << juce::JSON::toString (theirs, true);
        }
    }

    // Always with the size: juce::String's UTF-8 constructor without one
    // sizes its buffer by decoding and overruns it on malformed input.
    juce::String bytes (const char* text) { return juce::String::fromUTF8 (text, (int) std::strlen (text)); }
}

TEST (StateJson, ParsesLikeJuceJson)
{
    // Every text here stays clear of the cases where JUCE's own parser has
    // undefined behaviour (integer literals beyond 64 bits, huge exponents,
    // a minus sign at the very end, unbounded nesting).
    const char* const documents[] = {
        // roots and white space
        "",
        "   \r\n\t ",
        "{}",
        "[]",
        " { } ",
        "[ ]",
        "{} trailing text",
        "[1] ]",
        "x",
        "\"root string\"",
        "42",
        "true",
        "null",
        "{",
        "[",
        "}",
        "]",
        // objects
        "{\"a\": 1, \"b\": \"two\", \"c\": [true, false, null]}",
        "{\"a\":1,\"a\":2,\"b\":3,\"a\":4}",
        "{\"a\": 1,}",
        "{\"a\": {\"b\": {\"c\": {}}}}",
        "{,}",
        "{\"a\" 1}",
        "{\"a\": 1 \"b\": 2}",
        "{a: 1}",
        "{'a': 1}",
        "{\"\": 1}",
        "{\"a\": }",
        "{\"a\":",
        "{\"a\": 1",
        "{\"a\": 1,",
        "{\"\\u0041\": 1, \"A\": 2}",
        "{\"/\": 1, \"\xc0\xaf\": 2, \"\\/\": 3}",
        // arrays
        "[1, 2, 3]",
        "[1,]",
        "[,]",
        "[1,,2]",
        "[1 2]",
        "[[[[[]]]]]",
        "[{}, [], \"\", 0]",
        "[1",
        // literals
        "[true, false, null]",
        "[tru]",
        "[nul]",
        "[falsey]",
        "[True]",
        "[t]",
        // numbers
        "[0, -0, 7, 007, 2147483647, 2147483648, -2147483647, -2147483648, -2147483649]",
        "[999999999999999999, -999999999999999999, 4294967296]",
        "[1.5, -1.5, 1.0, -0.0, 0.0, 1e3, 1E3, 1e-3, 1e+3, 2.5e10, 1.e5, 1., 123.456e-7]",
        "[1e308, 1e309, 1e400, -1e400, 1e-320, 1e-400, 0.0000000000000000000000012]",
        "[12345678901234567.89, 0.1234567890123456789012, 100000000000000000.5]",
        "[00000000000000000000000001.5, 000000000000000000000000001]",
        "[1e, 1]",
        "[1e+]",
        "[1.5.5]",
        "[1e5e5]",
        "[.5]",
        "[+1]",
        "[0x10]",
        "[1a]",
        "[1-]",
        "[--1.5]",
        "[- 5]",
        "[-x]",
        "[-.5]",
        "[-e5]",
        "[-]e]",
        "{\"a\":-}}",
        "[-[1]",
        "[-\"]",
        "[-n.]",
        "[-,.5]",
        "[1\t,\n2\r]",
        "[1\x0b]",
        "[1\x0c]",
        // strings
        "[\"\", \"a\", 'single', 'it\\'s', \"say \\\"hi\\\"\"]",
        "[\"\\b\\f\\n\\r\\t\\a\\/\\\\\\'\\x\\q\\0\"]",
        "[\"\\u0041\\u00e9\\u4e2d\\uD83D\\uDE00\\ud83c\\udfb5\"]",
        "[\"\\u0000\"]",
        "[\"\\u12\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud800\"]",
        "[\"\\ud800x\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\udbff\"]",
        "[\"unterminated",
        "[\"ends in escape\\",
        "[\"tab\there\"]",
        "[\"raw\ncontrol\x01 chars\x1f\"]",
        // raw UTF-8, well-formed and not
        "[\"caf\xc3\xa9 \xe6\x97\xa5\xe8\xae\xb0 \xf0\x9f\x98\x80\"]",
        "[\"\x80\"]",
        "[\"a\xa2\x62\"]",
        "[\"a\xa2]",
        "[\"\xc3\"]",
        "[\"\xe4\xb8\"]",
        "[\"\xc0\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xf8\x88\x80\x80\x80\"]",
        "[\"\xff\"]",
        "{\"\xc3\xa9\": 1, \"\xc3\xa9\": 2}",
        "{\"\xc3\": 1}",
        // malformed sequences that decode to structural characters or white space
        "[1\xc0\xac 2]",
        "{\"a\"\xc0\xba 1}",
        "[1]\xc0\x80",
        "\x80",
        "\xc0\x80",
        "[\xc2\xa0 1]",
        "[1\xc2\xa0]",
        "\xc0\xfb\x7d",
        "[1\xe3\x80\x80]",
        "[\xe2\x80\xa8 1]",
    };

    for (const auto* document : documents)
        expectSameAsJuce (bytes (document), document);

    // Large objects with repeated names: names in ascending order, then out
    // of order (found through an index), and out of order from the start.
    for (const auto* format : { "%02d", "%d" })
    {
        juce::String large ("{");

        for (int i = 0; i < 40; ++i)
            large << "\"k" << juce::String::formatted (format, i) << "\": " << i << ", ";

        large << "\"k03\": \"again\", \"k3\": \"again\", \"k39\": [], \"k17\": null, \"k5\\u0000\": 1, \"k40\": {\"k40\": 1, \"k40\": 2}}";
        expectSameAsJuce (large, format);
        expectSameAsJuce (large.replace ("\\u0000", ""), format);
    }
}

TEST (StateJson, ReadsNumbersLikeJuceJson)
{
    juce::Random random (1234);

    for (int round = 0; round < 3000; ++round)
    {
        juce::String number;

        if (random.nextBool())
            number << "-";

        const auto integerDigits = 1 + random.nextInt (18);

        for (int i = 0; i < integerDigits; ++i)
            number << juce::String (random.nextInt (10));

        if (random.nextBool())
        {
            number << ".";

            for (int i = random.nextInt (25); --i >= 0;)
                number << juce::String (random.nextInt (10));
        }

        if (random.nextInt (3) == 0)
        {
            number << (random.nextBool() ? "e" : "E");

            if (random.nextBool())
                number << (random.nextBool() ? "-" : "+");

            for (int i = random.nextInt (4); --i >= 0;)
                number << juce::String (random.nextInt (10));
        }

        expectSameAsJuce ("[" + number + "]", number.toStdString());
    }
}

TEST (StateJson, ReadsStringsLikeJuceJson)
{
    juce::Random random (99);
    const char* const pieces[] = { "\\", "\\u", "\\ud83d", "\\ude00", "\\u00e9", "\"", "'", "\xc3", "\xa9", "\xe6\x97\xa5", "\xf0\x9f", "\x80", "a", " ", "\\n", "\x01" };

    for (int round = 0; round < 3000; ++round)
    {
        std::string text = "[\"";

        for (int i = random.nextInt (12); --i >= 0;)
        {
            if (random.nextInt (4) == 0)
                text += (char) (1 + random.nextInt (255));
            else
                text += pieces[random.nextInt ((int) std::size (pieces))];
        }

        text += "\"]";
        expectSameAsJuce (bytes (text.c_str()), text);
    }
}

TEST (StateJson, StaysDefinedWhereJuceJsonIsNot)
{
    struct Case
    {
        const char* document;
        juce::var expected;
    };

    const Case cases[] = {
        // integer literals wrap around in 64 bits
        { "[18446744073709551617]", juce::var (1) },
        { "[9223372036854775808]", juce::var (std::numeric_limits<juce::int64>::min()) },
        { "[-9223372036854775808]", juce::var (std::numeric_limits<juce::int64>::min()) },
        { "[99999999999999999999]", juce::var ((juce::int64) 7766279631452241919LL) },
        // exponents saturate
        { "[1e99999999999999999999]", juce::var (std::numeric_limits<double>::infinity()) },
        { "[-1e99999999999999999999]", juce::var (-std::numeric_limits<double>::infinity()) },
        { "[1e-99999999999999999999]", juce::var (0.0) },
    };

    for (const auto& c : cases)
    {
        const auto parsed = StateJson::parse (c.document);
        ASSERT_TRUE (parsed.has_value()) << c.document;
        ASSERT_TRUE (parsed->isArray()) << c.document;
        ASSERT_EQ (parsed->getItems()->size(), 1u);
        EXPECT_TRUE (StateReference::identicalScalars (parsed->getItems()->front().getScalar(), c.expected))
            << c.document << " gave " << juce::JSON::toString (StateReference::toVar (*parsed), true);
    }

    // A minus sign at the end of the text does not read past it.
    for (const auto* cut : { "[-", "[- ", "{\"a\": -", "[1, -" })
        EXPECT_FALSE (StateJson::parse (cut).has_value()) << cut;

    EXPECT_TRUE (StateJson::parse (std::string ((size_t) StateJson::maxNestingDepth, '[')
                                   + std::string ((size_t) StateJson::maxNestingDepth, ']'))
                     .has_value());
    EXPECT_FALSE (StateJson::parse (std::string ((size_t) StateJson::maxNestingDepth + 1, '[')
                                    + std::string ((size_t) StateJson::maxNestingDepth + 1, ']'))
                      .has_value());
    EXPECT_FALSE (StateJson::parse (juce::String::repeatedString ("{\"a\":", 100000)).has_value());
}

TEST (StateJson, ConvertsWithoutUndefinedBehaviour)
{
    EXPECT_EQ (StateJson::doubleToIntSaturating (std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ (StateJson::doubleToIntSaturating (std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ (StateJson::doubleToIntSaturating (-std::numeric_limits<double>::infinity()), std::numeric_limits<int>::min());
    EXPECT_EQ (StateJson::doubleToIntSaturating (2147483647.9), 2147483647);
    EXPECT_EQ (StateJson::doubleToIntSaturating (-2147483648.9), std::numeric_limits<int>::min());
    EXPECT_EQ (StateJson::doubleToIntSaturating (-0.5), 0);

    struct Case
    {
        const char* text;
        int expected;
    };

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
        EXPECT_EQ (StateJson::parseIntSaturating (c.text), c.expected) << c.text;

        // Where atoi is defined the results agree.
        const auto wide = std::strtoll (c.text, nullptr, 10);

        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
        {
            EXPECT_EQ (StateJson::parseIntSaturating (c.text), juce::String (c.text).getIntValue()) << c.text;
        }
    }
}
