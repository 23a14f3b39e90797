// Layout of TFormLT's family pages: every value field with its caption, spin
// button and unit, the type lists, the adjust buttons and the warnings, under
// the control names the workflow, the stepping rules and the language files
// use.
#include "workspace/ui/main_window.h"

#include "workspace/ui/layout_helpers.h"
#include "workspace/ui/main_window_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

// An adjust button ("... anpassen?"), hidden until the page shows it.
QPushButton* AdjustButton(QWidget* parent, const QString& name, const QString& caption)
{
    // Marks the button with the kepoAdjust property and hides it; the page's own logic has to show
    // it.
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setProperty("kepoAdjust", true);
    b->hide();
    return b;
}

// A plain panel that is shown or hidden as a whole.
QWidget* Panel(QWidget* parent, const QString& name)
{
    // Only the object name is set, so code elsewhere can find the panel by name and show or hide
    // it with everything it holds.
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QGridLayout* PanelGrid(QWidget* panel)
{
    auto* g = new QGridLayout(panel);
    // Zero margins keep the columns of stacked panels (header, AS, lift, sag) aligned with each
    // other.
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    return g;
}

// Shared by QuadrantRow and the PORLEN angle header so that caption and field columns line up
// across panels.
constexpr int kQuadrantLabelWidth = 96;
constexpr int kQuadrantFieldWidth = 56;

// One row of the PORLEN quadrant table: caption, then per quadrant a field
// (named stem + angle + suffix, or by the callback) and optionally its spin.
void QuadrantRow(QGridLayout* g, int row, const QString& captionName, const QString& caption,
                 const std::function<QString(int)>& fieldName, bool spin)
{
    // Builds one row: caption in column 0, then quadrant q's field in column 1+2q and its spin or
    // an 18-pixel gap in column 2+2q; q = 2 puts the field in column 5 and the spin in column 6.
    // Column 9 takes the stretch so the row stays packed to the left.
    QWidget* parent = g->parentWidget();
    auto* l = MakeLabel(parent, captionName, caption);
    l->setFixedWidth(kQuadrantLabelWidth);
    g->addWidget(l, row, 0);
    for (int q = 0; q < 4; ++q) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(fieldName(q));
        e->setFixedWidth(kQuadrantFieldWidth);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(e, row, 1 + q * 2);
        if (spin) {
            // The spin's name is "SpinButt" plus the field's stem, and the field records that name
            // in kepoSpin so the pair can be matched later.
            const QString name = "SpinButt" + FieldStem(e->objectName());
            g->addWidget(new TSpinButton(name, parent), row, 2 + q * 2);
            e->setProperty("kepoSpin", name);
        } else {
            // Without a spin the empty column still gets the width the spin rows use, so fields
            // stay under the same angle headings.
            g->setColumnMinimumWidth(2 + q * 2, 18);
        }
    }
    g->setColumnStretch(9, 1);
}

}  // namespace

