#pragma once

#include "KavroTest.h"

#include <QByteArray>
#include <QString>

namespace kavro::test {

// A data folder holding a copy of tests/data/export: the list file "list.txt", the
// episode and matrices files it names, and the tables worked out for them.
class ExportTest : public KavroTest {
protected:
    void SetUp() override;

    QString dataFolder() const;
    QString path(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const { return ReadBytes(path(name)); }
    static QByteArray expected(const QString& name) { return ReadBytes(DataFile(QStringLiteral("export/") + name)); }
};

} // namespace kavro::test
