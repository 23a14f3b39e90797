// TFormLT lifecycle: creation steps, show steps, activation, close, language.
#include "workspace/ui/main_window.h"
#include "workspace/ui/order_sheets.h"

#include "localization/multix.h"
#include "localization/texts.h"
#include "platform/app_paths.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/version.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"
#include "workspace/ui/main_window_widgets.h"
#include "workspace/ui/nav_bar.h"
#include "workspace/ui/refraction_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <exception>

namespace kepo {

namespace {

// Converts the std::string fields of the fitting state, read as UTF-8, to QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Runs a handler; nothing escapes to the event loop.
template <class F>
void Guarded(const char* handler, F&& f)
{
    // Any exception is logged and shown to the fitter, prefixed with the handler name, e.g.
    // "FormShow: <what()>"; other thrown types give "unknown error". Nothing is rethrown, so the
    // calling Qt event handler returns normally.
    try {
        f();
    } catch (const std::exception& e) {
        const QString text = QString::fromLatin1(handler) + ": " + QString::fromLocal8Bit(e.what());
        LogToApplication(kLogError, text);
        CurrentPrompter().error(text);
    } catch (...) {
        const QString text = QString::fromLatin1(handler) + ": unknown error";
        LogToApplication(kLogError, text);
        CurrentPrompter().error(text);
    }
}

}  // namespace

void TFormLT::Handle(const char* handler, const std::function<void()>& operation)
{
    // The view is applied only when the operation returns normally; if it throws, the controls
    // keep their previous state.
    Guarded(handler, [&] {
        operation();
        ApplyView(FSession->View());
    });
}

// FLog is declared before FSession and FSession before FState and FDesign, so the log exists when
// the session takes it and the two references bind to objects the session already owns.
TFormLT::TFormLT(const TShellOptions& options, QWidget* parent)
    : QWidget(parent),
      FOptions(options),
      FSession(std::make_unique<TFittingSession>(ForwardingPrompter(), FLog)),
      FState(FSession->State()),
      FDesign(FSession->Design())
{
    // Empty option folders fall back to the program folder and to the directory current at
    // construction.
    FProgramFolder = options.programFolder.isEmpty() ? kepo::ProgramFolder() : options.programFolder;
    FWorkingFolder = options.workingFolder.isEmpty() ? QDir::currentPath() : options.workingFolder;
    FIniName = getinifilename(FProgramFolder);
    Ftx = std::make_unique<QStringList>();
    FOrderDatabase = std::make_unique<TOrderDatabase>();
    FKepoDM1 = std::make_unique<TKepoDM1>();
    // Parented to the window, so Qt deletes it with the window.
    FMultiX = new TMultiX(this);
    FMultiX->setDeCode(false);
    // The controls must exist before handlers are connected and before FormCreate, which uses
    // SollantaImage, StatusBar and OutlookBar.
    BuildWindow();
    ConnectSessionHandlers();
    ConnectContourHandlers();
    ConnectRefractionDialogs(*this);
    ConnectOrderSheets(*this);
    FormCreate();
}

TFormLT::~TFormLT()
{
    // Clears the application log only if it still points at this window's FLog, which is about to
    // be destroyed; a log set by someone else is left alone.
    if (ApplicationLog() == &FLog) SetApplicationLog(nullptr);
}

void TFormLT::WriteLog(const QString& title, const QString& text)
{
    // Entries are dropped until step 2 opened the file, and always if opening failed.
    if (FLogOpen) FLog.Add(title, text);
}

int TFormLT::ScreenWidth() const
{
    // A screen width given in the options wins over the primary screen; with no screen the width
    // is 0.
    if (FOptions.screenWidth) return *FOptions.screenWidth;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

void TFormLT::FormCreate()
{
    // 1
    FState.ACLCalculate = true;
    SollantaImage->hide();

    // 2
    const QString logName = QDir(FWorkingFolder).filePath("KEPO.LOG");
    // On success the file also becomes the application log; on failure FLogOpen stays false, so
    // the later WriteLog calls, including the next line, write nothing.
    if (FLog.SetFileName(logName)) {
        FLogOpen = true;
        SetApplicationLog(&FLog);
    } else {
        CurrentPrompter().error("LogFile error raised, with message : " + FLog.LastError());
    }
    WriteLog(kLogTitleSystem, StartLogText());

    // 3
    const QString parentApp =
        ParentAppOf(QDir(FProgramFolder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    FState.ParentApp = parentApp.toStdString();
    StatusBar->setPanelText(2, ParentAppPanelText(parentApp));
    WriteLog(kLogTitleSystem, ParentAppLogText(parentApp));

    // 4
    FIni.load(FIniName);   // a missing or unreadable file reads as empty; the reader logs it
    // A missing key gives an empty database name, which FormShow step 2 treats as no record store.
    FState.DatabaseName = FIni.ReadString("PATH", "DATABASE", QString()).toStdString();
    FTemplatePath = ProgramSubFolder(FProgramFolder, FIni.ReadString("PATH", "TEMPLATES", QString()));

    // 5
    if (!ConnectOrderDatabase()) {
        WriteLog(kLogTitleError, kLogDatabaseError);
        return;
    }
    // 6
    if (LoadClientData() != 0) WriteLog(kLogTitleSystem, kLogClientDataImperfect);
    if (auto* sheets = findChild<TOrderSheets*>()) sheets->LoadClientFields();
    // 7: the navigation bar draws itself (TNavBar).
    // 8
    const QString dataDir = ProgramSubFolder(FProgramFolder, Q(FState.DatabaseName));
    FState.DataDir = dataDir.toStdString();
    // The language directory must be set before ApplyLanguageTable loads a language file from it.
    FMultiX->setLNGDIR(dataDir);
    // 9
    const QString language = CurrentLanguage();
    FState.CurrentLanguage = language.toStdString();
    FState.FileTransfer = true;
    WriteLog(kLogTitleLanguage, LanguageLogText(language));
    // 10
    ApplyLanguageTable();
    TSessionSettings& settings = FSession->Settings();
    settings.decimalSeparator = DecimalSeparator();
    settings.workingDir = FWorkingFolder;
    settings.templatePath = FTemplatePath;
    settings.hideFirstZuKcTypes = FLanguage.hideFirstZuKcTypes;
    TakeLocalizedCaptions();
    // 11
    FState.zufall = int(QRandomGenerator::securelySeeded().bounded(2));
    // 12
    AdjustToScreen(ScreenWidth());
}

void TFormLT::ApplyLanguageTable()
{
    const QString language = Q(FState.CurrentLanguage);
    FLanguage = LanguageSetupFor(language);
    // Locales without a language file load nothing and keep the German texts.
    if (!FLanguage.languageFile.isEmpty()) ApplyLanguage(language, this);
    FState.OnLineOrder = FLanguage.OnLineOrder;
    FState.FileTransfer = FLanguage.FileTransfer;
    FState.ACLCalculate = FLanguage.ACLCalculate;
    FState.TelkFirst = FLanguage.TelkFirst;
    if (FLanguage.showSollantaWallpaper) SollantaImage->show();
    if (FLanguage.hidePorlenHint) ListBoxPorlenHint->hide();
    // Captions not found, because never present or already removed, are skipped.
    for (const QString& caption : FLanguage.removedNavButtons)
        if (TNavButton* b = OutlookBar->buttonByCaption(caption)) OutlookBar->removeButton(b);
    if (FLanguage.disableOrderListButton)
        if (TNavButton* b = OutlookBar->buttonByCaption("Bestellliste")) b->setEnabled(false);
    if (FLanguage.removeSoftTypesVastraPelto) {
        // Item 3 is removed before item 2 so the first removal does not shift the index of the
        // second.
        SoftLensRadioGroup->removeItem(3);   // "Vastra 54"
        SoftLensRadioGroup->removeItem(2);   // "Pelto"
        SoftLensRadioGroup->setFixedHeight(FLanguage.softTypeListHeight);
    }
    // The Spanish design-type restriction (hideFirstZuKcTypes) is applied by
    // the page refresh of the ZU and keratoconus pages each time they show.
}

bool TFormLT::ApplyLanguage(const QString& localeCode, QWidget* window)
{
    const QString name = LanguageFileNameFor(localeCode);
    // Returns false without loading for codes with no language file or a null window.
    if (name.isEmpty() || !window) return false;
    const bool found = FMultiX->LoadLanguage(name, {window});
    // A missing file is only logged; the window keeps its current texts and the caller gets false.
    if (!found)
        WriteLog(kLogTitleError, "Language file " + QDir::toNativeSeparators(LanguageFilePath(FMultiX->LNGDIR(), name)) +
                                     " not found, German texts kept");
    return found;
}

void TFormLT::HideRestrictedDesignTypes()
{
    if (!FLanguage.hideFirstZuKcTypes) return;
    // Items are hidden, not removed, so the indexes of the remaining types stay the same; this
    // runs again on each page refresh.
    for (TRadioGroup* g : {RadiogroupZU, RadioGroupZUto})
        for (int i = 0; i < 3; ++i) g->setItemVisible(i, false);
    for (TRadioGroup* g : {RadGrZUKC, RadGrTokc})
        for (int i = 0; i < 2; ++i) g->setItemVisible(i, false);
}

void TFormLT::AdjustToScreen(int screenWidth)
{
    const auto scale = ScreenScaleFor(screenWidth);
    // Screen widths without a scale entry leave the window as built.
    if (!scale) return;
    ScaleControls(scale->percent);
    // The window takes the screen width even where the pages' minimum is wider
    // (they are clipped then, as scaled fixed-position forms are).
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    // The height is scaled by the same percent, e.g. 800 pixels at 80 percent becomes 640; the
    // width comes from the table, not from scaling.
    resize(scale->windowWidth, height() * scale->percent / 100);
}

void TFormLT::ScaleControls(int percent)
{
    // Integer arithmetic truncates: a 75-pixel minimum at 90 percent becomes 6750 / 100 = 67.
    auto scaled = [percent](int v) { return v * percent / 100; };
    auto scaleFont = [percent](QWidget* w) {
        QFont f = w->font();
        // Point-sized fonts scale fractionally; pixel-sized fonts truncate but keep at least 1
        // pixel.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * percent / 100.0);
        else if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, f.pixelSize() * percent / 100));
        w->setFont(f);
    };
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* w : children) {
        // Only widgets with an explicitly set font are scaled; the others inherit the window font,
        // which is scaled once at the end.
        if (w->testAttribute(Qt::WA_SetFont)) scaleFont(w);
        const QSize mn = w->minimumSize();
        const QSize mx = w->maximumSize();
        // Unbounded maxima are left alone, since scaling QWIDGETSIZE_MAX would impose a real
        // limit.
        if (mx.width() < QWIDGETSIZE_MAX) w->setMaximumWidth(scaled(mx.width()));
        if (mx.height() < QWIDGETSIZE_MAX) w->setMaximumHeight(scaled(mx.height()));
        w->setMinimumSize(scaled(mn.width()), scaled(mn.height()));
    }
    scaleFont(this);
}

void TFormLT::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The show steps run only on the first show; later show events only pass through.
    if (FShown) return;
    FShown = true;
    // Centers the window on its screen unless a fixed screen width was given.
    if (const QScreen* s = screen(); s && !FOptions.screenWidth)
        move(s->availableGeometry().center() - rect().center());
    // An exception stops the remaining show steps and is reported, but the window stays shown.
    Guarded("FormShow", [this] { FormShow(); });
}

