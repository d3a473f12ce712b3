/*
 * Parses a whole text with RapidJSON and reduces a top-level object to its member names, its
 * string members and the strings inside a "notes" object; appendUtf8 encodes one code point as one
 * to four UTF-8 bytes.
 */
#include "JsonSummary.h"

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

namespace host
{
    std::optional<JsonObjectSummary> summariseJsonObject (std::string_view text)
    {
        // Strict: valid UTF-8, nothing but white space after the root.
        constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag
                                   | rapidjson::kParseFullPrecisionFlag;

        rapidjson::Document document;
        document.Parse<flags> (text.data(), text.size());

        // Arrays, scalars and any parse failure, including text left after the root value, all
        // give nullopt.
        if (document.HasParseError() || ! document.IsObject())
            return std::nullopt;

        const auto asString = [] (const rapidjson::Value& v) { return std::string (v.GetString(), v.GetStringLength()); };

        JsonObjectSummary summary;

        for (const auto& member : document.GetObject())
        {
            const auto name = asString (member.name);
            // A duplicate name is listed again in keys each time, while the maps keep the value of
            // the last one.
            summary.keys.push_back (name);

            if (member.value.IsString())
                summary.strings[name] = asString (member.value);

            // A "notes" member that is a string lands in strings; only an object fills noteTexts,
            // and its non-string members are skipped.
            if (name == "notes" && member.value.IsObject())
                for (const auto& note : member.value.GetObject())
                    if (note.value.IsString())
                        summary.noteTexts[asString (note.name)] = asString (note.value);
        }

        return summary;
    }

    void appendUtf8 (std::string& out, std::uint32_t c)
    {
        if (c < 0x80)
        {
            out += (char) c;
        }
        else if (c < 0x800)
        {
            // For example U+00E9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
            out += (char) (0xc0 | (c >> 6));
            out += (char) (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            out += (char) (0xe0 | (c >> 12));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            out += (char) (0xf0 | (c >> 18));
            out += (char) (0x80 | ((c >> 12) & 0x3f));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
    }
}
