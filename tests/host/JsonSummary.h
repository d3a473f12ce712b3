#pragma once

// A strict reader (on RapidJSON) for what the host tests need to know about
// a state document: whether a text is exactly one JSON object, the names of
// its members in document order, and the decoded text of its string members.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host
{
    struct JsonObjectSummary
    {
        std::vector<std::string> keys; // top-level member names, in order
        std::map<std::string, std::string> strings; // top-level string members, decoded (UTF-8)
        std::map<std::string, std::string> noteTexts; // members of a top-level "notes" object that are strings
    };

    /** The summary of `text` when it is one valid JSON object (surrounding
        white space allowed, nothing else); nullopt for anything else.
    */
    std::optional<JsonObjectSummary> summariseJsonObject (std::string_view text);

    /** Appends the UTF-8 bytes of one code point. */
    void appendUtf8 (std::string& out, std::uint32_t codePoint);
}
