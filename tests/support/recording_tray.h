#pragma once
// A tray area that records every call instead of showing icons; the test decides whether the
// desktop has a tray and may announce a change.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell_tray.h"

namespace kestrel::test {

class RecordingTray : public platform::TrayArea {
 public:
  struct Call {
    uint32_t message;
    platform::NOTIFYICONDATA data;
  };
  std::vector<Call> calls;
  std::map<std::pair<int32_t, uint32_t>, platform::NOTIFYICONDATA> shown;  // the icons there now
  bool available = true;

  bool Shell_NotifyIconA(uint32_t dwMessage, const platform::NOTIFYICONDATA& data) override {
    calls.push_back({dwMessage, data});
    const auto key = std::make_pair(data.hWnd, data.uID);
    if (dwMessage == platform::NIM_ADD) return shown.emplace(key, data).second;
    if (dwMessage == platform::NIM_DELETE) return shown.erase(key) == 1;
    return false;
  }
  bool Available() override { return available; }
  void OnAvailabilityChanged(std::function<void(bool)> listener) override { listener_ = std::move(listener); }

  // The desktop's tray comes or goes.
  void SetAvailable(bool v) {
    available = v;
    if (listener_) listener_(v);
  }
  bool Listening() const { return static_cast<bool>(listener_); }

 private:
  std::function<void(bool)> listener_;
};

}  // namespace kestrel::test
