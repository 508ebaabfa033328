#pragma once
// LAS texts for the reader's and the import writer's tests: a header of the
// usual shape with the data lines a test gives, written into a folder of the
// test's own, and the LAS files of the fixtures.

#include "support/ScriptedUiServices.h"
#include "support/TestHome.h"
#include "support/TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace las_test {

// A LAS file of the fixtures (tests/fixtures/las).
inline QString LasFixture(const char *name)
{
    return TestPaths::Fixtures() + QStringLiteral("/las/") + QLatin1String(name);
}

// A LAS 2.0 file: depth in metres, curves GR and RHOB unless others are given.
inline QByteArray LasText(const QStringList &dataLines, bool wrapped = false,
                          const QStringList &curves = {QStringLiteral("GR.GAPI : Gamma ray"),
                                                       QStringLiteral("RHOB.G/C3 : Bulk density")})
{
    QStringList lines = {
        QStringLiteral("~Version Information"),
        QStringLiteral(" VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0"),
        wrapped ? QStringLiteral(" WRAP.   YES : Many lines per depth step")
                : QStringLiteral(" WRAP.   NO : One line per depth step"),
        QStringLiteral("~Well Information"),
        QStringLiteral(" STRT.M  100.0 :"),
        QStringLiteral(" STOP.M  102.0 :"),
        QStringLiteral(" STEP.M  0.5 :"),
        QStringLiteral(" NULL.   -999.25 :"),
        QStringLiteral(" WELL.   KESTREL-1 : WELL"),
        QStringLiteral("~Curve Information"),
        QStringLiteral(" DEPT.M  : Depth"),
    };
    lines += curves;
    lines << QStringLiteral("~A");
    lines += dataLines;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

class LasFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }

    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("in.las")) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    TestHome home;
    QTemporaryDir folder;
    ScriptedUiServices *ui = nullptr;
};

}  // namespace las_test
