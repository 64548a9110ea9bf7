/*
 * Sets up the About window and handles its few events. The constructor fills in the fixed texts
 * and pictures and wires the slots; Form_Load then puts in the real version. Each click or key
 * handler ends in one of two helpers, CloseFrom or OpenLinkFrom, which run a single step under an
 * error frame named after that handler.
 */
#include "shell/frmSplash.h"

#include <string>

#include "errors/ErrorFrame.h"
#include "platform/links.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/about_text.h"

namespace kestrel {

using namespace platform;

// The numbers are joined without padding: 1 and 5 give "version 1.5", 1 and 10 give "version
// 1.10".
std::string VersionText(int major, int minor) { return "version " + std::to_string(major) + "." + std::to_string(minor); }

frmSplash::frmSplash() : Form("frmSplash", 4875, 2610) {
  BorderStyle = border::FixedDialog;
  // Without a control box there is no close button, so the click and key handlers below have to
  // close the window.
  ControlBox = false;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  CenterOnOwner = true;
  KeyPreview = true;
  Icon = "app";

  Picture1.SetBorderStyle(1);
  Image1.SetPicture("app-large");  // the program icon at its image's 32 pixels
  const Font title{"Comic Sans MS", 18, true};
  Label1.SetCaption("Kestrel");
  Label1.SetFont(title);
  // Holds the place until Form_Load writes the full text.
  Label2.SetCaption("version");
  Label2.SetFont(title);
  Label3.SetCaption(kAboutNotice);
  Label3.SetFont(Font{"Comic Sans MS", 11.25f, true});
  for (Label* l : {&Label1, &Label2, &Label3}) {
    l->SetAlignment(1);
    l->SetAutoSize(true);
  }
  imgEmailURL.SetPicture("about-email");
  imgEmailURL.SetMousePointer(pointer::Link);
  imgWebURL.SetPicture("about-web");
  imgWebURL.SetMousePointer(pointer::Link);

  Load = [this] { Form_Load(); };
  Click = [this] { Form_Click(); };
  KeyPress = [this](int16_t& key) { Form_KeyPress(key); };
  // Each control has its own Click slot, so those that should close the window are wired one by
  // one; the two links go elsewhere.
  Image1.Click = [this] { Image1_Click(); };
  Picture1.Click = [this] { Picture1_Click(); };
  Label1.Click = [this] { Label1_Click(); };
  Label2.Click = [this] { Label2_Click(); };
  Label3.Click = [this] { Label3_Click(); };
  imgWebURL.Click = [this] { imgWebURL_Click(); };
  imgEmailURL.Click = [this] { imgEmailURL_Click(); };
}

void frmSplash::Form_Load() {
  ErrorFrame frame("frmSplashForm_Load");
  frame.step([&] { Label2.SetCaption(VersionText(Svc().app.Major, Svc().app.Minor)); });
}

void frmSplash::CloseFrom(const char* handler) {
  ErrorFrame frame(std::string("frmSplash") + handler);
  // The platform:: prefix is needed: inside the class, plain Unload would name the form's event
  // slot of that name.
  frame.step([&] { platform::Unload(*this); });
}

void frmSplash::OpenLinkFrom(const char* handler, const char* address) {
  ErrorFrame frame(std::string("frmSplash") + handler);
  // Only opens the address; the About window stays up.
  frame.step([&] { Svc().links->OpenLink(address); });
}

void frmSplash::Form_Click() { CloseFrom("Form_Click"); }
void frmSplash::Form_KeyPress(int16_t&) { CloseFrom("Form_KeyPress"); }
void frmSplash::Image1_Click() { CloseFrom("Image1_Click"); }
void frmSplash::Picture1_Click() { CloseFrom("Picture1_Click"); }
void frmSplash::Label1_Click() { CloseFrom("Label1_Click"); }
void frmSplash::Label2_Click() { CloseFrom("Label2_Click"); }
void frmSplash::Label3_Click() { CloseFrom("Label3_Click"); }
void frmSplash::imgWebURL_Click() { OpenLinkFrom("imgWebURL_Click", kAboutWebLink); }
void frmSplash::imgEmailURL_Click() { OpenLinkFrom("imgEmailURL_Click", kAboutEmailLink); }

}  // namespace kestrel