void TFormLT::FormShow()
{
    // 1
    StartNewsDownload();
    // 2
    if (!FState.DatabaseName.empty()) {
        // The INI name is replaced by the full record file name; the store is opened only if that
        // file's folder exists.
        const QString fileName = FittingRecordFileName(FProgramFolder, Q(FState.DatabaseName));
        FState.DatabaseName = fileName.toStdString();
        if (QFileInfo(fileName).absoluteDir().exists()) OpenFittingRecordStore(fileName);
    }
    // 3
    RadGrZUKC->setItems({"KC 20", "KC 30", "ZU KC N", "ZU KC F", "ZU KC I", "ZU KC Pro", "KC Asph PE", "ZUKC PE II "});
    for (const char* name : {"RadioGroupOKLZentral", "RadioGroupOKLPeripher"})
        if (QWidget* w = findChild<QWidget*>(name)) w->show();
    FluoSimulationBTN->setEnabled(true);
    // 4
    if (const auto height = PageFontHeightFor(ScreenWidth())) {
        QFont f = PageCont->font();
        f.setPixelSize(*height);
        PageCont->setFont(f);
    }
    // 5, 6, 8: the hand-over, the fitting resets and the stored-string check.
    // A file that cannot be read (hand-over or parameter vocabulary) has been
    // reported and logged; like a file error it ends the show step here.
    const HandOverOutcome outcome = ImportHandOverFile();
    // An unreadable hand-over ends the show steps before the rdmin values, the version text and
    // the transfer page check.
    if (outcome == HandOverOutcome::Unreadable) return;
    // A vocabulary that failed to load also ends the steps here; it was already logged and shown.
    if (!ResetParameterList()) return;
    ShowHandOver();
    // 7
    const QString rdmin3 = LabelPorlenRDiffMin->text();
    FState.rdmin3 = rdmin3.toStdString();
    FState.rdmin2 = MinDifferenceVariant(rdmin3).toStdString();
    // 8
    if (outcome == HandOverOutcome::NewFitting) {
        ShowPage(kPageLensKind, kTopSheetNews);
        FluoSimulationBTN->hide();
        MorvaOfferBTN->hide();
        LockNavigation(true);
    } else {
        StartFitting();
    }
    // 9
    StatusBar->setPanelText(3, VersionPanelText(GetVersionText(), ProgramFileDateText()));
    // 10
    if (!FState.FileTransfer)
        for (int i = 0; i < OutlookBar->pageCount(); ++i)
            if (OutlookBar->header(i) == FTransferHeader) OutlookBar->removePage(i);
}

