// What the main window shows after a page refresh: a plain value computed by
// TFittingSession::RefreshPage and applied by the window. Controls are
// addressed by their control names (objectName); a property that is not set
// is left as the control has it.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kepo {

// How a label or field is coloured.
enum class TViewColor {
    Normal,
    Warning,   // a warning text
    Flat,      // flat meridian (blue)
    Steep,     // steep meridian (red)
    Grey,      // read-only value
};

struct TControlView {
    std::optional<QString> text;       // field text or label caption
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<int> itemIndex;      // radio group item, inner page index
    std::optional<bool> checked;       // check box
    std::optional<TViewColor> color;
    std::optional<QList<int>> hiddenItems;    // radio items hidden; the others shown
};

struct TPageView {
    int page = -1;              // PageCont page, -1 unchanged
    int topSheet = -1;          // TopPageControl sheet, -1 none shown (Sollanta)
    bool topSheetSet = false;   // false: the top sheet is left as it is
    int navPressedTag = -1;     // family button shown pressed, -1 unchanged
    std::optional<QString> infoPanel;      // information panel text
    std::optional<QString> lensCalculateCaption;   // LensCalculateBTN
    std::optional<bool> lensCalculateVisible;
    std::optional<bool> fluoEnabled;       // "<< FLUO >>"
    std::optional<bool> fluoVisible;
    std::optional<bool> offerVisible;      // "MORVA Vorschlag"
    QString softProfilePicture;            // file of the "CSProfil:" picture, empty none

    QHash<QString, TControlView> controls;

    TControlView& operator[](const QString& name) { return controls[name]; }
    const TControlView* find(const QString& name) const
    {
        auto it = controls.constFind(name);
        return it == controls.cend() ? nullptr : &*it;
    }
    // Convenience readers for tests and tools: empty / false when not set.
    QString text(const QString& name) const
    {
        const TControlView* c = find(name);
        return c && c->text ? *c->text : QString();
    }
    bool visible(const QString& name) const
    {
        const TControlView* c = find(name);
        return c && c->visible && *c->visible;
    }
    bool hidden(const QString& name) const
    {
        const TControlView* c = find(name);
        return c && c->visible && !*c->visible;
    }
    int item(const QString& name) const
    {
        const TControlView* c = find(name);
        return c && c->itemIndex ? *c->itemIndex : -1;
    }
};

// Control names of the PORLEN pages: suffix "Sph" / "To" of sub-type 0 / 1,
// and stem + angle ("0", "90", "180", "270") + suffix for the quadrant
// columns (quadrant 0..3).
QString PorlenSuffix(int sub);
QString PorlenQuadrantName(const QString& stem, int quadrant, int sub);

}  // namespace kepo
