#pragma once
// The per-user settings store: text values addressed by application name, section and key.
#include <string>

namespace kestrel::platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or defaultValue when the key is missing.
  virtual std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& defaultValue) = 0;
  // Stores the text, creating the key when needed. Throws RunTimeError when the store cannot be written.
  virtual void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& value) = 0;
};

}  // namespace kestrel::platform