void TFormLT::ShowPage(int page, int topSheet)
{
    // Both stacks are set independently; the top sheet index need not equal the page index.
    PageCont->setCurrentIndex(page);
    TopPageControl->setCurrentIndex(topSheet);
}

void TFormLT::LockNavigation(bool locked)
{
    OutlookBar->setLocked(locked);
}

TNavButton* TFormLT::NavButton(const QString& germanCaption) const
{
    return OutlookBar->buttonByCaption(germanCaption);
}

void TFormLT::ButtonhartClick(QObject* sender)
{
    Handle("ButtonhartClick", [this, sender] {
        // Any sender other than Buttonweich counts as the hard-lens button.
        const bool soft = sender == Buttonweich;
        if (soft) {
            ShowPage(kFamilySoft, kFamilySoft);
        } else {
            // Open the first group and press its first button (shown pressed;
            // the locked bar takes no click).
            OutlookBar->setOpenPage(0);
            OutlookBar->setPressedButton(OutlookBar->button(0, 0));
        }
        // The bar is enabled and unlocked before the session call, so navigation works even if
        // that call throws.
        OutlookBar->setEnabled(true);
        LockNavigation(false);
        FSession->ButtonhartClick(soft);
    });
}

void TFormLT::OutlookBarClick(TNavButton* button)
{
    // Clicks on a locked bar are ignored; the handlers repeat the check for direct calls.
    if (!button || OutlookBar->isLocked()) return;
    QWidget* header = OutlookBar->header(OutlookBar->pageOf(button));
    // Buttons in the lens group dispatch by tag; all others by caption.
    if (header == FLensHeader) {
        OutlookBarPages0ButtonsClick(button->tag());
        return;
    }
    // Looks up each known caption and compares button pointers; an unknown button gives an empty
    // caption, so no handler runs.
    const QString caption = [&] {
        for (const char* c : {"Bestellliste", "Stammdaten", "Auf Updates prüfen", "KEPO Info", "Easy File Transfer"})
            if (OutlookBar->buttonByCaption(QString::fromUtf8(c)) == button) return QString::fromUtf8(c);
        return QString();
    }();
    if (caption == "Bestellliste") OutlookBarPages1Buttons0Click();
    else if (caption == "Stammdaten") OutlookBarPages2Buttons3Click();
    else if (caption == QString::fromUtf8("Auf Updates prüfen")) OutlookBarPages2Buttons4Click();
    else if (caption == "KEPO Info") OutlookBarPages3Buttons0Click();
    else if (caption == "Easy File Transfer") OutlookBarPages4Buttons0Click();
}

