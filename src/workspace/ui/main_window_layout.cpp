// Layout of TFormLT: regions, navigation bar, top sheets and pages.
#include "workspace/ui/main_window.h"

#include "workspace/ui/layout_helpers.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kepo {

namespace {

// Draws the logo into a transparent w×h pixmap: a gradient disc of radius 0.36h centred in the
// left h×h square, a dotted inner ring, a bold headline to the right of that square and a smaller
// subline under it. For the 170×54 call in BuildTopPanel, r = 19.44 at centre (27, 27), the
// headline box starts at x = 54 with width 116, and the font sizes truncate to 22 and 9 pixels.
QPixmap LogoPixmap(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = h * 0.36;
    const QPointF c(h * 0.5, h * 0.5);
    // The gradient's centre sits 0.3r up and left of the disc's centre and reaches 1.3r, so the
    // lightest spot falls in the upper left and the outer stop lies beyond the disc's edge.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0, QColor(0xffffff));
    g.setColorAt(1, QColor(0x5d93cf));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x1c3f73), 1.5));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(0x1c3f73), 1.0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.55, r * 0.55);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(int(h * 0.42));
    p.setFont(f);
    p.setPen(QColor(0x1c3f73));
    // The headline box runs from x = h to the right edge and from the top down to 0.62h; bottom
    // alignment seats the text on that line so the subline, top-aligned at 0.62h, follows directly
    // below.
    p.drawText(QRectF(h * 1.0, 0, w - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom, "KEPO");
    f.setBold(false);
    f.setPixelSize(int(h * 0.17));
    p.setFont(f);
    p.setPen(QColor(0x44618a));
    p.drawText(QRectF(h * 1.02, h * 0.62, w - h, h * 0.3), Qt::AlignLeft | Qt::AlignTop, "Anpassmodul");
    return pm;
}

}  // namespace

// Builds the window top to bottom: top panel, a middle row with the navigation bar on the left and
// a column of top sheets, pages and bottom panel on the right, then the status bar. Only the
// middle row, the right column and PageCont get stretch 1, so after the fixed heights (66, 92, 46)
// all extra space goes to PageCont.
void TFormLT::BuildWindow()
{
    setObjectName("FormLT");
    setWindowTitle("MORVA-ANPASSUNG");
    // Only title, system menu and close hints are given, so the frame shows no minimise or
    // maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1329, 628);

    auto* root = FlushLayout<QVBoxLayout>(this);
    // Zero spacing lets the top panel, middle row and status bar sit flush against each other.
    root->setSpacing(0);

    BuildTopPanel();
    root->addWidget(TopPanel);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 2);
    middle->setSpacing(4);
    BuildNavBar();
    middle->addWidget(OutlookBar);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    // TopPageControl and PageCont must exist before BuildTopSheets and BuildPages, which append
    // their sheets to them.
    TopPageControl = new QStackedWidget(this);
    TopPageControl->setObjectName("TopPageControl");
    TopPageControl->setFixedHeight(92);
    TopPageControl->setProperty("kepoFrame", true);
    PageCont = new QStackedWidget(this);
    PageCont->setObjectName("PageCont");
    PageCont->setProperty("kepoFrame", true);
    BuildTopSheets();
    BuildPages();
    right->addWidget(TopPageControl);
    right->addWidget(PageCont, 1);
    BuildBottomPanel();
    right->addWidget(BottomPanel);
    middle->addLayout(right, 1);
    root->addLayout(middle, 1);

    BuildStatusBar();
    root->addWidget(StatusBar);
}

