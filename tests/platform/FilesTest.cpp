#include "ChildProcess.h"

#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>


using namespace kavro;

TEST(Cp1252, RoundTripsTheWholeCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(EncodeCp1252(DecodeCp1252(all)), all);
}

TEST(Cp1252, TypographicCharactersAndUnknownOnes)
{
    EXPECT_EQ(DecodeCp1252("\x92"), QString(QChar(0x2019)));
    EXPECT_EQ(DecodeCp1252("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(EncodeCp1252(u"Students\u2019 questions"), QByteArray("Students\x92 questions"));
    EXPECT_EQ(EncodeCp1252(u"\u00e9"), QByteArray("\xe9"));
    // Outside the code page: one '?' per character, also for a surrogate pair.
    EXPECT_EQ(EncodeCp1252(u"a\u4e2db"), QByteArray("a?b"));
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
}

TEST(TextFileReader, FieldsEndAtCommasAndLineEnds)
{
    TextFileReader r(QByteArray("  12 , abc ,\"A, B\" , 3\r\nnext line, more\r\n"));
    EXPECT_EQ(r.readField(), QStringLiteral("12"));
    EXPECT_EQ(r.readField(), QStringLiteral("abc"));
    EXPECT_EQ(r.readField(), QStringLiteral("A, B"));
    EXPECT_EQ(r.readField(), QStringLiteral("3"));
    EXPECT_EQ(r.readLine(), QStringLiteral("next line, more"));
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readField(), ReadPastEndError);
    EXPECT_THROW(r.readLine(), ReadPastEndError);
}

TEST(TextFileReader, KnowsWhenTheLastReadEndedItsLine)
{
    TextFileReader r(QByteArray("1,\"a,b\" x,\r\n,2\r\nrest, of it\r\n3"));
    EXPECT_TRUE(r.atLineStart());
    r.readField();
    EXPECT_FALSE(r.atLineStart());
    r.readField();
    EXPECT_FALSE(r.atLineStart()) << "a quoted field followed by its comma";
    EXPECT_EQ(r.readField(), QString());
    EXPECT_TRUE(r.atLineStart()) << "the empty field at the line end";
    r.readField();
    EXPECT_FALSE(r.atLineStart());
    r.readField();
    EXPECT_TRUE(r.atLineStart());
    r.readField();
    r.readLine();
    EXPECT_TRUE(r.atLineStart()) << "a line read from within";
    r.readField();
    EXPECT_TRUE(r.atLineStart()) << "the end of the file ends the line";
}

TEST(TextFileReader, AQuotedFieldEndsWithItsLine)
{
    TextFileReader r(QByteArray("\"d\r\nx\", \"closed\"\r\n\"open"));
    EXPECT_EQ(r.readField(), QStringLiteral("d"));
    EXPECT_TRUE(r.quoteLeftOpen());
    EXPECT_TRUE(r.atLineStart());
    EXPECT_EQ(r.readField(), QStringLiteral("x\""));
    EXPECT_FALSE(r.quoteLeftOpen());
    EXPECT_EQ(r.readField(), QStringLiteral("closed"));
    EXPECT_FALSE(r.quoteLeftOpen());
    EXPECT_EQ(r.readField(), QStringLiteral("open")) << "the end of the file ends the line";
    EXPECT_TRUE(r.quoteLeftOpen());
}

TEST(TextFileReader, ALoneLineFeedBelongsToTheField)
{
    TextFileReader r(QByteArray("Today 's types of writing include:\nINFORMATIONAL:\r\n0\r\n\"d\nx\",\"dx\"\r\n"));
    EXPECT_EQ(r.readField(), QStringLiteral("Today 's types of writing include:\nINFORMATIONAL:"));
    EXPECT_FALSE(r.quoteHeldLineFeed());
    EXPECT_EQ(r.readNumber(), 0.0);
    // Also between quotes, where a reader may ask for it.
    EXPECT_EQ(r.readField(), QStringLiteral("d\nx"));
    EXPECT_TRUE(r.quoteHeldLineFeed());
    EXPECT_EQ(r.readField(), QStringLiteral("dx"));
    EXPECT_FALSE(r.quoteHeldLineFeed());
}

TEST(TextFileReader, ALoneCarriageReturnEndsALine)
{
    TextFileReader r(QByteArray("one\rtwo\r\n\r\nfour"));
    EXPECT_EQ(r.readLine(), QStringLiteral("one"));
    EXPECT_EQ(r.readLine(), QStringLiteral("two"));
    EXPECT_EQ(r.readLine(), QString());
    EXPECT_EQ(r.readLine(), QStringLiteral("four"));
    EXPECT_TRUE(r.atEnd());
}

TEST(TextFileReader, NumbersAndValues)
{
    TextFileReader r(QByteArray(" .25 ,0.25,,-1 , 1E-05 ,\"12\",12,abc,40000\r\n"));
    EXPECT_FLOAT_EQ(r.readSingle(), 0.25f);
    EXPECT_FLOAT_EQ(r.readSingle(), 0.25f);
    EXPECT_EQ(r.readNumber(), 0.0); // an empty field reads as 0
    EXPECT_EQ(r.readInt16(), -1);
    EXPECT_FLOAT_EQ(r.readSingle(), 1e-5f);
    const FieldValue quoted = r.readValue();
    EXPECT_FALSE(quoted.isNumber());
    EXPECT_EQ(quoted.toText(), QStringLiteral("12"));
    const FieldValue number = r.readValue();
    EXPECT_TRUE(number.isNumber());
    EXPECT_EQ(number.toText(), QStringLiteral("12"));
    EXPECT_THROW(r.readNumber(), FileFormatError);
    EXPECT_THROW(r.readInt16(), FileFormatError);
}

TEST(TextFileWriter, WritesCodePageTextWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    TextFileWriter w;
    w.writeLine(QStringLiteral("first"));
    w.write(QStringLiteral("Students\u2019 "));
    w.writeLine(QStringLiteral("line"));
    w.writeLine();
    w.save(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first\r\nStudents\x92 line\r\n\r\n"));
}

// A write that fails half way: the file-size limit makes the disk "full" after a few
// bytes, also for root, for whom read-only folders are no obstacle.
TEST(TextFileWriter, AFailedSaveLeavesTheOldFileAndNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    TextFileWriter w;
    for (int i = 0; i < 2000; ++i)
        w.writeLine(QStringLiteral("a line of the new content that will not fit"));

    kavro::test::WithFileSizeLimit(4096, [&] {
        try {
            w.save(path);
            ADD_FAILURE() << "the save should fail";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_FALSE(e.reason().isEmpty());
        }
    });

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}

// A save killed between putting its finished copy under its temporary name and moving it
// into place leaves that copy, the whole size of the file, beside it. The next save of that
// file removes such copies, and nothing that only looks like one.
TEST(TextFileWriter, TheNextSaveRemovesWhatKilledSavesOfTheSameFileLeft)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = folder.filePath(QStringLiteral("7-2-3.eps"));
    const QByteArray old = QByteArray("an old copy of the lesson\r\n").repeated(100);
    const QStringList leftovers = {QStringLiteral("7-2-3.eps.~AbC1eF.tmp"), QStringLiteral("7-2-3.eps.~qwerty.tmp"),
                                   QStringLiteral("7-2-3.eps.~000000.tmp"), QStringLiteral("7-2-3.eps.~BACKUP.tmp")};
    // The observer's own files, of any name, also those that a save once took for its own.
    const QStringList kept = {
        QStringLiteral("7-2-3.eps.bak"),          QStringLiteral("7-2-3.eps.Backup"),
        QStringLiteral("7-2-3.eps.OldOne"),       QStringLiteral("7-2-3.eps.backup"),
        QStringLiteral("7-2-3.eps.BACKUP"),       QStringLiteral("7-2-3.eps.AbCdEf"),
        QStringLiteral("7-2-3.eps.qwErty"),       QStringLiteral("7-2-3.eps.~AbC1e.tmp"),
        QStringLiteral("7-2-3.eps.~AbC1eFg.tmp"), QStringLiteral("7-2-3.eps.~AbC-eF.tmp"),
        QStringLiteral("7-2-3.eps.~AbC1eF.TMP"),  QStringLiteral("7-2-3.eps.~AbC1eF.tmp.bak"),
        QStringLiteral("7-2-3.eps.~AbC1eF"),      QStringLiteral("7-2-3.eps~AbC1eF.tmp"),
        QStringLiteral("7-2-3.eps.AbC1eF.tmp"),   QStringLiteral("17-2-3.eps.~AbC1eF.tmp"),
        QStringLiteral("7-2-3.sur.~AbC1eF.tmp"),  QStringLiteral("7-2-3.EPS.~AbC1eF.tmp"),
    };
    for (const QString& name : leftovers + kept) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(folder.mkdir(QStringLiteral("7-2-3.eps.~Folder.tmp")));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("7-2-3.eps.bak")),
                            folder.filePath(QStringLiteral("7-2-3.eps.~Linked.tmp"))));

    TextFileWriter w;
    w.writeLine(QStringLiteral("the new lesson"));
    w.save(path);

    QStringList expected = kept + QStringList{QStringLiteral("7-2-3.eps"), QStringLiteral("7-2-3.eps.~Folder.tmp"),
                                              QStringLiteral("7-2-3.eps.~Linked.tmp")};
    expected.sort();
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the new lesson\r\n"));
}