// Builds the page with three inner sheets in the order of the shared item list (spherical, MAC,
// toric). FieldBox hands back each box's grid through g, and the AddField calls that follow go
// into that grid, so they must stay after their own FieldBox call.
QWidget* TFormLT::BuildVantoPage()
{
    VANTOSheet = Sheet("VANTOSheet", "VANTO");
    auto* l = new QHBoxLayout(VANTOSheet);
    l->setContentsMargins(12, 10, 12, 10);
    VantoPageControl = InnerPages(VANTOSheet, "VantoPageControl");
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("VantoSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    QGroupBox* box = FieldBox(sph, "GroupVantoSph", "VANTO sphärisch", &g);
    AddField(g, 0, 0, "MEditr0", "r0 :", "mm", true, "Spinbuttonr0");
    AddField(g, 1, 0, "Editeps", "AS-Wert :", QString(), true, "SpinButtoneps");
    AddField(g, 2, 0, "editdg", "dg :", "mm");
    g->setRowStretch(3, 1);
    sl->addWidget(box);
    auto* adjust = new QVBoxLayout;
    // The three adjust buttons start hidden; the stretch keeps them at the top of their column.
    adjust->addWidget(AdjustButton(sph, "bitbutepsan", "r0 an AS-Wert anpassen?"));
    adjust->addWidget(AdjustButton(sph, "BitBtnr0anp", "AS-Wert an r0 anpassen?"));
    adjust->addWidget(AdjustButton(sph, "Bitbutas6", "AS 6 anpassen ?"));
    adjust->addStretch(1);
    sl->addLayout(adjust);
    sl->addStretch(1);
    VantoPageControl->addWidget(sph);

    QWidget* mac = Sheet("VantoMacSheet", "MAC");
    auto* ml = FlushLayout<QHBoxLayout>(mac);
    box = FieldBox(mac, "GroupVantoMac", "VANTO MAC", &g);
    AddField(g, 0, 0, "editrflmac", "r flach :", "mm");
    AddField(g, 1, 0, "editdgtmac", "dg :", "mm");
    g->setRowStretch(2, 1);
    ml->addWidget(box);
    ml->addStretch(1);
    VantoPageControl->addWidget(mac);

    QWidget* tor = Sheet("VantoToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    box = FieldBox(tor, "GroupVantoToric", "VANTO torisch", &g);
    AddField(g, 0, 0, "Editrfl", "r flach :", "mm");
    AddField(g, 1, 0, "Editrst", "r steil :", "mm");
    AddField(g, 2, 0, "Editdgt", "dg :", "mm");
    AddField(g, 3, 0, "editepsto", "AS-Wert :", QString(), true, "SpinButtefl");
    // The warnings span five columns under the fields, rows 4 and 5, with row 6 taking the spare
    // height.
    g->addWidget(WarningLabel(tor, "LblVantoRDiffMax", "r-Differenz maximal 2,5 mm !"), 4, 0, 1, 5);
    g->addWidget(WarningLabel(tor, "LblVantoRDiffMin", "Minimale Diff. 0,3 nicht empfohlen! "), 5, 0, 1, 5);
    g->setRowStretch(6, 1);
    tl->addWidget(box);
    auto* tadjust = new QVBoxLayout;
    tadjust->addWidget(AdjustButton(tor, "BitBtnrtoanp", "Radien an AS-Wert anpassen?"));
    tadjust->addStretch(1);
    tl->addLayout(tadjust);
    tl->addStretch(1);
    VantoPageControl->addWidget(tor);

    l->addWidget(VantoPageControl, 1);
    return VANTOSheet;
}

QWidget* TFormLT::BuildTelkPage()
{
    TELKSheet = Sheet("TELKSheet", "TELK");
    auto* l = new QHBoxLayout(TELKSheet);
    l->setContentsMargins(12, 10, 12, 10);
    TelkPageControl = InnerPages(TELKSheet, "TelkPageControl");
    QGridLayout* g = nullptr;
    // page captures g by reference; after each call g points at the new box's grid, so the
    // AddField calls that follow fill that page. Only the toric call keeps the returned sheet, for
    // its warnings.
    auto page = [&](const QString& name, const QString& caption, const QString& boxName, const QString& boxCaption) {
        QWidget* s = Sheet(name, caption);
        auto* sl = FlushLayout<QHBoxLayout>(s);
        sl->addWidget(FieldBox(s, boxName, boxCaption, &g));
        sl->addStretch(1);
        TelkPageControl->addWidget(s);
        return s;
    };
    page("TelkSphSheet", "Sphärisch", "GroupTelkSph", "TELK sphärisch");
    AddField(g, 0, 0, "Edita3r0", "r0 :", "mm", true, "SpinButtona3r0");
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
    return TELKSheet;
}

QWidget* TFormLT::BuildZuPage()
{
    ZuSheet = Sheet("ZuSheet", "ZU 1 - ZU 4");
    auto* l = new QHBoxLayout(ZuSheet);
    l->setContentsMargins(12, 6, 12, 6);
    ZuPageControl = InnerPages(ZuSheet, "ZuPageControl");
    QStringList types;
    // Each string_view is converted with its explicit size, as it need not end in a null
    // character; both type groups below share the list.
    for (std::string_view t : kZuDesignTypeItems) types << QString::fromUtf8(t.data(), qsizetype(t.size()));
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("ZuSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    RadiogroupZU = new TRadioGroup("RadiogroupZU", "TYP:", types, 1, sph);
    sl->addWidget(RadiogroupZU, 0, Qt::AlignTop);
    QGroupBox* box = FieldBox(sph, "GroupZuSph", "Radien und Zonen", &g);
    // Radii r0–r3 fill column 0 rows 0–3 and the diameters dg, d0–d2 fill column 1 on the same
    // rows.
    AddField(g, 0, 0, "Editr0p1", "r0 :", "mm", true, "SpinButtonr0p1");
    AddField(g, 1, 0, "Editr1", "r1 :", "mm", true, "SpinButtr1");
    AddField(g, 2, 0, "Editr2", "r2 :", "mm", true, "SpinButtonr2");
    AddField(g, 3, 0, "Editr3", "r3 :", "mm", true, "SpinButtonr3");
    AddField(g, 0, 1, "Editdgp1", "dg :", "mm");
    AddField(g, 1, 1, "Editd0", "d0 :", "mm");
    AddField(g, 2, 1, "Editd1", "d1 :", "mm");
    AddField(g, 3, 1, "Editd2", "d2 :", "mm");
    g->addWidget(WarningLabel(sph, "LblZuNoRev", "     Radien nicht revers!     "), 4, 0, 1, 8);
    // Row 5, left-aligned under the warning that spans eight columns on row 4.
    g->addWidget(AdjustButton(sph, "BitBtnrandgsph", "r an dg anpassen : "), 5, 0, 1, 8, Qt::AlignLeft);
    g->setRowStretch(6, 1);
    sl->addWidget(box);
    sl->addStretch(1);
    ZuPageControl->addWidget(sph);

    QWidget* mac = Sheet("ZuMacSheet", "ZU3-MAC");
    auto* ml = FlushLayout<QHBoxLayout>(mac);
    box = FieldBox(mac, "GroupZuMac", "ZU 3 MAC", &g);
    AddField(g, 0, 0, "EditrflzuMac", "r flach :", "mm");
    AddField(g, 1, 0, "EditdgzutoMac", "dg :", "mm");
    g->setRowStretch(2, 1);
    ml->addWidget(box);
    ml->addStretch(1);
    ZuPageControl->addWidget(mac);

    QWidget* tor = Sheet("ZuToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    // The toric sheet uses the same type list as RadiogroupZU but its own group, so each sheet
    // keeps its own choice.
    RadioGroupZUto = new TRadioGroup("RadioGroupZUto", "TYP:", types, 1, tor);
    tl->addWidget(RadioGroupZUto, 0, Qt::AlignTop);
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
    g->addWidget(WarningLabel(tor, "LblZuToNoRev", "     Radien nicht revers!     "), 7, 0, 1, 8);
    g->setRowStretch(8, 1);
    right->addWidget(box, 1);
    // The optic-zone choice and the toric adjust button share a row under the field box, which
    // takes the column's stretch.
    auto* row = new QHBoxLayout;
    RadioGroupOZ = new TRadioGroup("RadioGroupOZ", "Optikzone : ", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 4, tor);
    row->addWidget(RadioGroupOZ);
    row->addWidget(AdjustButton(tor, "BitBtnrandgto", "r an dg anpassen : "));
    row->addStretch(1);
    right->addLayout(row);
    tl->addLayout(right);
    tl->addStretch(1);
    ZuPageControl->addWidget(tor);

    l->addWidget(ZuPageControl, 1);
    return ZuSheet;
}

QWidget* TFormLT::BuildKeraPage()
{
    KeraSheet = Sheet("KeraSheet", "KERATOKONUS");
    auto* l = new QHBoxLayout(KeraSheet);
    l->setContentsMargins(12, 6, 12, 6);
    KeraPageControl = InnerPages(KeraSheet, "KeraPageControl");
    // Eight types for the spherical group; the toric group below takes only the first six.
    const QStringList kcTypes{"KC 20", "KC 30", "ZU KC N", "ZU KC F", "ZU KC I", "ZU KC Pro", "KC Asph PE", "ZUKC PE II "};
    QGridLayout* g = nullptr;

    // Zones of the ZU KC I and Pro types: derivation label, fields, bevel.
    auto zones = [&](QWidget* page, const QString& suffix, const QStringList& names) {
        QWidget* panel = Panel(page, "PanelKc" + suffix + "Zones");
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(MakeLabel(panel, "LblKc" + suffix + "Derivation", "Ausgehend von ZUKC-N"));
        QWidget* fields = Panel(panel, "PanelKc" + suffix + "ZoneFields");
        QGridLayout* fg = FieldGrid(fields);
        fg->setContentsMargins(0, 2, 0, 2);
        AddField(fg, 0, 0, names[0], "r1 :", "mm");
        AddField(fg, 1, 0, names[1], "r2 :", "mm");
        AddField(fg, 2, 0, names[2], "r3 :", "mm");
        AddField(fg, 0, 1, names[3], "d0 :", "mm");
        AddField(fg, 1, 1, names[4], "d1 :", "mm");
        AddField(fg, 2, 1, names[5], "d2 :", "mm");
        pl->addWidget(fields);
        auto* bevel = MakeLabel(panel, "LblKc" + suffix + "Bevel", "Bevel 11,25   0,3mm breit");
        pl->addWidget(bevel);
        pl->addStretch(1);
        return panel;
    };

    QWidget* sph = Sheet("KeraSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    auto* left = new QVBoxLayout;
    RadGrZUKC = new TRadioGroup("RadGrZUKC", "TYP:", kcTypes, 2, sph);
    left->addWidget(RadGrZUKC);
    // The Pro-type group is kept by object name only; no member points to it.
    left->addWidget(new TRadioGroup("RadioGroupProTyp", "Pro-Typ : ", {"Pro 1", "Pro 2"}, 2, sph));
    RadioGroupDM = new TRadioGroup("RadioGroupDM", "Zentrale Asphäre", {"Vanto", "elliptisch"}, 2, sph);
    // The central-asphere group and the phi panel, eps button and oblong box below all start
    // hidden.
    RadioGroupDM->hide();
    left->addWidget(RadioGroupDM);
    left->addStretch(1);
    sl->addLayout(left);
    QGroupBox* box = FieldBox(sph, "GroupKeraSph", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editr0kc", "r0 :", "mm");
    AddField(g, 1, 0, "Editdgkc", "dg :", "mm");
    AddField(g, 2, 0, "Editepskc", "AS-Wert :");
    // The range label sits in columns 3–4 of the AS row, beside the field.
    g->addWidget(MakeLabel(sph, "LblKcASRange", "6 - 9"), 2, 3, 1, 2);
    // RunContourAction writes the eps value into Editpf, looked up by this name, so renaming it
    // breaks that update.
    AddField(g, 3, 0, "Editpf", "eps :", QString(), false);
    QWidget* phi = Panel(sph, "PanelPhi1");
    QGridLayout* pg = FieldGrid(phi);
    pg->setContentsMargins(0, 0, 0, 0);
    AddField(pg, 0, 0, "Editphi1", "phi1 :", "°");
    g->addWidget(phi, 4, 0, 1, 4);
    phi->hide();
    auto* epsButton = new QPushButton("eps-Wert", sph);
    // ConnectContourHandlers finds this button by the name BitBtnepswert to connect it.
    epsButton->setObjectName("BitBtnepswert");
    epsButton->hide();
    g->addWidget(epsButton, 5, 0, 1, 2);
    auto* oblong = new QCheckBox("Versuch mit neuer oblong-Charakteristik ", sph);
    oblong->setObjectName("CheckBoxOblong");
    oblong->hide();
    g->addWidget(oblong, 6, 0, 1, 4);
    g->addWidget(WarningLabel(sph, "LblKcMaxDg", "max. 9,2 (KC30)"), 7, 0, 1, 4);
    g->addWidget(WarningLabel(sph, "LblKcPEBevel", "d0=4mm  Bevel r=9,75mm/0,6mm breit"), 8, 0, 1, 4);
    g->addWidget(AdjustButton(sph, "BitBtnr0kc", "r0 an AS-Wert anpassen?"), 9, 0, 1, 4, Qt::AlignLeft);
    // The zone panel starts at column 5, spans ten rows and eight columns, and is top-aligned
    // beside the fields.
    g->addWidget(zones(sph, QString(), {"Editr1kc", "Editr2kc", "Editr3kc", "Editd0kc", "Editd1kc", "Editd2kc"}),
                 0, 5, 10, 8, Qt::AlignTop);
    g->setRowStretch(10, 1);
    sl->addWidget(box, 1);
    KeraPageControl->addWidget(sph);

    QWidget* tor = Sheet("KeraToricSheet", "Torisch");
    auto* tl = FlushLayout<QHBoxLayout>(tor);
    auto* tleft = new QVBoxLayout;
    // mid(0, 6) leaves out the last two types, "KC Asph PE" and "ZUKC PE II ".
    RadGrTokc = new TRadioGroup("RadGrTokc", "TYP:", kcTypes.mid(0, 6), 2, tor);
    tleft->addWidget(RadGrTokc);
    tleft->addWidget(new TRadioGroup("RadioGroupProTypTo", "Pro-Typ : ", {"Pro 1", "Pro 2"}, 2, tor));
    // The toric optic-zone group is kept as RadioGroupozker; the toric Pro-type group is reached
    // by name only.
    RadioGroupozker = new TRadioGroup("RadioGroupozker", "Optikzone:", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 2, tor);
    tleft->addWidget(RadioGroupozker);
    tleft->addStretch(1);
    tl->addLayout(tleft);
    box = FieldBox(tor, "GroupKeraToric", "Radien und Zonen", &g);
    AddField(g, 0, 0, "Editkctorfl", "r flach :", "mm");
    AddField(g, 1, 0, "Editkctorst", "r steil :", "mm");
    AddField(g, 2, 0, "Editkctodgt", "dg :", "mm");
    AddField(g, 3, 0, "Editkctoas", "AS-Wert :", QString(), true, "SpinButtonKcToAs");
    g->addWidget(WarningLabel(tor, "LblKcToMaxDg", "max. 9,2  (KC30)"), 4, 0, 1, 4);
    g->addWidget(WarningLabel(tor, "LblKcToRDiffMax", "r-Differenz  maximal 2,5 mm!"), 5, 0, 1, 4);
    g->addWidget(WarningLabel(tor, "LblKcToRDiffMin", "Minimum  0,3 nicht empfohlen!!"), 6, 0, 1, 4);
    // Suffix "To" gives the toric zone panels and labels names distinct from the spherical ones on
    // the same page.
    g->addWidget(zones(tor, "To", {"Edittokcir1", "Edittokcir2", "Edittokcir3", "Edittokcid0", "Edittokcid1", "Edittokcid2"}),
                 0, 5, 7, 8, Qt::AlignTop);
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
    l->setContentsMargins(10, 6, 10, 6);
    PorlenPageControl = InnerPages(PorlenSheet, "PorlenPageControl");

    // Builds sub-page 0 (spherical) or 1 (toric); PorlenSuffix(sub) is appended to most object
    // names so the two pages' controls can be told apart. The calls page(0) then page(1) fix their
    // indices in PorlenPageControl.
    auto page = [this](int sub) {
        const QString sx = PorlenSuffix(sub);
        QWidget* p = Sheet(sub == 0 ? "PorlenSphSheet" : "PorlenToricSheet", sub == 0 ? "Sphärisch " : "Torisch");
        auto* pl = FlushLayout<QHBoxLayout>(p);

        // Options.
        auto* col = new QVBoxLayout;
        auto* geometry = new TRadioGroup("RadioGroupGeo" + sx, "GEOMETRIE:", {"AS", "ZU 4"}, 2, p);
        // Entering the geometry group with the mouse sets PorlenGeoSetTag, as the TYP groups set
        // their tags.
        connect(geometry, &TRadioGroup::mouseEntered, this, [this] { FState.PorlenGeoSetTag = true; });
        col->addWidget(geometry);
        for (auto [name, caption] : {std::pair{"CheckBoxNegAS", "negative AS-Werte zulassen"},
                                     std::pair{"CheckBoxReverse", "Reverse zulassen"},
                                     std::pair{"CheckBoxKC", "KC-Anpassung"}}) {
            auto* c = new QCheckBox(caption, p);
            c->setObjectName(QString(name) + sx);
            col->addWidget(c);
        }
        // The adjust button names are chosen by sub, not built from the suffix.
        col->addWidget(AdjustButton(p, sub == 0 ? "BitBtnqkranp" : "BitBtnqkranpTorisch", "r1, r2, r3 anpassen"));
        col->addStretch(1);
        pl->addLayout(col);

        // Central radii and zones.
        QGridLayout* g = nullptr;
        QGroupBox* box = FieldBox(p, "GroupPorlen" + sx, "Radien", &g);
        g->setColumnStretch(12, 0);
        // row advances per field: the spherical page uses r0, dg, d0, axis, hx panel (rows 0–4);
        // the toric page uses r flat, r steep, dg, d0, axis (rows 0–4); in both cases row 5 takes
        // the stretch.
        int row = 0;
        if (sub == 0) {
            AddField(g, row++, 0, "Editr0lt", "r0 :", "mm");
        } else {
            AddField(g, row++, 0, "Editrflt", "r flach :", "mm");
            AddField(g, row++, 0, "Editrstt", "r steil :", "mm");
        }
        AddField(g, row++, 0, sub == 0 ? "Editdglt" : "Editdgt2", "dg :", "mm");
        AddField(g, row++, 0, sub == 0 ? "Editd0lt" : "Editd0t", "d0 :", "mm");
        AddField(g, row++, 0, sub == 0 ? "editneuwinkel" : "editneuwinkelTo", "Achse :", "°", false);
        if (sub == 0) {
            QWidget* hx = Panel(p, "PanelHxd0");
            QGridLayout* hg = FieldGrid(hx);
            hg->setContentsMargins(0, 0, 0, 0);
            AddField(hg, 0, 0, "Edithxd0fl", "hx d0 fl :", "mm", false);
            AddField(hg, 1, 0, "Edithxd0st", "hx d0 st :", "mm", false);
            g->addWidget(hx, row++, 0, 1, 4);
        }
        g->setRowStretch(row, 1);
        pl->addWidget(box);

        // Quadrants.
        QGridLayout* qg = nullptr;
        QGroupBox* quadrants = FieldBox(p, "GroupQuadrants" + sx, "Quadranten", &qg);
        qg->setColumnStretch(12, 0);
        auto* ql = new QVBoxLayout;
        ql->setSpacing(3);
        // The header repeats QuadrantRow's column plan: column 0 as wide as the captions, angle
        // labels in columns 1, 3, 5, 7 and 18-pixel gaps in 2, 4, 6, 8.
        QWidget* header = Panel(p, "PanelAngles" + sx);
        QGridLayout* hg = PanelGrid(header);
        hg->setColumnMinimumWidth(0, kQuadrantLabelWidth);
        for (int q = 0; q < 4; ++q) {
            // The label for quadrant q reads q×90°, so q = 3 gives "270°" in column 7.
            auto* a = MakeLabel(header, PorlenQuadrantName("LblAngle", q, sub), QString("%1°").arg(q * 90));
            a->setFixedWidth(kQuadrantFieldWidth);
            a->setAlignment(Qt::AlignCenter);
            a->setProperty("kepoAngle", true);
            hg->addWidget(a, 0, 1 + q * 2);
            hg->setColumnMinimumWidth(2 + q * 2, 18);
        }
        hg->setColumnStretch(9, 1);
        ql->addWidget(header);

        QWidget* as = Panel(p, "PanelAS" + sx);
        QuadrantRow(PanelGrid(as), 0, "LblAS" + sx, "AS-Wert :",
                    [sub](int q) { return PorlenQuadrantName("EditAS", q, sub); }, true);
        ql->addWidget(as);

        QWidget* lift = Panel(p, "PanelLift" + sx);
        QGridLayout* lg = PanelGrid(lift);
        // Band radius rows have spins; the lift row below does not.
        QuadrantRow(lg, 0, "LblBand" + sx, "Band r :", [sub](int q) { return PorlenQuadrantName("EditBand", q, sub); },
                    true);
        QuadrantRow(lg, 1, "LblLift" + sx, "Abhebung :",
                    [sub](int q) { return PorlenQuadrantName("EditLift", q, sub); }, false);
        // The band width row mirrors QuadrantRow with a single field: caption in column 0, field
        // in 1, spin in 2, paired through kepoSpin.
        auto* widthLabel = MakeLabel(lift, "LblEditBandWidth" + sx, "Bandbreite :");
        lg->addWidget(widthLabel, 2, 0);
        auto* width = new QLineEdit(lift);
        width->setObjectName("EditBandWidth" + sx);
        width->setFixedWidth(kQuadrantFieldWidth);
        width->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lg->addWidget(width, 2, 1);
        lg->addWidget(new TSpinButton("SpinButtBandWidth" + sx, lift), 2, 2);
        width->setProperty("kepoSpin", "SpinButtBandWidth" + sx);
        ql->addWidget(lift);

        QWidget* zu4 = Panel(p, "PanelZu4" + sx);
        QGridLayout* zg = PanelGrid(zu4);
        // The r1–r3 field names are stem, zone number and quadrant, so zone 1, quadrant 2 on the
        // spherical page is "Editqkr12" and on the toric page "EditqkrTo12".
        const QString stem = sub == 0 ? "Editqkr" : "EditqkrTo";
        for (int z = 1; z <= 3; ++z)
            QuadrantRow(zg, z - 1, QString("LblQkr%1%2").arg(z).arg(sx), QString("r%1 :").arg(z),
                        [stem, z](int q) { return stem + QString::number(z) + QString::number(q); }, true);
        // d1 puts its caption, field and spin in columns 1, 3 and 4; d2 in columns 5, 7 and 8, all
        // on row 3. The toric page appends "To" to the names.
        for (int k = 0; k < 2; ++k) {
            const QString name = (k == 0 ? "Editqkd1" : "Editqkd2") + QString(sub == 0 ? "" : "To");
            auto* caption = MakeLabel(zu4, "Lbl" + name, k == 0 ? "d1 :" : "d2 :");
            zg->addWidget(caption, 3, 1 + k * 4, Qt::AlignRight);
            auto* e = new QLineEdit(zu4);
            e->setObjectName(name);
            e->setFixedWidth(kQuadrantFieldWidth);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            zg->addWidget(e, 3, 3 + k * 4);
            const QString spin = "SpinButt" + FieldStem(name);
            zg->addWidget(new TSpinButton(spin, zu4), 3, 4 + k * 4);
            e->setProperty("kepoSpin", spin);
        }
        ql->addWidget(zu4);
        zu4->hide();   // geometry "AS" first

        QWidget* sag = Panel(p, "PanelSag" + sx);
        QGridLayout* sg = PanelGrid(sag);
        // The sag rows h0–h3 put the suffix last, so zone 1, quadrant 3 is "EditSag13" plus the
        // suffix; they have no spins.
        for (int z = 0; z < 4; ++z)
            QuadrantRow(sg, z, QString("LblSag%1%2").arg(z).arg(sx), QString("h%1 :").arg(z),
                        [sx, z](int q) { return "EditSag" + QString::number(z) + QString::number(q) + sx; }, false);
        ql->addWidget(sag);
        auto* flatRow = new QHBoxLayout;
        flatRow->addWidget(MakeLabel(p, "LblFlatMeridianCaption" + sx, "Flacher Meridian bei "));
        // The flat-meridian value label starts empty.
        auto* flat = MakeLabel(p, "LblFlatMeridian" + sx, QString());
        flatRow->addWidget(flat);
        flatRow->addStretch(1);
        ql->addLayout(flatRow);
        ql->addStretch(1);
        qg->addLayout(ql, 0, 0);
        pl->addWidget(quadrants, 1);
        PorlenPageControl->addWidget(p);
    };
    page(0);
    page(1);

    auto* right = new QVBoxLayout;
    // Only the minimum-difference warning is kept as a member; the maximum one is reachable by
    // name.
    LabelPorlenRDiffMin = WarningLabel(PorlenSheet, "LabelPorlenRDiffMin", "r-Differenz mind. 0,3 mm ! ");
    right->addWidget(LabelPorlenRDiffMin);
    right->addWidget(WarningLabel(PorlenSheet, "LabelPorlenRDiffMax", "r-Differenz maximal 2,5 mm!"));
    ListBoxPorlenHint = new QListWidget(PorlenSheet);
    ListBoxPorlenHint->setObjectName("ListBoxPorlenHint");
    ListBoxPorlenHint->addItems({"Hinweise zur PORLEN-Anpassung:", "quadrantenspezifische Rückfläche,",
                                 "Lage des flachen Meridians beachten."});
    ListBoxPorlenHint->setFixedWidth(190);
    ListBoxPorlenHint->setWordWrap(true);
    // The filter goes on the viewport, where the list's mouse events arrive, so the form sees
    // clicks on the hint list.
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
    l->setContentsMargins(12, 6, 12, 6);
    NoxFlatPageControl = InnerPages(NoxFlatSheet, "NoxFlatPageControl");
    QGridLayout* g = nullptr;

    QWidget* sph = Sheet("NoxFlatSphSheet", "Sphärisch");
    auto* sl = FlushLayout<QHBoxLayout>(sph);
    auto* col = new QVBoxLayout;
    // Only the optic-zone group is kept as a member; the other three groups here are reached by
    // name.
    col->addWidget(new TRadioGroup("RadioGroupOKLZentral", "Zentrale Zone:", {"Asphärisch", "Sphärisch"}, 2, sph));
    col->addWidget(new TRadioGroup("RadioGroupOKLPeripher", "Peripher:", {"Asphärisch", "Sphärisch"}, 2, sph));
    col->addWidget(new TRadioGroup("RadioGroupOKLToricPer", "Peripher:", {"Sphäre", "Torus"}, 2, sph));
    RadioGroupOKLOZ = new TRadioGroup("RadioGroupOKLOZ", "Optikzone : ", {"rund", "oval 0,5", "oval 1,0", "oval 1,5"}, 2, sph);
    col->addWidget(RadioGroupOKLOZ);
    col->addStretch(1);
    sl->addLayout(col);
    QGroupBox* box = FieldBox(sph, "GroupNoxFlat", "Radien und Zonen", &g);
    // Three field columns: radii and dg with power in column 0, zones and bevel in column 1, AS
    // values and heights in column 2.
    AddField(g, 0, 0, "Editoklr0", "r0 :", "mm");
    AddField(g, 1, 0, "Editoklr1", "r1 :", "mm");
    AddField(g, 2, 0, "Editoklr2", "r2 :", "mm");
    AddField(g, 3, 0, "Editoklr3", "r3 :", "mm");
    AddField(g, 4, 0, "Editokldg", "dg :", "mm");
    AddField(g, 5, 0, "Editokldpt", "F'v :", "dpt");
    AddField(g, 0, 1, "Editokld0", "d0 :", "mm");
    AddField(g, 1, 1, "Editokld1", "d1 :", "mm");
    AddField(g, 2, 1, "Editokld2", "d2 :", "mm");
    AddField(g, 3, 1, "Editokbb", "Bevel Breite :", "0,3 - 0,8", true, "SpinButtonokbb");
    AddField(g, 4, 1, "Editokrb", "Bevel Radius :", "11,0 - 12,5", true, "SpinButtOKrb");
    AddField(g, 0, 2, "Editoklas", "AS zentral :");
    AddField(g, 1, 2, "editoklasper", "AS peripher :");
    AddField(g, 2, 2, "Editschtd0", "h d0 :", "mm", false);
    AddField(g, 3, 2, "Editscht", "h d1 :", "mm", false);
    AddField(g, 4, 2, "Editscht2", "h dg-1 :", "mm", false);
    // The adjust button takes row 6; the steep-meridian panel follows in row 7 over twelve
    // columns.
    g->addWidget(AdjustButton(sph, "Buttoklranas", "Radien an AS anpassen"), 6, 0, 1, 6, Qt::AlignLeft);

    QWidget* steep = Panel(sph, "PanelOklSteep");
    QGridLayout* stg = FieldGrid(steep);
    stg->setContentsMargins(0, 6, 0, 0);
    AddField(stg, 0, 0, "EditOklr1st", "r1 steil :", "mm");
    AddField(stg, 1, 0, "EditOklr2st", "r2 steil :", "mm");
    AddField(stg, 2, 0, "EditOklr3st", "r3 steil :", "mm");
    AddField(stg, 0, 1, "editoklasperst", "AS per. steil :");
    AddField(stg, 0, 2, "Editschtd0st", "h d0 steil :", "mm", false);
    AddField(stg, 1, 2, "Editschtst", "h d1 steil :", "mm", false);
    AddField(stg, 2, 2, "Editscht2st", "h dg-1 steil :", "mm", false);
    g->addWidget(steep, 7, 0, 1, 12);
    g->setRowStretch(8, 1);
    sl->addWidget(box, 1);
    NoxFlatPageControl->addWidget(sph);
    // The toric inner sheet is added empty at index 1.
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
    // The CSProfil group, given 1 where the Conform group gets 2, is added under it.
    col->addWidget(new TRadioGroup("RadioGroupConform", "Conform-Typ:", {"sph", "Vit"}, 2, SoftLensSheet));
    col->addWidget(new TRadioGroup("RadioGroupCSProfil", "CSProfil:", {"A- steiler", "B- gerade", "C- flacher"}, 1,
                                   SoftLensSheet));
    col->addStretch(1);
    l->addLayout(col);
    QGridLayout* g = nullptr;
    QGroupBox* box = FieldBox(SoftLensSheet, "GroupSoftLens", "Weiche Linse", &g);
    AddField(g, 0, 0, "Editconforad", "r0 :", "mm", true, "SpinButtconfrad");
    AddField(g, 1, 0, "Editconfodm", "dg :", "mm", true, "SpinButtconfdm");
    AddField(g, 2, 0, "Editconfd0", "d0:", "mm", true, "SpinButtconfd0");
    g->setRowStretch(3, 1);
    l->addWidget(box, 0, Qt::AlignTop);
    // The profile picture label starts empty at a fixed 220×150.
    auto* picture = MakeLabel(SoftLensSheet, "ImageCSProfil", QString());
    picture->setFixedSize(220, 150);
    picture->setProperty("kepoPicture", true);
    picture->setAlignment(Qt::AlignCenter);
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
    AddField(g, 0, 0, "EEditr0", "r0 :", "mm", true, "SpinButtonER0");
    AddField(g, 1, 0, "Eeditdg", "dg :", "mm", true, "SpinButtSollantadg");
    // The type B box is parented to the group box and spans four columns under the two fields.
    auto* typeB = new QCheckBox(" Sollanta Typ B", box);
    typeB->setObjectName("CheckBoxSollantaTypB");
    g->addWidget(typeB, 2, 0, 1, 4);
    g->setRowStretch(3, 1);
    l->addWidget(box);
    SollantaImage = MakeLabel(SollantaSheet, "SollantaImage", "SOLLANTA");
    SollantaImage->setProperty("kepoWallpaper", true);
    SollantaImage->setAlignment(Qt::AlignCenter);
    SollantaImage->setMinimumWidth(300);
    // Stretch 1 lets the image label take the width left of the field box.
    l->addWidget(SollantaImage, 1);
    return SollantaSheet;
}

}  // namespace kepo
