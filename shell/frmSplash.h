#pragma once
// The About window: product name, version, notice and two links. No title bar; centred on its
// owner; closes on a click anywhere but the links, and on any character key.
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

namespace kestrel {

class frmSplash : public platform::Form {
 public:
  frmSplash();

  platform::PictureBox Picture1{*this, "Picture1", nullptr, 120, 195, 615, 615};
  platform::Image Image1{*this, "Image1", &Picture1, 60, 15, 480, 480};
  platform::Label Label1{*this, "Label1", nullptr, 855, 120, 3915, 525};
  platform::Label Label2{*this, "Label2", nullptr, 2790, 690, 1980, 525};
  platform::Label Label3{*this, "Label3", nullptr, 1260, 1335, 3510, 315};
  platform::Image imgEmailURL{*this, "imgEmailURL", nullptr, 3075, 1935, 2085, 270};
  platform::Image imgWebURL{*this, "imgWebURL", nullptr, 2715, 2235, 2085, 270};

  void Form_Load();
  void Form_Click();
  void Form_KeyPress(int16_t& KeyAscii);
  void Image1_Click();
  void Picture1_Click();
  void Label1_Click();
  void Label2_Click();
  void Label3_Click();
  void imgWebURL_Click();
  void imgEmailURL_Click();

 private:
  // One step under the handler's frame: unload the window.
  void CloseFrom(const char* handler);
  void OpenLinkFrom(const char* handler, const char* address);
};

}  // namespace kestrel
