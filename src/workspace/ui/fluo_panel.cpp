/*
 * Shows either a fluorescein picture with its tear-layer profile or a short wrapped reason, in one
 * fixed-width column. ShowResult and ShowNothing switch the same three labels and the FHasPicture
 * flag, so the picture pair and the reason are never visible together. The constructor also
 * watches the parent's top-level window and passes its resizes on as windowResized.
 */
#include "workspace/ui/fluo_panel.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kepo {

TFluoPanel::TFluoPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FluoPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    FPicture = new QLabel(this);
    FPicture->setObjectName(QStringLiteral("FluoPicture"));
    FPicture->setFixedSize(kPictureSize, kPictureSize);
    FProfile = new QLabel(this);
    FProfile->setObjectName(QStringLiteral("FluoProfile"));
    FProfile->setFixedSize(ProfileSize());
    FReason = new QLabel(this);
    FReason->setObjectName(QStringLiteral("FluoReason"));
    FReason->setWordWrap(true);
    FReason->setFixedWidth(kPictureSize);
    FReason->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(FPicture);
    layout->addWidget(FProfile);
    layout->addWidget(FReason);
    layout->addStretch(1);
    // Picture width plus the 4-pixel left and right margins: 300 + 8 = 308.
    setFixedWidth(kPictureSize + 8);
    // Starts with no reason, so all three labels are hidden until a result arrives.
    ShowNothing();
    // The filter goes on the parent's top-level window, not the parent itself; a panel built
    // without a parent never reports a resize.
    if (parent != nullptr)
        parent->window()->installEventFilter(this);
}

bool TFluoPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of this panel's own top-level window are signalled, and the event is never
    // consumed.
    if (event->type() == QEvent::Resize && watched == window())
        emit windowResized();
    return QWidget::eventFilter(watched, event);
}

void TFluoPanel::ShowResult(const TFluoResult& result)
{
    // A failed result shows its message; an empty message hides the reason label as well.
    if (!result.Ok()) {
        ShowNothing(result.Message);
        return;
    }
    FPicture->setPixmap(QPixmap::fromImage(result.Picture));
    FProfile->setPixmap(QPixmap::fromImage(result.Profile));
    FPicture->show();
    FProfile->show();
    FReason->clear();
    FReason->hide();
    FHasPicture = true;
}

void TFluoPanel::ShowNothing(const QString& reason)
{
    FPicture->clear();
    FProfile->clear();
    FPicture->hide();
    FProfile->hide();
    FReason->setText(reason);
    FReason->setVisible(!reason.isEmpty());
    FHasPicture = false;
}

QString TFluoPanel::Reason() const { return FReason->text(); }

}  // namespace kepo