void TFormLT::BuildTopPanel()
{
    TopPanel = new TGradientPanel("TopPanel", QColor(0xfdfefe), QColor(0xdbe5f1), this);
    TopPanel->setFixedHeight(66);
    // The form itself filters the top panel's events, so its eventFilter sees them before the
    // panel does.
    TopPanel->installEventFilter(this);
    auto* l = new QHBoxLayout(TopPanel);
    l->setContentsMargins(8, 5, 8, 5);
    l->setSpacing(10);

    PicturePanel = MakeLabel(TopPanel, "PicturePanel", QString());
    // The pixmap is 170 wide while the label is fixed at 172, leaving a small margin around the
    // drawn logo.
    PicturePanel->setPixmap(LogoPixmap(170, 54));
    PicturePanel->setFixedWidth(172);
    l->addWidget(PicturePanel);

    ListBoxbest = new QListWidget(TopPanel);
    ListBoxbest->setObjectName("ListBoxbest");
    ListBoxbest->setFixedWidth(260);
    // ListBoxbest only displays lines, filled by FillFittingDataList; with no focus it never takes
    // the keyboard from the input fields.
    ListBoxbest->setFocusPolicy(Qt::NoFocus);
    l->addWidget(ListBoxbest);

    InfoPanel = MakeLabel(TopPanel, "InfoPanel", QString());
    InfoPanel->setProperty("kepoInfo", true);
    InfoPanel->setAlignment(Qt::AlignCenter);
    // Stretch 1 gives the info label all width left over by the fixed-width logo, list and the
    // minimum-width hand-over label.
    l->addWidget(InfoPanel, 1);

    HandOverPanel = MakeLabel(TopPanel, "HandOverPanel", QString());
    HandOverPanel->setProperty("kepoHandOver", true);
    HandOverPanel->setMinimumWidth(280);
    HandOverPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(HandOverPanel);
}

// Each addPage returns the handle that addButton, setOpenPage and header take; the third addButton
// argument counts from 0 again on every page, so button numbers are only unique together with
// their page.
void TFormLT::BuildNavBar()
{
    OutlookBar = new TNavBar(this);
    OutlookBar->setObjectName("OutlookBar");
    OutlookBar->setFixedWidth(168);
    using G = TNavButton::Glyph;
    const int lenses = OutlookBar->addPage("Contactlinsen");
    OutlookBar->addButton(lenses, "VANTO", 0, G::Lens);
    OutlookBar->addButton(lenses, "TELK", 1, G::Lens);
    OutlookBar->addButton(lenses, "ZU1 - ZU4", 2, G::Lens);
    OutlookBar->addButton(lenses, "KERATOKONUS", 3, G::Lens);
    OutlookBar->addButton(lenses, "SOLLANTA", 4, G::Lens);
    OutlookBar->addButton(lenses, "PORLEN", 5, G::Lens);
    OutlookBar->addButton(lenses, "noxFlat", 6, G::Lens);
    OutlookBar->addButton(lenses, "Weiche Linse", 7, G::SoftLens);
    const int orders = OutlookBar->addPage("Bestellungen");
    OutlookBar->addButton(orders, "Bestellliste", 0, G::Orders);
    const int settings = OutlookBar->addPage("Einstellungen");
    OutlookBar->addButton(settings, "Stammdaten", 0, G::Settings);
    OutlookBar->addButton(settings, "Auf Updates prüfen", 1, G::Update);
    const int info = OutlookBar->addPage("Programminfo");
    OutlookBar->addButton(info, "KEPO Info", 0, G::Info);
    const int transfer = OutlookBar->addPage("Datenübertragung");
    OutlookBar->addButton(transfer, "Easy File Transfer", 0, G::Transfer);
    OutlookBar->setOpenPage(lenses);
    // The lens and transfer page headers are kept for later use; the other pages' headers are not
    // stored.
    FLensHeader = OutlookBar->header(lenses);
    FTransferHeader = OutlookBar->header(transfer);
    // Every navigation button ends in OutlookBarClick with the clicked button, which has to tell
    // them apart itself.
    connect(OutlookBar, &TNavBar::buttonClicked, this, [this](TNavButton* b) { OutlookBarClick(b); });
}

