#pragma once
// An event of a form, control or menu: one handler, raised by the control model.
#include <functional>
#include <utility>

namespace kestrel::platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event& operator=(Handler handler) {
    handler_ = std::move(handler);
    return *this;
  }
  // Raises the event; an event without a handler does nothing.
  void operator()(Args... args) const {
    if (handler_) handler_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(handler_); }

 private:
  Handler handler_;
};

}  // namespace kestrel::platform
