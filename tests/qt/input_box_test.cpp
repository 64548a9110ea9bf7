// The input box: its prompt, title and default text, its fixed size, and what OK, Enter, Cancel and
// Esc give back.
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/qt/toolkit_fixture.h"

namespace kestrel::test {
namespace {

// The tests open the real input box through toolkit.InputBox, which returns only when the box is
// closed. A WhenModal handler, registered before each call, therefore inspects the open box, acts
// as the user and closes it, and the returned string is compared afterwards.
class InputBoxTest : public ToolkitTest {};

// Gives null if the box has no button box or the button box lacks that button.
QPushButton* ButtonOf(QWidget* box, QDialogButtonBox::StandardButton which) {
  auto* buttons = box->findChild<QDialogButtonBox*>();
  return buttons ? buttons->button(which) : nullptr;
}

TEST_F(InputBoxTest, ShowsPromptTitleAndTheDefaultTextSelected) {
  QString label, title, text, selected;
  // The box's contents are copied into the outer strings while it is open, and compared once
  // InputBox has returned.
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    title = box->windowTitle();
    label = box->findChild<QLabel*>()->text();
    auto* edit = box->findChild<QLineEdit*>();
    text = edit->text();
    selected = edit->selectedText();
    EXPECT_EQ(edit->accessibleName(), QString("Enter New Filename"));
    EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "the box can be resized";
    QTest::keyClick(edit, Qt::Key_Return);
  });
  // Text that looks like markup must come back unchanged, tags included.
  EXPECT_EQ(toolkit.InputBox("Enter New Filename", "File Rename", "<b>report</b> 1.txt"), "<b>report</b> 1.txt");
  EXPECT_EQ(title, QString("File Rename"));
  EXPECT_EQ(label, QString("Enter New Filename"));
  EXPECT_EQ(text, QString("<b>report</b> 1.txt"));
  EXPECT_EQ(selected, text);
}

TEST_F(InputBoxTest, OkGivesTheTextAndCancelTheEmptyText) {
  struct Case {
    const char* what;
    // Each act must end by closing the box, or InputBox would go on waiting.
    std::function<void(QWidget*, QLineEdit*)> act;
    std::string answer;
  } cases[] = {
      {"typed, OK",
       [](QWidget* box, QLineEdit* edit) {
         QTest::keyClicks(edit, "caf");  // replaces the selected default text
         // The bytes C3 A9 become the single character é in the box and must return as the same
         // two bytes in the answer.
         edit->insert(QString::fromUtf8("\xC3\xA9.txt"));
         ButtonOf(box, QDialogButtonBox::Ok)->click();
       },
       "caf\xC3\xA9.txt"},
      {"emptied, OK",
       [](QWidget* box, QLineEdit* edit) {
         // An emptied box confirmed with OK answers the same as Cancel, so a caller cannot tell
         // the two apart.
         edit->clear();
         ButtonOf(box, QDialogButtonBox::Ok)->click();
       },
       ""},
      {"Cancel", [](QWidget* box, QLineEdit*) { ButtonOf(box, QDialogButtonBox::Cancel)->click(); }, ""},
      {"Esc", [](QWidget*, QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Escape); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WhenModal([&](QWidget* w) {
      auto* edit = w->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      c.act(w, edit);
    });
    // The default text is not empty, so an empty answer after Cancel or Esc shows that the default
    // was dropped.
    EXPECT_EQ(toolkit.InputBox("Enter New Filename", "File Rename", "old.txt"), c.answer);
  }
}

}  // namespace
}  // namespace kestrel::test
