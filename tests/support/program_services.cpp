/*
 * Builds a private world for one test and installs it in the global services. The order matters:
 * folders and current folder first, then the environment, then the services that depend on them,
 * and last the global pointers. The destructor undoes this, so only one such object can be in use
 * at a time.
 */
#include "tests/support/program_services.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/qt/qt_settings.h"

namespace kestrel::test {

namespace {
// Fills the three folder members from within the initializer list, which works because they are
// declared, and so constructed, before previousFolder_.
std::string MakeFolderAndEnter(const TempDir& root, std::string& home, std::string& program, std::string& work) {
  home = root.MakeFolder("home");
  program = root.MakeFolder("program");
  work = root.MakeFolder("work");
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(work);
  return previous;
}

// Points HOME and the XDG folders into the test's folder; returns what they were.
std::vector<std::pair<std::string, std::string>> SetEnvironment(const TempDir& root, const std::string& home) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? v : "");
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  return saved;
}
}  // namespace

ProgramServices::ProgramServices()
    : previousFolder_(MakeFolderAndEnter(root, home, programFolder, workFolder)),
      savedEnv_(SetEnvironment(root, home)),
      files(programFolder) {
  trashFolder = root / "data/Trash";
  // Made in the body, once the configuration folder points into root.
  settings = std::make_unique<platform::QtSettingsStore>();


  platform::Services& s = platform::Svc();
  // Starts from empty services, so nothing set by an earlier test remains.
  s = platform::Services{};
  s.toolkit = &user;
  s.files = &files;
  s.drives = &drives;
  s.settings = settings.get();
  s.instance = &instance;
  s.tray = &tray;
  s.fileOperation = &fileOperation;
  s.shell = &shell;
  s.shortPaths = &shortPaths;
  s.links = &links;
  s.help = &help;
  s.app.HelpFile = programFolder + "/kestrel.qhc";
}

ProgramServices::~ProgramServices() {
  // The pointers are cleared before the members they point to are destroyed.
  platform::Svc() = platform::Services{};
  for (const auto& [name, value] : savedEnv_) {
    // A variable that was unset was saved as empty text, so it is removed again.
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::error_code ec;
  // The error code form does not throw, as a destructor must not. It leaves the work folder before
  // root is destroyed.
  std::filesystem::current_path(previousFolder_, ec);
}

std::string ProgramServices::ErrorLog() const { return ReadWholeFile(programFolder + "/error.log"); }

std::string ProgramServices::Setting(const std::string& key) {
  return settings->GetSetting("Kestrel", "Settings", key, "<missing>");
}

}  // namespace kestrel::test
