// Crash trials of the atomic saves: a child process saves an episode file (and a matrices
// file) over an existing one and is killed with SIGKILL at a random moment of the save.
// After every kill the file must be the complete old file or the complete new one, byte
// for byte, and no file the program's file dialogs would offer (*.eps, *.sur, any case)
// may stand beside it. (A kill between the two steps of putting the finished file in
// place can leave it under its temporary name, "<name>.~XXXXXX.tmp", which no dialog
// offers and the next save removes: counted apart.) Prints the outcome per kind of save;
// exits with 1 when any file was torn or a stray file was left, or a file of any other
// name.
// Usage: save_crash_trial [kills per kind, default 1000]

#include "files/EpsFile.h"
#include "files/SurFile.h"
#include "platform/TextFile.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kavro;

namespace {

// A lesson long enough that a save takes a measurable time to kill into.
void BuildLesson(int episodes, const QString& words)
{
    colEpisodes = NewCollection<EpisodeRef>();
    for (int e = 1; e <= episodes; ++e) {
        EpisodeRef episode = NewEpisode();
        episode->setDescript(QStringLiteral("Episode %1: %2").arg(e).arg(words));
        episode->setBReview(QStringLiteral("N"));
        for (int s = 0; s < 4; ++s) {
            SegmentRef segment = NewSegment();
            segment->SetData(qint16(1 + (e + s) % 17), float(60 + s), words, 1, 0, 1, 0, 2, 1, 0);
            episode->segments()->add(segment);
        }
        for (int q = 1; q <= 30; ++q) {
            QuestionRef question = NewQuestion();
            question->SetValue(QStringLiteral("Question %1 on %2?").arg(q).arg(words), "T", "Y", "N", "T", "R",
                               QStringLiteral("Student %1").arg(q), "N", "A", "U", qint16(e), qint16(1 + q % 4));
            episode->questions()->add(question);
        }
        colEpisodes->add(episode);
    }
}

class Matrices final : public SurAnswers {
public:
    explicit Matrices(int seed) : m_seed(seed) {}
    bool isChecked(int list, int index) const override { return (list + index + m_seed) % 2 == 0; }
    QString otherText() const override { return QStringLiteral("Portfolio %1").arg(m_seed); }
    int chosenOption(int item) const override { return (item + m_seed) % 4; }

private:
    int m_seed;
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

struct Kind {
    const char* name;
    QString file;                     // the file saved over
    std::function<void()> saveOld;    // writes the old content
    std::function<void()> saveNew;    // writes the new content
};

struct Outcome {
    int old = 0, complete = 0, torn = 0, stray = 0, temporary = 0, other = 0;
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Runs the save in a child process and gives the time from fork to its end.
double TimedChildSave(const Kind& kind)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        kind.saveNew();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Counts and removes what a killed save left beside the file: `stray` are files the main
// menu's dialogs would offer (*.eps, *.sur in any case), `temporary` copies under the
// save's temporary name, which the next save removes, `other` any other file.
void Leftovers(const QString& folder, const QString& file, Outcome& outcome)
{
    const QRegularExpression temporary(QStringLiteral("^%1\\.~[A-Za-z0-9]{6}\\.tmp$")
                                           .arg(QRegularExpression::escape(file)));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == file)
            continue;
        if (name.endsWith(QStringLiteral(".eps"), Qt::CaseInsensitive)
            || name.endsWith(QStringLiteral(".sur"), Qt::CaseInsensitive)) {
            std::fprintf(stderr, "left where a dialog offers it: %s\n", qPrintable(name));
            ++outcome.stray;
        } else if (temporary.match(name).hasMatch()) {
            ++outcome.temporary;
        } else {
            std::fprintf(stderr, "left under a name that is not the save's own: %s\n", qPrintable(name));
            ++outcome.other;
        }
        QFile::remove(QDir(folder).filePath(name));
    }
}

Outcome Trial(const Kind& kind, const QString& folder, int kills, std::mt19937& random)
{
    const QString path = QDir(folder).filePath(kind.file);
    kind.saveOld();
    const QByteArray oldBytes = ReadAll(path);
    kind.saveNew();
    const QByteArray newBytes = ReadAll(path);
    if (oldBytes == newBytes || oldBytes.isEmpty()) {
        std::fprintf(stderr, "%s: the old and the new file must differ\n", kind.name);
        std::exit(2);
    }

    // Kill anywhere from just after the fork to a little after a save would have ended.
    double longest = 0;
    for (int i = 0; i < 5; ++i)
        longest = std::max(longest, TimedChildSave(kind));
    std::uniform_real_distribution<double> moment(0, 1.2 * longest);

    Outcome outcome;
    for (int k = 0; k < kills; ++k) {
        kind.saveOld();
        const pid_t pid = fork();
        if (pid == 0) {
            kind.saveNew();
            _exit(0);
        }
        const auto wait = std::chrono::duration<double>(moment(random));
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        const QByteArray onDisk = ReadAll(path);
        if (onDisk == oldBytes)
            ++outcome.old;
        else if (onDisk == newBytes)
            ++outcome.complete;
        else
            ++outcome.torn;
        Leftovers(folder, kind.file, outcome);
    }
    std::printf("%-8s %5d kills (save %.2f ms): %4d old, %4d new, %d torn; left: %d offered by a dialog, %d "
                "temporary copies, %d other files\n",
                kind.name, kills, 1000 * longest, outcome.old, outcome.complete, outcome.torn, outcome.stray,
                outcome.temporary, outcome.other);
    std::fflush(stdout);
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::mt19937 random(std::random_device{}());
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    const QString epsFolder = QDir(dir.path()).filePath(QStringLiteral("eps"));
    const QString surFolder = QDir(dir.path()).filePath(QStringLiteral("sur"));
    QDir().mkpath(epsFolder);
    QDir().mkpath(surFolder);
    const std::array<float, 8> averages = {0, 0.25f, 0.1f, 0, 0.5f, 0.4166667f, 0, 1};
    const QString epsPath = QDir(epsFolder).filePath(QStringLiteral("7-2-3.eps"));

    const Kind eps{"episode", QStringLiteral("7-2-3.eps"),
                   [&] {
                       BuildLesson(60, QStringLiteral("the old lesson"));
                       WriteEpsFile("7", "2", "3", "25", "AB", "03-02-26", "09:00:00", epsPath, averages);
                   },
                   [&] {
                       BuildLesson(60, QStringLiteral("the new lesson, a longer text"));
                       WriteEpsFile("7", "2", "3", "26", "AB", "03-02-26", "09:00:00", epsPath, averages);
                   }};
    const Kind sur{"matrices", QStringLiteral("7-2-3.sur"),
                   [&] {
                       gDataPath = surFolder;
                       WriteSurFile(true, Matrices(0), "7", "2", "3");
                   },
                   [&] {
                       gDataPath = surFolder;
                       WriteSurFile(true, Matrices(1), "7", "2", "3");
                   }};

    int failures = 0;
    for (const Kind* kind : {&eps, &sur}) {
        const QString folder = kind == &eps ? epsFolder : surFolder;
        const Outcome outcome = Trial(*kind, folder, kills, random);
        failures += outcome.torn + outcome.stray + outcome.other;
    }
    return failures == 0 ? 0 : 1;
}
