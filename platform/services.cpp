/*
 * Keeps one Services record, built on the first call, for all callers.
 */
#include "platform/services.h"

namespace kestrel::platform {

Services& Svc() {
  static Services services;
  return services;
}

}  // namespace kestrel::platform