void TFormLT::OutlookBarPages0ButtonsClick(int tag)
{
    // Tags outside 0..7 are rejected before anything changes.
    if (OutlookBar->isLocked() || tag < 0 || tag > 7) return;
    Handle("OutlookBarClick", [this, tag] {
        const int family = FamilyOfNavTag(tag);
        OutlookBar->setPressedButton(OutlookBar->buttonByTag(0, tag));
        PageCont->setCurrentIndex(family);
        // Showing these family pages selects their top sheet.
        if (family == kFamilyVanto || family == kFamilyZu || family == kFamilyKeratoconus || family == kFamilySoft)
            TopPageControl->setCurrentIndex(family);
        FSession->NavFamilyClick(tag);
    });
    // Runs after Handle, so the focus moves even if the session call threw.
    if (FamilyOfNavTag(tag) == kFamilySollanta)
        if (QWidget* spin = findChild<QWidget*>("SpinButtonER0")) spin->setFocus();
}

void TFormLT::OutlookBarPages1Buttons0Click()
{
    if (OutlookBar->isLocked()) return;
    // The bottom panel is hidden and the info text cleared before the order page shows.
    BottomPanel->hide();
    InfoPanel->clear();
    ShowPage(kPageOrder, kTopSheetNews);
}

void TFormLT::OutlookBarPages2Buttons3Click()
{
    if (OutlookBar->isLocked()) return;
    BottomPanel->hide();
    ShowPage(kPageMasterData, kTopSheetNews);
    InfoPanel->clear();
}

