// Keys and mouse on the controls: the character codes, swallowed keys, edits and selections of the
// text box, clicks on passive controls, the default button.
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/qt/views/control_view.h"
#include "platform/qt/views/input_views.h"
#include "tests/qt/toolkit_fixture.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

class InputViewsTest : public ToolkitTest {};

TEST(KeyCodes, CharacterKeysGiveTheirCodes) {
  struct Case {
    int key;
    QString text;
    int16_t code;
  };
  const Case cases[] = {
      {Qt::Key_Return, "\r", 13}, {Qt::Key_Enter, "\r", 13}, {Qt::Key_Escape, "\x1b", 27},
      {Qt::Key_Backspace, "\b", 8}, {Qt::Key_A, "a", 'a'},     {Qt::Key_A, "A", 'A'},
      {Qt::Key_Tab, "\t", 0},     {Qt::Key_Down, "", 0},       {Qt::Key_F1, "", 0},
      {Qt::Key_Adiaeresis, QString::fromUtf8("\xc3\xa4"), 0xE4},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(qtview::KeyCharCode(e), c.code) << c.key;
  }
  EXPECT_EQ(qtview::MouseButtonCode(Qt::LeftButton | Qt::MiddleButton), 5);
  EXPECT_EQ(qtview::ShiftCode(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(qtview::ShiftCode(Qt::ControlModifier), 2);
}

TEST_F(InputViewsTest, SwallowedKeyNeverReachesTheWidget) {
  ShowForm();
  auto* edit = WidgetAs<QLineEdit>(form->name);
  ASSERT_NE(edit, nullptr);
  form->swallowKey = 'x';
  QTest::keyClicks(edit, "axb");
  EXPECT_EQ(edit->text(), QString("ab"));
  EXPECT_EQ(form->name.Text(), "ab");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form->name.Text(), "a");
  EXPECT_EQ(form->log.back(), "txtName.KeyPress(8)");

  // In the file list a letter jumps to the first name starting with it, unless swallowed.
  QListView* files = WidgetAs<QListView>(form->file);
  form->swallowKey = 't';
  QTest::keyClick(files, Qt::Key_T, Qt::NoModifier);
  EXPECT_EQ(form->file.ListIndex(), -1);
  form->swallowKey = 0;
  QTest::keyClick(files, Qt::Key_T, Qt::NoModifier);
  EXPECT_EQ(form->file.ListIndex(), 1);  // three.txt
  EXPECT_EQ(files->currentIndex().row(), 1);
}

TEST_F(InputViewsTest, TextBoxFollowsTheProgramAndTellsTheUsersSelection) {
  ShowForm();
  auto* edit = WidgetAs<QLineEdit>(form->name);
  int changes = 0;
  form->name.Change = [&] { ++changes; };
  form->name.SetText(QString::fromUtf8("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x98\x80 vu").toStdString());
  EXPECT_EQ(edit->text(), QString::fromUtf8("d\xc3\xa9j\xc3\xa0 \xf0\x9f\x98\x80 vu"));
  EXPECT_EQ(changes, 1);  // the program's change, not echoed back as the user's
  form->name.SetSelStart(5);
  form->name.SetSelLength(3);  // the emoji (two UTF-16 units) and the two characters after it
  EXPECT_EQ(edit->selectedText(), QString::fromUtf8("\xf0\x9f\x98\x80 v"));

  edit->setSelection(1, 3);
  EXPECT_EQ(form->name.SelStart(), 1);
  EXPECT_EQ(form->name.SelLength(), 3);
  edit->setSelection(7, 2);  // after the emoji's two UTF-16 units: characters 6 .. 7
  EXPECT_EQ(form->name.SelStart(), 5 + 1);
  EXPECT_EQ(form->name.SelLength(), 2);
}

// Change is raised, and the model holds the box's text, for every change of the text that the program
// did not make itself: typed, pasted, undone, or set through the accessibility interface.
TEST_F(InputViewsTest, EveryChangeOfTheBoxsTextIsTheModelsWithOneChangeEach) {
  ShowForm();
  auto* edit = WidgetAs<QLineEdit>(form->name);
  ASSERT_NE(edit, nullptr);
  form->name.SetText("SETUP.EXE");
  std::vector<std::string> changes;
  form->name.Change = [&] { changes.push_back(form->name.Text()); };
  QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(edit);
  ASSERT_TRUE(a11y && a11y->editableTextInterface());
  struct Step {
    const char* how;
    std::function<void()> act;
    std::string text;
  };
  const Step steps[] = {
      {"typed",
       [&] {
         QTest::keyClick(edit, Qt::Key_End);
         QTest::keyClicks(edit, "X");
       },
       "SETUP.EXEX"},
      {"undone", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }, "SETUP.EXE"},
      {"replaced through accessibility", [&] { a11y->editableTextInterface()->replaceText(0, 9, "OTHER.DLL"); },
       "OTHER.DLL"},
      {"value set through accessibility",
       [&] { a11y->setText(QAccessible::Value, QString::fromUtf8("\xc3\xa9t\xc3\xa9")); }, "\xc3\xa9t\xc3\xa9"},
      {"emptied through accessibility", [&] { a11y->editableTextInterface()->deleteText(0, 3); }, ""},
      {"set on the widget by Qt itself (a completer)", [&] { edit->setText("LAST.TXT"); }, "LAST.TXT"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    changes.clear();
    step.act();
    EXPECT_EQ(edit->text().toStdString(), step.text);
    EXPECT_EQ(form->name.Text(), step.text);
    EXPECT_EQ(changes, std::vector<std::string>{step.text});
  }
  // The program's own change comes back to it once, from the model, never again from the box.
  changes.clear();
  form->name.SetText("MINE.TXT");
  EXPECT_EQ(changes, std::vector<std::string>{"MINE.TXT"});
}

TEST_F(InputViewsTest, ClickOnALabelIsTheLabelsNotItsContainers) {
  ShowForm();
  QWidget* label = WidgetOf(form->status);
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 4));
  std::vector<std::string> expected{"lblStatus.MouseDown(1,2,150,60)", "lblStatus.Click"};
  std::vector<std::string> tail(form->log.end() - 2, form->log.end());
  EXPECT_EQ(tail, expected);
  for (const std::string& e : form->log) EXPECT_EQ(e.rfind("fLists.", 0), std::string::npos) << e;
}

