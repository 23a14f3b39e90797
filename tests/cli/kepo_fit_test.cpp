// kepo fit as integrators run it: the real program, the real calculator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kCorneas = QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas");

struct KepoRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json;
};

KepoRun Kepo(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(KEPO_BIN));
    p.setArguments(args);
    p.start();
    p.waitForFinished(60000);
    KepoRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    if (args.contains("--json"))
        r.json = QJsonDocument::fromJson(r.out).object();
    return r;
}

QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing>"};
    QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.endsWith("\r\n")) << path.toStdString();
    text.chop(2);
    return text.split("\r\n");
}

QStringList Strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

TEST(KepoCommand, HelpAndBadInput)
{
    KepoRun r = Kepo({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* text : {"kepo fit KERARAD.DAT", "--kc-answer", "family=", "telk-variant=", "Exit codes"})
        EXPECT_TRUE(r.out.contains(text)) << text;

    QTemporaryDir dir;
    const struct {
        QStringList args;
        const char* err;
    } bad[] = {
        {{"fit"}, "no hand-over file"},
        {{"fit", kCorneas + "/toric.DAT", "--frobnicate"}, "unknown option --frobnicate"},
        {{"fit", dir.filePath("missing.DAT"), "--out", dir.path()}, "cannot be read"},
        {{"fit", kCorneas + "/toric.DAT", "--out", dir.path(), "--do", "family=scleral"}, "family=scleral"},
        {{"fit", kCorneas + "/toric.DAT", "--out", dir.path(), "--do", "zoom=2"}, "unknown action"},
        {{"fit", kCorneas + "/toric.DAT", "--out", dir.path(), "--locale", "XYZ"}, "--locale XYZ"},
        {{"fit", kCorneas + "/toric.DAT", "--kc-answer", "maybe"}, "--kc-answer"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const auto& c : bad) {
        r = Kepo(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();   // one line
    }
}

TEST(KepoCommand, InvalidRadiusIsBadInput)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("in.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc\r\n7.7\r\n8\r\n8\r\n8\r\n8\r\n");
    f.close();
    const KepoRun r = Kepo({"fit", dir.filePath("in.DAT"), "--out", dir.filePath("out")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("radii")) << r.err.toStdString();
}

// The JSON, the files and the hand-over copy agree with each other.
TEST(KepoCommand, JsonAndFilesAgree)
{
    QTemporaryDir dir;
    const KepoRun r = Kepo({"fit", kCorneas + "/spherical.DAT", "--out", dir.path(), "--json", "--locale", "DEU"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_FALSE(r.json.isEmpty()) << r.out.toStdString();
    for (const char* key : {"seite", "indic", "vis", "torisch", "kcwahl", "ausgtyp", "norev", "m", "design",
                            "parameters", "fittingData", "messages"})
        EXPECT_TRUE(r.json.contains(key)) << key;
    EXPECT_EQ(r.json["indic"].toArray().size(), 6);
    EXPECT_EQ(r.json["vis"].toArray().size(), 5);
    EXPECT_TRUE(r.json["m"].toObject().contains("asw"));
    EXPECT_TRUE(r.json["design"].toObject().contains("quadrantRadius"));

    const QJsonArray parameters = r.json["parameters"].toArray();
    ASSERT_EQ(parameters.size(), 45);
    EXPECT_EQ(parameters[0].toObject()["name"].toString(), "typ");
    EXPECT_EQ(parameters[44].toObject()["name"].toString(), "r33");
    QStringList values;
    for (const QJsonValue& p : parameters)
        values << p.toObject()["value"].toString();
    EXPECT_EQ(Lines(dir.filePath("ANPASS.DAT")), values);
    EXPECT_EQ(Lines(dir.filePath("fitting-data.txt")), Strings(r.json["fittingData"]));
    EXPECT_TRUE(Strings(r.json["fittingData"]).contains("r0flHH=7,82"));   // German separator
    EXPECT_TRUE(QFile::exists(dir.filePath("LDATEN.TXT")));
    EXPECT_TRUE(QFile::exists(dir.filePath("KERAMEM.MEM")));
    EXPECT_FALSE(QFile::exists(dir.filePath("LINSKONT.OK")));   // no contour asked for
}

}  // namespace