void TFormLT::OutlookBarPages2Buttons4Click()
{
    if (OutlookBar->isLocked()) return;
    // Later: version check against the maker's server.
}

void TFormLT::OutlookBarPages3Buttons0Click()
{
    if (OutlookBar->isLocked()) return;
    if (auto* sheets = findChild<TOrderSheets*>()) sheets->ShowAboutBox();
}

void TFormLT::OutlookBarPages4Buttons0Click()
{
    if (OutlookBar->isLocked()) return;
    ShowPage(kPageFileTransfer, kTopSheetNews);
}

void TFormLT::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation is handled; deactivation and other change events just pass through.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Closing FormActivate's message box activates the window again; this flag swallows that one
    // activation so the message does not repeat.
    if (FSkipNextActivation) {
        // The activation that follows our own message box.
        FSkipNextActivation = false;
        return;
    }
    // The message is deferred through a zero timer; FActivationPending keeps repeated activations
    // from queuing it twice.
    if (ShowsStoredValuesMessage(FState.aend) && !FActivationPending) {
        FActivationPending = true;
        QTimer::singleShot(0, this, [this] {
            FActivationPending = false;
            FormActivate();
        });
    }
}

void TFormLT::FormActivate()
{
    // Checked again because aend may have changed before the timer fired.
    if (!ShowsStoredValuesMessage(FState.aend)) return;
    FSkipNextActivation = true;
    CurrentPrompter().inform(Misc("Gespeicherte Anpasswerte aus Kundendatei werden eingestellt.", "EXtx22"));
}

void TFormLT::closeEvent(QCloseEvent* event)
{
    // The close steps run once; later close events are only accepted.
    if (!FClosed) {
        // The query's result is not used: the close is accepted even if the query threw.
        Guarded("FormCloseQuery", [this] { FormCloseQuery(); });
        FClosed = true;
        FormClose();
    }
    event->accept();
}

bool TFormLT::FormCloseQuery()
{
    // When konturok is false, the abandoned contour run is reported before closing.
    if (!FState.konturok) ReportContourAbandoned();
    // After this, tx() returns null.
    Ftx.reset();
    CloseFittingRecordStore();
    return true;   // closing is always allowed
}

void TFormLT::FormClose()
{
    WriteLog(kLogTitleSystem, CloseLogText());
}

