// Text keys of the messages a headless run records, and the answers given.
#include "cli/kepo_messages.h"

#include "localization/texts.h"

#include <gtest/gtest.h>

namespace kepo::cli {
namespace {

// A small index of texts with placeholders (%1, %s, %f) and a text whose parts are joined by
// "*|*".
TTextKeyIndex Index()
{
    TTextKeyIndex index;
    index.add({{"_ERR_Radius", "Fehler bei den Radien!"},
               {"_ERR_ContourFailed", "Die Kontur konnte nicht berechnet werden (Code %1).*|*%2*|*Bitte ändern"},
               {"EXtx30", "Keratokonus Stadium"},
               {"EXtx4", "KC-Anpassung betätigen"},
               {"_ERR_OutOfRange", "Datenfeld (%s) ausserhalb (von %f bis %f)"}});
    return index;
}

// A text matches when its placeholders are filled in, as with Code -5, dg, 8 and 10. The "*|*"
// parts match across CRLF lines. Two texts joined by a newline give both keys in order, and an
// unknown text gives no keys.
TEST(TextKeyIndex, WholeTextsWithPlaceholdersAndComposedTexts)
{
    const TTextKeyIndex index = Index();
    const struct {
        const char* text;
        QStringList keys;
    } cases[] = {
        {"Fehler bei den Radien!", {"_ERR_Radius"}},
        {"Die Kontur konnte nicht berechnet werden (Code -5).\r\nFELD-LESE-ERR: r0\r\nBitte ändern",
         {"_ERR_ContourFailed"}},
        {"Datenfeld (dg) ausserhalb (von 8 bis 10)", {"_ERR_OutOfRange"}},
        {"Keratokonus Stadium 2-3\nKC-Anpassung betätigen", {"EXtx30", "EXtx4"}},
        {"Etwas ganz anderes", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.keysOf(QString::fromUtf8(c.text)), c.keys) << c.text;
}

// A prompter built with true answers yes only to the keratoconus question, and every other
// question gets no. Each ask and each error is recorded, so two asks and one error give 3
// messages, and shown matches a recorded text by its key.
TEST(KepoPrompter, KeratoconusQuestionTakesTheKcAnswerOthersNo)
{
    TKepoPrompter yes(true);
    EXPECT_TRUE(yes.ask(Misc("Keratokonus Stadium", "EXtx30") + " 2-3\n" + Misc("KC-Anpassung betätigen", "EXtx4")));
    EXPECT_FALSE(yes.ask("r0 an AS-Wert anpassen?"));
    TKepoPrompter no(false);
    EXPECT_FALSE(no.ask(Misc("KC-Anpassung betätigen", "EXtx4")));
    yes.error("Fehler bei den Radien!");
    ASSERT_EQ(yes.messages().size(), 3);
    EXPECT_TRUE(yes.messages()[0].answer);
    EXPECT_EQ(yes.messages()[2].kind, Prompter::Kind::Error);
    EXPECT_TRUE(yes.shown("Fehler bei den Radien!", "_ERR_Radius"));
}

}  // namespace
}  // namespace kepo::cli
