#pragma once
// The independent SZDD programs the peer tests compare against, each with the Debian package that
// brings it. A peer test that finds one missing fails naming that package, since the test list
// (scripts/packages.txt) installs them all: it never drops out silently.
#include <unistd.h>

#include <string>

namespace kestrel::test {

struct PeerProgram {
  const char* path;
  const char* package;
};

inline constexpr PeerProgram kPeerPrograms[] = {
    {"/usr/bin/7zz", "7zip"},
    {"/usr/bin/msexpand", "mscompress"},
    {"/usr/bin/mscompress", "mscompress"},
};

// "" when every peer program is there; else what is missing and which package to install.
inline std::string MissingPeers() {
  std::string missing;
  for (const PeerProgram& p : kPeerPrograms)
    if (access(p.path, X_OK) != 0)
      missing += std::string(missing.empty() ? "" : "; ") + p.path + " is missing: install the package " + p.package;
  return missing.empty() ? missing : missing + " (scripts/install-deps.sh test installs every test package)";
}

}  // namespace kestrel::test