// A save replaces the file a link names and keeps the link, and the file keeps who may
// read and change it.
TEST(TextFileWriter, ASaveThroughALinkReplacesItsFileWithItsPermissions)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString file = folder.filePath(QStringLiteral("7-2-3.eps"));
    const QString link = folder.filePath(QStringLiteral("linked.eps"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    ASSERT_TRUE(QFile::link(file, link));

    TextFileWriter w;
    w.writeLine(QStringLiteral("new"));
    w.save(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new\r\n"));
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

TEST(TextFileWriter, AMissingFolderIsAnError)
{
    QTemporaryDir dir;
    TextFileWriter w;
    w.writeLine(QStringLiteral("x"));
    EXPECT_THROW(w.save(dir.filePath(QStringLiteral("no/such/folder/x.txt"))), FileError);
}

// A device or a pipe has no size: it is read no further than one byte past the limit, into
// a buffer that never grows beyond that, so refusing it takes no more room than the limit.
TEST(ReadWholeFile, AFileOfNoSizeTakesNoMoreRoomThanItsLimit)
{
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    kavro::test::ExpectInChildProcess([] {
        kavro::test::LimitAddressSpace(kLimit + kLimit / 4);
        try {
            ReadWholeFile(QStringLiteral("/dev/zero"), kLimit);
            ADD_FAILURE() << "read";
        } catch (const FileTooLargeError& e) {
            EXPECT_EQ(e.path(), QStringLiteral("/dev/zero"));
            EXPECT_EQ(e.limit(), kLimit);
        }
    });
}

// With too little room to read a device as far as its limit, the read fails as a read
// fails for any other reason, with the system's words for it, and the program goes on.
TEST(ReadWholeFile, NoRoomForTheBufferIsAFileThatCannotBeRead)
{
    if (!kavro::test::AddressSpaceCanBeLimited())
        GTEST_SKIP() << "this build reserves its address space up front";
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    kavro::test::ExpectInChildProcess([] {
        kavro::test::LimitAddressSpace(kLimit / 4);
        try {
            ReadWholeFile(QStringLiteral("/dev/zero"), kLimit);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), QStringLiteral("/dev/zero"));
            EXPECT_EQ(e.reason(), SystemReason(ENOMEM));
        }
        // The room of the failed buffer is given back: a read that fits reads to its limit.
        EXPECT_THROW(ReadWholeFile(QStringLiteral("/dev/zero"), kLimit / 8), FileTooLargeError);
    });
}

TEST(LineStream, EveryLineIsOnDiskAtOnceAndAppendKeepsEarlierLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.bak"));
    {
        LineStream s(path, LineStream::Mode::Truncate);
        s.writeLine(QStringLiteral("one"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("one\r\n")); // readable before the stream closes
    }
    {
        LineStream s(path, LineStream::Mode::Append);
        s.writeLine(QStringLiteral("two\nhalf"));
        s.close();
        EXPECT_THROW(s.writeLine(QStringLiteral("late")), FileError);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\nhalf\r\n"));
    // Truncate empties an existing file.
    LineStream again(path, LineStream::Mode::Truncate);
    again.close();
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST(Folders, EveryMissingLevelIsMadeFromTheOutsideIn)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = QDir::toNativeSeparators(root.path());
    const QString deep = JoinPath(JoinPath(JoinPath(base, QStringLiteral("a")), QStringLiteral("b c")),
                                  QStringLiteral("d"));
    CreateFolderLevels(deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    CreateFolderLevels(deep); // all there: nothing to do
    EXPECT_EQ(NearestExistingFolder(JoinPath(deep, QStringLiteral("x/y"))), QDir::fromNativeSeparators(deep));

    // A file in the way: the level it blocks is named.
    const QString blocker = JoinPath(base, QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    try {
        CreateFolderLevels(JoinPath(JoinPath(blocker, QStringLiteral("x")), QStringLiteral("y")));
        ADD_FAILURE() << "a folder was made under a file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), blocker);
        EXPECT_EQ(e.reason(), QStringLiteral("a file that is not a folder already has this name"));
    }
}
