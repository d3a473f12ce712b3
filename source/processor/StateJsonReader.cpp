#include "processor/StateJsonReader.h"

#include "processor/FreshMemory.h"
#include "processor/SaturatingInt.h"
#include "processor/Utf8.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace StateJson
{
    namespace
    {
        /** One scalar JSON value as the reader reports it. A string points
            into the reader's own buffer and lives until the next event.
        */
        struct Scalar
        {
            enum class Kind
            {
                null,
                boolean,
                integer,
                unsignedInteger,
                real,
                string
            };

            Kind kind = Kind::null;
            bool boolean = false;
            juce::int64 integer = 0;
            juce::uint64 unsignedInteger = 0;
            double real = 0.0;
            const char* bytes = nullptr;
            size_t numBytes = 0;
        };

        /** A text can hold no NUL character, so juce::JSON::parse takes no
            string with a \u0000 escape; neither does this reader.
        */
        bool containsNul (const char* bytes, size_t numBytes) noexcept
        {
            return std::memchr (bytes, 0, numBytes) != nullptr;
        }

        /** Text from the UTF-8 bytes of a string, each character as
            juce::String decodes it (see Utf8::toSoundString).
        */
        juce::String makeString (const char* bytes, size_t numBytes)
        {
            return Utf8::toSoundString (bytes, numBytes);
        }

        /** The value as text, as juce::var::toString gives it: strings as they
            are, numbers in decimal, true and false as "1" and "0", null as an
            empty text.
        */
        juce::String toText (const Scalar& value)
        {
            switch (value.kind)
            {
                case Scalar::Kind::null:
                    return {};
                case Scalar::Kind::boolean:
                    return juce::var (value.boolean).toString();
                case Scalar::Kind::integer:
                    return juce::String (value.integer);
                case Scalar::Kind::unsignedInteger:
                    return juce::String (value.unsignedInteger);
                case Scalar::Kind::real:
                    return juce::var (value.real).toString();
                case Scalar::Kind::string:
                    return makeString (value.bytes, value.numBytes);
            }

            return {};
        }

        /** The value as an int, as juce::var converts it, saturating where
            that conversion is undefined: a 64-bit integer keeps its low 32
            bits, a double and a string's leading number saturate.
        */
        int toInt (const Scalar& value) noexcept
        {
            const auto lowBits = [] (juce::uint64 bits) {
                const auto low = (juce::int64) (bits & 0xffffffffu);
                return (int) (low > std::numeric_limits<int>::max() ? low - 0x100000000LL : low);
            };

            switch (value.kind)
            {
                case Scalar::Kind::null:
                    return 0;
                case Scalar::Kind::boolean:
                    return value.boolean ? 1 : 0;
                case Scalar::Kind::integer:
                    return lowBits ((juce::uint64) value.integer);
                case Scalar::Kind::unsignedInteger:
                    return lowBits (value.unsignedInteger);
                case Scalar::Kind::real:
                    return SaturatingInt::fromDouble (value.real);
                case Scalar::Kind::string:
                    return SaturatingInt::fromText (value.bytes, value.numBytes);
            }

            return 0;
        }

        /** The value as a bool, as juce::var converts it: a string is true
            when it starts with a non-zero integer or is "true" or "yes" in any
            letter case.
        */
        bool toBool (const Scalar& value)
        {
            switch (value.kind)
            {
                case Scalar::Kind::null:
                    return false;
                case Scalar::Kind::boolean:
                    return value.boolean;
                case Scalar::Kind::integer:
                    return value.integer != 0;
                case Scalar::Kind::unsignedInteger:
                    return value.unsignedInteger != 0;
                case Scalar::Kind::real:
                    return std::fpclassify (value.real) != FP_ZERO; // NaN is true, as juce::var gives it
                case Scalar::Kind::string:
                {
                    if (SaturatingInt::fromText (value.bytes, value.numBytes) != 0)
                        return true;

                    const auto trimmed = makeString (value.bytes, value.numBytes).trim();
                    return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
                }
            }

            return false;
        }

        enum class RootKey
        {
            currentDate,
            sticky,
            ideas,
            lyrics,
            draw,
            editorW,
            editorH,
            notes,
            checklist,
            other
        };

        RootKey rootKeyOf (std::string_view name) noexcept
        {
            static constexpr std::pair<std::string_view, RootKey> keys[] = {
                { "currentDate", RootKey::currentDate },
                { "sticky", RootKey::sticky },
                { "ideas", RootKey::ideas },
                { "lyrics", RootKey::lyrics },
                { "draw", RootKey::draw },
                { "editorW", RootKey::editorW },
                { "editorH", RootKey::editorH },
                { "notes", RootKey::notes },
                { "checklist", RootKey::checklist },
            };

            for (const auto& [key, id] : keys)
                if (key == name)
                    return id;

            return RootKey::other;
        }

        enum class ItemKey
        {
            checked,
            text,
            other
        };

        //==============================================================================
        /** The "notes" object's properties, gathered while the document is
            read and turned into the notes map at the end.

            While reading, a property becomes a small record: its text, and
            its name's first 16 bytes packed into two integers (a longer name
            keeps the rest in one shared buffer). The records are sorted once
            by name bytes, which for UTF-8 is the map's order, the property
            that came last first among equals. The names are then made in
            that order and go in at the map's end with their texts, so the
            map's nodes and keys come out of the allocator in the order they
            are walked, the order of the names in the document costs only the
            sort, and no hash table is involved that crafted names could
            flood.
        */
        class NoteCollector final
        {
        public:
            NoteCollector() = default;

            /** Drops what was gathered: a later "notes" replaces an earlier one. */
            void clear()
            {
                decltype (records)().swap (records);
                std::string().swap (longNameTails);
            }

            /** A property's name. */
            void name (const char* bytes, size_t numBytes)
            {
                pending = {};
                pending.nameLength = (juce::uint32) numBytes;
                pending.orderAt = (juce::uint32) records.size();

                for (size_t b = 0; b < std::min (numBytes, (size_t) prefixBytes); ++b)
                    (b < 8 ? pending.high : pending.low) |= (juce::uint64) (juce::uint8) bytes[b] << (56 - 8 * (b % 8));

                if (numBytes > prefixBytes)
                {
                    pending.orderAt = (juce::uint32) longNameTails.size();
                    longNameTails.append (bytes + prefixBytes, numBytes - prefixBytes);
                }
            }

            /** The text of the property just named. */
            void value (juce::String text)
            {
                pending.text = std::move (text);
                FreshMemory::append (records, std::move (pending));
            }

            std::map<juce::String, juce::String> makeMap()
            {
                const auto before = [this] (const Record& a, const Record& b) {
                    if (a.high != b.high)
                        return a.high < b.high;
                    if (a.low != b.low)
                        return a.low < b.low;

                    const auto order = compareBeyondPrefix (a, b);
                    return order != 0 ? order < 0 : a.orderAt > b.orderAt; // the last one first
                };

                if (! std::is_sorted (records.begin(), records.end(), before))
                    std::sort (records.begin(), records.end(), before);

                std::map<juce::String, juce::String> map;
                std::string nameBytes;

                for (size_t i = 0; i < records.size(); ++i)
                {
                    auto& record = records[i];

                    if (i > 0 && sameName (records[i - 1], record))
                        continue; // the property that came last in the document wins

                    writeName (record, nameBytes);

                    // Goes in at the end when the name sorts after every
                    // other; a name that compares equal to one already in
                    // the map gets the newer text, as insert_or_assign gives.
                    auto entry = map.emplace_hint (map.end(), makeString (nameBytes.data(), nameBytes.size()), juce::String());
                    entry->second = std::move (record.text);
                }

                clear();
                return map;
            }

        private:
            static constexpr juce::uint32 prefixBytes = 16;

            struct Record
            {
                juce::uint64 high = 0, low = 0; // the name's first 16 bytes, zero-padded
                juce::String text;
                juce::uint32 nameLength = 0;

                // Where a longer name's other bytes begin in longNameTails,
                // else the property's place among the records: either way it
                // grows in document order, which orders equal names.
                juce::uint32 orderAt = 0;
            };

            std::vector<Record> records; // in document order
            std::string longNameTails;
            Record pending;

            /** Orders names whose first 16 bytes agree. A name holds no NUL
                byte, so a name of at most 16 bytes is whole in its prefix.
            */
            int compareBeyondPrefix (const Record& a, const Record& b) const noexcept
            {
                const auto tailA = a.nameLength > prefixBytes ? a.nameLength - prefixBytes : 0;
                const auto tailB = b.nameLength > prefixBytes ? b.nameLength - prefixBytes : 0;

                if (tailA == 0 || tailB == 0)
                    return tailA == tailB ? 0 : (tailA == 0 ? -1 : 1);

                const auto order = std::memcmp (longNameTails.data() + a.orderAt, longNameTails.data() + b.orderAt, std::min (tailA, tailB));
                return order != 0 ? order : (tailA < tailB ? -1 : (tailA > tailB ? 1 : 0));
            }

            bool sameName (const Record& a, const Record& b) const noexcept
            {
                return a.high == b.high && a.low == b.low && compareBeyondPrefix (a, b) == 0;
            }

            void writeName (const Record& record, std::string& out) const
            {
                out.clear();

                for (juce::uint32 b = 0; b < std::min (record.nameLength, prefixBytes); ++b)
                    out.push_back ((char) (((b < 8 ? record.high : record.low) >> (56 - 8 * (b % 8))) & 0xff));

                if (record.nameLength > prefixBytes)
                    out.append (longNameTails.data() + record.orderAt, record.nameLength - prefixBytes);
            }

            JUCE_DECLARE_NON_COPYABLE (NoteCollector)
        };

        //==============================================================================
        /** Receives the reader's events and turns the values that belong to
            the notebook into its fields. Only the root object (level 1), the
            "notes" object and the "checklist" array (level 2) and the
            checklist's element objects (level 3) are looked at; the reader
            still checks everything else, which is then dropped.
        */
        class Handler final : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler>
        {
        public:
            using SizeType = rapidjson::SizeType;

            Handler() = default;

            bool Null() { return scalar ({}); }

            bool Bool (bool b)
            {
                Scalar s;
                s.kind = Scalar::Kind::boolean;
                s.boolean = b;
                return scalar (s);
            }

            bool Int (int i) { return Int64 (i); }
            bool Uint (unsigned u) { return Int64 (u); }

            bool Int64 (int64_t i)
            {
                Scalar s;
                s.kind = Scalar::Kind::integer;
                s.integer = i;
                return scalar (s);
            }

            bool Uint64 (uint64_t u)
            {
                if (u <= (uint64_t) std::numeric_limits<juce::int64>::max())
                    return Int64 ((int64_t) u);

                Scalar s;
                s.kind = Scalar::Kind::unsignedInteger;
                s.unsignedInteger = u;
                return scalar (s);
            }

            bool Double (double d)
            {
                Scalar s;
                s.kind = Scalar::Kind::real;
                s.real = d;
                return scalar (s);
            }

            /** A number arrives as its checked text. RapidJSON's conversion
                to the nearest double mishandles a zero significand with a
                large exponent, such as 0e300 (it normalises a zero); that
                number is zero, with the sign it was written with. Any other
                number goes back through RapidJSON's own conversion, which
                reports it as one of the events above.
            */
            bool RawNumber (const char* text, SizeType numBytes, bool)
            {
                const std::string_view number (text, numBytes);
                const auto significandEnd = std::min (number.find_first_of ("eE"), number.size());
                const auto significand = number.substr (0, significandEnd);
                const auto isInteger = significandEnd == number.size() && significand.find ('.') == std::string_view::npos;

                if (! isInteger && significand.find_first_of ("123456789") == std::string_view::npos)
                    return Double (number.front() == '-' ? -0.0 : 0.0);

                rapidjson::MemoryStream stream (text, numBytes);
                return ! numberReader.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseStopWhenDoneFlag> (stream, *this).IsError();
            }

            bool String (const char* bytes, SizeType numBytes, bool)
            {
                if (containsNul (bytes, numBytes))
                    return false;

                Scalar s;
                s.kind = Scalar::Kind::string;
                s.bytes = bytes;
                s.numBytes = numBytes;
                return scalar (s);
            }

            bool Key (const char* bytes, SizeType numBytes, bool)
            {
                // juce::JSON::parse takes no empty property name.
                if (numBytes == 0 || containsNul (bytes, numBytes))
                    return false;

                const std::string_view name (bytes, numBytes);

                if (depth == 1)
                    rootKey = rootKeyOf (name);
                else if (depth == 2 && inNotes)
                    notes.name (bytes, numBytes);
                else if (depth == 3 && inItem)
                    itemKey = name == "checked" ? ItemKey::checked : name == "text" ? ItemKey::text
                                                                                    : ItemKey::other;

                return true;
            }

            bool StartObject() { return open (true); }
            bool EndObject (SizeType) { return close(); }
            bool StartArray() { return open (false); }
            bool EndArray (SizeType) { return close(); }

            /** The fields, once the root object has been read. */
            Notebook finish()
            {
                result.notes = notes.makeMap();
                return std::move (result);
            }

            bool rootWasRead() const noexcept { return rootClosed; }

        private:
            Notebook result;
            NoteCollector notes;
            int depth = 0;
            bool inNotes = false, inChecklist = false, inItem = false, rootClosed = false;
            RootKey rootKey = RootKey::other;
            ItemKey itemKey = ItemKey::other;
            ChecklistItem item;
            rapidjson::Reader numberReader;

            /** A value at the current level: a scalar, or with `container` set
                the start of an object or array, whose text is given.
            */
            bool scalar (const Scalar& value)
            {
                if (depth == 0)
                    return false; // the root must be an object

                place (&value, nullptr);
                return true;
            }

            void place (const Scalar* value, const char* containerText)
            {
                if (depth == 1)
                    placeInRoot (value, containerText);
                else if (depth == 2 && inNotes)
                    notes.value (value != nullptr ? toText (*value) : juce::String (containerText));
                else if (depth == 3 && inItem && itemKey == ItemKey::checked)
                    item.checked = value != nullptr ? toBool (*value) : true;
                else if (depth == 3 && inItem && itemKey == ItemKey::text)
                    item.text = value != nullptr ? toText (*value) : juce::String (containerText);
            }

            void placeInRoot (const Scalar* value, const char* containerText)
            {
                const auto text = [&] { return value != nullptr ? toText (*value) : juce::String (containerText); };
                const auto number = [&] { return value != nullptr ? toInt (*value) : 0; };

                switch (rootKey)
                {
                    case RootKey::currentDate:
                        result.currentDate = text();
                        break;
                    case RootKey::sticky:
                        result.sticky = text();
                        break;
                    case RootKey::ideas:
                        result.ideas = text();
                        break;
                    case RootKey::lyrics:
                        result.lyrics = text();
                        break;
                    case RootKey::draw:
                        result.draw = text();
                        break;
                    case RootKey::editorW:
                        result.editorW = number();
                        break;
                    case RootKey::editorH:
                        result.editorH = number();
                        break;
                    case RootKey::notes:
                        notes.clear();
                        break;
                    case RootKey::checklist:
                        result.checklist.clear();
                        break;
                    case RootKey::other:
                        break;
                }
            }

            bool open (bool isObject)
            {
                if (depth == 0)
                {
                    if (! isObject)
                        return false;

                    depth = 1;
                    return true;
                }

                if (rootClosed || depth >= maxNestingDepth)
                    return false;

                place (nullptr, isObject ? objectText : arrayText);
                ++depth;

                if (depth == 2 && isObject && rootKey == RootKey::notes)
                    inNotes = true;
                else if (depth == 2 && ! isObject && rootKey == RootKey::checklist)
                    inChecklist = true;
                else if (depth == 3 && isObject && inChecklist)
                {
                    inItem = true;
                    item = {};
                    itemKey = ItemKey::other;
                }

                return true;
            }

            bool close()
            {
                if (depth == 3 && inItem)
                {
                    FreshMemory::append (result.checklist, std::move (item));
                    item = {};
                    inItem = false;
                }
                else if (depth == 2)
                {
                    inNotes = inChecklist = false;
                }
                else if (depth == 1)
                {
                    rootClosed = true;
                }

                --depth;
                return true;
            }
        };
    }

    //==============================================================================
    std::optional<Notebook> read (const char* text, size_t numBytes)
    {
        if (text == nullptr)
            return std::nullopt;

        if (const auto* nul = static_cast<const char*> (std::memchr (text, 0, numBytes)))
            numBytes = (size_t) (nul - text);

        // Iterative parsing keeps the call stack flat however deep the text
        // nests; the handler ends the parse past the nesting bound. Numbers
        // come as text and are read to the nearest double by the handler.
        // Text after the root is not looked at. Strings are taken as
        // juce::String decodes them (see makeString).
        constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag
                                   | rapidjson::kParseStopWhenDoneFlag;

        rapidjson::MemoryStream stream (text, numBytes);
        rapidjson::Reader reader;
        Handler handler;

        if (reader.Parse<flags> (stream, handler).IsError() || ! handler.rootWasRead())
            return std::nullopt;

        return handler.finish();
    }
}
