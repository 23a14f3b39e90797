// kepo picture as integrators run it: the real program; the picture of the
// computed contour agrees with the one of the calculator's LINSKONT.KON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Folder of the cornea fixtures, built at compile time by joining the KEPO_TEST_SOURCE_DIR macro
// with the literal path.
const QString kCorneas = QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas");

// Result of one run of the program. picture stays empty unless the arguments contain --json.
struct PictureRun {
    int code = -1;
    QByteArray out;
    QString lastError;   // the last stderr line
    QJsonObject picture;
};

// Starts KEPO_BIN with args and waits up to 60 seconds. It then collects the exit code, stdout and
// the last stderr line, and, for --json runs, the "picture" object of the JSON output.
PictureRun Kepo(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(KEPO_BIN));
    p.setArguments(args);
    p.start();
    p.waitForFinished(60000);
    PictureRun r;
    // A run that did not exit normally counts as -1, so it matches neither the 0 nor the 1 the
    // tests expect.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    // SkipEmptyParts keeps a trailing newline from leaving an empty last line, so lastError is the
    // last line that has text.
    const QStringList err = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    r.lastError = err.isEmpty() ? QString() : err.last();
    // If stdout is not a JSON object, fromJson yields an empty object. picture stays empty and
    // later value() lookups return defaults, so the equality checks fail instead of crashing.
    if (args.contains("--json"))
        r.picture = QJsonDocument::fromJson(r.out).object().value("picture").toObject();
    return r;
}

// ASSERT_TRUE in a void helper returns only from the helper; the calling test continues with the
// file unwritten.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(KepoPicture, PicturesAndKeyNumbers)
{
    QTemporaryDir dir;
    const QString fluo = dir.filePath("fluo.png"), profile = dir.filePath("profile.png");
    // With --size 300 the fluorescein picture is 300 by 300 and the profile picture half as high,
    // 300 by 150.
    const PictureRun r = Kepo({"picture", kCorneas + "/toric.DAT", "--locale", "ENG", "--out", fluo, "--profile", profile,
                        "--size", "300", "--json"});
    ASSERT_EQ(r.code, 0) << r.lastError.toStdString();
    EXPECT_EQ(QImage(fluo).size(), QSize(300, 300));
    EXPECT_EQ(QImage(profile).size(), QSize(300, 150));
    EXPECT_EQ(r.picture.value("contour").toString(), "computed");
    EXPECT_DOUBLE_EQ(r.picture.value("minimum").toDouble(), 0.0);
    EXPECT_GT(r.picture.value("edgeLiftSteep").toDouble(), r.picture.value("edgeLiftFlat").toDouble());
    EXPECT_DOUBLE_EQ(r.picture.value("flatAxis").toDouble(), 178.0);

    // The second run reuses the fluo path, so the 600 by 600 check sees this run's picture,
    // written without --size. Without --json, picture stays empty and only the text lines are
    // checked.
    const PictureRun text = Kepo({"picture", kCorneas + "/spherical.DAT", "--out", fluo});
    ASSERT_EQ(text.code, 0) << text.lastError.toStdString();
    for (const char* line : {"picture: ", "central clearance ", "touch at ", "edge lift flat "})
        EXPECT_TRUE(text.out.contains(line)) << line;
    EXPECT_EQ(QImage(fluo).size(), QSize(600, 600));
}

TEST(KepoPicture, ContourFileOfTheCalculatorGivesTheSamePicture)
{
    for (const char* cornea : {"toric.DAT", "spherical.DAT"}) {
        SCOPED_TRACE(cornea);
        QTemporaryDir dir;
        const QString work = dir.filePath("work");
        // fit with --contour writes LINSKONT.KON into the work folder; the later picture runs read
        // it through --contour-file.
        ASSERT_EQ(Kepo({"fit", kCorneas + "/" + cornea, "--out", work, "--contour"}).code, 0);
        const QString kon = QDir(work).filePath("LINSKONT.KON");
        ASSERT_TRUE(QFileInfo::exists(kon));
        const PictureRun computed = Kepo({"picture", kCorneas + "/" + cornea, "--out", dir.filePath("a.png"), "--json"});
        const PictureRun given = Kepo({"picture", kCorneas + "/" + cornea, "--out", dir.filePath("b.png"), "--contour-file",
                                kon, "--json"});
        ASSERT_EQ(computed.code, 0);
        ASSERT_EQ(given.code, 0) << given.lastError.toStdString();
        // For a given contour, "contour" reports the file's absolute path instead of "computed".
        EXPECT_EQ(given.picture.value("contour").toString(), QFileInfo(kon).absoluteFilePath());
        for (const char* key : {"centralClearance", "edgeLiftFlat", "edgeLiftSteep", "maximum"})
            EXPECT_NEAR(given.picture.value(key).toDouble(), computed.picture.value(key).toDouble(), 0.15) << key;
    }
}

TEST(KepoPicture, BadInputGivesOneLineNoPictureAndExitOne)
{
    QTemporaryDir dir;
    const QString fluo = dir.filePath("fluo.png");
    QFile source(kCorneas + "/toric.DAT");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = source.readAll().split('\n');
    // Both radius lines become "0.00\r" while the other lines keep their CR ends, giving a file
    // with no usable corneal radii.
    lines[0] = lines[1] = "0.00\r";
    WriteFile(dir.filePath("NORADII.DAT"), lines.join('\n'));
    WriteFile(dir.filePath("short.KON"), "  0.000000\r\n  0.001000\r\n");
    // Twenty zero sags followed by one "nan" entry.
    WriteFile(dir.filePath("nan.KON"), QByteArray("  0.000000\r\n").repeated(20) + "       nan\r\n");
    const QString toric = kCorneas + "/toric.DAT";
    // Each case pairs the arguments after "picture" with a fragment that the last stderr line must
    // contain.
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{toric}, "no picture file given"},
        {{toric, "--out", fluo, "--size", "10"}, "--size 10"},
        {{toric, "--out", fluo, "--size"}, "--size: a value is missing"},
        {{dir.filePath("NORADII.DAT"), "--out", fluo, "--locale", "ENG"}, "No corneal radii"},
        {{toric, "--out", fluo, "--do", "family=soft", "--locale", "ENG"}, "rigid lenses only"},
        {{toric, "--out", fluo, "--contour-file", dir.filePath("short.KON"), "--locale", "ENG"},
         "does not fit the lens"},
        {{toric, "--out", fluo, "--contour-file", dir.filePath("nan.KON")}, "is not a number"},
        {{toric, "--out", fluo, "--contour-file", dir.filePath("missing.KON")}, "missing.KON"},
        {{toric, "--out", dir.filePath("no/such/folder/fluo.png")}, "cannot be written"},
    };
    for (const auto& c : cases) {
        const PictureRun r = Kepo(QStringList{"picture"} + QStringList(c.args));
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_TRUE(r.lastError.startsWith("kepo picture: ")) << r.lastError.toStdString();
        EXPECT_TRUE(r.lastError.contains(c.error)) << r.lastError.toStdString();
        // Every case shares fluo, so a picture written by one failing case also fails the checks
        // of every later case.
        EXPECT_FALSE(QFileInfo::exists(fluo)) << c.error;
    }
}

}  // namespace
