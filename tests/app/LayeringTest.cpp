/*
 * Checks the order of the source folders by reading the sources as text, without compiling or
 * running CMake. UpwardIncludes follows the #include lines and UpwardLinks the
 * target_link_libraries calls; both compare positions in kOrder and return one readable line for a
 * breach. Two tests expect these lists to be empty for the program's own tree. The last test runs
 * the same functions on a small temporary tree with known breaches, which shows that an empty list
 * doesn't come from a check that finds nothing.
 */
#include "KavroTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kavro::test {
namespace {

// The folders of src/ from the bottom up (README.md, "Architecture"): each may use only
// itself and the folders before it.
const QStringList kOrder = {QStringLiteral("platform"), QStringLiteral("record"),    QStringLiteral("files"),
                            QStringLiteral("export"),   QStringLiteral("lesson"),    QStringLiteral("questions"),
                            QStringLiteral("reports"),  QStringLiteral("editor"),    QStringLiteral("app")};

// The folder of src/ that holds `path`; empty outside src/'s folders.
QString folderOf(const QDir& src, const QString& path)
{
    // For src/lesson/frmInput1.cpp the relative path is lesson/frmInput1.cpp and the result
    // "lesson". A path that starts with ".." lies outside src/, and one without a slash names
    // something directly in it.
    const QString relative = src.relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (relative.startsWith(QLatin1String("..")) || !relative.contains(u'/'))
        return QString();
    return relative.section(u'/', 0, 0);
}

// A file that can't be opened fails the test and gives an empty text, so the scan goes on with the
// others. ASSERT_TRUE can't be used here, as it needs a function that returns void.
QString sourceText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QStringList filesUnder(const QDir& src, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(src.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting keeps the reports the same from run to
    // run.
    files.sort();
    return files;
}

QString shown(const QDir& src, const QString& path)
{
    return QStringLiteral("src/") + src.relativeFilePath(path);
}

// Every folder of src/ must have its place in the order.
QStringList UnplacedFolders(const QDir& src)
{
    // Looks at the top level only: deeper folders count as part of the one that holds them.
    QStringList unplaced;
    for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!kOrder.contains(folder))
            unplaced << QStringLiteral("src/%1 has no place in the order of the folders").arg(folder);
    }
    return unplaced;
}

