// Fonts of the models in Qt: a face the desktop has is kept, one it lacks becomes the desktop's own
// face at the same size and weight, and menus take the window's face at its size, never bold.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QString>

#include "platform/qt/views/font_faces.h"
#include "platform/qt/views/widget_style.h"

namespace kestrel::platform::qtview {
namespace {

// A face this desktop really has, by its plain name (not one of Qt's generic names, nor a name Qt
// gives a foundry suffix to tell same-named faces apart).
QString InstalledFamily() {
  for (const QString& f : QFontDatabase::families())
    if (f != "Sans Serif" && f != "Serif" && f != "Monospace" && !f.contains('[')) return f;
  return {};
}

TEST(WidgetStyleTest, FacesTheDesktopLacksBecomeItsOwnAtTheSameSizeAndWeight) {
  const QString installed = InstalledFamily();
  ASSERT_FALSE(installed.isEmpty()) << "no fonts installed";
  const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  struct Case {
    Font font;
    QString family;
  } cases[] = {
      {{"No Such Face Anywhere", 8.25f, true}, desktop},
      {{"MS Sans Serif Not Here Either", 18.0f, false}, desktop},
      {{installed.toStdString(), 11.25f, true}, installed},
      {{installed.toUpper().toStdString(), 8.25f, false}, installed.toUpper()},  // names are not case-bound
      {{"", 9.0f, false}, desktop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font.name);
    const QFont f = ToQFont(c.font);
    EXPECT_EQ(f.family().toLower().toStdString(), c.family.toLower().toStdString());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), c.font.size);
    EXPECT_EQ(f.bold(), c.font.bold);
  }
}

TEST(WidgetStyleTest, MenusTakeTheWindowsFaceAndSizeButNeverBold) {
  const Font window{InstalledFamily().toStdString(), 8.25f, true};
  const QFont menu = MenuFont(window), plain = ToQFont(window);
  EXPECT_FALSE(menu.bold());
  EXPECT_EQ(menu.family().toStdString(), plain.family().toStdString());
  EXPECT_DOUBLE_EQ(menu.pointSizeF(), plain.pointSizeF());
  EXPECT_FALSE(MenuFont(Font{"No Such Face Anywhere", 12.0f, false}).bold());
}

// The designed face when it is there, else its first stand-in that is, else none (the desktop's).
TEST(WidgetStyleTest, DesignedFacesTakeTheirFirstInstalledStandIn) {
  struct Case {
    const char* designed;
    QStringList installed;
    const char* face;
  } cases[] = {
      {"MS Sans Serif", {"MS Sans Serif", "Liberation Sans"}, "MS Sans Serif"},
      {"MS Sans Serif", {"Arimo", "Liberation Sans"}, "Liberation Sans"},
      {"MS Sans Serif", {"Arimo"}, "Arimo"},
      {"ms sans serif", {"Liberation Sans"}, "Liberation Sans"},
      {"MS Sans Serif", {"DejaVu Sans"}, ""},
      {"Comic Sans MS", {"Liberation Sans", "Comic Neue"}, "Comic Neue"},
      {"Comic Sans MS", {}, ""},
      {"No Such Face", {"Liberation Sans"}, ""},
      {"", {"Liberation Sans"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.designed) + " among " + c.installed.join(", ").toStdString());
    const QString face = InstalledFace(c.designed, [&](const QString& f) { return c.installed.contains(f); });
    EXPECT_EQ(face.toStdString(), c.face);
  }
}

// The run list installs the stand-ins: the windows' faces are drawn in them here.
TEST(WidgetStyleTest, TheWindowsFacesAreDrawnInTheirInstalledStandIns) {
  EXPECT_EQ(ToQFont(Font{"MS Sans Serif", 8.25f, true}).family().toStdString(), "Liberation Sans");
  EXPECT_EQ(ToQFont(Font{"Comic Sans MS", 18.0f, true}).family().toStdString(), "Comic Neue");
}

}  // namespace
}  // namespace kestrel::platform::qtview