void TFormLT::BuildBottomPanel()
{
    BottomPanel = new TGradientPanel("BottomPanel", QColor(0xf3f6fa), QColor(0xdde4ee), this);
    BottomPanel->setFixedHeight(46);
    auto* l = new QHBoxLayout(BottomPanel);
    l->setContentsMargins(10, 6, 10, 6);
    l->setSpacing(12);
    // Each button gets BottomPanel as parent and a 170×32 minimum so the captions of different
    // lengths keep one size.
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, BottomPanel);
        b->setObjectName(name);
        b->setMinimumSize(170, 32);
        return b;
    };
    MorvaOfferBTN = button("MorvaOfferBTN", "MORVA Vorschlag");
    MorvaOfferBTN->setProperty("kepoPrimary", true);
    FluoSimulationBTN = button("FluoSimulationBTN", "<< FLUO >>");
    LensCalculateBTN = button("LensCalculateBTN", "CL Berechnung");
    CalculateBtn = button("CalculateBtn", "Endgültige Berechnung");
    ACLButton = button("ACLButton", "ACL Berechnung");
    CLButton = button("CLButton", "CL Berechnung");
    // ACLButton and CLButton stay hidden children of BottomPanel; they are not added to the row
    // and get no click connection here.
    ACLButton->hide();
    CLButton->hide();
    l->addWidget(MorvaOfferBTN);
    l->addWidget(FluoSimulationBTN);
    // The stretch splits the row: the first two buttons stay left, the two calculation buttons are
    // pushed to the right edge.
    l->addStretch(1);
    l->addWidget(LensCalculateBTN);
    l->addWidget(CalculateBtn);
    connect(MorvaOfferBTN, &QPushButton::clicked, this, [this] { MorvaOfferBTNClick(); });
    connect(FluoSimulationBTN, &QPushButton::clicked, this, [this] { FluoSimulationBTNClick(); });
    connect(LensCalculateBTN, &QPushButton::clicked, this, [this] { LensCalculateBTNClick(); });
    connect(CalculateBtn, &QPushButton::clicked, this, [this] { CalculateBTNClick(); });
}

void TFormLT::BuildStatusBar()
{
    // Four panels are added left to right: a bold caption on a coloured background, a plain
    // 150-wide field, a wide centred bold field and a right-aligned 50-wide field at the end.
    StatusBar = new TStatusBar("StatusBar", this);
    TStatusBar::Panel fitter;
    fitter.text = "Anpasser :";
    fitter.width = 84;
    fitter.bold = true;
    fitter.background = QColor(Qt::red);
    fitter.textColor = QColor(0x000080);   // navy
    StatusBar->addPanel(fitter);
    TStatusBar::Panel name;
    name.width = 150;
    StatusBar->addPanel(name);
    TStatusBar::Panel parent;
    parent.width = 700;
    parent.alignment = Qt::AlignHCenter;
    parent.bold = true;
    parent.background = QColor(0xfff4c2);
    parent.textColor = QColor(0x000080);
    StatusBar->addPanel(parent);
    TStatusBar::Panel version;
    version.width = 50;
    version.alignment = Qt::AlignRight;
    StatusBar->addPanel(version);
}

