// A program killed while it writes fitting records leaves every record it
// finished readable, and no damaged file.
#include "records/kepo_dm.h"

#include "platform/locale_info.h"
#include "records_test_support.h"

#include <QProcess>
#include <QThread>

namespace kepo {
namespace {

// The parameter is the mode passed to the writer program, either "append" or "close".
class KillDuringWriteTest : public ::testing::TestWithParam<const char*>, public test::RecordsFixture {
protected:
    // With '.' as the separator, stored r0 values read back as "7.3" and the like.
    void SetUp() override { SetDecimalSeparatorOverride('.'); }
    void TearDown() override { SetDecimalSeparatorOverride(QChar()); }
};

TEST_P(KillDuringWriteTest, StoredRecordsStayIntact)
{
    const QString file = path("KEPODB.XML");
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        // The writer fills the file given as its first argument. Waiting for output means it has
        // started writing before the kill.
        writer.start(QStringLiteral(KEPO_RECORDS_WRITER), {file, QString::fromLatin1(GetParam())});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << "writer did not start writing";
        // The delay grows by round (50, 87, 124 ms) so the kill hits different points of a write.
        QThread::msleep(50 + 37 * round);
        writer.kill();
        writer.waitForFinished();

        TKepoDM1 dm;
        dm.setDataBaseName(file);
        int count = 0;
        // Records are keyed K0, K1, … and the loop stops at the first missing number. The expected
        // r0 is "7" when count%10 is 0, otherwise "7.n": record 13 gives "7.3" and record 20 gives
        // "7".
        while (!dm.Search({QStringLiteral("kunde=K%1").arg(count), "auge=OD"}).isEmpty()) {
            ASSERT_EQ(dm.GetDataField("acl_r0"), count % 10 ? QStringLiteral("7.%1").arg(count % 10) : "7")
                << "record " << count;
            ++count;
        }
        EXPECT_EQ(dm.DBStatus(), 0);
        EXPECT_GT(count, 20 * (round + 1));
        // RecordCount equal to count means no record exists beyond the first gap.
        EXPECT_EQ(dm.RecordCount(), count) << "records after a gap";
        dm.Close();   // the next round starts from the folded file
    }
    // The kill never led to an error shown to the user.
    EXPECT_TRUE(prompter.entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, KillDuringWriteTest, ::testing::Values("append", "close"));

}  // namespace
}  // namespace kepo
