// Layout of TFormLT: regions, navigation bar, top sheets and pages.
#include "workspace/ui/main_window.h"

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

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The part of an edit's name after its "Edit" prefix ("MEditr0" -> "r0").
QString FieldStem(const QString& editName)
{
    const qsizetype i = editName.indexOf("dit", 0, Qt::CaseInsensitive);
    return i >= 0 ? editName.mid(i + 3) : editName;
}

// One value row: caption label, field, spin button, unit.
QLineEdit* AddField(QGridLayout* grid, int row, int col, const QString& editName, const QString& caption,
                    const QString& unit = QString(), bool spin = true, const QString& spinName = QString())
{
    QWidget* parent = grid->parentWidget();
    auto* label = MakeLabel(parent, "Lbl" + editName, caption);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(editName);
    edit->setFixedWidth(66);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(edit);
    grid->addWidget(label, row, col * 4);
    grid->addWidget(edit, row, col * 4 + 1);
    if (spin) grid->addWidget(new TSpinButton(spinName.isEmpty() ? "SpinButt" + FieldStem(editName) : spinName, parent),
                              row, col * 4 + 2);
    if (!unit.isEmpty()) grid->addWidget(MakeLabel(parent, "LblUnit" + editName, unit), row, col * 4 + 3);
    return edit;
}

QGridLayout* FieldGrid(QWidget* parent)
{
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    for (int unitColumn : {3, 7, 11}) g->setColumnMinimumWidth(unitColumn, 34);
    g->setColumnStretch(12, 1);
    return g;
}

QGroupBox* FieldBox(QWidget* parent, const QString& name, const QString& caption, QGridLayout** grid)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    *grid = FieldGrid(box);
    return box;
}

// A layout that fills its widget edge to edge.
template <class Layout>
Layout* FlushLayout(QWidget* widget)
{
    auto* layout = new Layout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QWidget* Sheet(const QString& name, const QString& caption)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    if (!caption.isEmpty()) w->setProperty("caption", caption);   // sheet caption, localizable
    return w;
}

QStackedWidget* InnerPages(QWidget* parent, const QString& name)
{
    auto* s = new QStackedWidget(parent);
    s->setObjectName(name);
    return s;
}

QLabel* WarningLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = MakeLabel(parent, name, caption);
    l->setProperty("kepoWarning", true);
    l->hide();
    return l;
}

QLabel* TitleLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = MakeLabel(parent, name, caption);
    l->setProperty("kepoTitle", true);
    l->setMinimumWidth(150);
    return l;
}

QPixmap LogoPixmap(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = h * 0.36;
    const QPointF c(h * 0.5, h * 0.5);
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
    p.drawText(QRectF(h * 1.0, 0, w - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom, "KEPO");
    f.setBold(false);
    f.setPixelSize(int(h * 0.17));
    p.setFont(f);
    p.setPen(QColor(0x44618a));
    p.drawText(QRectF(h * 1.02, h * 0.62, w - h, h * 0.3), Qt::AlignLeft | Qt::AlignTop, "Anpassmodul");
    return pm;
}

}  // namespace

void TFormLT::BuildWindow()
{
    setObjectName("FormLT");
    setWindowTitle("MORVA-ANPASSUNG");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1329, 628);

    auto* root = FlushLayout<QVBoxLayout>(this);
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
    TopPanel->installEventFilter(this);
    auto* l = new QHBoxLayout(TopPanel);
    l->setContentsMargins(8, 5, 8, 5);
    l->setSpacing(10);

    PicturePanel = MakeLabel(TopPanel, "PicturePanel", QString());
    PicturePanel->setPixmap(LogoPixmap(170, 54));
    PicturePanel->setFixedWidth(172);
    l->addWidget(PicturePanel);

    ListBoxbest = new QListWidget(TopPanel);
    ListBoxbest->setObjectName("ListBoxbest");
    ListBoxbest->setFixedWidth(260);
    ListBoxbest->setFocusPolicy(Qt::NoFocus);
    l->addWidget(ListBoxbest);

    InfoPanel = MakeLabel(TopPanel, "InfoPanel", QString());
    InfoPanel->setProperty("kepoInfo", true);
    InfoPanel->setAlignment(Qt::AlignCenter);
    l->addWidget(InfoPanel, 1);
}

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
    FLensHeader = OutlookBar->header(lenses);
    FTransferHeader = OutlookBar->header(transfer);
    connect(OutlookBar, &TNavBar::buttonClicked, this, [this](TNavButton* b) { OutlookBarClick(b); });
}

