#include "JsonSummary.h"

#include <cstdint>

namespace host
{
    namespace
    {
        class Reader
        {
        public:
            explicit Reader (std::string_view textIn) : text (textIn) {}

            std::optional<JsonObjectSummary> readDocument()
            {
                JsonObjectSummary summary;
                skipSpace();

                if (! object (&summary, 0))
                    return std::nullopt;

                skipSpace();
                return pos == text.size() ? std::optional (summary) : std::nullopt;
            }

        private:
            static constexpr int maxDepth = 64;

            std::string_view text;
            std::size_t pos = 0;

            bool atEnd() const { return pos >= text.size(); }
            char peek() const { return atEnd() ? '\0' : text[pos]; }

            bool take (char c)
            {
                if (atEnd() || text[pos] != c)
                    return false;

                ++pos;
                return true;
            }

            void skipSpace()
            {
                while (! atEnd() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
                    ++pos;
            }

            // `top` collects the members of the root object, `notes` those of
            // its "notes" member; nested values are only checked.
            bool object (JsonObjectSummary* top, int depth, std::map<std::string, std::string>* notes = nullptr)
            {
                if (depth > maxDepth || ! take ('{'))
                    return false;

                skipSpace();

                if (take ('}'))
                    return true;

                for (;;)
                {
                    std::string name;
                    skipSpace();

                    if (! string (name))
                        return false;

                    skipSpace();

                    if (! take (':'))
                        return false;

                    skipSpace();

                    std::string stringValue;
                    bool isString = false;
                    auto* nested = (top != nullptr && name == "notes") ? &top->noteTexts : nullptr;

                    if (! value (depth, stringValue, isString, nested))
                        return false;

                    if (top != nullptr)
                    {
                        top->keys.push_back (name);

                        if (isString)
                            top->strings[name] = stringValue;
                    }

                    if (notes != nullptr && isString)
                        (*notes)[name] = stringValue;

                    skipSpace();

                    if (take ('}'))
                        return true;

                    if (! take (','))
                        return false;
                }
            }

            bool array (int depth)
            {
                if (depth > maxDepth || ! take ('['))
                    return false;

                skipSpace();

                if (take (']'))
                    return true;

                for (;;)
                {
                    std::string ignored;
                    bool isString = false;
                    skipSpace();

                    if (! value (depth, ignored, isString, nullptr))
                        return false;

                    skipSpace();

                    if (take (']'))
                        return true;

                    if (! take (','))
                        return false;
                }
            }

            bool value (int depth, std::string& stringValue, bool& isString, std::map<std::string, std::string>* notes)
            {
                switch (peek())
                {
                    case '{':
                        return object (nullptr, depth + 1, notes);
                    case '[':
                        return array (depth + 1);
                    case '"':
                        isString = true;
                        return string (stringValue);
                    case 't':
                        return literal ("true");
                    case 'f':
                        return literal ("false");
                    case 'n':
                        return literal ("null");
                    default:
                        return number();
                }
            }

            bool literal (std::string_view word)
            {
                if (text.substr (pos, word.size()) != word)
                    return false;

                pos += word.size();
                return true;
            }

            bool digits()
            {
                const auto start = pos;

                while (peek() >= '0' && peek() <= '9')
                    ++pos;

                return pos > start;
            }

            bool number()
            {
                take ('-');

                if (! take ('0') && ! digits())
                    return false;

                if (take ('.') && ! digits())
                    return false;

                if (take ('e') || take ('E'))
                {
                    if (! take ('+'))
                        take ('-');

                    if (! digits())
                        return false;
                }

                return true;
            }

            bool hex4 (std::uint32_t& result)
            {
                if (pos + 4 > text.size())
                    return false;

                result = 0;

                for (int i = 0; i < 4; ++i)
                {
                    const auto c = text[pos++];
                    result <<= 4;

                    if (c >= '0' && c <= '9')
                        result |= (std::uint32_t) (c - '0');
                    else if (c >= 'a' && c <= 'f')
                        result |= (std::uint32_t) (c - 'a' + 10);
                    else if (c >= 'A' && c <= 'F')
                        result |= (std::uint32_t) (c - 'A' + 10);
                    else
                        return false;
                }

                return true;
            }

            bool escape (std::string& out)
            {
                const auto c = peek();
                ++pos;

                switch (c)
                {
                    case '"':
                        out += '"';
                        return true;
                    case '\\':
                        out += '\\';
                        return true;
                    case '/':
                        out += '/';
                        return true;
                    case 'b':
                        out += '\b';
                        return true;
                    case 'f':
                        out += '\f';
                        return true;
                    case 'n':
                        out += '\n';
                        return true;
                    case 'r':
                        out += '\r';
                        return true;
                    case 't':
                        out += '\t';
                        return true;
                    case 'u':
                        break;
                    default:
                        return false;
                }

                std::uint32_t unit = 0;

                if (! hex4 (unit))
                    return false;

                if (unit >= 0xd800 && unit < 0xdc00)
                {
                    std::uint32_t low = 0;

                    if (! literal ("\\u") || ! hex4 (low) || low < 0xdc00 || low >= 0xe000)
                        return false;

                    unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                }
                else if (unit >= 0xdc00 && unit < 0xe000)
                {
                    return false;
                }

                appendUtf8 (out, unit);
                return true;
            }

            bool string (std::string& out)
            {
                if (! take ('"'))
                    return false;

                while (! atEnd())
                {
                    const auto c = text[pos++];

                    if (c == '"')
                        return true;

                    if ((unsigned char) c < 0x20)
                        return false;

                    if (c == '\\')
                    {
                        if (! escape (out))
                            return false;
                    }
                    else
                    {
                        out += c;
                    }
                }

                return false;
            }
        };
    }

    std::optional<JsonObjectSummary> summariseJsonObject (std::string_view text)
    {
        return Reader (text).readDocument();
    }

    void appendUtf8 (std::string& out, std::uint32_t c)
    {
        if (c < 0x80)
        {
            out += (char) c;
        }
        else if (c < 0x800)
        {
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
