/*
 * Tests RunAndWait on non-Windows systems, using small shell scripts written into a temporary
 * folder. It covers the exit code and the program path passed as the first argument. It also
 * covers the codes for a missing file, a file without execute permission, a folder and a broken
 * binary, and it covers a killed program, the working folder and a timeout.
 */
#include "platform/process.h"

#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kepo;
using kepo::test::readBytes;
using kepo::test::writeBytes;

namespace {

#ifndef Q_OS_WIN
class RunAndWaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Prepends the shebang line. Passing false leaves the file's default permissions, so it can't
    // be executed.
    QString script(const char* name, const QByteArray& body, bool executable = true)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, "#!/bin/sh\n" + body);
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(RunAndWaitTest, ReturnsTheExitCodeAndPassesThePath)
{
    const QString out = dir.filePath("arg.txt");
    // printf '%s' adds no newline, so the file can be compared exactly with the path.
    const QString path = script("calc", "printf '%s' \"$1\" > '" + out.toUtf8() + "'\nexit 7\n");
    // Preset to a value no case expects, so a code left unset would show.
    int code = -5;
    EXPECT_TRUE(RunAndWait(path, code));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(readBytes(out), path.toUtf8());
}

TEST_F(RunAndWaitTest, FailureCodes)
{
    int code = 0;
    EXPECT_FALSE(RunAndWait(dir.filePath("missing.exe"), code));
    EXPECT_EQ(code, kRunFileNotFound);

    EXPECT_FALSE(RunAndWait(script("data.txt", "exit 0\n", false), code));
    EXPECT_EQ(code, kRunNoAssociation);
    EXPECT_LT(code, 32);

    EXPECT_FALSE(RunAndWait(dir.path(), code));   // a folder has no program
    EXPECT_EQ(code, kRunNoAssociation);

    const QString garbage = dir.filePath("broken");
    // The file starts like an executable header but isn't a valid program, so starting it fails
    // with a bad format.
    writeBytes(garbage, QByteArray("\x7F" "ELF garbage", 12));
    QFile::setPermissions(garbage, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(RunAndWait(garbage, code));
    EXPECT_EQ(code, kRunBadExeFormat);
}

TEST_F(RunAndWaitTest, CrashedProgramEndsWithMinusOne)
{
    int code = 0;
    // The script kills itself with SIGKILL. RunAndWait still reports a run, with code -1.
    EXPECT_TRUE(RunAndWait(script("crash", "kill -KILL $$\n"), code));
    EXPECT_EQ(code, -1);
}
TEST_F(RunAndWaitTest, RunsInTheGivenFolderAndEndsAProgramThatDoesNotEnd)
{
    QTemporaryDir work;
    int code = 0;
    // The timeout is 5000 ms. pwd output is compared with the canonical path, with links resolved.
    EXPECT_TRUE(RunAndWait(script("where", "pwd > where.txt\n"), code, work.path(), 5000));
    EXPECT_EQ(readBytes(work.filePath("where.txt")).trimmed(), QFileInfo(work.path()).canonicalFilePath().toUtf8());

    // exec makes sleep replace the shell, so the 200 ms timeout ends the sleeping program itself
    // and gives kRunTimedOut.
    EXPECT_FALSE(RunAndWait(script("hang", "exec sleep 30\n"), code, QString(), 200));
    EXPECT_EQ(code, kRunTimedOut);
}
#endif

}  // namespace
