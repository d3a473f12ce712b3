#include "processor/StateJsonReader.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#if ! JUCE_WINDOWS
 #include <locale.h>
#endif

namespace StateJson
{
    using juce::juce_wchar;

    namespace
    {
        //==============================================================================
        // Character primitives over NUL-terminated UTF-8. They decode exactly as
        // juce::CharPointer_UTF8 does (so malformed sequences give the same
        // characters), but never step over the terminator.

        /** The character at p, as CharPointer_UTF8::operator* decodes it. */
        juce_wchar charAt (const char* p) noexcept
        {
            return *juce::CharPointer_UTF8 (p);
        }

        /** The position after the character at p, as CharPointer_UTF8's
            operator++ finds it, but stopping at the terminator.
        */
        const char* nextChar (const char* p) noexcept
        {
            if (*p == 0)
                return p;

            const auto lead = (juce::uint8) *p++;

            if (lead >= 0x80)
            {
                for (juce::uint8 bit = 0x40; (lead & bit) != 0 && bit > 0x8; bit = (juce::uint8) (bit >> 1))
                {
                    if (*p == 0)
                        break;

                    ++p;
                }
            }

            return p;
        }

        /** The character at p `offset` characters on, like CharPointer_UTF8's
            operator[].
        */
        juce_wchar charAt (const char* p, int offset) noexcept
        {
            while (--offset >= 0)
                p = nextChar (p);

            return charAt (p);
        }

        bool isDigitByte (char c) noexcept { return c >= '0' && c <= '9'; }

        constexpr juce::uint64 lowBits = 0x0101010101010101ull, highBits = 0x8080808080808080ull;

        constexpr juce::uint64 anyZeroByte (juce::uint64 word) noexcept
        {
            return (word - lowBits) & ~word & highBits;
        }

        /** Whether any of eight bytes ends a run of plain string characters:
            the quote, a backslash, NUL or a byte of a multi-byte character.
        */
        bool endsPlainRun (const char* bytes, juce::uint64 quotes) noexcept
        {
            juce::uint64 word;
            std::memcpy (&word, bytes, sizeof (word));

            return ((word & highBits) | anyZeroByte (word) | anyZeroByte (word ^ quotes)
                    | anyZeroByte (word ^ (lowBits * '\\')))
                   != 0;
        }

        void appendUtf8 (std::string& dest, juce_wchar c)
        {
            char bytes[4];
            juce::CharPointer_UTF8 writer (bytes);
            writer.write (c);
            dest.append (bytes, writer.getAddress());
        }

        /** Whether the bytes [start, end) are the way CharPointer_UTF8 writes c. */
        bool isWrittenAs (juce_wchar c, const char* start, const char* end) noexcept
        {
            char bytes[4];
            juce::CharPointer_UTF8 writer (bytes);
            writer.write (c);
            const auto length = (size_t) (writer.getAddress() - bytes);
            return (size_t) (end - start) == length && std::memcmp (bytes, start, length) == 0;
        }

        juce::String makeString (const char* start, size_t numBytes)
        {
            if (numBytes == 0)
                return {};

            return { juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + numBytes) };
        }

        bool sameName (const juce::String& a, std::string_view b) noexcept
        {
            return std::strncmp (a.toRawUTF8(), b.data(), b.size()) == 0 && a.toRawUTF8()[b.size()] == 0;
        }

        //==============================================================================
        /** The properties of one object being read: a repeated name replaces
            the earlier value in its place. While the names arrive in
            ascending byte order (as the state document writes them) none can
            repeat an earlier one; otherwise small objects are searched and
            large ones get a hash index, so reading stays linear.
        */
        class ObjectBuilder final
        {
        public:
            explicit ObjectBuilder (std::vector<Member>& m) : members (m) {}

