// The main window's layout around the split position, and the drag of the splitter between the lists.
#include "errors/ErrorFrame.h"
#include "errors/skip_failure.h"
#include "shell/frmMain.h"

namespace kestrel {

namespace {
// SizeControls places the grip this far left of the position it is given.
constexpr float kGripShift = 260;
// The bar stays this far inside the window's edges.
constexpr float kDragMargin = 500;
}  // namespace

void frmMain::SizeControls(float& X) {
  // Every failure is ignored: a failing step is skipped and the next one runs.
  SkipFailure([&] { Dir1.SetWidth(X - 300); });
  SkipFailure([&] { imgSplitter.SetLeft(X - kGripShift); });
  SkipFailure([&] { File1.SetLeft(X - 220); });
  SkipFailure([&] { File1.SetWidth(fSource.Width() - (Dir1.Width() + 150)); });
  SkipFailure([&] { imgSplitter.SetTop(Dir1.Top()); });
  SkipFailure([&] { imgSplitter.SetHeight(File1.Height()); });
}

// The position that keeps the grip where it is: each resize (the first showing included) would
// otherwise move the split 260 twips to the left.
void frmMain::Form_Resize() {
  ErrorFrame frame("frmMainForm_Resize");
  frame.step([&] {
    float x = imgSplitter.Left() + kGripShift;
    SizeControls(x);
  });
}

void frmMain::Form_Paint() { ErrorFrame frame("frmMainForm_Paint"); }

void frmMain::imgSplitter_MouseDown(int16_t, int16_t, float, float) {
  ErrorFrame frame("frmMainimgSplitter_MouseDown");
  frame.step([&] {
    picSplitter.Move(imgSplitter.Left(), imgSplitter.Top(), static_cast<float>(static_cast<int32_t>(imgSplitter.Width()) / 2),
                     imgSplitter.Height() - 20);
  });
  frame.step([&] { picSplitter.SetVisible(true); });
  frame.step([&] { SplitterDragging = true; });
  splitterMoved_ = false;
}

void frmMain::imgSplitter_MouseMove(int16_t, int16_t, float X, float) {
  ErrorFrame frame("frmMainimgSplitter_MouseMove");
  if (!frame.test([&] { return SplitterDragging; })) return;
  float position = 0;
  frame.step([&] { position = X + imgSplitter.Left(); });
  frame.step([&] {
    if (position < kDragMargin)
      picSplitter.SetLeft(kDragMargin);
    else if (position > ScaleWidth() - kDragMargin)
      picSplitter.SetLeft(ScaleWidth() - kDragMargin);
    else
      picSplitter.SetLeft(position);
  });
  splitterMoved_ = true;
}

// A release without a move keeps the grip where it is, like a resize.
void frmMain::imgSplitter_MouseUp(int16_t, int16_t, float, float) {
  ErrorFrame frame("frmMainimgSplitter_MouseUp");
  frame.step([&] {
    float x = splitterMoved_ ? picSplitter.Left() : imgSplitter.Left() + kGripShift;
    SizeControls(x);
  });
  frame.step([&] { picSplitter.SetVisible(false); });
  frame.step([&] { SplitterDragging = false; });
  splitterMoved_ = false;
}

}  // namespace kestrel
