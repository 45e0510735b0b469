#include "FilesFixture.h"

#include "files/AuditLog.h"
#include "files/EpsFile.h"
#include "files/NotesFile.h"
#include "files/ObservationFiles.h"
#include "files/OptionsFile.h"
#include "files/SurFile.h"
#include "export/DataExport.h"
#include "platform/FileError.h"
#include "record/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

using namespace kavro;
using namespace kavro::test;

// Every save of the program on a full disk (a file-size limit) and with a file standing
// where its folder should be (for the files that have no folder of their own, the options
// file and the export tables, a folder where the file should be): the save fails naming
// the file and the reason, what it was given stays as it was, and the file written before
// stays byte for byte. The episode editor saves through the episode file's writer.
class FailingSaves : public FilesTest {
protected:
    class Matrices final : public SurAnswers {
    public:
        explicit Matrices(const QString& other) : m_other(other) {}
        bool isChecked(int list, int index) const override { return (list + index) % 2 == 0; } // "other" (1, 9) among them
        QString otherText() const override { return m_other; }
        int chosenOption(int item) const override { return item % 4; }

    private:
        const QString& m_other;
    };

    struct Save {
        const char* name;
        // The file the save writes at the end of class.
        std::function<QString(FailingSaves&)> path;
        // Writes `text` (an episode description, the "other" text, the notes, the folder,
        // a field note into the running log; a long text gives a long export list).
        // Throws FileError.
        std::function<void(FailingSaves&)> write;
        // The file has no folder of its own under the data folder.
        bool ownFile = false;
        // What the save reads, written before the disk is full.
        std::function<void(FailingSaves&)> prepare = [](FailingSaves&) {};
    };

    // The export list: the one observation, or it many times for a long text.
    void exportList()
    {
        WriteBytes(dataPath(QStringLiteral("list.txt")), QByteArray("7-2-3\r\n").repeated(text.size() > 100 ? 50 : 1));
    }
    // An export's failure comes back as the other saves give it.
    static void exportTable(FailingSaves& t, const QString& table,
                            ExportResult (*run)(const QString&, const QString&, const ExportProgress&))
    {
        const ExportResult result = run(t.dataPath(QStringLiteral("list.txt")), t.dataPath(QString()), {});
        if (!result.written) {
            const QString path = t.dataPath(table);
            const qsizetype at = result.message.indexOf(path + QStringLiteral(": "));
            throw FileError(at < 0 ? QString() : path, at < 0 ? result.message : result.message.mid(at + path.size() + 2));
        }
    }

    std::vector<Save> saves()
    {
        return {
            {"episode file", [](FailingSaves&) { return ObservationPath(FileKind::Eps, "7", "2", "3"); },
             [](FailingSaves& t) {
                 t.lesson();
                 SaveEps("7", "2", "3", "25", "AB", "09:00:00");
             }},
            {"matrices file", [](FailingSaves&) { return ObservationPath(FileKind::Sur, "7", "2", "3"); },
             [](FailingSaves& t) { WriteSurFile(false, Matrices(t.text), "7", "2", "3"); }},
            {"notes file", [](FailingSaves&) { return ObservationPath(FileKind::Nte, "7", "2", "3"); },
             [](FailingSaves& t) {
                 QString s = "7", c = "2", o = "3";
                 WriteNotesFile(NteFileName(s, c, o), t.text);
             }},
            {"options file", [](FailingSaves& t) { return t.programPath(QStringLiteral("options")); },
             [](FailingSaves& t) { WriteOptionsFile(t.programPath(QStringLiteral("options")), t.text); }, true},
            {"EPSDATA export", [](FailingSaves& t) { return t.dataPath(kEpsDataFileName); },
             [](FailingSaves& t) { exportTable(t, kEpsDataFileName, &RunEpsDataExport); }, true,
             [](FailingSaves& t) {
                 t.lesson();
                 WriteEpsFile("7", "2", "3", "25", "AB", "03-02-2026", "09:00:00",
                              t.dataPath(QStringLiteral("7-2-3.eps")), {});
                 t.exportList();
             }},
            {"SURDATA export", [](FailingSaves& t) { return t.dataPath(kSurDataFileName); },
             [](FailingSaves& t) { exportTable(t, kSurDataFileName, &RunSurDataExport); }, true,
             [](FailingSaves& t) {
                 WriteSurFile(true, Matrices(QStringLiteral("Portfolio")), "7", "2", "3");
                 t.exportList();
             }},
            {"audit log", [](FailingSaves&) { return ObservationPath(FileKind::Bak, "7", "2", "3"); },
             [](FailingSaves& t) {
                 // The log reports a line it cannot write to its handler and the lesson
                 // goes on; here the failure comes back as the other saves give it.
                 std::optional<FileError> failure;
                 SetAuditLogErrorHandler([&](const FileError& e) { failure = e; });
                 if (!gBakStream || !gBakStream->isOpen()) {
                     CreateObservationFolders(FileKind::Bak, "7", "2");
                     OpenAuditLog(ObservationPath(FileKind::Bak, "7", "2", "3"), LineStream::Mode::Truncate);
                     BakLogOn("7-2-3.bak", "AB", "25");
                 }
                 BakFieldNote(t.text);
                 SetAuditLogErrorHandler(nullptr);
                 if (failure)
                     throw *failure;
             }},
        };
    }

