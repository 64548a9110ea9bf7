/*
 * Asks the short-path service for a path's short form and adjusts its case to the file system. An
 * empty form ends the work early.
 */
#include "fileops/short_form.h"

#include <algorithm>

#include "errors/ErrorFrame.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/short_paths.h"

namespace kestrel {

using namespace platform;

std::string ShortForm(ErrorFrame& frame, const std::string& path) {
  std::string form;
  frame.step([&] { form = Svc().shortPaths->ShortPathName(path); });
  if (!frame.test([&] { return !form.empty(); })) return {};
  frame.step([&] {
    // Upper case names another file where names keep their case.
    if (!Svc().files->NamesIgnoreCase())
      return;
    // Only ASCII letters change, so the bytes of other UTF-8 characters stay intact: "/docs/é.txt"
    // becomes "/DOCS/é.TXT".
    std::transform(form.begin(), form.end(), form.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  });
  return form;
}

}  // namespace kestrel
