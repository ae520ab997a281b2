/*
 * Turns RFC 3339 text into seconds and nanoseconds since 1970, writes it back, and measures
 * between two instants. The `scan_` functions share one scanner that only moves forward, so they
 * must run in the order of the text: date, clock time, then offset. `QM_TRY` hands the first
 * failure up to the caller.
 */
#include "support/utc.hpp"

#include <chrono>

#include <date/date.h>

#include "support/numbers.hpp"

inline namespace support {
namespace {

/// Takes a timestamp apart from the left.
class TimestampScanner {
 public:
  explicit TimestampScanner(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  // Consumes one character on a match and nothing otherwise, so a caller can go on to try another
  // choice.
  bool take(std::string_view choices) {
    if (at_end() || !choices.contains(rest_[0])) return false;
    rest_.remove_prefix(1);
    return true;
  }

  Result<> expect(std::string_view choices) {
    if (!take(choices)) return mismatch();
    return {};
  }

  // Takes exactly `digits` digits, so "7" is no month but "07" is. The range is checked after they
  // are consumed.
  Result<int> number(int digits, int maximum) {
    int value = 0;
    while (digits-- > 0) value = 10 * value + QM_TRY(digit());
    if (value > maximum) return failure("input is out of range");
    return value;
  }

  /// Digits beyond the ninth are dropped.
  Result<std::uint32_t> fraction_ns() {
    // ".25" gives 2 * 100'000'000 + 5 * 10'000'000. After nine digits `place` divides down to 0,
    // so later ones add nothing.
    std::uint32_t place = 100'000'000;
    std::uint32_t value = place * QM_TRY(digit());
    while (const auto next = digit()) value += (place /= 10) * *next;
    return value;
  }

 private:
  Result<int> digit() {
    // Meaningless for a character that is no digit, but then `expect` fails before it is returned.
    const int value = at_end() ? 0 : rest_[0] - '0';
    QM_TRY(expect("0123456789"));
    return value;
  }

  std::unexpected<std::string> mismatch() const {
    return failure("{}", at_end() ? "premature end of input" : "input contains invalid characters");
  }

  std::string_view rest_;
};

Result<std::int64_t> scan_date_s(TimestampScanner& scanner) {
  const int year = QM_TRY(scanner.number(4, 9999));
  QM_TRY(scanner.expect("-"));
  const int month = QM_TRY(scanner.number(2, 12));
  QM_TRY(scanner.expect("-"));
  const date::year_month_day day = date::year(year) / month / QM_TRY(scanner.number(2, 31));
  // Catches what the separate ranges let through, such as month 00 or February 30.
  if (!day.ok()) return failure("input is out of range");
  return date::sys_seconds(date::sys_days(day)).time_since_epoch().count();
}

Result<int> scan_hours_and_minutes_s(TimestampScanner& scanner) {
  const int hours = QM_TRY(scanner.number(2, 23));
  QM_TRY(scanner.expect(":"));
  return 3600 * hours + 60 * QM_TRY(scanner.number(2, 59));
}

Result<int> scan_offset_s(TimestampScanner& scanner) {
  if (scanner.take("Zz")) return 0;
  if (scanner.take("-")) return -QM_TRY(scan_hours_and_minutes_s(scanner));
  QM_TRY(scanner.expect("+"));
  return scan_hours_and_minutes_s(scanner);
}

}  // namespace

UtcTime UtcTime::now() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // Rounding down, not toward zero, keeps the nanoseconds non-negative before 1970 too.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  return {seconds.count(), static_cast<std::uint32_t>(std::chrono::nanoseconds(since_epoch - seconds).count())};
}

Result<UtcTime> UtcTime::from_rfc3339(std::string_view text) {
  constexpr int leap_second = 60;
  TimestampScanner scanner(text);
  UtcTime time{QM_TRY(scan_date_s(scanner))};
  QM_TRY(scanner.expect("Tt "));
  time.unix_s += QM_TRY(scan_hours_and_minutes_s(scanner));
  QM_TRY(scanner.expect(":"));
  // A second of 60 is accepted in any minute and carries over: 23:59:60 becomes 00:00:00 of the
  // next day.
  time.unix_s += QM_TRY(scanner.number(2, leap_second));
  if (scanner.take(".")) time.nanoseconds = QM_TRY(scanner.fraction_ns());
  // Local time is ahead of UTC by its offset: 12:00+02:00 is 10:00 UTC.
  time.unix_s -= QM_TRY(scan_offset_s(scanner));
  if (!scanner.at_end()) return failure("trailing input");
  return time;
}

std::string UtcTime::to_rfc3339() const {
  std::string fraction = fmt::format(".{:09}", nanoseconds);
  while (fraction.ends_with("000")) fraction.resize(fraction.size() - 3);
  return fmt::format("{}{}+00:00", format("%FT%T"), nanoseconds == 0 ? "" : fraction);
}

std::string UtcTime::format(const char* pattern) const {
  return date::format(pattern, date::sys_seconds(std::chrono::seconds(unix_s)));
}

std::int64_t UtcTime::seconds_until(UtcTime other) const {
  const std::int64_t seconds = saturating_sub(other.unix_s, unix_s);
  // From 1.9 s to 3.1 s the seconds differ by 2, but only 1 whole second passes.
  if (seconds > 0 && other.nanoseconds < nanoseconds) return seconds - 1;
  if (seconds < 0 && other.nanoseconds > nanoseconds) return seconds + 1;
  return seconds;
}

}  // namespace support
