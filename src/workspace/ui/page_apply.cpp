// TFormLT: applying a page view to the controls, and the wiring of the
// family-page controls to the session's operations.
#include "workspace/ui/main_window.h"

#include "localization/texts.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace kepo {

namespace {

// Gives the value stored in a widget's "kepoColor" property. Normal and any value not matched fall
// through to the empty name, so going back to Normal still differs from a colored state and
// triggers a repolish.
const char* ColorName(TViewColor c)
{
    switch (c) {
    case TViewColor::Warning: return "warning";
    case TViewColor::Flat: return "flat";
    case TViewColor::Steep: return "steep";
    case TViewColor::Grey: return "grey";
    case TViewColor::Normal: break;
    }
    return "";
}

// Only line edits, labels and buttons take text, and other widgets ignore it. The text is compared
// first so that applying the same view again leaves an unchanged control alone.
void SetText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text) e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() != text) l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text() != text) b->setText(text);
    }
}

// Radio groups take any index without a range check here. A stacked widget ignores indices outside
// its pages, so item 3 on a stack of 3 pages changes nothing.
void SetItem(QWidget* w, int item)
{
    if (auto* g = qobject_cast<TRadioGroup*>(w)) {
        if (g->itemIndex() != item) g->setItemIndex(item);
    } else if (auto* s = qobject_cast<QStackedWidget*>(w)) {
        if (item >= 0 && item < s->count() && s->currentIndex() != item) s->setCurrentIndex(item);
    }
}

}  // namespace

// Looks up a control by object name through a cache that is filled even from this const method. A
// null cached entry, or one whose widget is gone, falls through to findChild and is cached again,
// so a name that does not exist is searched for on every call.
QWidget* TFormLT::Control(const QString& name) const
{
    auto it = FControlCache.constFind(name);
    if (it != FControlCache.cend() && *it) return *it;
    QWidget* w = findChild<QWidget*>(name);
    FControlCache.insert(name, w);
    return w;
}

// Each entry of view.controls names a control, and its optional fields are applied only when they
// are set, so a view changes just what it mentions. Names that resolve to no widget are skipped,
// and the page-level fields after the loops follow the same rule.
void TFormLT::ApplyView(const TPageView& view)
{
    for (auto it = view.controls.cbegin(); it != view.controls.cend(); ++it) {
        QWidget* w = Control(it.key());
        if (!w) continue;
        const TControlView& c = it.value();
        if (c.text) SetText(w, *c.text);
        if (c.itemIndex) SetItem(w, *c.itemIndex);
        // The checked state applies only to check boxes, and is silently dropped for any other
        // widget.
        if (c.checked)
            if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(*c.checked);
        if (c.enabled) w->setEnabled(*c.enabled);
        // Every item of the group is made visible unless its index is in the set, so an empty set
        // shows all items.
        if (c.hiddenItems)
            if (auto* g = qobject_cast<TRadioGroup*>(w))
                for (int i = 0; i < g->count(); ++i) g->setItemVisible(i, !c.hiddenItems->contains(i));
        // Style-sheet rules on the dynamic property are not re-evaluated when it changes, so
        // unpolish and polish are needed. The comparison keeps the costly repolish to real
        // changes.
        if (c.color) {
            const QByteArray name = ColorName(*c.color);
            if (w->property("kepoColor").toByteArray() != name) {
                w->setProperty("kepoColor", name);
                w->style()->unpolish(w);
                w->style()->polish(w);
            }
        }
        // Visibility is compared with isVisibleTo(parent) rather than isVisible, so a control on a
        // page that is not shown is still judged by its own flag. Companions named "Lbl"+name and
        // "LblUnit"+name, and the control named in "kepoSpin", are set the same way.
        if (c.visible) {
            // A field's caption, unit and spin button follow it.
            if (w->isVisibleTo(w->parentWidget()) != *c.visible) w->setVisible(*c.visible);
            for (const char* prefix : {"Lbl", "LblUnit"})
                if (QWidget* f = Control(prefix + it.key())) f->setVisible(*c.visible);
            const QString spin = w->property("kepoSpin").toString();
            if (!spin.isEmpty())
                if (QWidget* f = Control(spin)) f->setVisible(*c.visible);
        }
    }
    // Explicit spin-button rules come after the fields they follow.
    for (auto it = view.controls.cbegin(); it != view.controls.cend(); ++it)
        if (it.key().startsWith("SpinButt") && it.value().visible)
            if (QWidget* w = Control(it.key())) w->setVisible(*it.value().visible);

    // A negative topSheet, page or navPressedTag means no change, and the page index is also
    // checked against PageCont. An empty softProfilePicture leaves the shown picture as it is.
    if (view.topSheetSet && view.topSheet >= 0) TopPageControl->setCurrentIndex(view.topSheet);
    if (view.page >= 0 && view.page < PageCont->count()) PageCont->setCurrentIndex(view.page);
    if (view.navPressedTag >= 0) OutlookBar->setPressedButton(OutlookBar->buttonByTag(0, view.navPressedTag));
    if (view.infoPanel) InfoPanel->setText(*view.infoPanel);
    if (view.lensCalculateCaption) LensCalculateBTN->setText(*view.lensCalculateCaption);
    if (view.lensCalculateVisible) LensCalculateBTN->setVisible(*view.lensCalculateVisible);
    if (view.fluoEnabled) FluoSimulationBTN->setEnabled(*view.fluoEnabled);
    if (view.fluoVisible) FluoSimulationBTN->setVisible(*view.fluoVisible);
    if (view.offerVisible) MorvaOfferBTN->setVisible(*view.offerVisible);
    if (!view.softProfilePicture.isEmpty()) ShowSoftProfilePicture(view.softProfilePicture);
}