            void set (juce::String name, size_t nameBytes, Value value)
            {
                const std::string_view key (name.toRawUTF8(), nameBytes);

                if (index.empty())
                {
                    if (ascending && (members.empty() || key > lastKey))
                    {
                        members.push_back ({ std::move (name), std::move (value) });
                        lastKey = key; // views the name's buffer, which moving the name does not relocate
                        return;
                    }

                    ascending = false;

                    if (members.size() < indexThreshold)
                    {
                        for (auto& member : members)
                        {
                            if (sameName (member.name, key))
                            {
                                member.value = std::move (value);
                                return;
                            }
                        }

                        members.push_back ({ std::move (name), std::move (value) });
                        return;
                    }

                    for (size_t i = 0; i < members.size(); ++i)
                        index.emplace (std::string_view (members[i].name.toRawUTF8()), i);
                }

                const auto [position, inserted] = index.try_emplace (key, members.size());

                if (! inserted)
                {
                    members[position->second].value = std::move (value);
                    return;
                }

                members.push_back ({ std::move (name), std::move (value) });
            }

        private:
            static constexpr size_t indexThreshold = 16;

            std::vector<Member>& members;
            std::unordered_map<std::string_view, size_t> index;
            std::string_view lastKey;
            bool ascending = true;
        };

        //==============================================================================
        class Parser final
        {
        public:
            Parser (const char* text, size_t numBytes) : p (text), end (text + numBytes)
            {
                for (int i = 0; i < 128; ++i)
                    asciiWhitespace[(size_t) i] = juce::CharacterFunctions::isWhitespace ((juce_wchar) i);
            }

            std::optional<Value> parseRoot()
            {
                skipWhitespace();
                Value result;

                if (matchIf ('{'))
                    result = parseObject();
                else if (matchIf ('['))
                    result = parseArray();
                else if (! isEOF())
                    return std::nullopt;

                if (failed)
                    return std::nullopt;

                return result;
            }

        private:
            const char* p;
            const char* const end; // the terminator
            bool failed = false;
            int depth = 0;
            std::string scratch;
            std::array<bool, 128> asciiWhitespace {};

            //==============================================================================
            Value fail()
            {
                failed = true;
                return {};
            }

            /** Reads one character; at the terminator it stays there. */
            juce_wchar readChar() noexcept
            {
                if (*p == 0)
                    return 0;

                juce::CharPointer_UTF8 reader (p);
                const auto c = reader.getAndAdvance();
                p = reader.getAddress();
                return c;
            }

            bool isEOF() const noexcept { return charAt (p) == 0; }

            bool matchIf (char expected) noexcept
            {
                if (charAt (p) != (juce_wchar) expected)
                    return false;

                p = nextChar (p);
                return true;
            }

            bool matchString (const char* text) noexcept
            {
                while (*text != 0)
                    if (! matchIf (*text++))
                        return false;

                return true;
            }

            bool isWhitespace (juce_wchar c) const noexcept
            {
                if ((juce::uint32) c < 128)
                    return asciiWhitespace[(size_t) c];

                return juce::CharacterFunctions::isWhitespace (c);
            }

            const char* endOfWhitespace (const char* q) const noexcept
            {
                for (;;)
                {
                    const auto byte = (juce::uint8) *q;

                    if (byte < 0x80)
                    {
                        if (! asciiWhitespace[byte])
                            return q;

                        ++q;
                        continue;
                    }

                    if (! juce::CharacterFunctions::isWhitespace (charAt (q)))
                        return q;

                    q = nextChar (q);
                }
            }

            void skipWhitespace() noexcept { p = endOfWhitespace (p); }

            //==============================================================================
            Value parseAny()
            {
                skipWhitespace();
                const auto* originalLocation = p;

                switch (readChar())
                {
                    case '{':
                        return parseObject();
                    case '[':
                        return parseArray();
                    case '"':
                        return parseStringValue ('"');
                    case '\'':
                        return parseStringValue ('\'');

                    case '-':
                        skipWhitespace();
                        return parseNumber (true);

                    case '0':
                    case '1':
                    case '2':
                    case '3':
                    case '4':
                    case '5':
                    case '6':
                    case '7':
                    case '8':
                    case '9':
                        p = originalLocation;
                        return parseNumber (false);

                    case 't':
                        if (matchString ("rue"))
                            return Value (juce::var (true));

                        break;

                    case 'f':
                        if (matchString ("alse"))
                            return Value (juce::var (false));

                        break;

                    case 'n':
                        if (matchString ("ull"))
                            return {};

                        break;

                    default:
                        break;
                }

                return fail();
            }

