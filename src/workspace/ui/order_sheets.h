// The order sheet and the master-data sheet of the main window, the order
// view dialog reached from the refraction dialogs and the noxFlat page, and
// the small dialogs of these sheets (details, remark, delivery date, about).
#pragma once

#include "records/order_sheet_logic.h"
#include "records/order_transmission.h"
#include "refraction/refraction_dialog.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <memory>

class QComboBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace kepo {

class TBemForm;
class TDetailForm;
class TFormLT;
class TLTVForm;
class TOrderDatabase;
class TOrderViewForm;
class TTable;

// A grid on the list cursor: the named columns (all when none are named),
// read page by page as rows are painted.
class TCursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColumn {
        QString field;   // column of the cursor; empty: the row number
        QString title;
        bool editable = false;
        bool check = false;
    };
    explicit TCursorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void SetColumns(const QList<TColumn>& columns) { m_columns = columns; }
    // Shows the table (the list cursor) anew.
    void Show(const TTable* table);
    const TTable* Table() const { return m_table; }
    qint64 RowId(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Posts an edit of a cell; the sheet writes it to the database.
    std::function<bool(qint64 id, const QString& field, const QVariant& value)> post;

private:
    QList<TColumn> m_columns;
    const TTable* m_table = nullptr;
};

class TOrderSheets : public QObject {
    Q_OBJECT
public:
    explicit TOrderSheets(TFormLT& window);
    ~TOrderSheets() override;

    // Order sheet.
    QComboBox* OrderStatBox = nullptr;
    QPushButton* PrintOrderBtn = nullptr;
    QPushButton* MailOrderBtn = nullptr;
    QPushButton* OrderReportBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QTableView* OrderGrid = nullptr;
    TCursorModel* OrderModel = nullptr;
    QMenu* OrderGridPopup = nullptr;
    QStringList FitterPickList{QString()};
    QStringList OrderIDList;
    QString XMLFileName;
    // Master-data sheet.
    QTableView* FitterGrid = nullptr;
    TCursorModel* FitterModel = nullptr;
    QLineEdit* FitterEdit = nullptr;

    TOrderViewForm* OrderView() const { return OrderViewForm; }
    TBemForm* BemForm = nullptr;
    TLTVForm* LTVForm = nullptr;
    TDetailForm* DetailForm = nullptr;

    // Handlers.
    void OrderSheetShow();
    void OrderStatBoxChange(int index);
    void OrderGridDblClick() { Popup_DetailsClick(); }
    void Kommissioneinfgen1Click();
    void Bemerkungeditieren1Click();
    void Datensatzlschen1Click();
    void Popup_LTVClick();
    void Popup_DetailsClick();
    void PrintOrderBtnClick();
    void OrderReportBtnClick();
    void MailOrderBtnClick();
    void ExportBtnClick() { ExportToErp(); }
    void MasterDataSheetEnter();
    void SaveBtnClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void ExportToErp();
    void RefreshFitterPickList();
    void LoadClientFields();
    // Order view dialog for a request of a refraction dialog or the noxFlat page.
    bool ShowOrderView(const TOrderRequest& request);
    void ShowAboutBox();

private:
    void BuildOrderSheet();
    void BuildMasterDataSheet();
    void ListOrders(TOrderFilter filter);
    void ApplyFilterButtons(TOrderFilter filter);
    qint64 CurrentId() const;
    int CurrentRow() const;
    void EditText(const QString& field, const QString& prompt);
    void RowChanged();
    void PageChanged(int index);
    TTransmissionContext Transmission();
    void ApplyTransmission(int outcome);
    bool Connected() const;
    void Adopt(QDialog* dialog);
    void Guarded(const char* handler, const std::function<void()>& operation);

    TFormLT& m_window;
    TOrderDatabase& m_db;
    TOrderViewForm* OrderViewForm = nullptr;
    int m_lastPage = -1;
    std::unique_ptr<TReportRunner> m_reportRunner;   // print preview of the printed form
};

// Creates the sheets' contents, the dialogs and the order view hook.
TOrderSheets* ConnectOrderSheets(TFormLT& window);

}  // namespace kepo
