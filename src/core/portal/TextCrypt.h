// TextCrypt: the small scrambler of the portal's access key. It works on
// texts of the 36-character alphabet (A-Z and 0-9 in the order of the
// portal settings), position by position, modulo 36.
#pragma once

#include <string_view>

class TextCrypt {
public:
    // Size of the working character fields (without their terminator).
    static constexpr unsigned kFieldSize = 30;

    // `alphabet`: the 36 characters in their order (checked by the settings
    // loader); it must outlive the object.
    explicit TextCrypt(std::string_view alphabet);

    // The character's position in the alphabet, 0 to 35. A character above
    // 'Z' counts as 'Z', one between '9' and 'A' (or below '0') as 36; both
    // write a line to standard output and the caller goes on.
    int ASCII_ToIndex(char chr) const;

    // result_buf[i] := alphabet[(index(input_key[i]) + index(private_key[i])) % 36]
    // for i below the smaller of strlen(input_key) and cnt, then a
    // terminator. private_key must have that many characters and result_buf
    // room for them and the terminator. Returns result_buf.
    char* LightASCIICrypt(const char* input_key, const char* private_key, char* result_buf, unsigned cnt) const;
    // The same with (index(input_key[i]) - index(private_key[i]) + 36) % 36:
    // undoes LightASCIICrypt with the same key.
    char* LightASCIIDeCrypt(const char* input_key, const char* private_key, char* result_buf, unsigned cnt) const;

    // Exchanges the characters at posA and posB (above 29 count as 29) of
    // the text in a field of kFieldSize characters (zero padded). A position
    // at or past the text's end brings a zero in, so the text ends there.
    // Returns input_output.
    static char* SwapDigits(char* input_output, unsigned posA, unsigned posB);

private:
    char* Transform(const char* input_key, const char* private_key, char* result_buf, unsigned cnt,
                    int sign) const;

    std::string_view m_alphabet;
};