            Value parseObject()
            {
                if (++depth > maxNestingDepth)
                    return fail();

                auto result = Value::makeObject();
                ObjectBuilder builder (*result.getMembers());

                for (;;)
                {
                    skipWhitespace();
                    const auto c = readChar();

                    if (c == '}')
                        break;

                    if (c != '"')
                        return fail();

                    juce::String name;
                    size_t nameBytes = 0;

                    if (! parseString ('"', name, nameBytes))
                        return {};

                    if (nameBytes == 0)
                        return fail();

                    skipWhitespace();

                    if (readChar() != ':')
                        return fail();

                    auto value = parseAny();

                    if (failed)
                        return {};

                    builder.set (std::move (name), nameBytes, std::move (value));

                    skipWhitespace();

                    if (matchIf (','))
                        continue;
                    if (matchIf ('}'))
                        break;

                    return fail();
                }

                --depth;
                return result;
            }

            Value parseArray()
            {
                if (++depth > maxNestingDepth)
                    return fail();

                auto result = Value::makeArray();
                auto& items = *result.getItems();

                for (;;)
                {
                    skipWhitespace();

                    if (matchIf (']'))
                        break;

                    if (isEOF())
                        return fail();

                    items.push_back (parseAny());

                    if (failed)
                        return {};

                    skipWhitespace();

                    if (matchIf (','))
                        continue;
                    if (matchIf (']'))
                        break;

                    return fail();
                }

                --depth;
                return result;
            }

            //==============================================================================
            Value parseStringValue (juce_wchar quote)
            {
                juce::String text;
                size_t numBytes = 0;

                if (! parseString (quote, text, numBytes))
                    return {};

                return Value (juce::var (std::move (text)));
            }

            /** Reads a string after its opening quote. Every character is
                decoded and written again as UTF-8; runs whose bytes would come
                out unchanged are taken over as they stand.
            */
            bool parseString (juce_wchar quote, juce::String& result, size_t& numBytes)
            {
                const auto* runStart = p;
                const auto quotes = lowBits * (juce::uint8) quote;
                bool rewritten = false;

                for (;;)
                {
                    const auto* plainEnd = p;

                    while (end - plainEnd >= 8 && ! endsPlainRun (plainEnd, quotes))
                        plainEnd += 8;

                    for (;;)
                    {
                        const auto byte = (juce::uint8) *plainEnd;

                        if (byte == 0 || byte >= 0x80 || byte == '\\' || byte == (juce::uint8) quote)
                            break;

                        ++plainEnd;
                    }

                    if (rewritten)
                        scratch.append (p, plainEnd);

                    p = plainEnd;

                    const auto* charStart = p;
                    auto c = readChar();

                    if (c == quote)
                    {
                        if (rewritten)
                        {
                            numBytes = scratch.size();
                            result = makeString (scratch.data(), numBytes);
                        }
                        else
                        {
                            numBytes = (size_t) (charStart - runStart);
                            result = makeString (runStart, numBytes);
                        }

                        return true;
                    }

                    if (c != '\\' && c != 0 && ! rewritten && isWrittenAs (c, charStart, p))
                        continue;

                    if (! rewritten)
                    {
                        scratch.assign (runStart, charStart);
                        rewritten = true;
                    }

                    if (c == '\\')
                    {
                        c = readChar();

                        switch (c)
                        {
                            case '"':
                            case '\'':
                            case '\\':
                            case '/':
                                break;

                            case 'a':
                                c = '\a';
                                break;
                            case 'b':
                                c = '\b';
                                break;
                            case 'f':
                                c = '\f';
                                break;
                            case 'n':
                                c = '\n';
                                break;
                            case 'r':
                                c = '\r';
                                break;
                            case 't':
                                c = '\t';
                                break;

                            case 'u':
                                if (! parseUnicodeEscape (c))
                                    return false;

                                break;

                            default:
                                break;
                        }
                    }

                    if (c == 0)
                    {
                        fail();
                        return false;
                    }

                    appendUtf8 (scratch, c);
                }
            }

