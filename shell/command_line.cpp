/*
 * Turns the words after the program's name into one decision (run, help, version or refuse) and
 * builds the texts to print. ParseCommandLine sorts each word into a name or an option in one pass
 * and remembers the first problem; it picks the action only after the pass, so a later --help can
 * override an earlier mistake. StartPath is a separate step that consults the disk and turns a
 * given path into the absolute form the window opens.
 */
#include "shell/command_line.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/version.h"

namespace kestrel {

namespace {

// The toolkit's options that take a value (-style NAME or -style=NAME) and those that take none,
// each also written with two dashes.
constexpr std::string_view kToolkitValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "style",
    "stylesheet",    "display",
    "geometry",      "title",
    "name",
};
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's name without its dashes and any "=value"; empty for a word that is no option.
std::string_view OptionName(std::string_view word, bool& hasValue) {
  // The caller passes only words of two or more characters that begin with "-", so there is a dash
  // to remove. Cutting at the first "=" turns "--style=a=b" into "style"; "-=x" gives an empty
  // name, which matches no option.
  word.remove_prefix(word.starts_with("--") ? 2 : 1);
  const std::size_t equals = word.find('=');
  hasValue = equals != std::string_view::npos;
  return word.substr(0, equals);
}

template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view name) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  std::vector<std::string> names;
  bool help = false, version = false, optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty word are too short to be options and count as names.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      names.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else {
      bool hasValue = false;
      const std::string_view name = OptionName(a, hasValue);
      if (Among(kToolkitValueOptions, name)) {
        out.toolkit.push_back(a);
        if (!hasValue) {
          if (i + 1 < args.size()) {
            // The next word is taken as the value whatever it looks like: "-style --help" passes
            // both words on and shows no help.
            out.toolkit.push_back(args[++i]);
          } else if (out.error.empty()) {
            out.error = "option " + a + " needs a value";
          }
        }
      } else if (Among(kToolkitFlags, name) && !hasValue) {
        // Reached only without a value: "-sync=1" falls through to the unknown options.
        out.toolkit.push_back(a);
      } else if (out.error.empty()) {
        out.error = "unknown option " + a;
      }
    }
  }
  // Help wins when both were given. A problem found on the way is dropped, so "--bad --help" still
  // prints the help.
  if (help || version) {
    out.action = help ? CommandLine::Action::Help : CommandLine::Action::Version;
    out.error.clear();
    return out;
  }
  if (out.error.empty() && names.size() > 1) out.error = "only one FILE or FOLDER can be opened";
  if (!out.error.empty()) {
    out.action = CommandLine::Action::Refuse;
    return out;
  }
  if (!names.empty()) out.path = names.front();
  return out;
}

std::string UsageText() {
  return R"(Usage: kestrel [FILE | FOLDER]
Opens Kestrel's window, which compresses files into the SZDD format (the "_"-named files of setup
disks, such as SETUP.EX_) and expands them back under their restored names.

  FILE       open the window on FILE's folder with FILE selected
  FOLDER     open the window on FOLDER
  --help     show this help
  --version  show the version

Only one copy runs for each user: starting another brings the running copy's window to the front
(with FILE or FOLDER, it opens that there) and ends. The toolkit's own options, such as
-platform NAME, are passed on to it. Exit status: 0 when the window opened or the running copy was
reached, 1 without a graphical desktop, 2 for a wrong command line or a FILE or FOLDER that cannot
be found.
)";
}

std::string VersionLine() { return std::string("kestrel (Kestrel) ") + kVersionText + "\n"; }

std::string ProblemText(const std::string& problem) { return "kestrel: " + problem + "\n"; }

std::string RefusalText(const std::string& error) { return ProblemText(error) + UsageText(); }

std::optional<std::string> StartPath(const std::string& given, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(given), ec);
  fs::file_status status;
  if (!ec) status = fs::status(absolute, ec);
  // A missing target may come back as a status without an error; giving it a code lets one branch
  // word both cases. status follows links, so a link whose target is gone ends here too.
  if (!ec && !fs::exists(status)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  if (ec) {
    error = "cannot open '" + given + "': " + ec.message();
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    std::string folder = fs::canonical(absolute, ec).string();
    if (ec) folder = absolute.lexically_normal().string();
    // The root is already "/" and gets no second slash; "/data/in" becomes "/data/in/".
    return folder.ends_with('/') ? folder : folder + "/";
  }
  // The file's own name is kept (a link is listed under its name); its folder is resolved.
  const fs::path name = absolute.lexically_normal().filename();
  // With /tmp/in linking to /data, "/tmp/in/A.TXT" becomes "/data/A.TXT"; A.TXT is not followed,
  // even when it is itself a link.
  fs::path folder = fs::canonical(absolute.lexically_normal().parent_path(), ec);
  if (ec) folder = absolute.lexically_normal().parent_path();
  return (folder / name).string();
}

}  // namespace kestrel