// topSheet appends a sheet to TopPageControl and returns its row, so each sheet's index is its
// position in the call order; the hard-coded TopPageControl->widget(n) below depends on this: 0
// VANTO, 1 TELK, 2 ZU, 3 KERA, 4 PORLEN, 5 noxFlat, 6 soft lens, 7 news, 8 SOLLANTA. Moving a
// block shifts every later index.
void TFormLT::BuildTopSheets()
{
    auto topSheet = [this](const QString& name, const QString& title) {
        QWidget* s = Sheet(name, QString());
        auto* l = new QHBoxLayout(s);
        l->setContentsMargins(10, 4, 10, 4);
        l->setSpacing(12);
        l->addWidget(TitleLabel(s, "Lbl" + name, title));
        TopPageControl->addWidget(s);
        return l;
    };
    // VANTO and TELK share this item list; ZU, KERA and PORLEN pass their own.
    const QStringList sphMacTor{"Sphärisch", "MAC", "Torisch"};

    QHBoxLayout* l = topSheet("VANTOTopSheet", "VANTO");
    // The group's parent is widget(0), the sheet topSheet has just appended, so the group and the
    // row layout live on the same sheet.
    VANTORadioGroup = new TRadioGroup("VANTORadioGroup", "TYP:", sphMacTor, 3, TopPageControl->widget(0));
    l->addWidget(VANTORadioGroup);
    l->addStretch(1);

    l = topSheet("TELKTopSheet", "TELK");
    TELKRadioGroup = new TRadioGroup("TELKRadioGroup", "TYP:", sphMacTor, 3, TopPageControl->widget(1));
    // TELK's sheet carries two groups, the type and the variant; only the type group gets a
    // mouseEntered tag below.
    RadioGroupTelkNF = new TRadioGroup("RadioGroupTelkNF", "VARIANTE:", {"Telk", "Telk F"}, 2,
                                       TopPageControl->widget(1));
    l->addWidget(TELKRadioGroup);
    l->addWidget(RadioGroupTelkNF);
    l->addStretch(1);

    l = topSheet("ZUTopSheet", "ZU 1 - ZU 4");
    ZURadioGroup = new TRadioGroup("ZURadioGroup", "TYP:", {"Sphärisch", "ZU3-MAC", "Torisch"}, 3,
                                   TopPageControl->widget(2));
    l->addWidget(ZURadioGroup);
    l->addStretch(1);

    l = topSheet("KERATopSheet", "KERATOKONUS");
    KERARadioGroup = new TRadioGroup("KERARadioGroup", "TYP:", {"Sphärisch", "Torisch"}, 2,
                                     TopPageControl->widget(3));
    l->addWidget(KERARadioGroup);
    l->addStretch(1);

    l = topSheet("PORLENTopSheet", "PORLEN");
    PORLENRadioGroup = new TRadioGroup("PORLENRadioGroup", "TYP:", {"Sphärisch ", "Torisch"}, 2,
                                       TopPageControl->widget(4));
    l->addWidget(PORLENRadioGroup);
    l->addStretch(1);

    // User-click tags: entering a "TYP:" group with the mouse arms its handler.
    connect(VANTORadioGroup, &TRadioGroup::mouseEntered, this, [this] { FState.VantoSetTag = true; });
    connect(TELKRadioGroup, &TRadioGroup::mouseEntered, this, [this] { FState.TelkSetTag = true; });
    connect(ZURadioGroup, &TRadioGroup::mouseEntered, this, [this] { FState.ZUSetTag = true; });
    connect(KERARadioGroup, &TRadioGroup::mouseEntered, this, [this] { FState.KeraSetTag = true; });
    connect(PORLENRadioGroup, &TRadioGroup::mouseEntered, this, [this] { FState.PorlenSetTag = true; });

    // Sheet 5 has only an info label and no radio group, so no entry tag is connected for it.
    l = topSheet("NoxFlatTopSheet", "noxFlat");
    l->addWidget(MakeLabel(TopPageControl->widget(5), "LblNoxFlatInfo", "Reverse-Geometrie (Ortho-K)"));
    l->addStretch(1);

    l = topSheet("SoftLensTopSheet", "WEICHE LINSE");
    SoftLensRadioGroup = new TRadioGroup("SoftLensRadioGroup", "TYP: ", {"T-ARC", "zMirel", "Pelto", "Vastra 54"},
                                         4, TopPageControl->widget(6));
    l->addWidget(SoftLensRadioGroup);
    l->addStretch(1);

    // 7: news ticker
    QWidget* hw = Sheet("HWTopSheet", QString());
    auto* hl = new QVBoxLayout(hw);
    hl->setContentsMargins(10, 6, 10, 6);
    hl->addWidget(MakeLabel(hw, "LblNews", "MORVA News"));
    // NewsTicker starts empty; StartNewsDownload fills it once news arrive.
    NewsTicker = new TScrollText("NewsTicker", hw);
    hl->addWidget(NewsTicker);
    TopPageControl->addWidget(hw);

    l = topSheet("SollantaTopSheet", "SOLLANTA");
    l->addWidget(MakeLabel(TopPageControl->widget(8), "LblSollantaInfo", "Asphärische Mehrstärkenlinse"));
    l->addStretch(1);
}

