/*
 * Fills a data folder under the program path with copies of the fixture files, so that a test can
 * change or overwrite them without touching the originals.
 */
#include "ExportFixture.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace kavro::test {

void ExportTest::SetUp()
{
    KavroTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    const QDir fixtures(DataFile(QStringLiteral("export")));
    const QStringList names = fixtures.entryList(QDir::Files);
    // A missing or empty fixture folder would otherwise copy nothing and let the setup pass.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        // The worked-out tables stay out of the data folder: the export must make them.
        if (name == QLatin1String("EPSDATA.TXT") || name == QLatin1String("SURDATA.TXT"))
            continue;
        // QFile::copy does not overwrite, so a name already present fails the setup.
        ASSERT_TRUE(QFile::copy(fixtures.filePath(name), path(name))) << name.toStdString();
    }
}

QString ExportTest::dataFolder() const
{
    return programPath(QStringLiteral("data"));
}

QString ExportTest::path(const QString& name) const
{
    return JoinPath(dataFolder(), name);
}

void ExportTest::write(const QString& name, const QByteArray& bytes) const
{
    WriteBytes(path(name), bytes);
}

} // namespace kavro::test