void TFormLT::BuildBottomPanel()
{
    BottomPanel = new TGradientPanel("BottomPanel", QColor(0xf3f6fa), QColor(0xdde4ee), this);
    BottomPanel->setFixedHeight(46);
    auto* l = new QHBoxLayout(BottomPanel);
    l->setContentsMargins(10, 6, 10, 6);
    l->setSpacing(12);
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
    ACLButton->hide();
    CLButton->hide();
    l->addWidget(MorvaOfferBTN);
    l->addWidget(FluoSimulationBTN);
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
    StatusBar = new TStatusBar("StatusBar", this);
    TStatusBar::Panel fitter;
    fitter.text = "Anpasser :";
    fitter.width = 70;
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
    const QStringList sphMacTor{"Sphärisch", "MAC", "Torisch"};

    QHBoxLayout* l = topSheet("VANTOTopSheet", "VANTO");
    VANTORadioGroup = new TRadioGroup("VANTORadioGroup", "TYP:", sphMacTor, 3, TopPageControl->widget(0));
    l->addWidget(VANTORadioGroup);
    l->addStretch(1);

    l = topSheet("TELKTopSheet", "TELK");
    TELKRadioGroup = new TRadioGroup("TELKRadioGroup", "TYP:", sphMacTor, 3, TopPageControl->widget(1));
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
    NewsTicker = new TScrollText("NewsTicker", hw);
    hl->addWidget(NewsTicker);
    TopPageControl->addWidget(hw);

    l = topSheet("SollantaTopSheet", "SOLLANTA");
    l->addWidget(MakeLabel(TopPageControl->widget(8), "LblSollantaInfo", "Asphärische Mehrstärkenlinse"));
    l->addStretch(1);
}

void TFormLT::BuildPages()
{
    PageCont->addWidget(BuildVantoPage());
    PageCont->addWidget(BuildTelkPage());
    PageCont->addWidget(BuildZuPage());
    PageCont->addWidget(BuildKeraPage());
    PageCont->addWidget(BuildPorlenPage());
    PageCont->addWidget(BuildNoxFlatPage());
    PageCont->addWidget(BuildSoftLensPage());
    SKLERALSheet = BuildPlaceholderPage("SKLERALSheet", "SKLERAL", QString());
    PageCont->addWidget(SKLERALSheet);
    PageCont->addWidget(BuildSollantaPage());
    PageCont->addWidget(BuildLensKindPage());
    OrderSheet = BuildPlaceholderPage("OrderSheet", "Bestellungen", "Bestellliste");
    PageCont->addWidget(OrderSheet);
    MasterDataSheet = BuildPlaceholderPage("MasterDataSheet", "Stammdaten", "Stammdaten");
    PageCont->addWidget(MasterDataSheet);
    FileTransferSheet = BuildFileTransferPage();
    PageCont->addWidget(FileTransferSheet);
}

QWidget* TFormLT::BuildPlaceholderPage(const QString& name, const QString& caption, const QString& text)
{
    QWidget* s = Sheet(name, caption);
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(16, 12, 16, 12);
    if (!text.isEmpty()) l->addWidget(TitleLabel(s, "Lbl" + name, text));
    l->addStretch(1);
    return s;
}

