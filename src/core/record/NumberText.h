// Numbers in texts, always with a point as the decimal separator, whatever
// LC_NUMERIC holds (the C locale's rules, applied per call).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// printf-style formatting in the C locale: FormatC("%.2f", 3.3) is "3.30".
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number with two decimals and a point ("%.2f").
std::string TwoDecimals(double value);

// The leading number of a text as strtod reads it in the C locale (leading
// blanks skipped, the rest after the number ignored): "12.5 V" gives 12.5.
// Nothing when the text does not begin with a number.
std::optional<double> ParseLeadingNumber(std::string_view text);

// The whole text as one number (blanks around it allowed), C locale.
std::optional<double> ParseNumber(std::string_view text);
