// The main window's split between the lists and the About window, through the scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "shell/about_text.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using test::ProgramServices;

// The horizontal layout in one value, so that a check covers the folder list, the grip and the
// file list together. Heights and tops are not part of it.
struct Split {
  float dirWidth, gripLeft, fileLeft, fileWidth;
  // Exact comparison of floats works here because the expected positions are whole numbers, which
  // a float of this size holds exactly.
  bool operator==(const Split&) const = default;
};
Split SplitOf(const frmMain& f) { return {f.Dir1.Width(), f.imgSplitter.Left(), f.File1.Left(), f.File1.Width()}; }
// Lets GoogleTest print the four numbers when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Split& s) {
  return o << s.dirWidth << " " << s.gripLeft << " " << s.fileLeft << " " << s.fileWidth;
}

class Splitter : public ::testing::Test {
 protected:
  void SetUp() override { form.Show(); }
  void TearDown() override {
    if (form.IsLoaded()) platform::Unload(form);
  }
  // Press on the grip, move the pointer to the frame position `to`, release.
  void Drag(float to) {
    // The mouse positions are relative to the grip, so the frame position is the grip's left edge
    // plus x. With the grip at 3330, a drag to 2000 sends x = -1330. The grip stays put until the
    // release, so both subtractions give the same x.
    form.imgSplitter.UserMouseDown(1, 0, 10, 10);
    form.imgSplitter.UserMouseMove(1, 0, to - form.imgSplitter.Left(), 10);
    form.imgSplitter.UserMouseUp(1, 0, to - form.imgSplitter.Left(), 10);
  }
  // Declared before the form, so it is constructed first and destroyed last.
  ProgramServices env;
  frmMain form;
};

TEST_F(Splitter, ShowingKeepsTheGripWhereItWasDesigned) {
  EXPECT_EQ(form.imgSplitter.Left(), 3330);
  EXPECT_EQ(SplitOf(form), (Split{3290, 3330, 3370, 3910}));
  form.UserResized();  // each later resize keeps it too
  EXPECT_EQ(SplitOf(form), (Split{3290, 3330, 3370, 3910}));
  EXPECT_EQ(form.imgSplitter.Top(), form.Dir1.Top());
  EXPECT_EQ(form.imgSplitter.Height(), form.File1.Height());
}

TEST_F(Splitter, ReleaseWithinTheMarginsPlacesTheLists) {
  // A position p, once held between the margins, gives a folder list p - 300 wide, the grip at p -
  // 260 and the file list at p - 220. For 2000 that is 1700, 1740 and 1780, and the file list
  // takes the 5500 left up to 7280. The rows run on one form, each starting from the grip the
  // previous one placed.
  struct Case {
    float to;
    Split want;
  } cases[] = {
      {100, {200, 240, 280, 7000}},      // stopped at the left margin, 500
      {499, {200, 240, 280, 7000}},
      {2000, {1700, 1740, 1780, 5500}},
      {7100, {6460, 6500, 6540, 740}},   // stopped at the window's width - 500, 6760
      {6760, {6460, 6500, 6540, 740}},
  };
  for (const auto& c : cases) {
    Drag(c.to);
    EXPECT_EQ(SplitOf(form), c.want) << c.to;
    EXPECT_EQ(form.File1.Left() + form.File1.Width(), 7280) << c.to;
    EXPECT_FALSE(form.picSplitter.Visible());
    EXPECT_FALSE(form.SplitterDragging);
  }
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Splitter, TheBarShowsWhileDraggingAndOnlyItMoves) {
  const Split before = SplitOf(form);
  form.imgSplitter.UserMouseDown(1, 0, 5, 5);
  EXPECT_TRUE(form.SplitterDragging);
  EXPECT_TRUE(form.picSplitter.Visible());
  EXPECT_EQ(form.picSplitter.Left(), form.imgSplitter.Left());
  EXPECT_EQ(form.picSplitter.Top(), form.imgSplitter.Top());
  EXPECT_EQ(form.picSplitter.Width(), 75);
  EXPECT_EQ(form.picSplitter.Height(), form.imgSplitter.Height() - 20);
  // 3330 - 3000 is 330, left of the margin, so the bar stops at 500 already during the move and
  // not just on release.
  form.imgSplitter.UserMouseMove(1, 0, -3000, 5);
  EXPECT_EQ(form.picSplitter.Left(), 500);
  EXPECT_EQ(SplitOf(form), before);
  form.imgSplitter.UserMouseUp(1, 0, -3000, 5);
  EXPECT_FALSE(form.picSplitter.Visible());
}

TEST_F(Splitter, AMoveWithoutAPressOrAClickWithoutAMoveChangesNothing) {
  const Split before = SplitOf(form);
  // Position 1330 lies within the margins, so it would move the lists if a move without a press
  // counted as a drag.
  form.imgSplitter.UserMouseMove(0, 0, -2000, 5);
  EXPECT_EQ(SplitOf(form), before);
  EXPECT_FALSE(form.picSplitter.Visible());
  form.imgSplitter.UserMouseDown(1, 0, 5, 5);
  // Taken as a drop position, 3335 would narrow the folder list to 3035. A release places the
  // lists only after a move.
  form.imgSplitter.UserMouseUp(1, 0, 5, 5);
  EXPECT_EQ(SplitOf(form), before);
}

