// The program's small pictures: each is a 16 x 16 PNG in the resources with clear and solid pixels,
// every name the views ask for is there, and the pictures differ from one another.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/qt/views/icons.h"

namespace kestrel::platform::qtview {
namespace {

TEST(IconsTest, EveryNamedPictureIsASmallPictureOfItsOwn) {
  const char* names[] = {"compress", "expand", "delete", "properties", "help", "whatsthis",
                         "exit", "folder-open", "folder", "drive", "app", "more"};
  std::set<QByteArray> seen;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const QImage image = NamedPixmap(name).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(16, 16));
    int clear = 0, solid = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) (qAlpha(image.pixel(x, y)) == 0 ? clear : solid)++;
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
    EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())).second)
        << "the same picture as another name";
    EXPECT_FALSE(NamedIcon(name).isNull());
  }
  EXPECT_TRUE(NamedPixmap("no-such-picture").isNull());
  EXPECT_TRUE(NamedIcon("").isNull());
}

// Compress and Expand stand side by side on the toolbar: at their 16 pixels they must be told apart
// at a glance, not by a few pixels (the pair they replaced differed in 8 of 256).
TEST(IconsTest, CompressAndExpandDifferInAQuarterOfTheirPixels) {
  const QImage compress = NamedPixmap("compress").toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage expand = NamedPixmap("expand").toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(compress.size(), expand.size());
  int different = 0;
  for (int y = 0; y < compress.height(); ++y)
    for (int x = 0; x < compress.width(); ++x) {
      const QRgb a = compress.pixel(x, y), b = expand.pixel(x, y);
      const int distance = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
      if (distance > 128) ++different;
    }
  EXPECT_GE(different, 64) << different << " of 256 pixels differ";
}

// The About window's pictures: the program icon at 32 pixels, the two links one line high and
// narrow enough to stand inside the window where they are placed.
TEST(IconsTest, AboutWindowPictures) {
  EXPECT_EQ(NamedPixmap("app-large").size(), QSize(32, 32));
  for (const char* name : {"about-email", "about-web"}) {
    SCOPED_TRACE(name);
    const QSize size = NamedPixmap(name).size();
    EXPECT_LE(size.height(), 18);
    EXPECT_LE(size.width(), 120);  // the e-mail link starts 120 pixels before the window's edge
  }
}

}  // namespace
}  // namespace kestrel::platform::qtview
