// TFluoPanel: the fluorescein picture and the tear-layer profile of the
// current lens beside the family page. Thin: it shows a TFluoResult that the
// window computes (DrawFluo) or a short reason why there is none.
#pragma once

#include <QWidget>

#include "workspace/fluo_preview.h"

class QLabel;

namespace kepo {

class TFluoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFluoPanel(QWidget* parent = nullptr);

    // Sizes the window asks DrawFluo for.
    static constexpr int kPictureSize = 300;
    static QSize ProfileSize() { return {300, 160}; }

    void ShowResult(const TFluoResult& result);
    // No picture for this page (soft lens, no family) or a reason.
    void ShowNothing(const QString& reason = {});

    bool HasPicture() const { return FHasPicture; }
    QString Reason() const;

signals:
    // The window was resized: whether the panel fits beside the pages may change.
    void windowResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* FPicture = nullptr;
    QLabel* FProfile = nullptr;
    QLabel* FReason = nullptr;
    bool FHasPicture = false;
};

}  // namespace kepo
