// Every window of the program drawn by the real Qt widgets (offscreen, or on the X server the test
// is given), each text measured against its box by the text-fit check: the main window with each
// status line, both Save In dialogs, the About window, a box of every style, the Rename box, the
// help window. The
// same binary runs at several scale factors and resolutions, in two locales (see CMakeLists.txt);
// a picture of each window goes to the build's artefacts.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "fileops/frmSaveDirectory.h"
#include "fileops/frmSaveDirectoryExpand.h"
#include "platform/qt/help/help_viewer.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/qt/views/input_box.h"
#include "platform/qt/views/message_box.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "tests/looks/text_fit.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::Form;

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

// Runs open, which shows a modal box of type Box and returns once it is closed. When the box is on
// the screen (a box is laid out again when it gets there) check sees it, then close closes it.
// False when it never got there in 5 s; it is closed then too, so the test fails and does not hang.
template <typename Box>
bool CheckWhenOnScreen(const std::function<void()>& open, const std::function<void(Box&)>& check,
                       const std::function<void(Box&)>& close) {
  bool checked = false;
  auto* timer = new QTimer(qApp);
  QDeadlineTimer deadline(5000);
  QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
    auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
    if (box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed()) {
      checked = true;
      check(*box);
      close(*box);
    }
    if (checked || deadline.hasExpired()) {
      if (!checked && box) close(*box);
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
  open();
  return checked;
}

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Svc().toolkit = &toolkit;
    main = std::make_unique<frmMain>();
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit.WindowOf(*main), 5000));
  }
  void TearDown() override {
    if (main->IsLoaded()) platform::Unload(*main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Shows a form modeless, checks it and keeps its picture.
  void CheckForm(Form& form, const std::string& name) {
    form.Show();
    QWidget* window = toolkit.WindowOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    EXPECT_EQ(Joined(test::TextFitProblems(*window)), "") << name;
    test::SaveLook(*window, name);
  }

  test::ProgramServices env;
  platform::QtToolkit toolkit;
  std::unique_ptr<frmMain> main;
};

// A window made to fail: a caption in a box too narrow and too low for it, a button too narrow, a
// picture wider than its box and a label pushed past the window's edge.
TEST_F(TextFit, FindsEveryTextAndPictureThatDoesNotFit) {
  class Cramped : public Form {
   public:
    Cramped() : Form("frmCramped", 3000, 1500) {}
    platform::Label narrow{*this, "lblNarrow", nullptr, 100, 100, 300, 195};
    platform::Label low{*this, "lblLow", nullptr, 100, 400, 2000, 60};
    platform::Label outside{*this, "lblOutside", nullptr, 2500, 700, 1500, 195};
    platform::Label fits{*this, "lblFits", nullptr, 100, 1000, 2000, 240};
    platform::CommandButton button{*this, "cmdNarrow", nullptr, 2000, 100, 300, 360};
    platform::Image picture{*this, "imgWide", nullptr, 100, 1250, 300, 240};
  } cramped;
  cramped.narrow.SetCaption("Save in:");
  cramped.low.SetCaption("Expand as:");
  cramped.outside.SetCaption("Source");
  cramped.fits.SetCaption("Save in:");
  cramped.button.SetCaption("&Cancel");
  cramped.picture.SetPicture("about-web");
  cramped.Show();
  QWidget* window = toolkit.WindowOf(cramped);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
  const std::string problems = Joined(test::TextFitProblems(*window));
  for (const char* text : {"\"Save in:\": needs", "\"Expand as:\"", "\"Source\"", "\"&Cancel\"", "\"picture\""})
    EXPECT_NE(problems.find(text), std::string::npos) << text << " not found in" << problems;
  EXPECT_EQ(problems.find("Save in:\": needs", problems.find("Save in:\": needs") + 1), std::string::npos)
      << "the label that fits is reported:" << problems;
  platform::Unload(cramped);

  // A menu held narrower than its items, opened by the check itself.
  QWidget owner;
  auto* menu = new QMenu(&owner);
  menu->addAction(QStringLiteral("&Properties"));
  menu->setFixedWidth(20);
  const std::string menuProblems = Joined(test::TextFitProblems(owner));
  EXPECT_NE(menuProblems.find("\"&Properties\": item at"), std::string::npos) << menuProblems;
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(TextFit, MainWindowWithEachStatusLine) {
  QWidget* window = toolkit.WindowOf(*main);
  for (const char* status : {"", "Compression Completed", "Expansion Completed", "Expansion Failed"}) {
    main->lblStatus.SetCaption(status);
    EXPECT_EQ(Joined(test::TextFitProblems(*window)), "") << "status \"" << status << "\"";
  }
  main->lblStatus.SetCaption("");
  test::SaveLook(*window, "main-window");
}

TEST_F(TextFit, CompressToDialog) {
  frmSaveDirectory dialog(*main);
  dialog.SetCaption("Compress To");
  CheckForm(dialog, "compress-to");
  platform::Unload(dialog);
}

TEST_F(TextFit, ExpandToDialog) {
  frmSaveDirectoryExpand dialog(*main);
  dialog.SetCaption("Expand To");
  dialog.txtFileName.SetText("SETUP.EXE");
  CheckForm(dialog, "expand-to");
  platform::Unload(dialog);
}

// The labels size themselves to their text and grow to the left; the pictures stay inside.
TEST_F(TextFit, AboutWindow) {
  frmSplash splash;
  CheckForm(splash, "about");
  EXPECT_EQ(splash.Label2.Caption(), "version 1.5");
  auto* view = qobject_cast<platform::qtview::FormView*>(toolkit.WindowOf(splash));
  for (platform::Label* l : {&splash.Label1, &splash.Label2, &splash.Label3}) {
    QWidget* w = view->WidgetOf(*l);
    SCOPED_TRACE(l->Name());
    // The right edge stays where it was designed (to the pixel); the label is its text's width.
    EXPECT_EQ(w->geometry().right() + 1, qRound((l->Left() + l->Width()) / 15.0));
    EXPECT_EQ(w->width(), w->sizeHint().width());
  }
  // The icon is the program's at the size of its 480-twip image: 32 pixels.
  auto* icon = qobject_cast<QLabel*>(view->WidgetOf(splash.Image1));
  EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
  platform::Unload(splash);
}

// A box of every button set with every icon, with the longest texts the program shows.
TEST_F(TextFit, MessageBoxOfEveryStyle) {
  const char* const prompts[] = {
      "Please Enter A Filename",
      "Unable to display Help Contents. There is no Help associated with this project.",
      "Error 70:  Permission denied.",
      "Are you sure you want to send 'SETUP.EX_' to the trash?",
  };
  int shown = 0;
  for (int buttons = 0; buttons <= 5; ++buttons) {
    for (int icon : {0, 16, 32, 48, 64}) {
      const int style = buttons | icon;
      const char* prompt = prompts[(buttons + icon / 16) % 4];
      const bool checked =
          CheckWhenOnScreen<QMessageBox>([&] { platform::qtview::RunMessageBox(prompt, style, "Kestrel", nullptr); },
                                         [&](QMessageBox& box) {
                                           EXPECT_EQ(Joined(test::TextFitProblems(box)), "") << "style " << style;
                                           if (style == 21 || style == 36 || style == 64)
                                             test::SaveLook(box, "box-style" + std::to_string(style));
                                         },
                                         [](QMessageBox& box) {
                                           box.done(0);
                                           box.close();
                                         });
      EXPECT_TRUE(checked) << "style " << style;
      ++shown;
    }
  }
  EXPECT_EQ(shown, 30);
}

// The Rename box, with a long name in its text box (which scrolls, as a text box does).
TEST_F(TextFit, RenameInputBox) {
  EXPECT_TRUE(CheckWhenOnScreen<QInputDialog>(
      [] {
        platform::qtview::RunInputBox("Enter New Filename", "File Rename",
                                      "A RATHER LONG FILE NAME FROM A SETUP DISK.EX_", nullptr);
      },
      [](QInputDialog& box) {
        EXPECT_EQ(Joined(test::TextFitProblems(box)), "");
        test::SaveLook(box, "rename");
      },
      [](QInputDialog& box) { box.reject(); }));
}

TEST_F(TextFit, HelpWindowAndItsTabs) {
  platform::qthelp::HelpViewer viewer(QString::fromUtf8(KESTREL_HELP_FILE));
  ASSERT_TRUE(viewer.Problem().isEmpty()) << viewer.Problem().toStdString();
  viewer.ShowContents();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, 5000));
  // The contents and the first topic, as the user sees them (each is read in the background).
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return viewer.Engine()->contentModel()->rowCount() > 0 && !viewer.Page()->documentTitle().isEmpty(); },
      10000));
  viewer.Engine()->contentWidget()->expandToDepth(0);
  EXPECT_EQ(viewer.Tabs()->count(), 3);
  EXPECT_EQ(Joined(test::TextFitProblems(viewer)), "");
  for (int i = 0; i < viewer.Tabs()->count(); ++i) {
    viewer.Tabs()->setCurrentIndex(i);
    EXPECT_EQ(Joined(test::TextFitProblems(viewer)), "") << "tab " << i;
  }
  viewer.Tabs()->setCurrentIndex(0);
  test::SaveLook(viewer, "help");
}

}  // namespace
}  // namespace kestrel
