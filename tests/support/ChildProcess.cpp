/*
 * Runs test code in a child process, so that resource limits and fatal signals do not touch the
 * test's own process. The child collects its failed checks, prints them to stderr and reports the
 * outcome through its exit code, which the parent's EXPECT_EXIT compares with 0. The limit
 * functions change the calling process and therefore belong inside the body given to
 * ExpectInChildProcess.
 */
#include "ChildProcess.h"

#include "platform/Process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace kavro::test {

namespace {

[[noreturn]] void RunChecksAndExit(const std::function<void()>& body)
{
    ::testing::TestPartResultArray results;
    {
        // Collects failures from all threads in the array, to be printed below once the reporter
        // is gone.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    int failed = 0;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        ++failed;
        std::fprintf(stderr, "%s:%d: in the child process:\n%s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(stderr);
    // Skips exit handlers and static destructors, and does not promise to flush streams, hence the
    // flush before it.
    std::_Exit(failed == 0 ? 0 : 1);
}

} // namespace

void ExpectInChildProcess(const std::function<void()>& body)
{
    EXPECT_EXIT(RunChecksAndExit(body), ::testing::ExitedWithCode(0), "");
}

void StartLikeTheProgram()
{
    // A shell starts a program with the signal at its default, which ends the process.
    std::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
}

void LimitFileSize(qint64 bytes)
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard one stays, so LiftFileSizeLimit can go back up to
    // it.
    limit.rlim_cur = rlim_t(bytes);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void LiftFileSizeLimit()
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

bool AddressSpaceCanBeLimited()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

void LimitAddressSpace(qint64 moreBytes)
{
    if (!AddressSpaceCanBeLimited())
        return;
    // VmSize: the address space the process has now, in kB.
    std::ifstream status("/proc/self/status");
    std::string line;
    // Stays -1 if no VmSize line is read, which the check below catches.
    long long inUse = -1;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            inUse = std::atoll(line.c_str() + 7) * 1024;
    }
    ASSERT_GT(inUse, 0);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_AS, &limit);
    // The limit covers the whole address space, so what is already in use is added.
    limit.rlim_cur = rlim_t(inUse + moreBytes);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
}

void WithFileSizeLimit(qint64 bytes, const std::function<void()>& body)
{
    ExpectInChildProcess([&] {
        StartLikeTheProgram();
        LimitFileSize(bytes);
        body();
    });
}

} // namespace kavro::test
