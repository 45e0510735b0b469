#pragma once

#include <QtGlobal>

#include <functional>

namespace kavro::test {

// Runs `body` in a child process of the test and fails the test unless the child runs it
// to its end with every check in it passed. A child that a signal ends (SIGXFSZ at a
// file-size limit, the abort of an uncaught std::bad_alloc) fails the test, and the
// checks that failed in the child are shown with the failure. What the child leaves on
// the disk is there for the test afterwards; what it changes in memory is not.
void ExpectInChildProcess(const std::function<void()>& body);

// The child's process as the program's own process is when it has started: the signals
// of a process started from a shell, then the program's first step.
void StartLikeTheProgram();
// Limits for the child (never for the test's own process): the largest file it may write,
// as "ulimit -f" sets it, and how much more address space it may take than it has.
void LimitFileSize(qint64 bytes);
void LiftFileSizeLimit();
void LimitAddressSpace(qint64 moreBytes);
// False in a build whose sanitizer reserves its own address space up front.
bool AddressSpaceCanBeLimited();

// The program under a full disk: `body` runs in a child process started like the program,
// with the file-size limit so small that writing a file larger than `bytes` fails, also
// for root. The checks of what the program did belong in `body`.
void WithFileSizeLimit(qint64 bytes, const std::function<void()>& body);

} // namespace kavro::test
