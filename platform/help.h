#pragma once
// The help viewer: shows the program's help file, a collection of topics with contents, a keyword
// index, full-text search and numbered pop-up topics.
// helpFile is the help file's path. A help file that is missing or damaged is the viewer's to
// report in its own window; the calls throw RunTimeError only when the viewer itself cannot be
// started (its per-user cache cannot be made, its database driver is missing).
#include <string>

namespace kestrel::platform {

class Help {
 public:
  virtual ~Help() = default;
  // Opens the viewer on the help's contents.
  virtual void Contents(const std::string& helpFile) = 0;
  // Opens the viewer's keyword index with keyword typed in its search field (empty: nothing typed).
  virtual void PartialKey(const std::string& helpFile, const std::string& keyword) = 0;
  // Shows the pop-up topic with this number at the mouse pointer.
  virtual void ContextPopup(const std::string& helpFile, int topic) = 0;
};

}  // namespace kestrel::platform