            bool parseCodeUnit (juce::uint32& unit)
            {
                unit = 0;

                for (int i = 0; i < 4; ++i)
                {
                    const auto digit = juce::CharacterFunctions::getHexDigitValue (readChar());

                    if (digit < 0)
                    {
                        fail();
                        return false;
                    }

                    unit = (unit << 4) | (juce::uint32) digit;
                }

                return true;
            }

            /** After "\u": four hex digits, and for a high surrogate a second
                "\u" escape with the low surrogate.
            */
            bool parseUnicodeEscape (juce_wchar& c)
            {
                juce::uint32 first = 0;

                if (! parseCodeUnit (first))
                    return false;

                if (juce::CharacterFunctions::isNonSurrogateCodePoint ((juce_wchar) first))
                {
                    c = (juce_wchar) first;
                    return true;
                }

                if (! juce::CharacterFunctions::isHighSurrogate ((juce_wchar) first))
                {
                    fail();
                    return false;
                }

                if (readChar() != '\\' || readChar() != 'u')
                {
                    fail();
                    return false;
                }

                juce::uint32 second = 0;

                if (! parseCodeUnit (second))
                    return false;

                if (! juce::CharacterFunctions::isLowSurrogate ((juce_wchar) second))
                {
                    fail();
                    return false;
                }

                c = (juce_wchar) (0x10000 + (((first - 0xd800) << 10) | (second - 0xdc00)));
                return true;
            }

            //==============================================================================
            /** A number: after a minus sign, whatever character follows is
                taken as its first digit. Integers accumulate in 64 bits with
                wrap-around; one that fits in 31 bits becomes an int, any other
                an int64.
            */
            Value parseNumber (bool isNegative)
            {
                const auto* originalPos = p;
                auto magnitude = (juce::uint64) (juce::int64) (readChar() - '0');

                for (;;)
                {
                    const auto* lastPos = p;
                    const auto c = readChar();
                    const auto digit = ((int) c) - '0';

                    if (juce::isPositiveAndBelow (digit, 10))
                    {
                        magnitude = magnitude * 10u + (juce::uint64) digit;
                        continue;
                    }

                    if (c == 'e' || c == 'E' || c == '.')
                    {
                        p = originalPos;
                        const auto asDouble = readDoubleValue();
                        return Value (juce::var (isNegative ? -asDouble : asDouble));
                    }

                    if (isWhitespace (c) || c == ',' || c == '}' || c == ']' || c == 0)
                    {
                        p = lastPos;
                        break;
                    }

                    return fail();
                }

                const auto corrected = isNegative ? (juce::uint64) 0 - magnitude : magnitude;

                if (magnitude > (juce::uint64) std::numeric_limits<int>::max())
                    return Value (juce::var (toSigned (corrected)));

                return Value (juce::var ((int) toSigned (corrected)));
            }

            static juce::int64 toSigned (juce::uint64 bits) noexcept
            {
                juce::int64 result;
                std::memcpy (&result, &bits, sizeof (result));
                return result;
            }

