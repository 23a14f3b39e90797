/*
 * Implements the import-order command. It parses the arguments, then loads the optional reference
 * table, the order file and the hot-key file into one TPartnerOrder. It then selects each item in
 * turn and prints its input line with errors, remark and options.
 */
#include "order_exchange/import_order_command.h"

#include "order_exchange/partner_order.h"

#include <QFileInfo>

namespace kepo {

QString ImportOrderUsage()
{
    return QStringLiteral("import-order FILE --hotkeys FILE [--references FILE]");
}

QString ImportOrderHelp()
{
    return QStringLiteral(
        "kepo import-order FILE --hotkeys FILE [--references FILE]\n"
        "  Reads a partner order file (root element ROOT, ORDER or DATAPACKET) and prints,\n"
        "  per order item, its order-entry input line built with the hot-key file:\n"
        "    item N: article name\n"
        "    line: the input line (every token ends in a blank)\n"
        "    error: values that could not be coded (only when there are any)\n"
        "    remark: the item's remark (only when there is one)\n"
        "    option: name=value (one line per option)\n"
        "  --references FILE  reference table (source;template;DAT;PRO) for the Prolens format\n"
        "  Exit code 0, or 1 when the file or the hot-key file cannot be read.\n");
}

int RunImportOrder(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << ImportOrderHelp();
        return 0;
    }
    QString file, hotkeys, references;
    // The first argument not starting with -- is the order file. A second such argument, an
    // unknown option, or --hotkeys or --references given last without a value ends with exit code
    // 1.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--hotkeys" || a == u"--references") && i + 1 < args.size()) {
            (a == u"--hotkeys" ? hotkeys : references) = args[++i];
        } else if (!a.startsWith(u"--") && file.isEmpty()) {
            file = a;
        } else {
            err << "kepo import-order: unexpected argument \"" << a << "\" (kepo import-order --help)\n";
            return 1;
        }
    }
    if (file.isEmpty() || hotkeys.isEmpty()) {
        err << "kepo import-order: an order file and --hotkeys FILE are needed\n";
        return 1;
    }
    if (!QFileInfo(hotkeys).isFile()) {
        err << "kepo import-order: the hot-key file " << hotkeys << " does not exist\n";
        return 1;
    }
    TPartnerOrder order;
    if (!references.isEmpty()) {
        order.SetReferenceTable(references);
        // An empty table after loading counts as unreadable; the order's Error text is added when
        // there is one.
        if (order.ReferenceTable().isEmpty()) {
            err << "kepo import-order: the reference table " << references << " cannot be read"
                << (order.Error().isEmpty() ? QString() : QStringLiteral(": ") + order.Error()) << "\n";
            return 1;
        }
    }
    order.SetFileName(file);
    // Error is checked right after reading the file; hot keys are loaded only afterwards, and an
    // order without items prints nothing and returns 0.
    if (!order.Error().isEmpty()) {
        err << "kepo import-order: " << order.Error() << "\n";
        return 1;
    }
    order.SetHotKeyFile(hotkeys);
    for (int i = 0; i < order.Orders.size(); ++i) {
        // SetNumb selects the item that InputLine, InputErr, Bemerkung and Options then refer to.
        order.SetNumb(i);
        // The name is copied before InputLine, which for SpectarisLine appends the protype value
        // to the stored article name.
        const QString article = order.Orders[i].articleName;
        const QString line = order.InputLine();
        out << "item " << i + 1 << ": " << article << "\n";
        out << "line: " << line << "\n";
        if (!order.InputErr().isEmpty()) out << "error: " << order.InputErr() << "\n";
        if (!order.Bemerkung().isEmpty()) out << "remark: " << order.Bemerkung() << "\n";
        for (const auto& [name, value] : order.Options())
            out << "option: " << name << "=" << value << "\n";
    }
    return 0;
}

}  // namespace kepo