// A quoted include is looked for beside the file first, then in src/, as the compiler does;
// one in angle brackets only in src/, which is a public include folder of every library.
QStringList UpwardIncludes(const QDir& src)
{
    // Group 1 is a quoted name, group 2 one in angle brackets. The multiline option lets ^ match
    // at each line's start, and blanks are allowed around the #, so "  #  include" is found while
    // a line that begins with // is not.
    static const QRegularExpression include(
        QStringLiteral(R"re(^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>))re"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (const QString& path : filesUnder(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
        const QString from = folderOf(src, path);
        // Files directly in src/ or in a folder without a place have no rank to compare;
        // UnplacedFolders reports the latter.
        if (!kOrder.contains(from))
            continue;
        const QString text = sourceText(path);
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            // A group that took no part in the match has the start -1.
            const bool quoted = m.capturedStart(1) >= 0;
            const QString name = quoted ? m.captured(1) : m.captured(2);
            // From lesson/, "Ok.h" is found beside the file. "app/frmSplash.h" would be
            // lesson/app/frmSplash.h, which doesn't exist, so it is taken from src/ instead.
            QString target = QFileInfo(path).dir().filePath(name);
            if (!quoted || !QFileInfo::exists(target))
                target = src.filePath(name);
            const QString to = folderOf(src, target);
            // System headers drop out here: <vector> becomes src/vector, which has no folder, and
            // <sys/stat.h> gives "sys", which is not in the order. An equal index is an include
            // within the same folder and is allowed.
            if (!kOrder.contains(to) || kOrder.indexOf(to) <= kOrder.indexOf(from))
                continue;
            const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
            const QString written = quoted ? u'"' + name + u'"' : u'<' + name + u'>';
            found << QStringLiteral("%1:%2 includes %3: %4 is above %5")
                         .arg(shown(src, path))
                         .arg(line)
                         .arg(written, to, from);
        }
    }
    return found;
}

// The CMake libraries of each folder (where add_library or add_executable names them) may
// link only libraries of their own folder or of the folders below it.
QStringList UpwardLinks(const QDir& src)
{
    static const QRegularExpression defined(QStringLiteral(R"(add_(?:library|executable)\s*\(\s*([A-Za-z0-9_]+))"));
    // [^)] matches line breaks too, so a call spread over several lines is read whole.
    static const QRegularExpression linked(QStringLiteral(R"(target_link_libraries\s*\(([^)]*)\))"));
    static const QRegularExpression targetName(QStringLiteral(R"([A-Za-z0-9_]+)"));
    const QStringList cmakeFiles = filesUnder(src, {QStringLiteral("CMakeLists.txt"), QStringLiteral("*.cmake")});
    // Filled from all the CMake files before any link is judged, because a library may be defined
    // in a file that comes later than the one linking it.
    QHash<QString, QString> folderOfTarget;
    for (const QString& path : cmakeFiles) {
        auto matches = defined.globalMatch(sourceText(path));
        while (matches.hasNext())
            folderOfTarget.insert(matches.next().captured(1), folderOf(src, path));
    }
    QStringList found;
    for (const QString& path : cmakeFiles) {
        auto matches = linked.globalMatch(sourceText(path));
        while (matches.hasNext()) {
            // The first word is the target that links; the rest are libraries mixed with keywords
            // such as PUBLIC.
            const QStringList words =
                matches.next().captured(1).split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
            if (words.isEmpty() || !folderOfTarget.contains(words.first()))
                continue;
            const QString target = words.first();
            // The rank comes from the folder that defines the target, while the message names the
            // file where the link is written.
            const QString from = folderOfTarget.value(target);
            for (const QString& library : words.mid(1)) {
                // A library may stand inside a generator expression
                // ("$<BUILD_INTERFACE:kavro_editor>"): every name in the word counts.
                auto names = targetName.globalMatch(library);
                while (names.hasNext()) {
                    const QString to = folderOfTarget.value(names.next().captured());
                    // Keywords and outside libraries are not in the table: they give an empty
                    // folder, whose index is -1, and so can't be above a placed one.
                    if (kOrder.indexOf(to) > kOrder.indexOf(from)) {
                        found << QStringLiteral("%1: %2 links %3: %4 is above %5")
                                     .arg(shown(src, path), target, library, to, from);
                        // One report is enough for a word, even if several names in it break the
                        // rule.
                        break;
                    }
                }
            }
        }
    }
    return found;
}

// KAVRO_SOURCE_DIR must be a string literal, since it is joined to "/src" at compile time.
QDir ProgramSources()
{
    return QDir(QStringLiteral(KAVRO_SOURCE_DIR "/src"));
}

TEST(Layering, EveryFolderIncludesOnlyTheFoldersBelowIt)
{
    const QDir src = ProgramSources();
    // In a wrong or empty folder the scans would find no breach and pass, so a file known to exist
    // is looked for first.
    ASSERT_TRUE(src.exists(QStringLiteral("platform/Prompt.h")));
    EXPECT_EQ(UnplacedFolders(src), QStringList());
    EXPECT_EQ(UpwardIncludes(src), QStringList());
}

TEST(Layering, EveryLibraryLinksOnlyTheFoldersBelowIt)
{
    const QDir src = ProgramSources();
    EXPECT_EQ(UpwardLinks(src), QStringList());
}

// The checks themselves, on a small tree that breaks each rule once.
TEST(Layering, AnIncludeOrALinkUpTheOrderIsNamed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir src(root.filePath(QStringLiteral("src")));
    // Makes the parent folders as needed. A failed ASSERT_TRUE leaves just this lambda, not the
    // test.
    const auto write = [&](const QString& relative, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(src.filePath(relative)).path()));
        WriteBytes(src.filePath(relative), text);
    };
    write(QStringLiteral("app/frmSplash.h"), "#pragma once\n");
    write(QStringLiteral("lesson/Ok.h"), "#pragma once\n");
    write(QStringLiteral("lesson/frmInput1.cpp"),
          "#include \"Ok.h\"\n#include \"platform/Prompt.h\"\n\n  #  include \"app/frmSplash.h\" // up\n"
          "#include <QWidget>\n#include <vector>\n#include <sys/stat.h>\n#include <lesson/Ok.h>\n"
          "#include <app/frmSplash.h>\n");
    // kavro_app is a plain breach and kavro_editor one inside a generator expression; kavro_files,
    // in both forms, lies below lesson and is allowed.
    write(QStringLiteral("lesson/CMakeLists.txt"),
          "add_library(kavro_lesson STATIC frmInput1.cpp)\n"
          "target_link_libraries(kavro_lesson PUBLIC\n    kavro_files kavro_app Qt6::Widgets)\n"
          "target_link_libraries(kavro_lesson PRIVATE $<BUILD_INTERFACE:kavro_files>\n"
          "    $<BUILD_INTERFACE:kavro_editor>)\n");
    write(QStringLiteral("app/CMakeLists.txt"), "add_library(kavro_app STATIC x.cpp)\n");
    write(QStringLiteral("editor/CMakeLists.txt"), "add_library(kavro_editor STATIC x.cpp)\n");
    write(QStringLiteral("files/CMakeLists.txt"), "add_library(kavro_files STATIC x.cpp)\n");
    // A folder missing from the order, for UnplacedFolders to name.
    write(QStringLiteral("gadgets/x.h"), "#pragma once\n");

    // Exact lists, so a false report fails the test just as a missed one does.
    EXPECT_EQ(UpwardIncludes(src),
              (QStringList{QStringLiteral("src/lesson/frmInput1.cpp:4 includes \"app/frmSplash.h\": app is above lesson"),
                           QStringLiteral("src/lesson/frmInput1.cpp:9 includes <app/frmSplash.h>: app is above lesson")}));
    EXPECT_EQ(UpwardLinks(src),
              (QStringList{QStringLiteral("src/lesson/CMakeLists.txt: kavro_lesson links kavro_app: app is above lesson"),
                           QStringLiteral("src/lesson/CMakeLists.txt: kavro_lesson links "
                                          "$<BUILD_INTERFACE:kavro_editor>: editor is above lesson")}));
    EXPECT_EQ(UnplacedFolders(src), QStringList{QStringLiteral("src/gadgets has no place in the order of the folders")});
}

} // namespace
} // namespace kavro::test
