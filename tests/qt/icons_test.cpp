// The program's small pictures: each is a 16 x 16 PNG in the resources with clear and solid pixels,
// every name the views ask for is there, and the pictures differ from one another.
#include <gtest/gtest.h>

#include <QImage>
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

}  // namespace
}  // namespace kestrel::platform::qtview