TEST_F(Splitter, SizeControlsSkipsAStepThatFailsAndRunsTheRest) {
  const float dirBefore = form.Dir1.Width();
  float x = 100;  // the folder list cannot be -200 wide: it keeps its width
  form.SizeControls(x);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(form.Dir1.Width(), dirBefore);
  EXPECT_EQ(form.imgSplitter.Left(), -160);
  EXPECT_EQ(form.File1.Left(), -120);
  // The file list's width follows from the width the folder list really has, not from x. As that
  // one kept 3290, the result is 7350 - 3440 = 3910, the width from before.
  EXPECT_EQ(form.File1.Width(), 7350 - (dirBefore + 150));
  EXPECT_TRUE(env.user.boxes.empty());
  EXPECT_EQ(env.ErrorLog(), "");
}

class About : public ::testing::Test {
 protected:
  void SetUp() override { form.Show(); }
  void TearDown() override {
    if (form.IsLoaded()) platform::Unload(form);
  }
  // Opens Help > About and runs action while it is shown; returns whether the window then closed.
  bool WhileOpen(std::function<void(frmSplash&)> action) {
    // Read before the fallback Unload below, so it tells whether the action itself closed the
    // window. It also stays false if the window never appeared.
    bool closed = false;
    env.user.WhileShown("frmSplash", [&](platform::Form& f) {
      auto& splash = static_cast<frmSplash&>(f);
      action(splash);
      closed = !splash.IsLoaded();
      // An action that leaves the window open, such as a click on a link, would otherwise leave it
      // loaded for the next opening.
      if (!closed) platform::Unload(splash);
    });
    // The callback has to be registered before the menu item is chosen, since it runs while the
    // window is shown and sets the result returned below.
    env.user.Choose(form.mabout);
    return closed;
  }
  ProgramServices env;
  frmMain form;
};

TEST_F(About, ItsLookAndVersion) {
  WhileOpen([&](frmSplash& s) {
    EXPECT_EQ(s.Label1.Caption(), "Kestrel");
    EXPECT_EQ(s.Label2.Caption(), "version 1.5");
    EXPECT_EQ(s.Label3.Caption(), kAboutNotice);
    EXPECT_EQ(s.Caption(), "");
    EXPECT_FALSE(s.ControlBox);
    EXPECT_FALSE(s.ShowInTaskbar);
    EXPECT_TRUE(s.CenterOnOwner);
    EXPECT_EQ(s.ScaleWidth(), 4875);
    EXPECT_EQ(s.ScaleHeight(), 2610);
    EXPECT_EQ(s.Label1.GetFont().name, "Comic Sans MS");
    EXPECT_EQ(s.Label3.GetFont().size, 11.25f);
    EXPECT_EQ(s.Image1.Picture(), form.Icon + "-large");  // the program icon, in its 32-pixel picture
  });
  // The minor number is written as a whole number, so 10 stays 10 and is not shortened to 1.
  EXPECT_EQ(VersionText(1, 10), "version 1.10");
  env.user.events.clear();
  // Changed while the main window is already loaded: the next opening of About must show the new
  // number.
  platform::Svc().app.Minor = 10;
  WhileOpen([&](frmSplash& s) { EXPECT_EQ(s.Label2.Caption(), "version 1.10"); });
}

TEST_F(About, EveryClickButTheLinksAndEveryKeyCloseIt) {
  using Pick = std::function<void(frmSplash&)>;
  struct Case {
    const char* what;
    Pick act;
    bool closes;
  } cases[] = {
      {"Label1", [](frmSplash& s) { s.Label1.UserClick(); }, true},
      {"Label2", [](frmSplash& s) { s.Label2.UserClick(); }, true},
      {"Label3", [](frmSplash& s) { s.Label3.UserClick(); }, true},
      {"Image1", [](frmSplash& s) { s.Image1.UserClick(); }, true},
      {"Picture1", [](frmSplash& s) { s.Picture1.UserClick(); }, true},
      {"background", [](frmSplash& s) { s.UserClick(); }, true},
      {"a", [](frmSplash& s) { s.UserKeyPress('a'); }, true},
      {"7", [](frmSplash& s) { s.UserKeyPress('7'); }, true},
      {"Enter", [](frmSplash& s) { s.UserKeyPress(13); }, true},
      {"Esc", [](frmSplash& s) { s.UserKeyPress(27); }, true},
      {"web link", [](frmSplash& s) { s.imgWebURL.UserClick(); }, false},
      {"mail link", [](frmSplash& s) { s.imgEmailURL.UserClick(); }, false},
  };
  for (const auto& c : cases) EXPECT_EQ(WhileOpen(c.act), c.closes) << c.what;
  // Exactly one opening for each link, in the order of the rows, which also proves that the two
  // rows expecting false did reach the window and that the other ten opened no link.
  EXPECT_EQ(env.links.opened, (std::vector<std::string>{kAboutWebLink, kAboutEmailLink}));
  EXPECT_TRUE(env.user.boxes.empty());
}

}  // namespace
}  // namespace kestrel
