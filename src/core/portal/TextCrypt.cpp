/*
 * Shifts text through a 36-character alphabet by a key, and swaps two characters in a fixed-size
 * field. Both crypt directions share Transform and differ only in the sign given to the key index.
 * SwapDigits stands apart: it is static and uses no alphabet.
 */
#include "TextCrypt.h"

#include <cstdio>
#include <cstring>
#include <string.h>

TextCrypt::TextCrypt(std::string_view alphabet) : m_alphabet(alphabet) {}

int TextCrypt::ASCII_ToIndex(char chr) const
{
    // Unsigned, so bytes from 0x80 up compare above 'Z' instead of as negative values.
    const unsigned char c = static_cast<unsigned char>(chr);
    if (c > 'Z') {
        std::fputs("Fatal error!!!!!!!! interner Schluessel1 korrupt!!!!!!!!!\n ", stdout);
        std::fflush(stdout);
        return ASCII_ToIndex('Z');
    }
    const std::size_t pos = m_alphabet.find(static_cast<char>(c));
    if (pos == std::string_view::npos || c == '\0') {
        // Between '9' and 'A', or below '0': position 36, which the modulo of
        // the crypt routines turns into 0.
        std::fputs("Fatal error!!!!!!!! interner Schluessel12 korrupt!!!!!!!!!\n ", stdout);
        std::fflush(stdout);
        return 36;
    }
    return static_cast<int>(pos);
}

char* TextCrypt::Transform(const char* input_key, const char* private_key, char* result_buf, unsigned cnt,
                           int sign) const
{
    const std::size_t n = ::strnlen(input_key, cnt);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding 36 keeps the dividend from going negative when subtracting: indexes 2 and 5 give
        // 2 - 5 + 36 = 33.
        const int pos = (ASCII_ToIndex(input_key[i]) + sign * ASCII_ToIndex(private_key[i]) + 36) % 36;
        result_buf[i] = m_alphabet[static_cast<std::size_t>(pos)];
    }
    result_buf[n] = '\0';
    return result_buf;
}

char* TextCrypt::LightASCIICrypt(const char* input_key, const char* private_key, char* result_buf,
                                 unsigned cnt) const
{
    return Transform(input_key, private_key, result_buf, cnt, 1);
}

char* TextCrypt::LightASCIIDeCrypt(const char* input_key, const char* private_key, char* result_buf,
                                   unsigned cnt) const
{
    return Transform(input_key, private_key, result_buf, cnt, -1);
}

char* TextCrypt::SwapDigits(char* input_output, unsigned posA, unsigned posB)
{
    if (posA > kFieldSize - 1)
        posA = kFieldSize - 1;
    if (posB > kFieldSize - 1)
        posB = kFieldSize - 1;
    char text[kFieldSize] = {};
    const std::size_t len = ::strnlen(input_output, kFieldSize);
    std::memcpy(text, input_output, len);
    char field[kFieldSize] = {};
    std::memcpy(field, text, len);
    // Both reads come from the untouched copy, so neither write can spoil the other.
    field[posB] = text[posA];
    field[posA] = text[posB];
    // Measured again because a swapped-in zero shortens the text: "ABC" with positions 1 and 5
    // leaves "A", and the rest of the field is cleared.
    const std::size_t new_len = ::strnlen(field, kFieldSize);
    std::memset(input_output, 0, kFieldSize);
    std::memcpy(input_output, field, new_len);
    return input_output;
}
