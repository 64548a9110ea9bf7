// Helper threads kept off their creator's processor: the mask arithmetic, and real threads whose
// masks and placement the kernel reports back.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/linux/helper_thread.h"

namespace kestrel::platform {
namespace {

std::vector<int> MaskOf(pthread_t thread) {
  cpu_set_t mask;
  EXPECT_EQ(pthread_getaffinity_np(thread, sizeof mask, &mask), 0);
  std::vector<int> cpus;
  for (int p = 0; p < CPU_SETSIZE; ++p)
    if (CPU_ISSET(p, &mask)) cpus.push_back(p);
  return cpus;
}

void Restrict(pthread_t thread, const std::vector<int>& cpus) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  for (int p : cpus) CPU_SET(p, &mask);
  ASSERT_EQ(pthread_setaffinity_np(thread, sizeof mask, &mask), 0);
}

TEST(HelperThread, OtherProcessorsAreTheAllowedOnesWithoutTheCaller) {
  struct Case {
    std::vector<int> allowed;
    int cpu;
    std::vector<int> others;
  } cases[] = {
      {{0, 1, 2, 3}, 2, {0, 1, 3}},
      {{0, 1, 2, 3}, 0, {1, 2, 3}},
      {{4, 9}, 9, {4}},
      {{5}, 5, {}},          // nothing else: the mask stays
      {{0, 1}, 7, {}},       // the caller's processor is not among them: nothing is known
      {{0, 1}, -1, {}},      // the kernel did not say
      {{}, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ProcessorsOtherThan(c.allowed, c.cpu), c.others) << c.cpu;
}

// Runs body on a thread of its own, so that mask changes stay there.
template <typename F>
void OnOwnThread(F body) {
  std::thread([&] { body(); }).join();
}

TEST(HelperThread, StartedThreadRunsOffTheCreatorsProcessor) {
  const std::vector<int> all = MaskOf(pthread_self());
  if (all.size() < 2) GTEST_SKIP() << "one processor only";
  OnOwnThread([&] {
    // The creator on one known processor plus the others, so its processor at the start is known.
    Restrict(pthread_self(), {all[0]});
    std::atomic<bool> go{false};
    std::atomic<int> ranOn{-2};
    std::jthread helper([&] {
      while (!go) std::this_thread::yield();
      ranOn = CurrentProcessor();
    });
    Restrict(helper.native_handle(), all);  // as if the creator could use every processor
    EXPECT_TRUE(KeepOffProcessor(helper.native_handle(), all[0]));
    const std::vector<int> mask = MaskOf(helper.native_handle());
    EXPECT_EQ(mask, std::vector<int>(all.begin() + 1, all.end()));
    go = true;
    helper.join();
    EXPECT_NE(ranOn.load(), all[0]);
    EXPECT_GE(ranOn.load(), 0);
  });
}

TEST(HelperThread, StartHelperThreadRunsTheWorkAndLeavesASingleProcessorAlone) {
  const std::vector<int> all = MaskOf(pthread_self());
  OnOwnThread([&] {
    Restrict(pthread_self(), {all[0]});
    std::atomic<int> ranOn{-2};
    std::vector<int> mask;
    {
      std::jthread helper = StartHelperThread([&] { ranOn = CurrentProcessor(); });
      mask = MaskOf(helper.native_handle());
    }
    EXPECT_EQ(mask, std::vector<int>{all[0]});  // nowhere else to go
    EXPECT_EQ(ranOn.load(), all[0]);
  });
  if (all.size() < 2) return;
  OnOwnThread([&] {
    std::atomic<int> ranOn{-2};
    std::vector<int> mask;
    {
      std::atomic<bool> go{false};
      Restrict(pthread_self(), {all[0], all[1]});
      std::jthread helper = StartHelperThread([&] {
        while (!go) std::this_thread::yield();
        ranOn = CurrentProcessor();
      });
      mask = MaskOf(helper.native_handle());
      go = true;
    }
    // The creator may have moved between its two processors just before the start, so the helper
    // holds exactly one of them, and runs there.
    ASSERT_EQ(mask.size(), 1u);
    EXPECT_TRUE(mask[0] == all[0] || mask[0] == all[1]);
    EXPECT_EQ(ranOn.load(), mask[0]);
  });
}

// Under a process limit of 0 the system refuses every new thread: the work runs on the caller.
// In a child process, which as root first becomes nobody (root is not held to the limit).
TEST(HelperThread, RefusedThreadLeavesTheWorkToTheCaller) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(77);
    try {
      std::thread([] {}).join();
      _exit(77);  // threads are not refused here after all
    } catch (const std::system_error&) {
    }
    std::thread::id ranOn;
    std::jthread helper;
    try {
      helper = StartHelperThread([&] { ranOn = std::this_thread::get_id(); });
    } catch (...) {
      _exit(1);
    }
    _exit(ranOn == std::this_thread::get_id() && !helper.joinable() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended with signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a process limit of 0 does not refuse threads here";
  EXPECT_NE(WEXITSTATUS(status), 1) << "starting the helper threw";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the work did not run on the calling thread";
}

}  // namespace
}  // namespace kestrel::platform
