// Automation dates: days since 1899-12-30, with the time of day as the fraction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

enum class DateForm { Date, DateTime, Time };

// ISO 8601, to the second. Nothing for a date outside the years 100 to 9999.
std::optional<std::string> FormatDate(double date, DateForm form);

// Reads ISO 8601. A date with time may leave out the time, and a time its seconds.
// With `zoned`, a zone may follow the time, and the result is in UTC.
std::optional<double> ParseDate(std::string_view text, DateForm form, bool zoned = false);

}  // namespace zel
