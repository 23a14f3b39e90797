// kepo fit as integrators run it: the real program, the real calculator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Folder of the demo cornea hand-over files, fixed at build time from the source tree.
const QString kCorneas = QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas");

// code stays -1 when the program does not end normally.
struct KepoRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json;
};

// Runs the built program with the arguments and waits up to 60 s. A crash gives code -1. The JSON
// is parsed only when --json was passed, and unparsable output leaves json empty.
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

// The files must end in CRLF. The final CRLF is dropped before splitting, so "OK\r\n" gives
// {"OK"}. An unreadable file gives the single line "<missing>", so comparisons fail rather than
// match an empty list.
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

// Elements that are not strings become empty strings.
QStringList Strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

// Help exits 0 and names the usage and options. Each bad invocation must exit 1 with exactly one
// line on stderr that contains the expected text.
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

// A first line that is not a number must be rejected with exit code 1 and a message about the
// radii.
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
    // The fixed sizes are 6 indic entries, 5 vis entries and 45 parameters from "typ" to "r33".
    // ANPASS.DAT must hold the parameter values line by line in the same order.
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
    // The DEU locale writes the decimal comma.
    EXPECT_TRUE(Strings(r.json["fittingData"]).contains("r0flHH=7,82"));   // German separator
    EXPECT_TRUE(QFile::exists(dir.filePath("LDATEN.TXT")));
    EXPECT_TRUE(QFile::exists(dir.filePath("KERAMEM.MEM")));
    // Without --contour, no LINSKONT.OK may be written.
    EXPECT_FALSE(QFile::exists(dir.filePath("LINSKONT.OK")));   // no contour asked for
}

// Every family on every demo cornea, with the calculator: the JSON parsed
// back and compared with the files a host reads.
TEST(KepoCommand, EveryFamilyOnEveryDemoCornea)
{
    // For kc the expected type start is empty, so its type is not checked.
    const struct {
        const char* family;
        int seite;
        const char* typ;   // start of the type code
        char letter;       // family letter of the fitting string
    } families[] = {
        {"vanto", 0, "VANTO", 'a'},   {"telk", 1, "TELK", 'b'},         {"zu", 2, "ZU", 'k'},
        {"kc", 3, "", 'c'},           {"porlen", 4, "PORLEN", 'q'},     {"noxflat", 5, "noxFlat", 'o'},
        {"soft", 6, "?", 'w'},        {"sollanta", 8, "Sollanta", 'a'},
    };
    // Five corneas times eight families give 40 runs, each in its own temporary folder.
    for (const char* cornea : {"spherical", "toric", "oblate", "keratoconus", "orthok"})
        for (const auto& f : families) {
            const QString what = QString("%1 %2").arg(cornea, f.family);
            QTemporaryDir dir;
            const KepoRun r = Kepo({"fit", kCorneas + "/" + cornea + ".DAT", "--out", dir.path(), "--do",
                                    QString("family=") + f.family, "--contour", "--json", "--locale", "ENG"});
            ASSERT_EQ(r.code, 0) << what.toStdString() << ": " << r.err.toStdString();
            EXPECT_EQ(r.json["seite"].toInt(), f.seite) << what.toStdString();
            const QJsonArray parameters = r.json["parameters"].toArray();
            ASSERT_EQ(parameters.size(), 45);
            const QString typ = parameters[0].toObject()["value"].toString();
            EXPECT_TRUE(typ.startsWith(f.typ)) << what.toStdString() << ": " << typ.toStdString();
            QStringList values;
            for (const QJsonValue& p : parameters)
                values << p.toObject()["value"].toString();
            EXPECT_EQ(Lines(dir.filePath("ANPASS.DAT")), values) << what.toStdString();
            EXPECT_EQ(Lines(dir.filePath("fitting-data.txt")), Strings(r.json["fittingData"])) << what.toStdString();
            const QJsonObject contour = r.json["contour"].toObject();
            // Seite 6 stops after the ANPASS.DAT and fitting-data checks. Every other family must
            // complete the contour with code 0 and write LINSKONT.OK holding "OK".
            if (f.seite == 6) {
                // The soft-lens page writes ANPASS.DAT and nothing else.
                EXPECT_EQ(contour["stage"].toString(), "soft-lens-page");
                EXPECT_FALSE(QFile::exists(dir.filePath("LINSKONT.OK")));
                continue;
            }
            EXPECT_EQ(contour["stage"].toString(), "completed") << what.toStdString();
            EXPECT_EQ(contour["code"].toInt(), 0) << what.toStdString();
            EXPECT_TRUE(r.json["konturok"].toBool());
            EXPECT_EQ(Lines(dir.filePath("LINSKONT.OK")), QStringList{"OK"});
            const QString fitting = Lines(dir.filePath("LDATEN.TXT")).value(0);
            // The first line of LDATEN.TXT must start with "h#" and the family letter.
            EXPECT_TRUE(fitting.startsWith(QString("h#") + f.letter)) << what.toStdString() << fitting.toStdString();
            // With ENG, exactly one fittingData entry must read r0flHH with a decimal point.
            EXPECT_TRUE(Strings(r.json["fittingData"]).filter(QRegularExpression("^r0flHH=\\d+\\.\\d+$")).size() == 1)
                << "English separator";
        }
}

