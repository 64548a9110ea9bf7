// The program's command line, as a table, and the start path it names, on real files.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace kestrel {
namespace {

using Action = CommandLine::Action;

// Each row checks all four results together. --help and --version win over mistakes elsewhere on
// the line, as in --bogus --help, and the earlier of the two decides. In the row -display :1 --
// -style, the first option takes :1 as its value, -- ends the options, and -style becomes the path
// instead of an option lacking its value.
TEST(CommandLine, WhatEachCommandLineAsksFor) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string path;
    std::vector<std::string> toolkit;
    // Empty unless the action is Refuse. A refusal need not leave toolkit empty: a lone -style is
    // still in that list.
    std::string error;
  };
  const Case cases[] = {
      {{}, Action::Run, "", {}, ""},
      {{"SETUP.EX_"}, Action::Run, "SETUP.EX_", {}, ""},
      {{"/media/cd/"}, Action::Run, "/media/cd/", {}, ""},
      {{"-"}, Action::Run, "-", {}, ""},
      {{"--", "-r"}, Action::Run, "-r", {}, ""},
      {{"--help"}, Action::Help, "", {}, ""},
      {{"-h"}, Action::Help, "", {}, ""},
      {{"--version"}, Action::Version, "", {}, ""},
      {{"--bogus", "--help"}, Action::Help, "", {}, ""},
      {{"a", "b", "--version"}, Action::Version, "", {}, ""},
      {{"--help", "--version"}, Action::Help, "", {}, ""},
      {{"-platform", "offscreen", "x.tx_"}, Action::Run, "x.tx_", {"-platform", "offscreen"}, ""},
      {{"--style=fusion", "-reverse"}, Action::Run, "", {"--style=fusion", "-reverse"}, ""},
      {{"-display", ":1", "--", "-style"}, Action::Run, "-style", {"-display", ":1"}, ""},
      {{"--bogus"}, Action::Refuse, "", {}, "unknown option --bogus"},
      {{"-r", "a"}, Action::Refuse, "", {}, "unknown option -r"},
      {{"-reverse=1"}, Action::Refuse, "", {}, "unknown option -reverse=1"},
      {{"a", "b"}, Action::Refuse, "", {}, "only one FILE or FOLDER can be opened"},
      {{"-style"}, Action::Refuse, "", {"-style"}, "option -style needs a value"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Brackets keep the argument boundaries visible in a failure: a and b trace as [a][b].
    for (const std::string& a : c.args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.path, c.path);
    EXPECT_EQ(line.toolkit, c.toolkit);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, TextsAnsweredWithoutAWindow) {
  EXPECT_EQ(VersionLine(), "kestrel (Kestrel) 1.5\n");
  EXPECT_TRUE(UsageText().starts_with("Usage: kestrel [FILE | FOLDER]\n"));
  EXPECT_NE(UsageText().find("  --version  show the version\n"), std::string::npos);
  EXPECT_EQ(RefusalText("unknown option --bogus"), "kestrel: unknown option --bogus\n" + UsageText());
}

TEST(CommandLine, StartPathIsAbsoluteWithItsFolderResolvedAndAFolderEndingInASeparator) {
  test::TempDir root;
  root.MakeFile("disk/SETUP.EX_", "SZDD");
  root.MakeFolder("disk/sub dir");
  // The two links are treated differently: a linked folder is replaced by its real path, while a
  // linked file keeps the link's name.
  std::filesystem::create_directory_symlink(root / "disk", root / "link");
  std::filesystem::create_symlink(root / "disk/SETUP.EX_", root / "disk/alias.ex_");
  // The temporary folder may itself lie below a symbolic link, so the expected paths are built
  // from its resolved form.
  const std::string real = std::filesystem::canonical(root.path()).string();
  // The working folder belongs to the whole process, so it is put back at the end, before root is
  // destroyed. A failed EXPECT does not end the test, so that step is still reached.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root / "disk");
  struct Case {
    std::string given;
    std::optional<std::string> path;
    std::string error;
  };
  const Case cases[] = {
      {"SETUP.EX_", real + "/disk/SETUP.EX_", ""},
      {"./sub dir/../SETUP.EX_", real + "/disk/SETUP.EX_", ""},
      {root / "link/SETUP.EX_", real + "/disk/SETUP.EX_", ""},
      {"alias.ex_", real + "/disk/alias.ex_", ""},  // the link is what the user named
      {".", real + "/disk/", ""},
      {"sub dir", real + "/disk/sub dir/", ""},
      {root / "link", real + "/disk/", ""},
      {"/", "/", ""},
      {"MISSING.EX_", std::nullopt, "cannot open 'MISSING.EX_': No such file or directory"},
      {"SETUP.EX_/x", std::nullopt, "cannot open 'SETUP.EX_/x': Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // New for each row: a success must leave it empty, and no earlier reason can carry over.
    std::string error;
    EXPECT_EQ(StartPath(c.given, error), c.path);
    EXPECT_EQ(error, c.error);
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace kestrel
