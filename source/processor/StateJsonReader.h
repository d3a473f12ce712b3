#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

/** Reading the saved state's JSON text.

    The parser accepts exactly the texts that juce::JSON::parse accepts and
    yields the same values (int, int64, double, bool, string, null, arrays and
    objects, a repeated property name replacing the earlier value in its
    place, text after the root ignored), but it is safe on hostile input:
    nesting is bounded, integer literals wrap around instead of overflowing,
    and it never reads past the text's terminator. Objects with many
    properties are read in linear time.
*/
namespace StateJson
{
    /** Arrays and objects may nest this deep (the root counts as one); a
        deeper text is not valid.
    */
    constexpr int maxNestingDepth = 256;

    struct Member;

    /** One parsed JSON value. */
    class Value final
    {
    public:
        /** A null value. */
        Value();
        /** A scalar: void (null), bool, int, int64, double or string. */
        explicit Value (juce::var scalar);
        ~Value();

        Value (Value&&) noexcept;
        Value& operator= (Value&&) noexcept;

        static Value makeArray();
        static Value makeObject();

        bool isArray() const noexcept { return items != nullptr; }
        bool isObject() const noexcept { return members != nullptr; }

        /** The scalar (void for arrays and objects). */
        const juce::var& getScalar() const noexcept { return scalar; }

        /** The elements of an array; nullptr for anything else. */
        const std::vector<Value>* getItems() const noexcept { return items.get(); }
        std::vector<Value>* getItems() noexcept { return items.get(); }

        /** The properties of an object in document order; nullptr for
            anything else.
        */
        const std::vector<Member>* getMembers() const noexcept { return members.get(); }
        std::vector<Member>* getMembers() noexcept { return members.get(); }

        /** The property of an object with exactly this name (case
            sensitive); nullptr when there is none or this is no object.
        */
        const Value* getProperty (const char* name) const noexcept;

        /** The value as text, as juce::var::toString gives it: strings as
            they are, numbers in decimal, true and false as "1" and "0", null
            as an empty text, an array as "[Array]" and an object as "Object
            0x" and an address.
        */
        juce::String toText() const;

        /** The value as an int, as juce::var converts it, without its
            undefined cases: doubles outside the int range saturate and NaN
            gives 0; a string is read like atoi, saturating out of range.
        */
        int toInt() const noexcept;

        /** The value as a bool, as juce::var converts it (a string is true
            when it reads as a non-zero integer or is "true" or "yes" in any
            letter case).
        */
        bool toBool() const;

    private:
        juce::var scalar;
        std::unique_ptr<std::vector<Value>> items;
        std::unique_ptr<std::vector<Member>> members;

        JUCE_DECLARE_NON_COPYABLE (Value)
    };

    struct Member
    {
        juce::String name;
        Value value;
    };

    /** Parses a JSON text whose root is an object or an array. Returns
        nothing when the text is not valid; a text that is empty or only
        white space is valid and gives null.
    */
    std::optional<Value> parse (const juce::String& text);

    /** atoi without its undefined cases: leading white space, an optional
        sign and decimal digits; out-of-range values saturate.
    */
    int parseIntSaturating (const char* text) noexcept;

    /** A double converted to int, truncating; saturates outside the int
        range and gives 0 for NaN.
    */
    int doubleToIntSaturating (double value) noexcept;
}
