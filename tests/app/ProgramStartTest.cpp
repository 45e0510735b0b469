#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The signals a process ignores, from /proc/<pid>/status; 0 when it cannot be read.
unsigned long long IgnoredSignals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigIgn:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0;
}

// The program itself, started from a shell as observers start it (the file-size signal at
// its default), in a folder of its own with an "options" file. By the time it opens
// "options", long before it can write any file, a file-size limit must no longer be able
// to end it.
TEST(ProgramStart, IgnoresTheFileSizeSignalBeforeItTouchesAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("kavro"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRO_PROGRAM), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    {
        QFile options(folder.filePath(QStringLiteral("options")));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    }

    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN), 0);

    const QByteArray path = QFile::encodeName(program);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        ::execl(path.constData(), "kavro", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    const int ended = int(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(ended, 0);

    bool opened = false;
    bool gone = false;
    while (!opened && !gone) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        ASSERT_GT(::poll(fds, 2, -1), 0);
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::strcmp(event->name, "options") == 0)
                    opened = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        } else if (fds[1].revents & POLLIN) {
            gone = true;
        }
    }
    const unsigned long long ignored = opened ? IgnoredSignals(pid) : 0;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ended);
    ::close(watch);

    ASSERT_TRUE(opened) << "the program ended before it read \"options\"";
    EXPECT_TRUE(ignored & (1ULL << (SIGXFSZ - 1))) << "SigIgn: " << std::hex << ignored;
}

} // namespace
