// One compression the way the program starts it: writes the script into the program folder,
// opens kestrel.pif through the shell's launch, and returns once the script has deleted itself.
//
//   bench_compress_path PROGRAM_FOLDER SOURCE DESTINATION_FOLDER
//
// The wait watches the folder with inotify, so the time measured ends when the script goes.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/linux/unique_fd.h"

using kestrel::platform::EscapedShortForm;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER SOURCE DESTINATION_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1], source = argv[2], folder = argv[3];
  const std::string name = source.substr(source.rfind('/') + 1);
  const std::string packed = folder + "/" + name.substr(0, name.size() - 1) + "_";
  const std::string script = program + "/_tempcom.bat";

  kestrel::platform::UniqueFd watch(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (!watch || inotify_add_watch(watch.Get(), program.c_str(), IN_DELETE | IN_MOVED_FROM) < 0) {
    std::perror("inotify");
    return 1;
  }
  FILE* f = std::fopen(script.c_str(), "w");
  if (!f) {
    std::perror(script.c_str());
    return 1;
  }
  const std::string from = EscapedShortForm(source), to = EscapedShortForm(packed);
  std::fprintf(f, "compress %s %s\r\nren %s \"%s\"\r\ndel _tempcom.bat\r\n", from.c_str(), to.c_str(), to.c_str(),
               packed.substr(packed.rfind('/') + 1).c_str());
  if (std::fclose(f) != 0) return 1;

  kestrel::platform::LinuxShell shell;
  if (!shell.ShellExecute(program + "/kestrel.pif", program)) {
    std::fprintf(stderr, "the launcher did not start\n");
    return 1;
  }
  while (access(script.c_str(), F_OK) == 0) {
    pollfd p{watch.Get(), POLLIN, 0};
    if (poll(&p, 1, 120000) <= 0) {
      std::fprintf(stderr, "the script did not finish within two minutes\n");
      return 1;
    }
    char events[4096];
    while (read(watch.Get(), events, sizeof events) > 0) {
    }
  }
  return 0;
}
