// TFormLT: the main window of the fitting application. It owns the state of
// the one fitting in progress, the multi-curve design record, the log and the
// localization component. Creation steps run in the constructor, the show
// steps when the window is shown the first time.
#pragma once

#include "engine/multicurve_design.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "workspace/contour_link.h"
#include "workspace/fitting_session.h"
#include "workspace/handover.h"
#include "workspace/model/fitting_data.h"
#include "workspace/shell_logic.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kepo {

class TKepoDM1;
class TMultiX;
class TNavBar;
class TOrderDatabase;
class TParameterListForm;
class TNavButton;
class TRadioGroup;
class TScrollText;
class TSpinButton;
class TStatusBar;

// Where the window finds its files. Empty folders mean: the program folder
// and the working folder that is current at start.
struct TShellOptions {
    QString programFolder;
    QString workingFolder;
    std::optional<int> screenWidth;   // default: the primary screen
};

// Application style, palette and fonts of the fitting application's windows.
void ApplyVisualStyle();

class TFormLT : public QWidget {
    Q_OBJECT
public:
    explicit TFormLT(const TShellOptions& options = {}, QWidget* parent = nullptr);
    ~TFormLT() override;

    // Fitting state and design record of the one fitting in progress.
    TFittingState& State() { return FState; }
    TMultiCurveDesign& Design() { return FDesign; }
    // The workflow object the handlers call.
    TFittingSession& Session() { return *FSession; }

    // Applies what a page refresh decided to the controls.
    void ApplyView(const TPageView& view);
    // A control of the window by its name (cached), or null.
    QWidget* Control(const QString& name) const;

    // Loads the language file for a locale code and fills the window's texts
    // ("ESN"/"ESP" Spanish, "ENG" English, "ESR" Peruvian, "PLK" Polish,
    // "ITA" Italian; other codes change nothing). True when a file was applied.
    bool ApplyLanguage(const QString& localeCode, QWidget* window);

    // Spanish locales: hides the first three ZU design types and the types
    // "KC 20", "KC 30"; the page refresh calls it each time those pages show.
    void HideRestrictedDesignTypes();

    // Creation step 12: window width and control scale for a screen width.
    void AdjustToScreen(int screenWidth);

    QString IniName() const { return FIniName; }   // getinifilename
    QString ProgramDir() const { return FProgramFolder; }
    QString TemplatePath() const { return FTemplatePath; }
    const TLanguageSetup& LanguageSetup() const { return FLanguage; }
    LogFile& Log() { return FLog; }
    TMultiX* MultiX() const { return FMultiX; }
    TOrderDatabase& OrderDatabase() const { return *FOrderDatabase; }   // order database connection
    TKepoDM1& KepoDM1() const { return *FKepoDM1; }                     // fitting-record store
    QStringList* tx() const { return Ftx.get(); }

    // Handlers.
    void ButtonhartClick(QObject* sender);
    void OutlookBarClick(TNavButton* button);       // dispatches to the handlers below
    void OutlookBarPages0ButtonsClick(int tag);     // family buttons, tags 0..7
    void MorvaOfferBTNClick();
    void FluoSimulationBTNClick();
    void BitBtnepswertClick();                      // keratoconus "eps-Wert"
    void LensCalculateBTNClick();
    void CalculateBTNClick();
    void OutlookBarPages1Buttons0Click();           // "Bestellliste"
    void OutlookBarPages2Buttons3Click();           // "Stammdaten"
    void OutlookBarPages2Buttons4Click();           // "Auf Updates prüfen"
    void OutlookBarPages3Buttons0Click();           // "KEPO Info"
    void OutlookBarPages4Buttons0Click();           // "Easy File Transfer"
    void FormActivate();

    // --- Regions and controls (objectName = the control's name) ---
    QWidget* TopPanel = nullptr;
    QLabel* PicturePanel = nullptr;
    QListWidget* ListBoxbest = nullptr;
    QLabel* InfoPanel = nullptr;
    QLabel* HandOverPanel = nullptr;   // eye, commission and keratometry of the hand-over
    TNavBar* OutlookBar = nullptr;
    QStackedWidget* TopPageControl = nullptr;
    QStackedWidget* PageCont = nullptr;
    QWidget* BottomPanel = nullptr;
    QPushButton* MorvaOfferBTN = nullptr;
    QPushButton* FluoSimulationBTN = nullptr;
    QPushButton* LensCalculateBTN = nullptr;
    QPushButton* CalculateBtn = nullptr;
    QPushButton* ACLButton = nullptr;   // hidden caption holders
    QPushButton* CLButton = nullptr;
    TStatusBar* StatusBar = nullptr;

    // Family pages (index = family index) and the further pages.
    QWidget* VANTOSheet = nullptr;
    QWidget* TELKSheet = nullptr;
    QWidget* ZuSheet = nullptr;
    QWidget* KeraSheet = nullptr;
    QWidget* PorlenSheet = nullptr;
    QWidget* NoxFlatSheet = nullptr;
    QWidget* SoftLensSheet = nullptr;
    QWidget* SKLERALSheet = nullptr;
    QWidget* SollantaSheet = nullptr;
    QWidget* HWSheet = nullptr;
    QWidget* OrderSheet = nullptr;
    QWidget* MasterDataSheet = nullptr;
    QWidget* FileTransferSheet = nullptr;
    QPushButton* Buttonweich = nullptr;   // "Weiche Linse"
    QPushButton* Buttonhart = nullptr;    // "Formstabile Linse"
    QLabel* SollantaImage = nullptr;      // the Sollanta wallpaper picture
    QListWidget* ListBoxPorlenHint = nullptr;  // PORLEN hint box
    QLabel* LabelPorlenRDiffMin = nullptr;     // PORLEN minimum-difference label
    TScrollText* NewsTicker = nullptr;

