// Test helper: writes fitting records without end until it is killed.
//   kepo_records_writer FILE append    one Append after another
//   kepo_records_writer FILE close     Append, then Close (the file is rewritten each time)
#include "records/kepo_dm.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    const bool close = args[2] == "close";
    kepo::TKepoDM1 dm;
    dm.setDataBaseName(args[1]);
    const QString padding(20, QChar(0xFC));   // umlauts make multi-byte lines
    dm.Search({});   // opens the store; numbering goes on after its records
    const int first = dm.RecordCount();
    for (int i = first;; ++i) {
        const QStringList data = {QStringLiteral("kunde=K%1").arg(i), "anpasser=" + padding,
                                  QStringLiteral("r0=7,%1").arg(i % 10), "typ=VANTO", "auge=OD"};
        if (dm.Append(data, 10) != 0) return 1;
        if (close) dm.Close();
        if (i == first + 20) {
            std::puts("running");
            std::fflush(stdout);
        }
    }
}
