#pragma once
// The toolkit tests' world: the real Linux files and drives services, the Qt toolkit, a small form
// with the browsing lists, a label, buttons, a text box and menus, on a real temporary folder; and
// helpers that answer a modal window or pop-up menu by polling, each with a timeout.
#include <QAbstractItemView>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_files.h"
#include "platform/menu.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/services.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

// 7200 x 3600 twips: a 480 x 240 pixel client area.
class BrowseForm : public platform::Form {
 public:
  BrowseForm();
  platform::Frame frame{*this, "fLists", nullptr, 0, 0, 7200, 3000};
  platform::DriveListBox drive{*this, "Drive1", &frame, 0, 0, 3000, 315};
  platform::DirListBox dir{*this, "Dir1", &frame, 0, 400, 3000, 2550};
  platform::FileListBox file{*this, "File1", &frame, 3100, 0, 3900, 2900};
  platform::Label status{*this, "lblStatus", nullptr, 60, 3100, 4000, 210};
  platform::TextBox name{*this, "txtName", nullptr, 4200, 3050, 1500, 315};
  platform::CommandButton compress{*this, "cmdCompress", nullptr, 5800, 3050, 360, 330};
  platform::CommandButton ok{*this, "cmdOK", nullptr, 6250, 3050, 900, 330};
  platform::Image splitter{*this, "imgSplitter", &frame, 3000, 400, 100, 1200};
  platform::PictureBox swatch{*this, "picSwatch", nullptr, 7050, 3050, 150, 150};
  platform::Line rule{*this, "Line1", nullptr, 30, 3015, 7000, 3015, 0x000000FF};
  platform::Menu mnuFile{*this, "mnuFile", "&File"};
  platform::Menu mnuOpen{*this, "mnuOpen", "&Open", &mnuFile};
  platform::Menu mhelp{*this, "mhelp", "&Help"};
  platform::Menu mcontents{*this, "mcontents", "&Contents", &mhelp};
  platform::Menu mnuPopUp{*this, "mnuPopUp", "PopUp"};
  platform::Menu mPopUp0{*this, "mPopUp", "First", &mnuPopUp, 0};
  platform::Menu mPopUp1{*this, "mPopUp", "-", &mnuPopUp, 1};
  platform::Menu mPopUp2{*this, "mPopUp", "Hidden", &mnuPopUp, 2};
  platform::Menu mPopUp3{*this, "mPopUp", "Second", &mnuPopUp, 3};

  std::vector<std::string> log;  // the events raised, as "Control.Event(args)"
  int16_t swallowKey = 0;        // a key the text box and the file list swallow
  int16_t cancelUnloads = 0;     // unloads cancelled before one goes through
};

class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the form and shows it (modeless), waiting until its window is exposed.
  void ShowForm();
  QWidget* Window() const { return toolkit.WindowOf(*form); }
  // The widget that draws a control of the form.
  QWidget* WidgetOf(const platform::Control& control) const;
  template <class W>
  W* WidgetAs(const platform::Control& control) const {
    return qobject_cast<W*>(WidgetOf(control));
  }
  // Runs posted deletes and events, so views given up are really gone.
  static void Flush();

  TempDir tmp;
  std::unique_ptr<platform::LinuxFiles> files;
  std::unique_ptr<platform::LinuxDrives> drives;
  platform::QtToolkit toolkit;
  std::unique_ptr<BrowseForm> form;
  platform::Services saved;
  std::string mountInfo;  // the drives service reads this mount table
};

// The texts of a list view's rows.
std::vector<std::string> RowTexts(const QAbstractItemView& view);
// The centre of a row in the view's viewport (the view laid out first).
QPoint RowCentre(QAbstractItemView& view, int row);
// A user's double click on a row: press, release, double click, release, as a real mouse sends them.
void DoubleClickRow(QAbstractItemView& view, int row);

// Runs act on the first window that becomes modal (a box, a modal form) once the current call starts
// its wait. Polls every 10 ms; after timeoutMs it records a failure and closes the window, so a test
// never hangs.
void WhenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);
// The same for the next pop-up menu.
void WhenPopup(std::function<void(QWidget*)> act, int timeoutMs = 5000);

}  // namespace kestrel::test