    // Sub-type groups of the top sheets.
    TRadioGroup* VANTORadioGroup = nullptr;
    TRadioGroup* TELKRadioGroup = nullptr;
    TRadioGroup* RadioGroupTelkNF = nullptr;
    TRadioGroup* ZURadioGroup = nullptr;
    TRadioGroup* KERARadioGroup = nullptr;
    TRadioGroup* PORLENRadioGroup = nullptr;
    TRadioGroup* SoftLensRadioGroup = nullptr;
    // Type lists of the family pages.
    TRadioGroup* RadiogroupZU = nullptr;
    TRadioGroup* RadioGroupZUto = nullptr;
    TRadioGroup* RadioGroupOZ = nullptr;
    TRadioGroup* RadGrZUKC = nullptr;
    TRadioGroup* RadGrTokc = nullptr;
    TRadioGroup* RadioGroupDM = nullptr;
    TRadioGroup* RadioGroupozker = nullptr;
    TRadioGroup* RadioGroupOKLOZ = nullptr;

    // Inner page controls of the families (sub-type pages).
    QStackedWidget* VantoPageControl = nullptr;
    QStackedWidget* TelkPageControl = nullptr;
    QStackedWidget* ZuPageControl = nullptr;
    QStackedWidget* KeraPageControl = nullptr;
    QStackedWidget* PorlenPageControl = nullptr;
    QStackedWidget* NoxFlatPageControl = nullptr;

    // A navigation button by its German caption (null once removed).
    TNavButton* NavButton(const QString& germanCaption) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Layout (main_window_layout.cpp).
    void BuildWindow();
    void BuildTopPanel();
    void BuildNavBar();
    void BuildBottomPanel();
    void BuildStatusBar();
    void BuildTopSheets();
    void BuildPages();
    QWidget* BuildVantoPage();
    QWidget* BuildTelkPage();
    QWidget* BuildZuPage();
    QWidget* BuildKeraPage();
    QWidget* BuildPorlenPage();
    QWidget* BuildNoxFlatPage();
    QWidget* BuildSoftLensPage();
    QWidget* BuildSollantaPage();
    QWidget* BuildLensKindPage();
    QWidget* BuildPlaceholderPage(const QString& name, const QString& caption, const QString& text);

    // Creation and show steps (main_window.cpp).
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void ApplyLanguageTable();
    void WriteLog(const QString& title, const QString& text);
    int ScreenWidth() const;
    void ScaleControls(int percent);
    void ShowPage(int page, int topSheet);
    void LockNavigation(bool locked);

    // Hooks filled by later work; each is called at its place in the
    // creation, show and close steps.
    bool ConnectOrderDatabase();                    // creation step 5
    int LoadClientData();                           // creation step 6
    void StartNewsDownload();                       // show step 1
    void OpenFittingRecordStore(const QString& fileName);  // show step 2
    HandOverOutcome ImportHandOverFile();           // show steps 5, 6 and 8
    bool ResetParameterList();                      // show step 6; false: not loaded (reported)
    void StartFitting();                            // show step 8
    void ReportContourAbandoned();                  // close query, no contour run
    void CloseFittingRecordStore();                 // close query
    void PageContChange(QObject* sender);           // family page entered
    void ShowParameterListWindow();                 // Ctrl+Alt right click on the top panel
    void ListBoxPorlenHintDblClick();               // writes the template language file
    // Runs a session operation as an event handler and shows its result.
    void Handle(const char* handler, const std::function<void()>& operation);
    void ConnectSessionHandlers();
    // Contour run, fitting data list, parameter list (main_window_contour.cpp).
    void ConnectContourHandlers();
    void RunContourAction(bool fromEpsButton);
    void FillFittingDataList();
    void TakeLocalizedCaptions();
    void ShowHandOver();
    void ShowSoftProfilePicture(const QString& fileName);

    bool eventFilter(QObject* watched, QEvent* event) override;

    TShellOptions FOptions;
    TLanguageSetup FLanguage;
    LogFile FLog;
    std::unique_ptr<TFittingSession> FSession;
    TFittingState& FState;        // the session's
    TMultiCurveDesign& FDesign;   // the session's
    mutable QHash<QString, QPointer<QWidget>> FControlCache;
    ContourLink FContour;   // parameter table of the contour exchange
    TParameterListForm* FParameterList = nullptr;   // the parameter-list window
    bool FLogOpen = false;
    IniFile FIni;
    TMultiX* FMultiX = nullptr;
    std::unique_ptr<TOrderDatabase> FOrderDatabase;
    std::unique_ptr<TKepoDM1> FKepoDM1;
    std::unique_ptr<QStringList> Ftx;
    QString FProgramFolder;
    QString FWorkingFolder;
    QString FIniName;
    QString FTemplatePath;
    bool FShown = false;
    bool FClosed = false;
    bool FActivationPending = false;
    bool FSkipNextActivation = false;
    QWidget* FTransferHeader = nullptr;   // header of "Datenübertragung"
    QWidget* FLensHeader = nullptr;       // header of "Contactlinsen"
};

}  // namespace kepo
