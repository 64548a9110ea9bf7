#pragma once
// The program's command line: kestrel [FILE | FOLDER], --help, --version, and the toolkit's own
// options (-platform NAME, -style NAME, ...), which are passed on to it. Parsing and its texts are
// pure; StartPath looks at the disk.
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string path;                  // Run: the FILE or FOLDER as given; empty for none
  std::vector<std::string> toolkit;  // the toolkit's options with their values, in order
  std::string error;                 // Refuse: what is wrong
};

// args: the words after the program's name. --help (-h) and --version win over everything else;
// "--" ends the options, so that a name may begin with "-". More than one name, or an option that
// is neither ours nor the toolkit's, is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text; "kestrel (Kestrel) VERSION"; each with its line end.
std::string UsageText();
std::string VersionLine();
// A problem as printed on standard error: "kestrel: PROBLEM" and a line end.
std::string ProblemText(const std::string& problem);
// What a refused command line prints on standard error: its problem, then the usage.
std::string RefusalText(const std::string& error);

// The named FILE or FOLDER as the main window opens it: absolute, its folder's links resolved (the
// file itself may be a link, which stays selected as such), and a folder ending in "/". Nothing when
// it cannot be found; error then says why ("cannot open 'X': No such file or directory").
std::optional<std::string> StartPath(const std::string& given, std::string& error);

}  // namespace kestrel
