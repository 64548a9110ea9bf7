/*
 * Keeps numbers as decimal text in the settings store. Both readers go through Stored and
 * ParseNumber and start from the caller's default, so a failed read, bad text or a value out of
 * range leaves that default. SingleText makes text that ParseNumber can read back, whatever the
 * locale.
 */
#include "shell/settings.h"

#include <charconv>
#include <cctype>
#include <cmath>

#include "errors/skip_failure.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace kestrel {

using platform::Svc;

std::optional<double> ParseNumber(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  std::string s = text.substr(b, e - b + 1);
  // from_chars accepts a minus but no plus; a lone "+" becomes empty and gives nothing.
  if (s[0] == '+') s.erase(0, 1);
  // from_chars would also read "inf" and "nan"; requiring a final digit or point turns them away,
  // yet keeps "5.".
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.back())) || s.back() == '.')) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {
std::optional<double> Stored(const std::string& key) {
  std::string text = Svc().settings->GetSetting(kSettingsApp, kSettingsSection, key, "");
  return ParseNumber(text);
}
}  // namespace

// A setting that cannot be read is skipped: the default stands.
float ReadSingleSetting(const std::string& key, float defaultValue) {
  float value = defaultValue;
  SkipFailure([&] {
    std::optional<double> v = Stored(key);
    // Just under the largest float, so the narrowing cast stays in range.
    if (v && std::fabs(*v) <= 3.4e38) value = static_cast<float>(*v);
  });
  return value;
}

int16_t ReadIntegerSetting(const std::string& key, int16_t defaultValue) {
  int16_t value = defaultValue;
  SkipFailure([&] {
    std::optional<double> v = Stored(key);
    if (!v) return;
    double r = std::nearbyint(*v);  // the default rounding mode: half to even
    // Tested after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and leaves the
    // default.
    if (r >= -32768 && r <= 32767) value = static_cast<int16_t>(r);
  });
  return value;
}

void WriteSetting(const std::string& key, const std::string& value) {
  Svc().settings->SaveSetting(kSettingsApp, kSettingsSection, key, value);
}

std::string SingleText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  return s == "-0" ? "0" : s;
}

}  // namespace kestrel