            /** Reads a floating-point number at p the way
                juce::CharacterFunctions::readDoubleValue does (at most 18
                significant digits, the same rounding), with an exponent that
                saturates instead of overflowing.
            */
            double readDoubleValue()
            {
                constexpr auto inf = std::numeric_limits<double>::infinity();
                constexpr int maxSignificantDigits = 17 + 1;
                constexpr int bufferSize = maxSignificantDigits + 7 + 1;
                constexpr juce::int64 exponentLimit = 1000000000;

                bool isNegative = false;
                char buffer[(size_t) bufferSize] = {};
                char* writePtr = &(buffer[0]);

                const auto* const startOfNumber = endOfWhitespace (p);
                p = startOfNumber;

                auto c = charAt (p);

                switch (c)
                {
                    case '-':
                        isNegative = true;
                        *writePtr++ = '-';
                        [[fallthrough]];
                    case '+':
                        p = nextChar (p);
                        c = charAt (p);
                        break;
                    default:
                        break;
                }

                switch (c)
                {
                    case 'n':
                    case 'N':
                    {
                        const auto second = charAt (p, 1);

                        if ((second == 'a' || second == 'A') && (charAt (p, 2) == 'n' || charAt (p, 2) == 'N'))
                        {
                            p = nextChar (nextChar (nextChar (p)));
                            return std::numeric_limits<double>::quiet_NaN();
                        }

                        p = startOfNumber;
                        return 0.0;
                    }

                    case 'i':
                    case 'I':
                    {
                        const auto second = charAt (p, 1);

                        if ((second == 'n' || second == 'N') && (charAt (p, 2) == 'f' || charAt (p, 2) == 'F'))
                        {
                            p = nextChar (nextChar (nextChar (p)));
                            return isNegative ? -inf : inf;
                        }

                        p = startOfNumber;
                        return 0.0;
                    }

                    default:
                        break;
                }

                int numSigFigs = 0, extraExponent = 0;
                bool decimalPointFound = false, leadingZeros = false;

                for (;;)
                {
                    if (isDigitByte (*p))
                    {
                        const auto digit = *p++ - '0';

                        if (decimalPointFound)
                        {
                            if (numSigFigs >= maxSignificantDigits)
                                continue;
                        }
                        else
                        {
                            if (numSigFigs >= maxSignificantDigits)
                            {
                                ++extraExponent;
                                continue;
                            }

                            if (numSigFigs == 0 && digit == 0)
                            {
                                leadingZeros = true;
                                continue;
                            }
                        }

                        *writePtr++ = (char) ('0' + (char) digit);
                        numSigFigs++;
                    }
                    else if ((! decimalPointFound) && charAt (p) == '.')
                    {
                        p = nextChar (p);
                        *writePtr++ = '.';
                        decimalPointFound = true;
                    }
                    else
                    {
                        break;
                    }
                }

                if ((! leadingZeros) && (numSigFigs == 0))
                {
                    p = startOfNumber;
                    return 0.0;
                }

                const auto writeExponentDigits = [] (int exponent, char* destination) {
                    auto exponentDivisor = 100;

                    while (exponentDivisor > 1)
                    {
                        const auto digit = exponent / exponentDivisor;
                        *destination++ = (char) ('0' + (char) digit);
                        exponent -= digit * exponentDivisor;
                        exponentDivisor /= 10;
                    }

                    *destination++ = (char) ('0' + (char) exponent);
                };

                c = charAt (p);

                if (c == 'e' || c == 'E')
                {
                    const auto* const startOfExponent = p;
                    *writePtr++ = 'e';
                    bool parsedExponentIsPositive = true;

                    p = nextChar (p);

                    switch (charAt (p))
                    {
                        case '-':
                            parsedExponentIsPositive = false;
                            [[fallthrough]];
                        case '+':
                            p = nextChar (p);
                            break;
                        default:
                            break;
                    }

                    juce::int64 exponent = 0;
                    const auto* const startOfExponentDigits = p;

                    while (isDigitByte (*p))
                    {
                        const auto digit = *p++ - '0';

                        if (digit != 0 || exponent != 0)
                            exponent = std::min (exponent * 10 + digit, exponentLimit);
                    }

                    if (p == startOfExponentDigits)
                        p = startOfExponent;

                    exponent = extraExponent + (parsedExponentIsPositive ? exponent : -exponent);

                    if (exponent < 0)
                    {
                        if (exponent < std::numeric_limits<double>::min_exponent10 - 1)
                            return isNegative ? -0.0 : 0.0;

                        *writePtr++ = '-';
                        exponent = -exponent;
                    }
                    else if (exponent > std::numeric_limits<double>::max_exponent10 + 1)
                    {
                        return isNegative ? -inf : inf;
                    }

                    writeExponentDigits ((int) exponent, writePtr);
                }
                else if (extraExponent > 0)
                {
                    *writePtr++ = 'e';
                    writeExponentDigits (extraExponent, writePtr);
                }

#if JUCE_WINDOWS
                static _locale_t locale = _create_locale (LC_ALL, "C");
                return _strtod_l (&buffer[0], nullptr, locale);
#else
                static locale_t locale = newlocale (LC_ALL_MASK, "C", nullptr);
                return strtod_l (&buffer[0], nullptr, locale);
#endif
            }
        };
    }

    //==============================================================================
    Value::Value() = default;
    Value::Value (juce::var s) : scalar (std::move (s)) {}
    Value::~Value() = default;
    Value::Value (Value&&) noexcept = default;
    Value& Value::operator= (Value&&) noexcept = default;

    Value Value::makeArray()
    {
        Value v;
        v.items = std::make_unique<std::vector<Value>>();
        return v;
    }

    Value Value::makeObject()
    {
        Value v;
        v.members = std::make_unique<std::vector<Member>>();
        return v;
    }

    const Value* Value::getProperty (const char* name) const noexcept
    {
        if (members == nullptr)
            return nullptr;

        for (const auto& member : *members)
            if (std::strcmp (member.name.toRawUTF8(), name) == 0)
                return &member.value;

        return nullptr;
    }

    juce::String Value::toText() const
    {
        if (items != nullptr)
            return "[Array]";

        if (members != nullptr)
            return "Object 0x" + juce::String::toHexString ((int) (juce::pointer_sized_int) members.get());

        return scalar.toString();
    }

    int Value::toInt() const noexcept
    {
        if (scalar.isInt64())
        {
            // Keeps the low 32 bits, as the cast in juce::var does.
            const auto low = (juce::int64) ((juce::uint64) (juce::int64) scalar & 0xffffffffu);
            return (int) (low > std::numeric_limits<int>::max() ? low - 0x100000000LL : low);
        }

        if (scalar.isDouble())
            return doubleToIntSaturating ((double) scalar);

        if (scalar.isString())
            return parseIntSaturating (scalar.toString().toRawUTF8());

        if (items != nullptr || members != nullptr)
            return 0;

        return (int) scalar; // void, bool and int convert without surprises
    }

    bool Value::toBool() const
    {
        if (items != nullptr || members != nullptr)
            return true;

        if (scalar.isString())
        {
            const auto text = scalar.toString();
            const auto trimmed = text.trim();

            return parseIntSaturating (text.toRawUTF8()) != 0
                   || trimmed.equalsIgnoreCase ("true")
                   || trimmed.equalsIgnoreCase ("yes");
        }

        return (bool) scalar;
    }

    //==============================================================================
    std::optional<Value> parse (const juce::String& text)
    {
        const auto* start = text.toRawUTF8();
        return Parser (start, std::strlen (start)).parseRoot();
    }

    int parseIntSaturating (const char* text) noexcept
    {
        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

        auto* s = reinterpret_cast<const unsigned char*> (text);

        while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
            ++s;

        const bool negative = *s == '-';

        if (*s == '-' || *s == '+')
            ++s;

        juce::int64 magnitude = 0;

        for (; *s >= '0' && *s <= '9'; ++s)
            magnitude = std::min (magnitude * 10 + (*s - '0'), limit);

        if (negative)
            return (int) -magnitude;

        return (int) std::min (magnitude, limit - 1);
    }

    int doubleToIntSaturating (double value) noexcept
    {
        if (std::isnan (value))
            return 0;

        if (value >= 2147483648.0)
            return std::numeric_limits<int>::max();

        if (value <= -2147483649.0)
            return std::numeric_limits<int>::min();

        return (int) value;
    }
}