    void lesson()
    {
        colEpisodes = NewCollection<EpisodeRef>();
        EpisodeRef episode = NewEpisode();
        episode->setDescript(text);
        AddSegment(*episode, 1, 60);
        colEpisodes->add(episode);
    }

    void TearDown() override
    {
        CloseAuditLog();
        SetAuditLogErrorHandler(nullptr);
        FilesTest::TearDown();
    }

    QString text = QStringLiteral("Short");
};

TEST_F(FailingSaves, AFullDiskKeepsTheEarlierFile)
{
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        text = QStringLiteral("Short");
        save.prepare(*this);
        save.write(*this);
        const QString path = save.path(*this);
        const QByteArray earlier = ReadBytes(path);
        const QStringList beside = QDir(QFileInfo(path).path()).entryList(QDir::Files);

        // Room for the earlier file and a little more, not for the new one: the program,
        // started as it always is, reports the failure and goes on.
        text = QString(20000, u'x');
        save.prepare(*this);
        WithFileSizeLimit(earlier.size() + 100, [&] {
            try {
                save.write(*this);
                ADD_FAILURE() << "the save did not fail";
            } catch (const FileError& e) {
                // The system's reason, whatever step of the save met the limit.
                EXPECT_EQ(e.message(), path + QStringLiteral(": ") + SystemReason(EFBIG));
            }
            EXPECT_EQ(text, QString(20000, u'x'));
            if (QByteArray(save.name) == "episode file") {
                EXPECT_EQ(colEpisodes->item(1)->Descript(), text);
            }
        });
        if (QByteArray(save.name) == "audit log")
            EXPECT_TRUE(ReadBytes(path).startsWith(earlier)) << "the lines before the failure stay";
        else
            EXPECT_EQ(ReadBytes(path), earlier);
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), beside) << "nothing is left beside it";
        CloseAuditLog();
    }
}

TEST_F(FailingSaves, AFileWhereAFolderShouldBeIsNamed)
{
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        // <data>/<KIND>, two levels above the file; or a folder in place of the file.
        const QString path = save.path(*this);
        const QString blocker = save.ownFile ? path : QFileInfo(QFileInfo(QFileInfo(path).path()).path()).path();
        if (save.ownFile)
            ASSERT_TRUE(QDir().mkpath(blocker));
        else
            WriteBytes(blocker, "in the way\r\n");
        save.prepare(*this);

        try {
            save.write(*this);
            ADD_FAILURE() << "the save did not fail";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), blocker);
            EXPECT_FALSE(e.reason().isEmpty());
        }
        if (save.ownFile)
            EXPECT_TRUE(QFileInfo(blocker).isDir());
        else
            EXPECT_EQ(ReadBytes(blocker), QByteArray("in the way\r\n"));
    }
}
