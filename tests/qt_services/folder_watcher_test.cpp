// The folder watcher on a real temporary folder: what others do to its entries reaches the program
// within a second, a burst once, and a watch given up never calls again.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include "platform/qt/qt_folder_watcher.h"
#include "tests/support/temp_dir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using platform::FolderWatch;
using platform::QtFolderWatcher;

class FolderWatcherTest : public ::testing::Test {
 protected:
  test::TempDir tmp;
  std::string folder = tmp.MakeFolder("watched");
  QtFolderWatcher watcher;
  int calls = 0;
  std::unique_ptr<FolderWatch> watch = watcher.Watch(folder, [this] { ++calls; });

  // Whether the callback runs within a second of act, and then not again for a while.
  bool CalledOnceAfter(const std::function<void()>& act) {
    const int before = calls;
    act();
    if (!QTest::qWaitFor([&] { return calls > before; }, 1000)) return false;
    QTest::qWait(2 * QtFolderWatcher::kGatherMs);
    return calls == before + 1;
  }
};

TEST_F(FolderWatcherTest, EntriesMadeRemovedOrRenamedByAnyoneAreToldWithinASecond) {
  const struct {
    const char* what;
    std::function<void()> act;
  } changes[] = {
      {"a file made", [&] { tmp.MakeFile("watched/NEW.EX_", "x"); }},
      {"a file renamed", [&] { fs::rename(folder + "/NEW.EX_", folder + "/new.exe"); }},
      {"a file removed", [&] { fs::remove(folder + "/new.exe"); }},
      {"a folder made", [&] { fs::create_directory(folder + "/sub"); }},
      {"a folder removed", [&] { fs::remove(folder + "/sub"); }},
  };
  for (const auto& change : changes) EXPECT_TRUE(CalledOnceAfter(change.act)) << change.what;
}

TEST_F(FolderWatcherTest, ABurstOfChangesIsGatheredIntoOneCall) {
  for (int i = 0; i < 50; ++i) tmp.MakeFile("watched/f" + std::to_string(i), "x");
  for (int i = 0; i < 50; ++i) fs::remove(folder + "/f" + std::to_string(i));
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 1000));
  QTest::qWait(2 * QtFolderWatcher::kGatherMs);
  EXPECT_LE(calls, 2) << "a machine too loaded to make 100 changes in " << QtFolderWatcher::kGatherMs
                      << " ms gives two";
}

TEST_F(FolderWatcherTest, TheFolderGoingIsTold) {
  EXPECT_TRUE(CalledOnceAfter([&] { fs::remove(folder); }));
}

TEST_F(FolderWatcherTest, AWatchGivenUpNeverCalls) {
  tmp.MakeFile("watched/late.txt");
  watch.reset();  // before the changes were gathered
  QTest::qWait(3 * QtFolderWatcher::kGatherMs);
  EXPECT_EQ(calls, 0);
}

TEST_F(FolderWatcherTest, AWatchMayBeGivenUpFromItsOwnCallback) {
  // A list that moves to another folder replaces its watch while the old one calls it.
  std::string other = tmp.MakeFolder("other");
  int otherCalls = 0;
  watch = watcher.Watch(folder, [&] {
    ++calls;
    watch = watcher.Watch(other, [&] { ++otherCalls; });
  });
  tmp.MakeFile("watched/a");
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 1000));
  tmp.MakeFile("watched/b");
  tmp.MakeFile("other/c");
  ASSERT_TRUE(QTest::qWaitFor([&] { return otherCalls == 1; }, 1000));
  QTest::qWait(2 * QtFolderWatcher::kGatherMs);
  EXPECT_EQ(calls, 1);
}

TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedNeverCalls) {
  auto none = watcher.Watch(tmp / "missing", [this] { ++calls; });
  tmp.MakeFolder("missing");
  tmp.MakeFile("missing/x");
  QTest::qWait(3 * QtFolderWatcher::kGatherMs);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kestrel
