#pragma once
// Sets (or unsets, for a null value) an environment variable for one scope and puts the old value
// back when it ends. TZ changes take effect at once (tzset).
#include <ctime>
#include <cstdlib>
#include <string>

namespace kestrel::test {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(had_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
    tzset();
  }
  std::string name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace kestrel::test
