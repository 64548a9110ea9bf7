// A program for the launch tests: writes how it was started to the file named by its first
// argument (written aside, then renamed into place, so a reader never sees half of it).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Link(const char* path) {
  char buf[4096];
  ssize_t n = readlink(path, buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "?";
}

// The open descriptors other than the one reading the listing.
std::string OpenDescriptors() {
  std::string list;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return "?";
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.' || std::atoi(e->d_name) == dirfd(dir)) continue;
    list += (list.empty() ? "" : ",") + std::string(e->d_name);
  }
  closedir(dir);
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string fds = OpenDescriptors();
  std::string report;
  report += "cwd=" + Link("/proc/self/cwd") + "\n";
  report += "pid=" + std::to_string(getpid()) + "\n";
  report += "ppid=" + std::to_string(getppid()) + "\n";
  report += "sid=" + std::to_string(getsid(0)) + "\n";
  report += "pgid=" + std::to_string(getpgid(0)) + "\n";
  report += "fd0=" + Link("/proc/self/fd/0") + "\n";
  report += "fd1=" + Link("/proc/self/fd/1") + "\n";
  report += "fd2=" + Link("/proc/self/fd/2") + "\n";
  report += "fds=" + fds + "\n";
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  report += std::string("tty=") + (tty >= 0 ? "yes" : "no") + "\n";
  for (int i = 2; i < argc; ++i) report += std::string("arg=") + argv[i] + "\n";

  const std::string aside = std::string(argv[1]) + ".part";
  FILE* f = std::fopen(aside.c_str(), "w");
  if (!f) return 1;
  std::fputs(report.c_str(), f);
  if (std::fclose(f) != 0) return 1;
  return std::rename(aside.c_str(), argv[1]) == 0 ? 0 : 1;
}