QWidget* TFormLT::BuildVantoPage()
{
    VANTOSheet = Sheet("VANTOSheet", "VANTO");
    auto* l = new QHBoxLayout(VANTOSheet);
    l->setContentsMargins(12, 10, 12, 10);
    VantoPageControl = InnerPages(VANTOSheet, "VantoPageControl");
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("VantoSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QVBoxLayout>(sph);
    QGroupBox* box = FieldBox(sph, "GroupVantoSph", "VANTO sphärisch", &g);
    AddField(g, 0, 0, "MEditr0", "r0 :", "mm");
    AddField(g, 1, 0, "Editeps", "AS-Wert :");
    AddField(g, 2, 0, "editdg", "dg :", "mm");
    g->setRowStretch(3, 1);
    sl->addWidget(box);
    VantoPageControl->addWidget(sph);

    QWidget* mac = Sheet("VantoMacSheet", "MAC");
    auto* ml = FlushLayout<QVBoxLayout>(mac);
    box = FieldBox(mac, "GroupVantoMac", "VANTO MAC", &g);
    AddField(g, 0, 0, "editrflmac", "r flach :", "mm");
    AddField(g, 1, 0, "editdgtmac", "dg :", "mm");
    g->setRowStretch(2, 1);
    ml->addWidget(box);
    VantoPageControl->addWidget(mac);

    QWidget* tor = Sheet("VantoToricSheet", "Torisch");
    auto* tl = FlushLayout<QVBoxLayout>(tor);
    box = FieldBox(tor, "GroupVantoToric", "VANTO torisch", &g);
    AddField(g, 0, 0, "Editrfl", "r flach :", "mm");
    AddField(g, 1, 0, "Editrst", "r steil :", "mm");
    AddField(g, 2, 0, "Editdgt", "dg :", "mm");
    AddField(g, 3, 0, "editepsto", "AS-Wert :");
    g->addWidget(WarningLabel(tor, "LblVantoRDiffMax", "r-Differenz maximal 2,5 mm !"), 4, 0, 1, 5);
    g->addWidget(WarningLabel(tor, "LblVantoRDiffMin", "Minimale Diff. 0,3 nicht empfohlen! "), 5, 0, 1, 5);
    g->setRowStretch(6, 1);
    tl->addWidget(box);
    VantoPageControl->addWidget(tor);

    l->addWidget(VantoPageControl, 1);
    l->addStretch(1);
    return VANTOSheet;
}

QWidget* TFormLT::BuildTelkPage()
{
    TELKSheet = Sheet("TELKSheet", "TELK");
    auto* l = new QHBoxLayout(TELKSheet);
    l->setContentsMargins(12, 10, 12, 10);
    TelkPageControl = InnerPages(TELKSheet, "TelkPageControl");
    QGridLayout* g = nullptr;
    auto page = [&](const QString& name, const QString& caption, const QString& boxName, const QString& boxCaption) {
        QWidget* s = Sheet(name, caption);
        auto* sl = FlushLayout<QVBoxLayout>(s);
        sl->addWidget(FieldBox(s, boxName, boxCaption, &g));
        TelkPageControl->addWidget(s);
        return s;
    };
    page("TelkSphSheet", "Sphärisch", "GroupTelkSph", "TELK sphärisch");
    AddField(g, 0, 0, "Edita3r0", "r0 :", "mm");
    AddField(g, 1, 0, "Edita3dg", "dg :", "mm");
    g->setRowStretch(2, 1);
    page("TelkMacSheet", "MAC", "GroupTelkMac", "TELK MAC");
    AddField(g, 0, 0, "Edittelkrflmac", "r flach :", "mm");
    AddField(g, 1, 0, "Edita3dgMac", "dg :", "mm");
    g->setRowStretch(2, 1);
    QWidget* tor = page("TelkToricSheet", "Torisch", "GroupTelkToric", "TELK torisch");
    AddField(g, 0, 0, "Edittelkrfl", "r flach :", "mm");
    AddField(g, 1, 0, "Edittelkrst", "r steil :", "mm");
    AddField(g, 2, 0, "Edita3dgtoric", "dg :", "mm");
    g->addWidget(WarningLabel(tor, "LblTelkRDiffMax", "r-Differenz maximal 2,5 mm !"), 3, 0, 1, 5);
    g->addWidget(WarningLabel(tor, "LblTelkRDiffMin", "Minimale Diff. 0,3 nicht empfohlen! "), 4, 0, 1, 5);
    g->setRowStretch(5, 1);
    l->addWidget(TelkPageControl, 1);
    l->addStretch(1);
    return TELKSheet;
}

QWidget* TFormLT::BuildZuPage()
{
    ZuSheet = Sheet("ZuSheet", "ZU 1 - ZU 4");
    auto* l = new QHBoxLayout(ZuSheet);
    l->setContentsMargins(12, 10, 12, 10);
    ZuPageControl = InnerPages(ZuSheet, "ZuPageControl");
    QStringList types;
    for (std::string_view t : kZuDesignTypeItems) types << QString::fromUtf8(t.data(), qsizetype(t.size()));
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("ZuSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    RadiogroupZU = new TRadioGroup("RadiogroupZU", "TYP:", types, 1, sph);
    sl->addWidget(RadiogroupZU);
    QGroupBox* box = FieldBox(sph, "GroupZuSph", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editr0p1", "r0 :", "mm");
    AddField(g, 1, 0, "Editr1", "r1 :", "mm");
    AddField(g, 2, 0, "Editr2", "r2 :", "mm");
    AddField(g, 3, 0, "Editr3", "r3 :", "mm");
    AddField(g, 0, 1, "Editdgp1", "dg :", "mm");
    AddField(g, 1, 1, "Editd0", "d0 :", "mm");
    AddField(g, 2, 1, "Editd1", "d1 :", "mm");
    AddField(g, 3, 1, "Editd2", "d2 :", "mm");
    g->addWidget(WarningLabel(sph, "LblZuNoRev", "     Radien nicht revers!     "), 4, 0, 1, 8);
    g->setColumnMinimumWidth(3, 24);
    g->setRowStretch(5, 1);
    sl->addWidget(box, 1);
    ZuPageControl->addWidget(sph);

    QWidget* mac = Sheet("ZuMacSheet", "ZU3-MAC");
    auto* ml = FlushLayout<QVBoxLayout>(mac);
    box = FieldBox(mac, "GroupZuMac", "ZU 3 MAC", &g);
    AddField(g, 0, 0, "EditrflzuMac", "r flach :", "mm");
    AddField(g, 1, 0, "EditdgzutoMac", "dg :", "mm");
    g->setRowStretch(2, 1);
    ml->addWidget(box);
    ZuPageControl->addWidget(mac);

    QWidget* tor = Sheet("ZuToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    RadioGroupZUto = new TRadioGroup("RadioGroupZUto", "TYP:", types, 1, tor);
    tl->addWidget(RadioGroupZUto);
    auto* right = new QVBoxLayout;
    box = FieldBox(tor, "GroupZuToric", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editrflzu", "r flach :", "mm");
    AddField(g, 1, 0, "Editrstzu", "r steil :", "mm");
    AddField(g, 2, 0, "Editzutoir1", "r1 :", "mm");
    AddField(g, 3, 0, "Editzutoir2", "r2 :", "mm");
    AddField(g, 4, 0, "Editzutoir3", "r3 :", "mm");
    AddField(g, 0, 1, "Editdgzuto", "dg :", "mm");
    AddField(g, 2, 1, "Editzutoid0", "d0 :", "mm");
    AddField(g, 3, 1, "Editzutoid1", "d1 :", "mm");
    AddField(g, 4, 1, "Editzutoid2", "d2 :", "mm");
    g->addWidget(WarningLabel(tor, "LblZuRDiffMax", "r-Differenz  maximal 2,5 mm !"), 5, 0, 1, 8);
    g->addWidget(WarningLabel(tor, "LblZuRDiffMin", "Minimale Diferenz 0,3 nicht empfohlen!"), 6, 0, 1, 8);
    g->setRowStretch(7, 1);
    right->addWidget(box, 1);
    RadioGroupOZ = new TRadioGroup("RadioGroupOZ", "Optikzone : ", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 4, tor);
    right->addWidget(RadioGroupOZ);
    tl->addLayout(right, 1);
    ZuPageControl->addWidget(tor);

    l->addWidget(ZuPageControl, 1);
    return ZuSheet;
}

QWidget* TFormLT::BuildKeraPage()
{
    KeraSheet = Sheet("KeraSheet", "KERATOKONUS");
    auto* l = new QHBoxLayout(KeraSheet);
    l->setContentsMargins(12, 10, 12, 10);
    KeraPageControl = InnerPages(KeraSheet, "KeraPageControl");
    const QStringList kcTypes{"KC 20", "KC 30", "ZU KC N", "ZU KC F", "ZU KC I", "ZU KC Pro", "KC Asph PE", "ZUKC PE II "};
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("KeraSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    auto* left = new QVBoxLayout;
    RadGrZUKC = new TRadioGroup("RadGrZUKC", "TYP:", kcTypes, 1, sph);
    left->addWidget(RadGrZUKC);
    left->addWidget(new TRadioGroup("RadioGroupProTyp", "Pro-Typ : ", {"Pro 1", "Pro 2"}, 2, sph));
    left->addStretch(1);
    sl->addLayout(left);
    QGroupBox* box = FieldBox(sph, "GroupKeraSph", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editr0kc", "r0 :", "mm");
    AddField(g, 1, 0, "Editdgkc", "dg :", "mm");
    AddField(g, 2, 0, "Editepskc", "AS-Wert :");
    AddField(g, 3, 0, "Editpf", "eps :", QString(), false);
    AddField(g, 4, 0, "Editphi1", "phi1 :", "°");
    AddField(g, 0, 1, "Editr1kc", "r1 :", "mm");
    AddField(g, 1, 1, "Editr2kc", "r2 :", "mm");
    AddField(g, 2, 1, "Editr3kc", "r3 :", "mm");
    AddField(g, 3, 1, "Editd0kc", "d0 :", "mm");
    AddField(g, 4, 1, "Editd1kc", "d1 :", "mm");
    AddField(g, 5, 1, "Editd2kc", "d2 :", "mm");
    g->addWidget(MakeLabel(sph, "LblKcDerivation", "Ausgehend von ZUKC-N"), 6, 0, 1, 8);
    g->setColumnMinimumWidth(3, 24);
    g->setRowStretch(7, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(box, 1);
    auto* groups = new QHBoxLayout;
    RadioGroupDM = new TRadioGroup("RadioGroupDM", "Zentrale Asphäre", {"Vanto", "elliptisch"}, 2, sph);
    RadioGroupDM->hide();
    RadioGroupozker = new TRadioGroup("RadioGroupozker", "Optikzone:", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 4, sph);
    groups->addWidget(RadioGroupDM);
    groups->addWidget(RadioGroupozker);
    right->addLayout(groups);
    sl->addLayout(right, 1);
    KeraPageControl->addWidget(sph);

    QWidget* tor = Sheet("KeraToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    auto* tleft = new QVBoxLayout;
    RadGrTokc = new TRadioGroup("RadGrTokc", "TYP:", kcTypes.mid(0, 6), 1, tor);
    tleft->addWidget(RadGrTokc);
    tleft->addWidget(new TRadioGroup("RadioGroupProTypTo", "Pro-Typ : ", {"Pro 1", "Pro 2"}, 2, tor));
    tleft->addStretch(1);
    tl->addLayout(tleft);
    box = FieldBox(tor, "GroupKeraToric", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editkctorfl", "r flach :", "mm");
    AddField(g, 1, 0, "Editkctorst", "r steil :", "mm");
    AddField(g, 2, 0, "Editkctodgt", "dg :", "mm");
    AddField(g, 3, 0, "Editkctoas", "AS-Wert :");
    AddField(g, 0, 1, "Edittokcir1", "r1 :", "mm");
    AddField(g, 1, 1, "Edittokcir2", "r2 :", "mm");
    AddField(g, 2, 1, "Edittokcir3", "r3 :", "mm");
    AddField(g, 3, 1, "Edittokcid0", "d0 :", "mm");
    AddField(g, 4, 1, "Edittokcid1", "d1 :", "mm");
    AddField(g, 5, 1, "Edittokcid2", "d2 :", "mm");
    g->addWidget(MakeLabel(tor, "LblKcToDerivation", "Ausgehend von ZUKC-N"), 6, 0, 1, 8);
    g->setColumnMinimumWidth(3, 24);
    g->setRowStretch(7, 1);
    tl->addWidget(box, 1);
    KeraPageControl->addWidget(tor);

    l->addWidget(KeraPageControl, 1);
    return KeraSheet;
}

QWidget* TFormLT::BuildPorlenPage()
{
    PorlenSheet = Sheet("PorlenSheet", "Porlen");
    auto* l = new QHBoxLayout(PorlenSheet);
    l->setContentsMargins(12, 10, 12, 10);
    PorlenPageControl = InnerPages(PorlenSheet, "PorlenPageControl");
    QGridLayout* g = nullptr;

    auto options = [this](QWidget* page, const QString& suffix) {
        auto* col = new QVBoxLayout;
        auto* geometry = new TRadioGroup("RadioGroupGeo" + suffix, "GEOMETRIE:", {"AS", "ZU 4"}, 2, page);
        connect(geometry, &TRadioGroup::mouseEntered, this, [this] { FState.PorlenGeoSetTag = true; });
        col->addWidget(geometry);
        for (auto [name, caption] : {std::pair{"CheckBoxNegAS", "negative AS-Werte zulassen"},
                                     std::pair{"CheckBoxReverse", "Reverse zulassen"},
                                     std::pair{"CheckBoxKC", "KC-Anpassung"}}) {
            auto* c = new QCheckBox(caption, page);
            c->setObjectName(QString(name) + suffix);
            col->addWidget(c);
        }
        col->addStretch(1);
        return col;
    };
    auto quadrants = [](QWidget* page, QGridLayout* grid, int row, const QString& prefix) {
        for (int z = 1; z <= 3; ++z)
            for (int q = 0; q < 4; ++q) {
                auto* e = new QLineEdit(page);
                e->setObjectName(prefix + QString::number(z) + QString::number(q));
                e->setFixedWidth(56);
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(e, row + z - 1, 5 + q);
            }
    };

    QWidget* sph = Sheet("PorlenSphSheet", "Sphärisch ");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    sl->addLayout(options(sph, "Sph"));
    QGroupBox* box = FieldBox(sph, "GroupPorlenSph", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editr0lt", "r0 :", "mm");
    AddField(g, 1, 0, "Editdglt", "dg :", "mm");
    AddField(g, 2, 0, "Editd0lt", "d0 :", "mm");
    AddField(g, 3, 0, "editneuwinkel", "Achse :", "°");
    AddField(g, 4, 0, "Editqkd1", "d1 :", "mm", false);
    AddField(g, 5, 0, "Editqkd2", "d2 :", "mm", false);
    for (int q = 0; q < 4; ++q)
        g->addWidget(MakeLabel(sph, QString("LblQuadrant%1").arg(q), QString("%1°").arg(q * 90)), 0, 5 + q,
                     Qt::AlignHCenter);
    quadrants(sph, g, 1, "Editqkr");
    g->setColumnMinimumWidth(4, 24);
    g->setRowStretch(6, 1);
    sl->addWidget(box, 1);
    PorlenPageControl->addWidget(sph);

    QWidget* tor = Sheet("PorlenToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    tl->addLayout(options(tor, "To"));
    box = FieldBox(tor, "GroupPorlenToric", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editrflt", "r flach :", "mm");
    AddField(g, 1, 0, "Editrstt", "r steil :", "mm");
    AddField(g, 2, 0, "Editdgt2", "dg :", "mm");
    AddField(g, 3, 0, "Editd0t", "d0 :", "mm");
    for (int q = 0; q < 4; ++q)
        g->addWidget(MakeLabel(tor, QString("LblQuadrantTo%1").arg(q), QString("%1°").arg(q * 90)), 0, 5 + q,
                     Qt::AlignHCenter);
    quadrants(tor, g, 1, "EditqkrTo");
    g->setColumnMinimumWidth(4, 24);
    g->setRowStretch(5, 1);
    tl->addWidget(box, 1);
    PorlenPageControl->addWidget(tor);

    auto* right = new QVBoxLayout;
    LabelPorlenRDiffMin = WarningLabel(PorlenSheet, "LabelPorlenRDiffMin", "r-Differenz mind. 0,3 mm ! ");
    right->addWidget(LabelPorlenRDiffMin);
    ListBoxPorlenHint = new QListWidget(PorlenSheet);
    ListBoxPorlenHint->setObjectName("ListBoxPorlenHint");
    ListBoxPorlenHint->addItems({"Hinweise zur PORLEN-Anpassung:", "quadrantenspezifische Rückfläche,",
                                 "Lage des flachen Meridians beachten."});
    ListBoxPorlenHint->setFixedWidth(230);
    ListBoxPorlenHint->viewport()->installEventFilter(this);
    right->addWidget(ListBoxPorlenHint, 1);
    l->addWidget(PorlenPageControl, 1);
    l->addLayout(right);
    return PorlenSheet;
}

QWidget* TFormLT::BuildNoxFlatPage()
{
    NoxFlatSheet = Sheet("NoxFlatSheet", "noxFlat");
    auto* l = new QHBoxLayout(NoxFlatSheet);
    l->setContentsMargins(12, 10, 12, 10);
    NoxFlatPageControl = InnerPages(NoxFlatSheet, "NoxFlatPageControl");
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("NoxFlatSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    auto* col = new QVBoxLayout;
    col->addWidget(new TRadioGroup("RadioGroupOKLZentral", "Zentrale Zone:", {"Asphärisch", "Sphärisch"}, 2, sph));
    col->addWidget(new TRadioGroup("RadioGroupOKLPeripher", "Peripher:", {"Asphärisch", "Sphärisch"}, 2, sph));
    col->addWidget(new TRadioGroup("RadioGroupOKLToricPer", "Peripher:", {"Sphäre", "Torus"}, 2, sph));
    RadioGroupOKLOZ = new TRadioGroup("RadioGroupOKLOZ", "Optikzone : ", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 2, sph);
    col->addWidget(RadioGroupOKLOZ);
    col->addStretch(1);
    sl->addLayout(col);
    QGroupBox* box = FieldBox(sph, "GroupNoxFlat", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editoklr0", "r0 :", "mm");
    AddField(g, 1, 0, "Editoklr1", "r1 :", "mm");
    AddField(g, 2, 0, "Editoklr2", "r2 :", "mm");
    AddField(g, 3, 0, "Editoklr3", "r3 :", "mm");
    AddField(g, 4, 0, "Editoklas", "AS zentral :");
    AddField(g, 5, 0, "editoklasper", "AS peripher :");
    AddField(g, 0, 1, "Editokldg", "dg :", "mm");
    AddField(g, 1, 1, "Editokld0", "d0 :", "mm");
    AddField(g, 2, 1, "Editokld1", "d1 :", "mm");
    AddField(g, 3, 1, "Editokld2", "d2 :", "mm");
    AddField(g, 4, 1, "Editokldpt", "F'v :", "dpt");
    AddField(g, 5, 1, "Editokbb", "Bevel Breite :", "0,3 - 0,8");
    AddField(g, 6, 1, "Editokrb", "Bevel Radius :", "11,0 - 12,5");
    AddField(g, 0, 2, "EditOklr1st", "r1 steil :", "mm");
    AddField(g, 1, 2, "EditOklr2st", "r2 steil :", "mm");
    AddField(g, 2, 2, "EditOklr3st", "r3 steil :", "mm");
    AddField(g, 3, 2, "Editschtd0", "h d0 :", "mm", false);
    AddField(g, 4, 2, "Editscht", "h d1 :", "mm", false);
    AddField(g, 5, 2, "Editscht2", "h dg-1 :", "mm", false);
    g->setColumnMinimumWidth(3, 18);
    g->setColumnMinimumWidth(7, 18);
    g->setRowStretch(7, 1);
    sl->addWidget(box, 1);
    NoxFlatPageControl->addWidget(sph);
    NoxFlatPageControl->addWidget(Sheet("NoxFlatToricSheet", "Torisch"));

    l->addWidget(NoxFlatPageControl, 1);
    return NoxFlatSheet;
}

QWidget* TFormLT::BuildSoftLensPage()
{
    SoftLensSheet = Sheet("SoftLensSheet", "WEICHE LINSE");
    auto* l = new QHBoxLayout(SoftLensSheet);
    l->setContentsMargins(12, 10, 12, 10);
    auto* col = new QVBoxLayout;
    col->addWidget(new TRadioGroup("RadioGroupConform", "Conform-Typ:", {"sph", "Vit"}, 2, SoftLensSheet));
    col->addWidget(new TRadioGroup("RadioGroupCSProfil", "CSProfil:", {"A- steiler", "B- gerade", "C- flacher"}, 1,
                                   SoftLensSheet));
    col->addStretch(1);
    l->addLayout(col);
    QGridLayout* g = nullptr;
    QGroupBox* box = FieldBox(SoftLensSheet, "GroupSoftLens", "Weiche Linse", &g);
    AddField(g, 0, 0, "Editconforad", "r0 :", "mm");
    AddField(g, 1, 0, "Editconfodm", "dg :", "mm");
    AddField(g, 2, 0, "Editconfd0", "d0:", "mm");
    g->setRowStretch(3, 1);
    l->addWidget(box);
    auto* picture = MakeLabel(SoftLensSheet, "ImageCSProfil", QString());
    picture->setFixedSize(220, 160);
    picture->setProperty("kepoPicture", true);
    l->addWidget(picture, 0, Qt::AlignTop);
    l->addStretch(1);
    return SoftLensSheet;
}

QWidget* TFormLT::BuildSollantaPage()
{
    SollantaSheet = Sheet("SollantaSheet", "Sollanta");
    auto* l = new QHBoxLayout(SollantaSheet);
    l->setContentsMargins(12, 10, 12, 10);
    QGridLayout* g = nullptr;
    QGroupBox* box = FieldBox(SollantaSheet, "GroupSollanta", "SOLLANTA", &g);
    AddField(g, 0, 0, "EEditr0", "r0 :", "mm", true, "SpinButtSollantar0");
    AddField(g, 1, 0, "Eeditdg", "dg :", "mm", true, "SpinButtSollantadg");
    auto* typeB = new QCheckBox(" Sollanta Typ B", box);
    typeB->setObjectName("CheckBoxSollantaTypB");
    g->addWidget(typeB, 2, 0, 1, 4);
    g->setRowStretch(3, 1);
    l->addWidget(box);
    SollantaImage = MakeLabel(SollantaSheet, "SollantaImage", "SOLLANTA");
    SollantaImage->setProperty("kepoWallpaper", true);
    SollantaImage->setAlignment(Qt::AlignCenter);
    SollantaImage->setMinimumWidth(300);
    l->addWidget(SollantaImage, 1);
    return SollantaSheet;
}

QWidget* TFormLT::BuildLensKindPage()
{
    HWSheet = Sheet("HWSheet", "Linsenart");
    auto* l = new QVBoxLayout(HWSheet);
    l->setContentsMargins(24, 24, 24, 24);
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
    for (QPushButton* b : {Buttonweich, Buttonhart}) {
        b->setMinimumSize(230, 64);
        b->setProperty("kepoLarge", true);
        row->addWidget(b);
        row->addSpacing(24);
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonhartClick(b); });
    }
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(2);
    return HWSheet;
}

}  // namespace kepo