// The page actions do what the fitter's clicks do.
TEST(KepoCommand, PageActions)
{
    const struct {
        const char* cornea;
        QStringList actions;
        const char* typ;
        const char* uTyp;
    } cases[] = {
        {"spherical", {"family=zu", "zu-design=1"}, "ZU2", "ZU2 Basis"},
        {"toric", {"family=zu", "zu-design=1"}, "ZU2-RT", "ZU2 Basis-TORI"},
        {"toric", {"family=vanto", "subtype=1"}, "VANTO-MAC", "AS-MAC"},
        {"toric", {"family=porlen", "porlen-geometry=1"}, "PORLEN-ZU-RT", "PORLEN-TORI-ZU"},
        {"spherical", {"family=kc", "kc-type=1"}, "KC30", "KC30"},
        {"spherical", {"family=telk", "telk-variant=1"}, "TELK", "TELK"},
    };
    // Each case passes its actions as repeated --do options in order and checks the first two
    // parameter values.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QStringList args{"fit", kCorneas + "/" + c.cornea + ".DAT", "--out", dir.path(), "--json"};
        for (const QString& a : c.actions)
            args << "--do" << a;
        const KepoRun r = Kepo(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonArray p = r.json["parameters"].toArray();
        EXPECT_EQ(p[0].toObject()["value"].toString(), c.typ) << c.actions.join(' ').toStdString();
        EXPECT_EQ(p[1].toObject()["value"].toString(), c.uTyp) << c.actions.join(' ').toStdString();
    }
    // TELK F: the eccentricity 0.45.
    QTemporaryDir dir;
    // TELK variant 1 on the spherical cornea must set indic[1] to 1 and parameter 2 to "0.450".
    const KepoRun r = Kepo({"fit", kCorneas + "/spherical.DAT", "--out", dir.path(), "--json", "--do", "family=telk",
                            "--do", "telk-variant=1"});
    EXPECT_EQ(r.json["indic"].toArray()[1].toInt(), 1);
    EXPECT_EQ(r.json["parameters"].toArray()[2].toObject()["value"].toString(), "0.450");
}

// With --kc-answer yes, the first recorded message is the question, answered true and matched to
// both text keys, and the run ends on seite 3 with kcwahl 2. Without the option, the answer is no,
// giving kcwahl 1 and another page.
TEST(KepoCommand, KeratoconusAnswerAndMessagesByKey)
{
    QTemporaryDir yes;
    KepoRun r = Kepo({"fit", kCorneas + "/keratoconus.DAT", "--out", yes.path(), "--json", "--kc-answer", "yes"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json["seite"].toInt(), 3);
    EXPECT_EQ(r.json["kcwahl"].toInt(), 2);
    const QJsonObject question = r.json["messages"].toArray()[0].toObject();
    EXPECT_EQ(question["kind"].toString(), "question");
    EXPECT_TRUE(question["answer"].toBool());
    EXPECT_EQ(Strings(question["keys"]), (QStringList{"EXtx30", "EXtx4"}));

    QTemporaryDir no;
    r = Kepo({"fit", kCorneas + "/keratoconus.DAT", "--out", no.path(), "--json"});
    EXPECT_EQ(r.json["kcwahl"].toInt(), 1);
    EXPECT_NE(r.json["seite"].toInt(), 3);
}

TEST(KepoCommand, FailedContourIsExitTwo)
{
    // A calculator that reports a failure: the working folder holds a
    // definition whose names the calculator does not know.
    QTemporaryDir dir;
    QFile def(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly));
    // Only the comma-delimited names ",r0," and ",dg," are renamed in the copied definition.
    QByteArray text = def.readAll().replace(",r0,", ",rX,").replace(",dg,", ",dX,");
    QFile out(dir.filePath("SYSDATOK.DEF"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    const KepoRun r = Kepo({"fit", kCorneas + "/spherical.DAT", "--out", dir.path(), "--do", "family=vanto",
                            "--contour", "--json"});
    // A failed contour exits 2 with one stderr line, a negative contour code and no LDATEN.TXT.
    // The last message carries the key _ERR_ContourFailed.
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_LT(r.json["contour"].toObject()["code"].toInt(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("LDATEN.TXT")));
    EXPECT_EQ(Strings(r.json["messages"].toArray().last().toObject()["keys"]), QStringList{"_ERR_ContourFailed"});
}

}  // namespace