TEST_F(InputViewsTest, EnterAndEscPressTheDefaultAndCancelButtonsAfterTheKeyPress) {
  ShowForm();
  auto* edit = WidgetAs<QLineEdit>(form->name);
  QTest::keyClick(edit, Qt::Key_Return);
  std::vector<std::string> tail(form->log.end() - 2, form->log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"txtName.KeyPress(13)", "cmdOK.Click"}));

  form->swallowKey = 13;  // a swallowed Enter presses nothing
  const size_t before = form->log.size();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(form->log.size(), before + 1);

  // Esc presses the cancel button, also from a control without a key handler of its own.
  form->compress.SetCancel(true);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(form->log.back(), "cmdCompress.Click");
  form->log.clear();
  QTest::keyClick(WidgetOf(form->drive), Qt::Key_Escape);
  EXPECT_EQ(form->log, (std::vector<std::string>{"cmdCompress.Click"}));
  form->compress.SetEnabled(false);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(form->log.back(), "txtName.KeyPress(27)");
}

TEST_F(InputViewsTest, ButtonClickAndFocusGoToTheModel) {
  ShowForm();
  QTest::mouseClick(WidgetOf(form->compress), Qt::LeftButton);
  EXPECT_EQ(form->log.back(), "cmdCompress.Click");

  QListView* files = WidgetAs<QListView>(form->file);
  int gotFocus = 0;
  form->file.GotFocus = [&] { ++gotFocus; };
  form->file.SetFocus();  // the program's focus: raised by the model, not again by the view
  EXPECT_EQ(gotFocus, 1);
  EXPECT_TRUE(files->hasFocus() || QApplication::focusWidget() == nullptr);
  form->name.SetFocus();
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, RowCentre(*files, 0));
  EXPECT_EQ(form->ActiveControl(), &form->file);
}

}  // namespace
}  // namespace kestrel::test