// The add order fixes PageCont's indices: 0–6 are the lens families in the top-sheet order, 7
// SKLERALSheet, 8 SOLLANTA, 9 the lens-kind choice, 10 orders, 11 master data, 12 file transfer.
// Indices 0–6 and 8 match TopPageControl; index 7 differs (news there, SKLERAL here).
void TFormLT::BuildPages()
{
    PageCont->addWidget(BuildVantoPage());
    PageCont->addWidget(BuildTelkPage());
    PageCont->addWidget(BuildZuPage());
    PageCont->addWidget(BuildKeraPage());
    PageCont->addWidget(BuildPorlenPage());
    PageCont->addWidget(BuildNoxFlatPage());
    PageCont->addWidget(BuildSoftLensPage());
    // The SKLERAL page gets an empty text, so it holds only the caption passed to Sheet and the
    // stretch.
    SKLERALSheet = BuildPlaceholderPage("SKLERALSheet", "SKLERAL", QString());
    PageCont->addWidget(SKLERALSheet);
    PageCont->addWidget(BuildSollantaPage());
    PageCont->addWidget(BuildLensKindPage());
    OrderSheet = BuildPlaceholderPage("OrderSheet", "Bestellungen", "Bestellliste");
    PageCont->addWidget(OrderSheet);
    MasterDataSheet = BuildPlaceholderPage("MasterDataSheet", "Stammdaten", "Stammdaten");
    PageCont->addWidget(MasterDataSheet);
    FileTransferSheet = BuildPlaceholderPage("FileTransferSheet", "Datenübertragung", "Easy File Transfer");
    PageCont->addWidget(FileTransferSheet);
}

// Gives a sheet a vertical layout with an optional title and a closing stretch that is always the
// last item; BuildFileTransferPage inserts its rows just before that stretch. With empty text the
// layout holds only the stretch.
QWidget* TFormLT::BuildPlaceholderPage(const QString& name, const QString& caption, const QString& text)
{
    QWidget* s = Sheet(name, caption);
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(16, 12, 16, 12);
    if (!text.isEmpty()) l->addWidget(TitleLabel(s, "Lbl" + name, text));
    l->addStretch(1);
    return s;
}

QWidget* TFormLT::BuildLensKindPage()
{
    HWSheet = Sheet("HWSheet", "Linsenart");
    auto* l = new QVBoxLayout(HWSheet);
    l->setContentsMargins(24, 24, 24, 24);
    // Stretch 1 above and 2 below places the title and buttons about a third of the way down
    // instead of in the centre.
    l->addStretch(1);
    auto* title = MakeLabel(HWSheet, "LblLensKind", "Bitte die Linsenart wählen:");
    title->setProperty("kepoTitle", true);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title);
    l->addSpacing(18);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Buttonweich = new QPushButton("Weiche Linse", HWSheet);
    Buttonweich->setObjectName("Buttonweich");
    Buttonhart = new QPushButton("Formstabile Linse", HWSheet);
    Buttonhart->setObjectName("Buttonhart");
    // Both buttons get the same size, large-button property and 24-pixel gap after them, including
    // after the last one.
    for (QPushButton* b : {Buttonweich, Buttonhart}) {
        b->setMinimumSize(230, 64);
        b->setProperty("kepoLarge", true);
        row->addWidget(b);
        row->addSpacing(24);
        // Each button is passed to ButtonhartClick itself, so the one handler serves both and
        // decides by the pointer which kind was chosen.
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonhartClick(b); });
    }
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(2);
    return HWSheet;
}

}  // namespace kepo
