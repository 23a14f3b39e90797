/*
 * Builds four modal, fixed-size dialogs directly in code: order details, remark entry,
 * delivery-date choice and an about box. Widgets are created with object names and later found
 * again by findChild under those names, so renaming one in a constructor breaks the methods that
 * look it up. Callers first hand in data (addDataField, setBemerkung, setLTV). On each
 * program-initiated show, FormActivate then refreshes the widgets from that data. The remark and
 * delivery-date dialogs leave their result in members (FBemerkung with FOverwrite, FLTV) for the
 * caller to read after exec.
 */
#include "records/ui/aux_dialogs.h"

#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/system_info.h"
#include "records/order_sheet_logic.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kepo {
namespace {

// The object name is what findChild later uses to locate the label.
QLabel* Label(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Keeps a focused button from becoming the dialog's default, so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

// Strips carriage returns, so texts with "\n\r" break lines cleanly: "A\n\rB" becomes "A\nB".
QString Shown(QString text) { return text.remove(u'\r'); }

void FixedDialog(QDialog* d, const QString& name, const QString& caption)
{
    d->setObjectName(name);
    d->setWindowTitle(caption);
    d->setModal(true);
    // Gives a title bar and a close button only, with a fixed size on Windows.
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

}  // namespace

// ---- details -------------------------------------------------------------------

TDetailForm::TDetailForm(QWidget* parent) : QDialog(parent)
{
    FixedDialog(this, QStringLiteral("DetailForm"), QStringLiteral("Details anzeigen"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFrame(this);
    top->setObjectName("TopPanel");
    top->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(top);
    const std::pair<const char*, const char*> captions[] = {
        {"ComCaption", "Kommission"}, {"SideCaption", "Seite"},        {"LtvCaption", "Liefertermin"},
        {"FitterCaption", "Anpasser"}, {"ExchangeCaption", "Rückgabe"}, {"statusCaption", "Status"}};
    const char* values[] = {"ComLabel", "SideLabel", "LtvLabel", "FitterLabel", "ExchangeLabel", "statusLabel"};
    for (int i = 0; i < 6; ++i) {
        // Two caption/value pairs per grid row. i=3 (Anpasser) goes to row 1, caption in column 2
        // and value in column 3.
        grid->addWidget(Label(top, captions[i].first, QString::fromUtf8(captions[i].second)), i / 2, (i % 2) * 2);
        QLabel* v = Label(top, values[i], QStringLiteral("-"));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        grid->addWidget(v, i / 2, (i % 2) * 2 + 1);
    }
    // Only the two value columns stretch, so captions keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(top);
    auto* centre = new QFrame(this);
    centre->setObjectName("CenterPanel");
    centre->setFrameShape(QFrame::StyledPanel);
    auto* c = new QVBoxLayout(centre);
    // Seven text labels, filled by FormActivate; only the header is bold.
    for (const char* n : {"HeaderLabel", "Params1Label", "Params2Label", "Params3Label", "Params4Label", "Params5Label",
                          "OptionLabel"}) {
        QLabel* l = Label(centre, n);
        l->setWordWrap(true);
        c->addWidget(l);
    }
    // findChild searches recursively, so it also finds labels owned by the centre frame.
    QFont hf = findChild<QLabel*>("HeaderLabel")->font();
    hf.setBold(true);
    findChild<QLabel*>("HeaderLabel")->setFont(hf);
    layout->addWidget(centre, 1);
    auto* bottom = new QFrame(this);
    bottom->setObjectName("BottomPanel");
    auto* b = new QVBoxLayout(bottom);
    b->addWidget(Label(bottom, "NoticeCaption", QStringLiteral("Bemerkungen:")));
    QLabel* notice = Label(bottom, "NoticeLabel", QStringLiteral("-"));
    notice->setWordWrap(true);
    b->addWidget(notice);
    layout->addWidget(bottom);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* close = Button(this, "CloseBtn", QStringLiteral("Abbrechen"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumSize(560, 420);
}

void TDetailForm::addDataField(const QString& field, const QString& value) { AddDetailField(FDataFields, field, value); }

void TDetailForm::FormActivate()
{
    // Side, fitter and the other values come from DetailTexts over the collected fields. The
    // header and the five parameter lines come from the first six FFormTexts entries, with
    // carriage returns removed.
    const TDetailTexts t = DetailTexts(FDataFields);
    const std::pair<const char*, QString> shown[] = {
        {"ComLabel", t.commission}, {"SideLabel", t.side},          {"LtvLabel", t.deliveryDate},
        {"FitterLabel", t.fitter},  {"ExchangeLabel", t.exchange}, {"statusLabel", t.status},
        {"NoticeLabel", t.notice},  {"OptionLabel", t.options}};
    for (const auto& [name, text] : shown) findChild<QLabel*>(name)->setText(text);
    const char* texts[] = {"HeaderLabel", "Params1Label", "Params2Label", "Params3Label", "Params4Label", "Params5Label"};
    for (int i = 0; i < 6; ++i) findChild<QLabel*>(texts[i])->setText(Shown(FFormTexts[i]));
}

void TDetailForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore. Only a show
    // triggered by the program refreshes the labels.
    if (!event->spontaneous()) FormActivate();
}

void TDetailForm::done(int result)
{
    // Runs on every close, so fields added for one order do not pile up into the next showing.
    FDataFields.clear();
    FFormTexts = {};
    QDialog::done(result);
}

// ---- remark --------------------------------------------------------------------

TBemForm::TBemForm(QWidget* parent) : QDialog(parent)
{
    FixedDialog(this, QStringLiteral("BemForm"), QStringLiteral("Eingabe von Zusatzinformationen"));
    auto* layout = new QVBoxLayout(this);
    QLabel* prompt = Label(this, "Label_Bem");
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto* edit = new QLineEdit(this);
    edit->setObjectName("BemEdit");
    // Remarks are limited to 255 characters of input.
    edit->setMaxLength(255);
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    QPushButton* close = Button(this, "CloseBtn", QStringLiteral(" Abbrechen"));
    QPushButton* take = Button(this, "BemBtn", QStringLiteral("Übernehmen"));
    QPushButton* del = Button(this, "DelBtn", QStringLiteral("Löschen"));
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(del);
    buttons->addWidget(take);
    layout->addLayout(buttons);
    // Every edit re-checks which buttons are enabled.
    connect(edit, &QLineEdit::textChanged, this, [this] { BemEditChange(); });
    connect(take, &QPushButton::clicked, this, [this] { BemBtnClick(); });
    connect(del, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(close, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    setMinimumWidth(520);
}

void TBemForm::setBemerkung(const QString& text)
{
    FBemerkung = text;
    // Also stored in FBemerkung, because FormActivate puts that stored value back on each show and
    // so discards unsaved typing from an earlier, cancelled showing.
    findChild<QLineEdit*>("BemEdit")->setText(text);
}

void TBemForm::setPrompt(const QString& text) { findChild<QLabel*>("Label_Bem")->setText(Shown(text)); }

void TBemForm::FormActivate()
{
    findChild<QLineEdit*>("BemEdit")->setText(FBemerkung);
    // Called directly so the buttons match the restored text on every show.
    BemEditChange();
}

void TBemForm::BemEditChange()
{
    // Übernehmen and Löschen are both disabled while the edit is empty.
    const bool filled = !findChild<QLineEdit*>("BemEdit")->text().isEmpty();
    findChild<QPushButton*>("BemBtn")->setEnabled(filled);
    findChild<QPushButton*>("DelBtn")->setEnabled(filled);
}

void TBemForm::BemBtnClick()
{
    // Both Übernehmen and Löschen set FOverwrite. Übernehmen keeps the typed text; Löschen leaves
    // FBemerkung empty.
    FOverwrite = true;
    FBemerkung = findChild<QLineEdit*>("BemEdit")->text();
    accept();
}

void TBemForm::DelBtnClick()
{
    FOverwrite = true;
    FBemerkung.clear();
    accept();
}

void TBemForm::CloseBtnClick()
{
    FOverwrite = false;
    reject();
}

void TBemForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

// ---- delivery date ----------------------------------------------------------------

TLTVForm::TLTVForm(QWidget* parent) : QDialog(parent)
{
    FixedDialog(this, QStringLiteral("LTVForm"), QStringLiteral("Liefertermin ändern"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, "CurrentCaption", QStringLiteral("Aktuell gesetzter Liefertermin:")), 0, 0);
    grid->addWidget(Label(this, "DateLabel", QStringLiteral("--.--.----")), 0, 1);
    auto* box = new QComboBox(this);
    box->setObjectName("LTVBox");
    // Item indexes 0, 1 and 2. Only index 2 (a chosen date) uses the picker.
    box->addItems({QStringLiteral("Normale Lieferung"), QStringLiteral("EILIG!"), QStringLiteral("Liefertermin vorgeben")});
    grid->addWidget(box, 1, 0, 1, 2);
    grid->addWidget(Label(this, "PickerLabel", QStringLiteral("Gewünschter Liefertermin:")), 2, 0);
    auto* picker = new QDateEdit(this);
    picker->setObjectName("DatePicker");
    picker->setCalendarPopup(true);
    grid->addWidget(picker, 2, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* close = Button(this, "CloseBtn", QStringLiteral("Abbrechen"));
    QPushButton* change = Button(this, "ChangeBtn", QStringLiteral("Ändern"));
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(change);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // activated fires only for user choices, not for the programmatic setCurrentIndex(-1) in
    // FormActivate.
    connect(box, &QComboBox::activated, this, [this] { LTVBoxSelect(); });
    connect(change, &QPushButton::clicked, this, [this] { ChangeBtnClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}

void TLTVForm::setLTV(const QString& ltv)
{
    FLTV = ltv;
    // An empty text keeps the picker as it is, and an unparsable one is stored in FLTV but leaves
    // the picker unchanged.
    if (ltv.isEmpty()) return;
    const QDate d = ParseShortDateText(ltv);
    if (d.isValid()) findChild<QDateEdit*>("DatePicker")->setDate(d);
}

void TLTVForm::FormActivate()
{
    auto* box = findChild<QComboBox*>("LTVBox");
    box->setPlaceholderText(Misc(QStringLiteral("Bitte wählen Sie ..."), QStringLiteral("_t_lab_LTVSelection")));
    // Index -1 shows the placeholder with no item selected. Pressing Ändern without a choice
    // therefore passes -1 to DeliveryDateChoice.
    box->setCurrentIndex(-1);
    auto* picker = findChild<QDateEdit*>("DatePicker");
    picker->hide();
    findChild<QLabel*>("PickerLabel")->hide();
    const QDateTime now = QDateTime::currentDateTime();
    // The range is counted in hours from now: latest date now + 720 h (30 days), preset now + 96 h
    // (4 days). At 23:00 on the 1st, the preset is the 5th.
    picker->setMaximumDate(now.addSecs(720 * 3600).date());
    picker->setDate(now.addSecs(96 * 3600).date());
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    // The label shows the stored delivery date, or dashes when none is set.
    findChild<QLabel*>("DateLabel")->setText(FLTV.isEmpty() ? QStringLiteral("--.--.----") : FLTV);
}

void TLTVForm::LTVBoxSelect()
{
    const bool given = findChild<QComboBox*>("LTVBox")->currentIndex() == 2;
    findChild<QDateEdit*>("DatePicker")->setVisible(given);
    findChild<QLabel*>("PickerLabel")->setVisible(given);
}

void TLTVForm::ChangeBtnClick()
{
    const int item = findChild<QComboBox*>("LTVBox")->currentIndex();
    // The current time is passed in, so the choice is judged against the moment of the click.
    const auto choice =
        DeliveryDateChoice(item, findChild<QDateEdit*>("DatePicker")->date(), QDateTime::currentDateTime());
    // Without a choice, FLTV keeps its old value. The dialog is accepted either way, so only FLTV
    // tells whether a choice was taken.
    if (choice) FLTV = *choice;
    else
        CurrentPrompter().error(Shown(Misc(QStringLiteral("Angegebener Liefertermin nicht möglich\n\rBitte ändern!..."),
                                           QStringLiteral("_t_err_DateNotPossible"))),
                                QStringLiteral("..."));
    accept();
}

void TLTVForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

// ---- about box ------------------------------------------------------------------

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    FixedDialog(this, QStringLiteral("AboutBox"), QStringLiteral("KEPO Info..."));
    auto* grid = new QGridLayout(this);
    QLabel* product = Label(this, "ProductName", QStringLiteral("KEPO"));
    QFont pf = product->font();
    pf.setPointSizeF(pf.pointSizeF() * 2.2);
    pf.setBold(true);
    product->setFont(pf);
    product->setStyleSheet(QStringLiteral("QLabel{color:#004080;}"));
    grid->addWidget(product, 0, 0, 1, 2);
    grid->addWidget(Label(this, "VersionCaption", QStringLiteral("Version:")), 1, 0);
    grid->addWidget(Label(this, "Version"), 1, 1);
    grid->addWidget(Label(this, "BuildCaption", QStringLiteral("Erstellt am:")), 2, 0);
    grid->addWidget(Label(this, "BuildDate"), 2, 1);
    grid->addWidget(Label(this, "PhysMemCaption", QStringLiteral("Physical Memory Available :")), 3, 0);
    // Memory figures are read once, when the box is built, and are not refreshed while it stays
    // open.
    const QString kb = QLocale::system().toString(PhysicalMemoryKB()) + QStringLiteral(" KB");
    grid->addWidget(Label(this, "PhysMem", kb), 3, 1);
    grid->addWidget(Label(this, "MemLoadCaption", QStringLiteral("Memory in Use:")), 4, 0);
    grid->addWidget(Label(this, "MemLoad", QStringLiteral("%1 %").arg(MemoryLoadPercent())), 4, 1);
    QPushButton* ok = Button(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    grid->addWidget(ok, 5, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(380);
}

// Version and build date are shown exactly as given.
void TAboutBox::SetVersion(const QString& version, const QString& buildDate)
{
    findChild<QLabel*>("Version")->setText(version);
    findChild<QLabel*>("BuildDate")->setText(buildDate);
}

}  // namespace kepo
