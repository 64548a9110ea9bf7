#pragma once
// The one failure type of the program: a run-time error number with its description.
// Platform code throws it; the error frame (errors/) and the few handlers of their own catch it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrel::platform {

// Error numbers as the program reports them.
namespace err {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;
constexpr int32_t DeviceIOError = 57;
constexpr int32_t FileAlreadyExists = 58;
constexpr int32_t DiskFull = 61;
constexpr int32_t DeviceUnavailable = 68;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t DiskNotReady = 71;
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t InvalidPropertyValue = 380;
constexpr int32_t InvalidPropertyArrayIndex = 381;
}  // namespace err

// The standard description of an error number ("File not found" for 53); a generic text for others.
std::string StandardDescription(int32_t number);

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int32_t number, std::string description);
  // With the standard description of the number.
  explicit RunTimeError(int32_t number);

  int32_t Number() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t number_;
  std::string description_;
};

// The run-time error for a failed system call's errno: the one place where errno values are mapped.
RunTimeError ErrorFromErrno(int errnoValue);

}  // namespace kestrel::platform