// The "kepoFile" property remembers the last file name, and the same name returns at once, so a
// drawn fallback is not redrawn on every view.
void TFormLT::ShowSoftProfilePicture(const QString& fileName)
{
    auto* picture = qobject_cast<QLabel*>(Control("ImageCSProfil"));
    if (!picture || picture->property("kepoFile").toString() == fileName) return;
    picture->setProperty("kepoFile", fileName);
    QPixmap pm;
    if (QFileInfo::exists(fileName)) pm.load(fileName);
    if (pm.isNull()) {
        // No picture shipped: draw the edge profile of the chosen letter.
        const int profile = fileName.section('_', -1).section('.', 0, 0).toInt();
        // Draws at the label size less 2 px, or at 220×150 when the label has no size yet.
        pm = QPixmap(picture->size().isEmpty() ? QSize(220, 150) : picture->size() - QSize(2, 2));
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = pm.width(), h = pm.height();
        QPainterPath cornea;
        cornea.moveTo(10, h * 0.30);
        cornea.quadTo(w / 2, h * 0.05 - 40, w - 10, h * 0.30);
        p.setPen(QPen(QColor(0x9aa8bb), 1.5, Qt::DashLine));
        p.drawPath(cornea);
        // Profile 0 lowers the lens curve by 5% of the height, 1 by 12% and any other by 22%. With
        // h = 150 and profile 1, the lens ends sit at 150 × 0.46 = 69 px, below the dashed cornea
        // ends at 45 px.
        const qreal lift = profile == 0 ? 0.05 : profile == 1 ? 0.12 : 0.22;   // A steeper .. C flatter
        QPainterPath lens;
        lens.moveTo(18, h * (0.34 + lift));
        lens.quadTo(w / 2, h * 0.05 - 30, w - 18, h * (0.34 + lift));
        p.setPen(QPen(QColor(0x1c3f73), 2.5));
        p.drawPath(lens);
        p.setPen(QColor(0x1c3f73));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(18);
        p.setFont(f);
        // The letter is 'A' plus the profile, so 2 gives 'C'.
        p.drawText(QRectF(0, h * 0.6, w, h * 0.35), Qt::AlignCenter, QString(QChar('A' + profile)));
    }
    // Both loaded and drawn pictures are scaled to fit the label less 2 px, keeping the aspect
    // ratio.
    picture->setPixmap(pm.scaled(picture->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Copies the captions the widgets show now (navigation tags 0 to 7, at most 9 ZU items and 8 KC
// items) into the session's controls. Text the session builds then uses the same wording as the
// screen. A missing navigation button keeps its previous caption.
void TFormLT::TakeLocalizedCaptions()
{
    TPageControls& c = FSession->Controls();
    for (int tag = 0; tag < 8; ++tag)
        if (TNavButton* b = OutlookBar->buttonByTag(0, tag)) c.NavButtonCaptions[size_t(tag)] = b->text().toStdString();
    for (int i = 0; i < 9 && i < RadiogroupZU->count(); ++i)
        c.ZuTypeCaptions[size_t(i)] = RadiogroupZU->itemText(i).toStdString();
    for (int i = 0; i < 8 && i < RadGrZUKC->count(); ++i)
        c.KcTypeCaptions[size_t(i)] = RadGrZUKC->itemText(i).toStdString();
    c.ACLButton = ACLButton->text().toStdString();
    c.CLButton = CLButton->text().toStdString();
    StatusBar->setPanelText(0, Misc("Anpasser :", "_Label_Fitter"));
}

void TFormLT::ShowHandOver()
{
    HandOverPanel->setText(FSession->HandOverSummary());
}

void TFormLT::ConnectSessionHandlers()
{
    TFittingSession& s = *FSession;
    // Each click runs the session operation through Handle under the handler's name. The operation
    // is captured by value, but the session only by reference, so the session must outlive these
    // connections.
    auto on = [this](TRadioGroup* g, const char* name, auto operation) {
        connect(g, &TRadioGroup::itemClicked, this, [this, name, operation](int item) {
            Handle(name, [&] { operation(item); });
        });
    };
    on(VANTORadioGroup, "VANTORadioGroupClick", [&s](int i) { s.VANTORadioGroupClick(i); });
    on(TELKRadioGroup, "TELKRadioGroupClick", [&s](int i) { s.TELKRadioGroupClick(i); });
    on(ZURadioGroup, "ZURadioGroupClick", [&s](int i) { s.ZURadioGroupClick(i); });
    on(KERARadioGroup, "KERARadioGroupClick", [&s](int i) { s.KERARadioGroupClick(i); });
    on(PORLENRadioGroup, "PORLENRadioGroupClick", [&s](int i) { s.PORLENRadioGroupClick(i); });
    on(RadioGroupTelkNF, "RadioGroupTelkNFClick", [&s](int i) { s.TelkVariantClick(i); });
    on(RadiogroupZU, "RadiogroupZUClick", [&s](int i) { s.RadiogroupZUClick(i); });
    on(RadioGroupZUto, "RadioGroupZUtoClick", [&s](int i) { s.RadioGroupZUtoClick(i); });
    on(RadGrZUKC, "RadGrZUKCClick", [&s](int i) { s.RadGrZUKCClick(i); });
    on(RadGrTokc, "RadGrTokcClick", [&s](int i) { s.RadGrTokcClick(i); });
    on(SoftLensRadioGroup, "SoftLensRadioGroupClick", [&s](int i) { s.SoftLensRadioGroupClick(i); });
    // The two geometry groups share one handler name and operation, and a group not found by name
    // is skipped.
    for (const char* name : {"RadioGroupGeoSph", "RadioGroupGeoTo"})
        if (auto* g = findChild<TRadioGroup*>(name))
            on(g, "RadioGroupGeoClick", [&s](int i) { s.PorlenGeometryClick(i); });

    // The hooks let the session drive the widgets. ShowFamilyPage reads FState.seite at call time
    // and ignores a page index outside PageCont.
    TSessionHooks& hooks = s.Hooks();
    hooks.FamilyPagesVisible = [this](bool visible) { PageCont->setVisible(visible); };
    hooks.ShowFamilyPage = [this] {
        const int page = FState.seite;
        if (page >= 0 && page < PageCont->count()) PageCont->setCurrentIndex(page);
    };
}

}  // namespace kepo
