#pragma once
// Up-front checks for what some tests need root for. Each returns why this process cannot do it, or
// the empty text when it can; a test that needs it skips with that reason (GTEST_SKIP() << reason).
#include <string>

namespace kestrel::test {

// Giving a file to the user nobody (chown), tried on a scratch file made and removed in folder.
std::string CannotGiveFilesToNobody(const std::string& folder);

// Running a child process as the user nobody (setgroups, setgid and setuid in a fork).
std::string CannotRunAsNobody();

}  // namespace kestrel::test
