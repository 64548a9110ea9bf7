#pragma once
// The program's remembered values: application "Kestrel", section "Settings".
#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

inline constexpr const char* kSettingsApp = "Kestrel";
inline constexpr const char* kSettingsSection = "Settings";

// A stored text read as a number: optional blanks and sign, decimal digits, a fraction, an exponent.
// Anything else, or a value that is not finite, gives nothing.
std::optional<double> ParseNumber(const std::string& text);

// The key's value as a single-precision number; its default when missing or not a number.
float ReadSingleSetting(const std::string& key, float defaultValue);
// The key's value as a 16-bit integer (rounded half to even); its default when missing, not a
// number or out of range.
int16_t ReadIntegerSetting(const std::string& key, int16_t defaultValue);
// Writes the key. Throws RunTimeError when the store cannot be written.
void WriteSetting(const std::string& key, const std::string& value);

// A single-precision value as decimal text, without exponent: 1000 gives "1000", 1234.5 "1234.5".
std::string SingleText(float value);

}  // namespace kestrel