bool TFormLT::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Alt+right click on the top panel opens the parameter-list window and consumes the
    // press.
    if (watched == TopPanel && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const auto mods = me->modifiers();
        if (me->button() == Qt::RightButton && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
            Guarded("TopPanelMouseDown", [this] { ShowParameterListWindow(); });
            return true;
        }
    }
    // Watches the viewport because the list's mouse events arrive there; the null check covers
    // events before the list exists.
    if (ListBoxPorlenHint && watched == ListBoxPorlenHint->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Guarded("ListBoxPorlenHintDblClick", [this] { ListBoxPorlenHintDblClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormLT::ListBoxPorlenHintDblClick()
{
    // Every named top-level window is collected so FileFill writes all their texts into the
    // "Default" language file; unnamed windows are skipped.
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && w->isWindow()) windows << w;
    if (!FMultiX->FileFill("Default", windows))
        CurrentPrompter().error(FMultiX->errorText());
}

// ---------------------------------------------------------------------------
// Hooks of later work.

bool TFormLT::ConnectOrderDatabase()
{
    // Logs the engine or the failure and tells the fitter once.
    return StartOrderDatabase(*FOrderDatabase, FIni, ProgramSubFolder(FProgramFolder, Q(FState.DatabaseName)));
}

int TFormLT::LoadClientData()
{
    // Non-zero means imperfect client data; FormCreate only logs it.
    return FOrderDatabase->LoadClientData();
}

void TFormLT::StartNewsDownload()
{
    // web-service client: start the news ticker download here
}

void TFormLT::OpenFittingRecordStore(const QString& fileName)
{
    FKepoDM1->setDataBaseName(fileName);
}

HandOverOutcome TFormLT::ImportHandOverFile()
{
    // The hand-over step reads from the working folder and logs to this window's log.
    HandOverEnv env;
    env.workingDir = FWorkingFolder;
    env.log = &FLog;
    return RunHandOverShowStep(FState, FDesign, env);
}

bool TFormLT::ResetParameterList()
{
    // The vocabulary file is read from the working folder, else from the
    // installation next to the program.
    QString file = QDir(FWorkingFolder).filePath(QStringLiteral("SYSDATOK.DEF"));
    if (!QFileInfo::exists(file))
        file = QDir(FProgramFolder).filePath(QStringLiteral("SYSDATOK.DEF"));
    QString error;
    // On failure the error is both logged and shown to the fitter.
    if (FContour.sysdatholen(file, &error)) return true;
    WriteLog(kLogTitleError, error);
    CurrentPrompter().error(error);
    return false;
}

void TFormLT::StartFitting()
{
    // The view is applied right away, since this is called outside Handle.
    FSession->StartFitting();
    ApplyView(FSession->View());
}

void TFormLT::ReportContourAbandoned()
{
    QString error;
    // A failure while closing is only logged, never shown.
    if (!FContour.konturabbr(FWorkingFolder, &error))
        WriteLog(kLogTitleError, error);
}

void TFormLT::CloseFittingRecordStore()
{
    FKepoDM1->Close();
}

void TFormLT::PageContChange(QObject* sender)
{
    // Tells the session whether the page change came from the navigation bar.
    FSession->PageContChange(PageCont->currentIndex(), sender == OutlookBar);
    ApplyView(FSession->View());
}

void TFormLT::MorvaOfferBTNClick()
{
    // Each button handler forwards to the session method of the same name through Handle, which
    // reports errors and applies the resulting view.
    Handle("MorvaOfferBTNClick", [this] { FSession->MorvaOfferBTNClick(); });
}

void TFormLT::FluoSimulationBTNClick()
{
    Handle("FluoSimulationBTNClick", [this] { FSession->FluoSimulationBTNClick(); });
}

void TFormLT::LensCalculateBTNClick()
{
    Handle("LensCalculateBTNClick", [this] { FSession->LensCalculateBTNClick(); });
}

void TFormLT::CalculateBTNClick()
{
    Handle("CalculateBTNClick", [this] { FSession->CalculateBTNClick(); });
}

}  // namespace kepo
