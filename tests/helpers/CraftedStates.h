#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

/** Crafted state documents that attack the reader's bookkeeping: object
    names that all share one std::hash value, and many notes out of order.
*/
namespace CraftedStates
{
    /** The text as a JSON string, every byte below 0x20 escaped. */
    inline std::string quoted (std::string_view bytes)
    {
        static constexpr char hex[] = "0123456789abcdef";
        std::string out = "\"";

        for (const auto c : bytes)
        {
            const auto byte = (unsigned char) c;

            if (c == '"' || c == '\\')
                out += { '\\', c };
            else if (byte < 0x20)
                out += { '\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf] };
            else
                out += c;
        }

        return out + "\"";
    }

    /** `count` different 32-byte names of the bytes 0x01..0x7f (plain ASCII
        in JSON, some escaped) on which libstdc++'s std::hash, MurmurHash2
        with a fixed seed, gives one value. Its step for an 8-byte block is
        invertible, so for any first block a second one can be chosen that
        leads to one common state: a few hundred such pairs lead from the
        start to one state, as many from there to a second, and every prefix
        joined to every suffix makes a name.
    */
    inline std::vector<std::string> namesSharingOneHash (size_t count)
    {
        constexpr std::uint64_t mul = 0xc6a4a7935bd1e995ull, seed = 0xc70f6907ull;
        constexpr size_t nameLength = 32;

        auto inverse = mul; // Newton's iteration for the inverse modulo 2^64

        for (int i = 0; i < 6; ++i)
            inverse *= 2 - mul * inverse;

        const auto shiftMix = [] (std::uint64_t v) { return v ^ (v >> 47); };
        const auto step = [&] (std::uint64_t state, std::uint64_t block) { return (state ^ (shiftMix (block * mul) * mul)) * mul; };
        const auto blockFor = [&] (std::uint64_t state, std::uint64_t next) {
            // The block that takes `state` to `next`.
            return shiftMix ((next * inverse ^ state) * inverse) * inverse;
        };

        const auto isUsable = [] (std::uint64_t block) {
            for (int i = 0; i < 8; ++i)
            {
                const auto byte = (block >> (8 * i)) & 0xff;

                if (byte == 0 || byte >= 0x80)
                    return false;
            }

            return true;
        };

        std::uint64_t counter = 0;

        // `n` 16-byte pieces that all lead from `from` to the state returned.
        const auto pieces = [&] (std::uint64_t from, size_t n, std::vector<std::string>& out) {
            constexpr std::uint64_t base = 0x4141414141414141ull; // "AAAAAAAA"
            const auto to = step (step (from, base), base);

            while (out.size() < n)
            {
                // The counter's digits in base 127, each one more than its value.
                std::uint64_t first = 0;

                for (auto digits = counter++, i = (std::uint64_t) 0; i < 8; ++i, digits /= 0x7f)
                    first |= (1 + digits % 0x7f) << (8 * i);

                const auto second = blockFor (step (from, first), to);

                if (! isUsable (second))
                    continue;

                std::string piece (16, ' ');
                std::memcpy (piece.data(), &first, 8); // little-endian, as the hash loads it
                std::memcpy (piece.data() + 8, &second, 8);
                out.push_back (std::move (piece));
            }

            return to;
        };

        size_t side = 1;

        while (side * side < count)
            ++side;

        std::vector<std::string> prefixes, suffixes;
        const auto middle = pieces (seed ^ (nameLength * mul), side, prefixes);
        pieces (middle, side, suffixes);

        std::vector<std::string> names;

        for (const auto& prefix : prefixes)
            for (const auto& suffix : suffixes)
                if (names.size() < count)
                    names.push_back (prefix + suffix);

        std::shuffle (names.begin(), names.end(), std::mt19937_64 (7));
        return names;
    }

    /** `count` random 32-byte names of the same bytes, for comparison. */
    inline std::vector<std::string> randomNames (size_t count)
    {
        std::mt19937_64 random (8);
        std::vector<std::string> names;

        while (names.size() < count)
        {
            std::string text (32, ' ');

            for (auto& c : text)
                c = (char) (1 + random() % 0x7f);

            names.push_back (std::move (text));
        }

        return names;
    }

    /** A document whose "notes" hold one note per name, "n" and its index. */
    inline std::string notesDocument (const std::vector<std::string>& names)
    {
        std::string text = "{\"sticky\": \"kept\", \"notes\": {";

        for (size_t i = 0; i < names.size(); ++i)
            text += std::string (i == 0 ? "" : ", ") + CraftedStates::quoted (names[i]) + ": \"n" + std::to_string (i) + "\"";

        return text + "}}";
    }

    /** `count` different day keys, in ascending order. */
    inline std::vector<std::string> dayKeys (size_t count)
    {
        std::vector<std::string> keys;
        keys.reserve (count);

        for (size_t i = 0; i < count; ++i)
        {
            char key[32];
            std::snprintf (key, sizeof (key), "%04d-%02d-%02d", 1000 + (int) (i / 372), 1 + (int) (i / 31 % 12), 1 + (int) (i % 31));
            keys.emplace_back (key);
        }

        return keys;
    }

    /** The same keys in a random order. */
    inline std::vector<std::string> shuffled (std::vector<std::string> keys)
    {
        std::shuffle (keys.begin(), keys.end(), std::mt19937_64 (9));
        return keys;
    }
}
