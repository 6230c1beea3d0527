#include "Date.h"

#include <chrono>
#include <cmath>

#include "Text.h"

namespace zel {
namespace {

using namespace std::chrono;
using Seconds = duration<double>;

constexpr sys_days kEpoch = year(1899) / 12 / 30;
constexpr sys_days kFirstDay = year(100) / 1 / 1;
constexpr sys_days kLastDay = year(9999) / 12 / 31;

std::string Padded(long long number, std::size_t width) {
    const std::string digits = std::to_string(number);
    return std::string(width - digits.size(), '0') + digits;
}

bool Take(std::string_view& text, char c) {
    if (!text.starts_with(c)) return false;
    text.remove_prefix(1);
    return true;
}

std::optional<unsigned> TakeField(std::string_view& text, std::size_t width, unsigned max) {
    if (text.size() < width) return std::nullopt;
    const auto value = ParseInteger<unsigned>(text.substr(0, width));
    text.remove_prefix(width);
    return value && *value <= max ? value : std::nullopt;
}

std::optional<sys_days> TakeDay(std::string_view& text) {
    const auto y = TakeField(text, 4, 9999);
    const auto m = Take(text, '-') ? TakeField(text, 2, 12) : std::nullopt;
    const auto d = Take(text, '-') ? TakeField(text, 2, 31) : std::nullopt;
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date(year(static_cast<int>(*y)), month(*m), day(*d));
    if (!date.ok() || sys_days(date) < kFirstDay) return std::nullopt;
    return date;
}

std::optional<Seconds> TakeHoursAndMinutes(std::string_view& text) {
    const auto h = TakeField(text, 2, 23);
    const auto m = Take(text, ':') ? TakeField(text, 2, 59) : std::nullopt;
    if (!h || !m) return std::nullopt;
    return hours(*h) + minutes(*m);
}

std::optional<Seconds> TakeTime(std::string_view& text) {
    const auto time = TakeHoursAndMinutes(text);
    if (!time || !Take(text, ':')) return time;
    const auto s = TakeField(text, 2, 59);
    if (!s) return std::nullopt;
    if (!text.starts_with('.')) return *time + seconds(*s);
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789", 1));
    text.remove_prefix(digits.size());
    const auto fraction = ParseNumber(digits);
    if (!fraction) return std::nullopt;
    return *time + Seconds(*s + *fraction);
}

std::optional<Seconds> TakeZone(std::string_view& text) {
    if (text.empty() || Take(text, 'Z')) return Seconds(0);
    if (Take(text, '+')) return TakeHoursAndMinutes(text);
    const auto west = Take(text, '-') ? TakeHoursAndMinutes(text) : std::nullopt;
    if (!west) return std::nullopt;
    return -*west;
}

}  // namespace

std::optional<std::string> FormatDate(double date, DateForm form) {
    if (!std::isfinite(date) || std::abs(date) > 1e7) return std::nullopt;
    // Before the epoch the days count backwards, but the time of day still counts forwards.
    double wholeDays = 0;
    const double timeOfDay = std::abs(std::modf(date, &wholeDays));
    const auto moment =
        kEpoch + days(std::lround(wholeDays)) + seconds(std::lround(timeOfDay * 86400));
    const sys_days today = floor<days>(moment);
    if (today < kFirstDay || today > kLastDay) return std::nullopt;

    const year_month_day ymd(today);
    const hh_mm_ss time(moment - today);
    const std::string dayText = Padded(static_cast<int>(ymd.year()), 4) + '-' +
                                Padded(static_cast<unsigned>(ymd.month()), 2) + '-' +
                                Padded(static_cast<unsigned>(ymd.day()), 2);
    const std::string timeText = Padded(time.hours().count(), 2) + ':' +
                                 Padded(time.minutes().count(), 2) + ':' +
                                 Padded(time.seconds().count(), 2);
    if (form == DateForm::DateTime) return dayText + 'T' + timeText;
    return form == DateForm::Date ? dayText : timeText;
}

std::optional<double> ParseDate(std::string_view text, DateForm form, bool zoned) {
    const auto today = form == DateForm::Time ? kEpoch : TakeDay(text);
    std::optional<Seconds> time = Seconds(0);
    std::optional<Seconds> zone = Seconds(0);
    if (form == DateForm::Time || (form == DateForm::DateTime && Take(text, 'T'))) {
        time = TakeTime(text);
        if (zoned) zone = TakeZone(text);
    }
    if (!today || !time || !zone || !text.empty()) return std::nullopt;

    const Seconds sinceEpoch = *today - kEpoch + *time - *zone;
    const days wholeDays = floor<days>(sinceEpoch);
    const double timeOfDay = (sinceEpoch - wholeDays) / days(1);
    const auto count = static_cast<double>(wholeDays.count());
    if (form == DateForm::Time) return timeOfDay;
    return count < 0 ? count - timeOfDay : count + timeOfDay;
}

}  // namespace zel
