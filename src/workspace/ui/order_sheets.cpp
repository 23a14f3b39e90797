/*
 * Builds and drives the order-list and master-data pages of the main window and the order dialogs
 * opened from them. TCursorModel shows a database table in a grid, either raw or through a column
 * set, and writes edits back through its post callback. TOrderSheets builds both pages into
 * placeholder layouts the window already holds, reloads them through PageChanged whenever the
 * stacked page switches, and runs every user handler through Guarded, which logs and shows any
 * std::exception. The dialogs start without a parent and are adopted by the window on first use.
 * ConnectOrderSheets creates the object and registers ShowOrderView as the global order-view
 * handler until the object is destroyed.
 */
#include "workspace/ui/order_sheets.h"

#include "localization/texts.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "platform/system_info.h"
#include "platform/text_file.h"
#include "platform/version.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"
#include "records/ui/aux_dialogs.h"
#include "records/ui/order_preview.h"
#include "records/ui/order_view_form.h"
#include "refraction/ui/refraction_form.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace kepo {
namespace {

// Pick list of a grid column (eye, fitter).
class TPickListDelegate : public QStyledItemDelegate {
public:
    // The item list is a callable run each time an editor opens, so a pick list that changes later
    // (the fitters) shows its current entries without replacing the delegate.
    TPickListDelegate(std::function<QStringList()> items, QObject* parent)
        : QStyledItemDelegate(parent), m_items(std::move(items)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(m_items());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a value not in the list, and the max clamps it to the first entry:
        // an empty EyeSide cell opens the editor on "Links".
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The chosen text goes through the model's setData, so it reaches the database only when
        // the model's post callback accepts it.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    std::function<QStringList()> m_items;
};

QPushButton* ToolButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    // The buttons are parented at once and later moved into layouts; autoDefault off keeps a
    // focused button from becoming the default button that Enter presses.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// Joins a UTF-8 German text and its key for Misc; all user texts in this file go through here.
QString T(const char* german, const char* key) { return Misc(QString::fromUtf8(german), QLatin1String(key)); }

}  // namespace

// ---- the grid model ------------------------------------------------------------------

void TCursorModel::Show(const TTable* table)
{
    // The reset around the swap makes attached views drop their rows, selection and editors. The
    // table is not owned here, and nullptr shows an empty grid.
    beginResetModel();
    m_table = table;
    endResetModel();
}

qint64 TCursorModel::RowId(int row) const
{
    // A missing table, an out-of-range row (CurrentRow gives -1 with no current cell) or a
    // non-numeric ID all give -1. Callers read any negative id as "no order" and stop.
    if (!m_table || row < 0 || row >= m_table->size()) return -1;
    bool ok = false;
    const qint64 id = m_table->value(row, QStringLiteral("ID")).toLongLong(&ok);
    return ok ? id : -1;
}

int TCursorModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() || !m_table ? 0 : m_table->size();
}

int TCursorModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    // Without a column set every table column is shown under its own name, read-only.
    if (m_columns.isEmpty()) return m_table ? int(m_table->columns.size()) : 0;
    return int(m_columns.size());
}

QVariant TCursorModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid()) return {};
    if (m_columns.isEmpty()) {
        // In raw mode values come straight from the table by column position, for display and
        // editing alike.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return m_table->value(index.row(), index.column());
        return {};
    }
    const TColumn& c = m_columns[index.column()];
    // A column with an empty field is the running number: row 0 shows 1, row 4 shows 5.
    if (c.field.isEmpty()) {
        if (role == Qt::DisplayRole) return index.row() + 1;
        return {};
    }
    const QVariant v = m_table->value(index.row(), c.field);
    // A check column answers only the check-state role, so the cell shows a box and no text.
    if (c.check) {
        if (role == Qt::CheckStateRole) return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return v.toString();
    // Columns 3, 6 and 7 are centred; in the order grid these are Auge, Bestellmedium and
    // Bestelldatum.
    if (role == Qt::TextAlignmentRole && (index.column() == 3 || index.column() == 6 || index.column() == 7))
        return Qt::AlignCenter;
    return {};
}

QVariant TCursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections past the end give an empty header rather than an out-of-range read.
    if (m_columns.isEmpty()) return m_table && section < m_table->columns.size() ? m_table->columns[section] : QVariant();
    return section < m_columns.size() ? m_columns[section].title : QVariant();
}

bool TCursorModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Titles can be changed only with a column set; MasterDataSheetEnter uses this to retitle the
    // fitter column.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section >= m_columns.size()) return false;
    m_columns[section].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TCursorModel::flags(const QModelIndex& index) const
{
    // Every cell is selectable and enabled. Raw mode and invalid indices get nothing more, so they
    // can never be edited.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_columns.isEmpty() || !index.isValid()) return f;
    const TColumn& c = m_columns[index.column()];
    if (c.check) f |= Qt::ItemIsUserCheckable;
    if (c.editable) f |= Qt::ItemIsEditable;
    return f;
}

bool TCursorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Without a post callback the model is read-only. The fitter grid sets none, so its cells
    // never write back.
    if (m_columns.isEmpty() || !index.isValid() || !post) return false;
    const TColumn& c = m_columns[index.column()];
    QVariant v = value;
    if (c.check) {
        if (role != Qt::CheckStateRole) return false;
        // The check state becomes a bool: Qt::Checked gives true, anything else false.
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole || !c.editable) {
        return false;
    }
    // post gets the row's ID, which may be -1, and decides whether the write succeeded. Only then
    // is the table cache dropped, so the next read fetches the stored value.
    if (!post(RowId(index.row()), c.field, v)) return false;
    m_table->DropCache();
    // The whole row is repainted, not just the edited cell, because one write can change more
    // columns than the one edited.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// ---- the sheets ------------------------------------------------------------------------

TOrderSheets::TOrderSheets(TFormLT& window) : QObject(&window), m_window(window), m_db(window.OrderDatabase())
{
    // The order sheet is built before the master data sheet; each replaces the stretch at the end
    // of its page's layout.
    BuildOrderSheet();
    BuildMasterDataSheet();
    // The dialogs join the window when first shown: created as its children
    // now, the window's screen scaling would shrink their fixed layouts.
    OrderViewForm = new TOrderViewForm;
    BemForm = new TBemForm;
    LTVForm = new TLTVForm;
    DetailForm = new TDetailForm;
    // Every switch of the window's stacked page goes to PageChanged, which reloads the sheet being
    // shown.
    connect(window.PageCont, &QStackedWidget::currentChanged, this, [this](int i) { PageChanged(i); });
}

TOrderSheets::~TOrderSheets()
{
    // Adopted dialogs have the window as parent, and Qt deletes them with it. Only dialogs never
    // adopted are deleted here, so none is deleted twice.
    for (QDialog* d : std::initializer_list<QDialog*>{OrderViewForm, BemForm, LTVForm, DetailForm})
        if (d->parent() == nullptr) delete d;
}

void TOrderSheets::Adopt(QDialog* dialog)
{
    // setParent without flags would turn the dialog into an embedded child widget; passing its
    // current flags keeps it a top-level dialog owned by the window. Once adopted, it stays
    // adopted.
    if (dialog->parent() == nullptr) dialog->setParent(&m_window, dialog->windowFlags());
}

bool TOrderSheets::Connected() const { return m_db.IsConnected(); }

// Only std::exception is caught. It is logged with the handler's name and shown to the user;
// anything else propagates out of the slot.
void TOrderSheets::Guarded(const char* handler, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        LogToApplication(QStringLiteral("ERROR: "), QString::fromLatin1(handler) + QStringLiteral(": ") + text);
        CurrentPrompter().error(text);
    }
}

void TOrderSheets::BuildOrderSheet()
{
    QWidget* sheet = m_window.OrderSheet;
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    // The sheet's layout is assumed to be a QVBoxLayout whose last item is a stretch. Removing it
    // lets the grid added below take the free height.
    delete layout->takeAt(layout->count() - 1);   // the placeholder's stretch

    auto* top = new QWidget(sheet);
    top->setObjectName("OrderTopPanel");
    top->setToolTip(QStringLiteral("erledigte Bestellungen ausdrucken!"));
    auto* tl = new QHBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    PrintOrderBtn = ToolButton(top, "PrintOrderBtn", QStringLiteral("Fax"), QStringLiteral("Bestellung per Fax"));
    MailOrderBtn = ToolButton(top, "MailOrderBtn", QStringLiteral("Online"), QStringLiteral("Online-Bestellung"));
    OrderReportBtn = ToolButton(top, "OrderReportBtn", QStringLiteral("Drucken"),
                                QStringLiteral("erledigte Bestellungen ausdrucken!"));
    ExportBtn = ToolButton(top, "ExportBtn", QStringLiteral("ERP"), QStringLiteral("Export an das ERP System"));
    // Both buttons start hidden. ApplyFilterButtons shows the report button for done orders;
    // nothing here ever shows the ERP button.
    OrderReportBtn->hide();
    ExportBtn->hide();
    OrderStatBox = new QComboBox(top);
    OrderStatBox->setObjectName("OrderStatBox");
    OrderStatBox->addItems({QStringLiteral("unerledigte Bestellungen"), QStringLiteral("erledigte Bestellungen")});
    OrderStatBox->setMinimumWidth(240);
    for (QWidget* w : std::initializer_list<QWidget*>{PrintOrderBtn, MailOrderBtn, OrderReportBtn, ExportBtn}) {
        w->setMinimumWidth(96);
        tl->addWidget(w);
    }
    tl->addStretch(1);
    tl->addWidget(OrderStatBox);
    layout->addWidget(top);

    OrderGrid = new QTableView(sheet);
    OrderGrid->setObjectName("OrderGrid");
    OrderModel = new TCursorModel(OrderGrid);
    // Each entry gives the table field and the header title plus the editable and check flags.
    // Positions matter, because data() centres columns 3, 6 and 7 and the delegates below use
    // columns 3 and 8.
    OrderModel->SetColumns({{QStringLiteral("Aktiv"), QStringLiteral("Aktiv"), false, true},
                            {QString(), QStringLiteral("No")},
                            {QStringLiteral("referenceName"), QStringLiteral("Kommission"), true},
                            {QStringLiteral("EyeSide"), QStringLiteral("Auge"), true},
                            {QStringLiteral("CLTYPE"), QStringLiteral("CL-Typ")},
                            {QStringLiteral("CLGEOM"), QStringLiteral("U-Typ")},
                            {QStringLiteral("Bestellmedium"), QStringLiteral("Bestellmedium")},
                            {QStringLiteral("generationDate"), QStringLiteral("Bestelldatum")},
                            {QStringLiteral("Fitter"), QStringLiteral("Anpasser"), true},
                            {QStringLiteral("Notice"), QStringLiteral("Bemerkung"), true}});
    // Writes from the grid land here with the row's ID and the column's field.
    OrderModel->post = [this](qint64 id, const QString& field, const QVariant& v) {
        // A row without a readable ID is refused, so the grid keeps its old value.
        if (id < 0) return false;
        // The Aktiv check box marks a row for transmission through SetMark; every other editable
        // field is stored as text.
        if (field == u"Aktiv") return m_db.SetMark(id, v.toBool());
        return m_db.SetOrderItemField(id, field, v.toString());
    };
    OrderGrid->setModel(OrderModel);
    OrderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    OrderGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    OrderGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    OrderGrid->verticalHeader()->setDefaultSectionSize(20);
    OrderGrid->verticalHeader()->hide();
    OrderGrid->horizontalHeader()->setFixedHeight(20);
    OrderGrid->horizontalHeader()->setStretchLastSection(true);
    // Ten widths, one per column of the set above; the last column also stretches to fill the
    // grid.
    const int widths[] = {32, 25, 150, 55, 130, 80, 100, 90, 130, 320};
    for (int i = 0; i < 10; ++i) OrderGrid->setColumnWidth(i, widths[i]);
    OrderGrid->setItemDelegateForColumn(
        3, new TPickListDelegate([] { return QStringList{QStringLiteral("Links"), QStringLiteral("Rechts")}; }, OrderGrid));
    // The fitter column reads FitterPickList whenever an editor opens, so fitters added on the
    // master data page are offered at once.
    OrderGrid->setItemDelegateForColumn(8, new TPickListDelegate([this] { return FitterPickList; }, OrderGrid));
    OrderGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(OrderGrid, 1);

    OrderGridPopup = new QMenu(OrderGrid);
    OrderGridPopup->setObjectName("OrderGridPopup");
    // The name is both the action's object name and the handler name that Guarded logs. String
    // literals last for the whole program, so capturing the pointer keeps it valid.
    const auto item = [this](const char* name, const char* text, void (TOrderSheets::*handler)()) {
        QAction* a = OrderGridPopup->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, name, handler] { Guarded(name, [this, handler] { (this->*handler)(); }); });
    };
    item("Kommissioneinfgen1", "Kommission einfügen", &TOrderSheets::Kommissioneinfgen1Click);
    item("Bemerkungeditieren1", "Bemerkung editieren", &TOrderSheets::Bemerkungeditieren1Click);
    item("Datensatzlschen1", "Bestellung löschen", &TOrderSheets::Datensatzlschen1Click);
    OrderGridPopup->addSeparator();
    item("Popup_LTV", "Liefertermin ändern", &TOrderSheets::Popup_LTVClick);
    item("Popup_Details", "Details anzeigen", &TOrderSheets::Popup_DetailsClick);
    connect(OrderGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { OrderGridPopup->popup(OrderGrid->viewport()->mapToGlobal(p)); });
    connect(OrderGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double-click on an editable cell starts its editor; only other cells open
        // OrderGridDblClick, so the two never fire together.
        if (!(OrderModel->flags(i) & Qt::ItemIsEditable)) Guarded("OrderGridDblClick", [this] { OrderGridDblClick(); });
    });
    // activated fires only on a user choice, not on setCurrentIndex, so ApplyTransmission calls
    // OrderStatBoxChange itself after changing the box.
    connect(OrderStatBox, &QComboBox::activated, this,
            [this](int i) { Guarded("OrderStatBoxChange", [this, i] { OrderStatBoxChange(i); }); });
    connect(PrintOrderBtn, &QPushButton::clicked, this, [this] { Guarded("PrintOrderBtnClick", [this] { PrintOrderBtnClick(); }); });
    connect(OrderReportBtn, &QPushButton::clicked, this,
            [this] { Guarded("OrderReportBtnClick", [this] { OrderReportBtnClick(); }); });
    connect(MailOrderBtn, &QPushButton::clicked, this, [this] { Guarded("MailOrderBtnClick", [this] { MailOrderBtnClick(); }); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { Guarded("ExportBtnClick", [this] { ExportBtnClick(); }); });
}

void TOrderSheets::BuildMasterDataSheet()
{
    QWidget* sheet = m_window.MasterDataSheet;
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    // As on the order sheet, the trailing stretch is removed so the body can take the height.
    delete layout->takeAt(layout->count() - 1);
    auto* body = new QWidget(sheet);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(24);
    auto* address = new QFormLayout;
    address->setLabelAlignment(Qt::AlignLeft);
    address->setHorizontalSpacing(14);
    // The object names are the only link to these edits: LoadClientFields and SaveBtnClick find
    // them by name, so renaming one breaks both.
    const std::pair<const char*, const char*> fields[] = {
        {"clientName", "Name:"},          {"street", "Strasse:"},   {"city", "Ort:"},
        {"zip", "Postleitzahl:"},         {"phone", "Telefonnummer:"}, {"fax", "Faxnummer:"},
        {"clientID", "Kundennummer:"},    {"responseMail", "E-Mailadresse:"}};
    for (const auto& [name, caption] : fields) {
        auto* edit = new QLineEdit(body);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(260);
        auto* label = new QLabel(QString::fromUtf8(caption), body);
        label->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        label->setBuddy(edit);
        address->addRow(label, edit);
    }
    auto* country = new QComboBox(body);
    country->setObjectName("isoCountryCode");
    // The editable box also accepts country codes not in the list; LoadClientFields sets the text
    // directly.
    country->setEditable(true);
    country->addItems({"DE", "CH", "AT", "ESP", "ITA", "PL", "SLO"});
    auto* countryLabel = new QLabel(QStringLiteral("Land:"), body);
    countryLabel->setObjectName("Label_isoCountryCode");
    address->addRow(countryLabel, country);
    auto* save = ToolButton(body, "SaveBtn", QStringLiteral("Speichern"), QString());
    address->addRow(QString(), save);
    grid->addLayout(address, 0, 0, Qt::AlignTop);

    auto* fitters = new QVBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Hier können Sie Ihre Anpasser hinterlegen:"), body);
    hint->setObjectName("FitterHintLabel");
    fitters->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    FitterEdit = new QLineEdit(body);
    FitterEdit->setObjectName("FitterEdit");
    // Fitter names are limited to 50 characters at input.
    FitterEdit->setMaxLength(50);
    row->addWidget(FitterEdit, 1);
    auto* add = ToolButton(body, "AddBtn", QStringLiteral("Hinzufügen"), QString());
    auto* del = ToolButton(body, "DeleteBtn", QStringLiteral("Entfernen"), QString());
    row->addWidget(add);
    row->addWidget(del);
    fitters->addLayout(row);
    FitterGrid = new QTableView(body);
    FitterGrid->setObjectName("FitterGrid");
    FitterModel = new TCursorModel(FitterGrid);
    // One column and no post callback, so the fitter grid only displays.
    FitterModel->SetColumns({{QStringLiteral("Anpasser"), QStringLiteral("Anpasser :")}});
    FitterGrid->setModel(FitterModel);
    FitterGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FitterGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FitterGrid->verticalHeader()->hide();
    FitterGrid->verticalHeader()->setDefaultSectionSize(20);
    FitterGrid->horizontalHeader()->setStretchLastSection(true);
    FitterGrid->setMinimumWidth(300);
    fitters->addWidget(FitterGrid, 1);
    grid->addLayout(fitters, 0, 1);
    // The fitter column takes the spare width; the address form keeps its natural width at the
    // top.
    grid->setColumnStretch(1, 1);
    layout->addWidget(body, 1);

    connect(save, &QPushButton::clicked, this, [this] { Guarded("SaveBtnClick", [this] { SaveBtnClick(); }); });
    connect(add, &QPushButton::clicked, this, [this] { Guarded("AddBtnClick", [this] { AddBtnClick(); }); });
    connect(del, &QPushButton::clicked, this, [this] { Guarded("DeleteBtnClick", [this] { DeleteBtnClick(); }); });
}

void TOrderSheets::LoadClientFields()
{
    // Fills the address edits from the client record. Any edit that cannot be found by name is
    // skipped.
    const TClientData& c = m_db.Client();
    const std::pair<const char*, QString> values[] = {
        {"clientName", c.clientName}, {"street", c.street}, {"city", c.city},   {"zip", c.zip},
        {"phone", c.phone},           {"fax", c.fax},       {"clientID", c.clientid}, {"responseMail", c.responsemail}};
    for (const auto& [name, value] : values)
        if (auto* e = m_window.MasterDataSheet->findChild<QLineEdit*>(QLatin1String(name))) e->setText(value);
    // setEditText also shows a code that is not among the box's items.
    if (auto* b = m_window.MasterDataSheet->findChild<QComboBox*>("isoCountryCode")) b->setEditText(c.isoCountryCode);
}

// ---- page changes ---------------------------------------------------------------------

void TOrderSheets::PageChanged(int index)
{
    // The previous page is kept so the bottom panel is shown again only when leaving the order or
    // master data page, not on every other switch.
    const int previous = m_lastPage;
    m_lastPage = index;
    if (index == kPageOrder) {
        m_window.BottomPanel->hide();
        Guarded("OrderSheetShow", [this] { OrderSheetShow(); });
    } else if (index == kPageMasterData) {
        m_window.BottomPanel->hide();
        Guarded("MasterDataSheetEnter", [this] { MasterDataSheetEnter(); });
    } else if (previous == kPageOrder || previous == kPageMasterData) {
        // OrderSheetExit, MasterDataSheetExit
        m_window.BottomPanel->show();
    }
}

// ---- order sheet ----------------------------------------------------------------------

void TOrderSheets::ListOrders(TOrderFilter filter)
{
    // Without a connection the grid is emptied, never left on an old table.
    if (!Connected()) {
        OrderModel->Show(nullptr);
        return;
    }
    // The list is filtered on orderItemStatus with the value OrderStatusValue gives for the
    // filter; the table belongs to the database object.
    OrderModel->Show(&m_db.ShowOrderList(QStringLiteral("orderItemStatus"), OrderStatusValue(filter)));
}

void TOrderSheets::ApplyFilterButtons(TOrderFilter filter)
{
    // Open orders offer fax and online sending; done orders offer only the printed report.
    const bool open = filter == TOrderFilter::Open;
    PrintOrderBtn->setVisible(open);
    MailOrderBtn->setVisible(open);
    OrderReportBtn->setVisible(!open);
}

void TOrderSheets::OrderSheetShow()
{
    // The pick list is refilled only while it holds at most one entry, so later visits skip the
    // query.
    if (FitterPickList.size() <= 1) RefreshFitterPickList();
    ListOrders(TOrderFilter::Open);
    OrderGrid->setFocus();
    // The first row becomes current, so the popup actions work without a click.
    if (OrderModel->rowCount() > 0) OrderGrid->selectRow(0);
    // This only disables the button; nothing in this file enables it again.
    if (!m_window.State().OnLineOrder) MailOrderBtn->setEnabled(false);
}

void TOrderSheets::OrderStatBoxChange(int index)
{
    // Only the two combo entries are valid, and the index is cast to the filter: 0 is open, 1 is
    // done, matching the box's item order.
    if (index != 0 && index != 1) return;
    const auto filter = TOrderFilter(index);
    ListOrders(filter);
    ApplyFilterButtons(filter);
}

int TOrderSheets::CurrentRow() const
{
    const QModelIndex i = OrderGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 TOrderSheets::CurrentId() const { return OrderModel->RowId(CurrentRow()); }

void TOrderSheets::RowChanged()
{
    // Drops the cached rows after a direct database write and repaints the current row from fresh
    // data.
    if (const TTable* t = OrderModel->Table()) t->DropCache();
    const int row = CurrentRow();
    if (row >= 0) emit OrderModel->dataChanged(OrderModel->index(row, 0), OrderModel->index(row, OrderModel->columnCount() - 1));
}

// The table is not null past this point, because RowId gives -1 when no table is shown.
void TOrderSheets::EditText(const QString& field, const QString& prompt)
{
    const qint64 id = CurrentId();
    if (id < 0) return;
    // The language is applied on each use so the dialog follows a language switch made since it
    // was last shown.
    m_window.ApplyLanguage(QString::fromStdString(m_window.State().CurrentLanguage), BemForm);
    Adopt(BemForm);
    BemForm->setBemerkung(OrderModel->Table()->text(CurrentRow(), field));
    BemForm->setPrompt(prompt);
    BemForm->exec();
    // Without overwrite nothing is stored, so cancelling leaves the order unchanged.
    if (!BemForm->Overwrite()) return;
    if (!m_db.SetOrderItemField(id, field, BemForm->Bemerkung())) {
        // A failed edit closes the list cursor silently.
        LogToApplication(QStringLiteral("ERROR: "), m_db.LastError());
        OrderModel->Show(nullptr);
        return;
    }
    // On success the current row is repainted with the stored text.
    RowChanged();
}

void TOrderSheets::Kommissioneinfgen1Click()
{
    EditText(QStringLiteral("referenceName"),
             T("Geben Sie hier bitte Ihren gewünschten Kommissionnamen zur Bestellposition ein:", "_t_inf_refernce"));
}

void TOrderSheets::Bemerkungeditieren1Click()
{
    EditText(QStringLiteral("Notice"),
             T("Geben Sie hier bitte Ihren gewünschten Bemerkungstext (z.B. Liefertermin) zur Bestellposition ein:",
               "_t_inf_Notice"));
}

void TOrderSheets::Datensatzlschen1Click()
{
    const qint64 id = CurrentId();
    if (id < 0) return;
    // The delete runs only if the user confirms.
    if (!CurrentPrompter().ask(T("Wollen Sie den Datensatz wirklich löschen?", "_t_Info_ConfirmDelete"), QStringLiteral("...")))
        return;
    if (!m_db.DeleteOrderItem(id)) {
        CurrentPrompter().error(m_db.LastError());
        return;
    }
    // The list reloads with the filter the box shows; a box with no current item (-1) falls back
    // to open orders.
    ListOrders(TOrderFilter(std::max(0, OrderStatBox->currentIndex())));
}

void TOrderSheets::Popup_LTVClick()
{
    const qint64 id = CurrentId();
    if (id < 0) return;
    // The old delivery date is kept to tell whether the dialog changed anything.
    const QString before = OrderModel->Table()->text(CurrentRow(), QStringLiteral("deliveryDate"));
    m_window.ApplyLanguage(QString::fromStdString(m_window.State().CurrentLanguage), LTVForm);
    Adopt(LTVForm);
    LTVForm->setLTV(before);
    LTVForm->exec();
    const QString after = LTVForm->LTV();
    // An unchanged date, also when the dialog is closed without editing, writes nothing and shows
    // no message.
    if (after == before) return;
    if (!m_db.SetOrderItemField(id, QStringLiteral("deliveryDate"), after)) {
        LogToApplication(QStringLiteral("ERROR: "), m_db.LastError());
        OrderModel->Show(nullptr);
        return;
    }
    RowChanged();
    // An empty date means normal delivery and is reported with that text instead of an empty
    // bracket.
    const QString shown = after.isEmpty() ? T("NORMALE LIEFERUNG", "_t_Info_LTVNormal") : after;
    // The chosen text fills the %s of the message, e.g. "Liefertermin wurde auf [NORMALE
    // LIEFERUNG] geändert!...".
    CurrentPrompter().error(FormatMessage(T("Liefertermin wurde auf [%s] geändert!...", "_t_Info_LTVChanged"), {shown}),
                            QStringLiteral("..."));
}

void TOrderSheets::Popup_DetailsClick()
{
    const int row = CurrentRow();
    const TTable* t = OrderModel->Table();
    // Needs both a current row and a shown table.
    if (row < 0 || !t) return;
    Adopt(DetailForm);
    m_window.ApplyLanguage(QString::fromStdString(m_window.State().CurrentLanguage), DetailForm);
    // Each table column becomes a name/value field from the current row, in table order.
    for (int c = 0; c < t->columns.size(); ++c) DetailForm->addDataField(t->columns[c], t->value(row, c).toString());
    DetailForm->SetFormTexts(DetailFormTexts(m_db, CCTransformer(QString::fromStdString(m_window.State().CurrentLanguage)),
                                             DetailForm->DataFields()));
    DetailForm->exec();
}

TTransmissionContext TOrderSheets::Transmission()
{
    // The context keeps a pointer to this IniFile, so it must outlive the call; being static, it
    // is shared by every transmission and reloaded from disk each time.
    static IniFile ini;
    ini.load(m_window.IniName());
    TTransmissionContext c;
    c.database = &m_db;
    c.ini = &ini;
    c.programDir = m_window.ProgramDir();
    c.dataDir = QString::fromStdString(m_window.State().DataDir);
    c.reportLanguage = CCTransformer(QString::fromStdString(m_window.State().CurrentLanguage));
    // The transmission works on the member list through this pointer, so the IDs it handles stay
    // on this object afterwards.
    c.OrderIDList = &OrderIDList;
    // The report runner is made on first use and reused for the life of this object.
    if (!m_reportRunner) m_reportRunner = std::make_unique<TPreviewReportRunner>(&m_window);
    c.reportRunner = m_reportRunner.get();
    return c;
}

void TOrderSheets::ApplyTransmission(int outcome)
{
    // The outcome decides which list the grid shows afterwards. The box is set in code, which does
    // not emit activated, so the change handler is called directly.
    switch (TTransmissionOutcome(outcome)) {
    case TTransmissionOutcome::ShowOpen:
        OrderStatBox->setCurrentIndex(0);
        OrderStatBoxChange(0);
        break;
    case TTransmissionOutcome::ShowDone:
        OrderStatBox->setCurrentIndex(1);
        OrderStatBoxChange(1);
        break;
    case TTransmissionOutcome::Unchanged: break;
    }
}

void TOrderSheets::PrintOrderBtnClick()
{
    if (!Connected()) return;
    TTransmissionContext c = Transmission();
    // The fax order runs on the marked open rows and returns the list to show.
    ApplyTransmission(int(PrintFaxOrder(c)));
}

void TOrderSheets::OrderReportBtnClick()
{
    if (!Connected()) return;
    TTransmissionContext c = Transmission();
    // Prints the done-orders report, then reloads as the outcome says.
    ApplyTransmission(int(PrintDoneOrdersReport(c)));
}

void TOrderSheets::MailOrderBtnClick()
{
    if (!Connected()) return;
    // The window's online order writes the document of the marked open rows,
    // sends it and marks the rows "EMail" only when the service accepted it.
    const TOnlineOrder::Result result = m_window.SendOnlineOrder();
    // The XML file name is taken from the window after every send, whatever the result.
    XMLFileName = m_window.XMLFileName();
    switch (result) {
    // Nothing was marked, so only the open list is reloaded.
    case TOnlineOrder::Result::NothingMarked:
        ListOrders(TOrderFilter::Open);
        break;
    case TOnlineOrder::Result::Failed:
        // A failed send keeps the orders open and shows the open list.
        ApplyTransmission(int(TTransmissionOutcome::ShowOpen));
        break;
    case TOnlineOrder::Result::Sent:
    case TOnlineOrder::Result::SentNotMarked:
        // Sent orders are shown under done, also when marking them failed.
        ApplyTransmission(int(TTransmissionOutcome::ShowDone));
        break;
    case TOnlineOrder::Result::Busy:
        // A send already in progress changes nothing here.
        break;
    }
}

void TOrderSheets::ExportToErp()
{
    if (!Connected()) return;
    // Only open orders marked in the Aktiv column are exported.
    const TTable& rows = m_db.MarkedOpenOrders();
    if (rows.size() == 0) {
        CurrentPrompter().inform(T("Sie haben keine Bestellung ausgewählt!", "_t_err_NoActivOrder"));
        ListOrders(TOrderFilter::Open);
        return;
    }
    // The grid then shows just the exported rows instead of the filtered list.
    OrderModel->Show(&rows);
    IniFile ini(m_window.IniName());
    QString error;
    // The file goes into the program directory; a write failure is only logged, not shown to the
    // user.
    if (!WriteAnsiText(QDir(m_window.ProgramDir()).filePath(kErpFileName), ErpExportText(rows, ini), &error))
        LogToApplication(QStringLiteral("ERROR: "), kErpFileName + QStringLiteral(": ") + error);
}

// ---- master data ----------------------------------------------------------------------

void TOrderSheets::MasterDataSheetEnter()
{
    // The header is retitled on every entry, so it follows the current language.
    FitterModel->setHeaderData(0, Qt::Horizontal, T("Anpasser :", "_Label_Fitter"), Qt::EditRole);
    // Without a connection the fitter grid shows empty.
    FitterModel->Show(Connected() ? &m_db.Gridrefresh(QStringLiteral("anpassd")) : nullptr);
    m_window.InfoPanel->clear();
}

void TOrderSheets::SaveBtnClick()
{
    // Assumes the named edits built by BuildMasterDataSheet exist; a missing one would be
    // dereferenced as null.
    const auto text = [this](const char* name) {
        return m_window.MasterDataSheet->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    TClientData c;
    c.clientName = text("clientName");
    c.street = text("street");
    c.city = text("city");
    c.zip = text("zip");
    c.phone = text("phone");
    c.fax = text("fax");
    c.clientid = text("clientID");
    c.responsemail = text("responseMail");
    c.isoCountryCode = m_window.MasterDataSheet->findChild<QComboBox*>("isoCountryCode")->currentText();
    // With no connection the save is not tried and the same failure message is shown as for a
    // failed save.
    if (Connected() && m_db.SaveClientData(c))
        CurrentPrompter().inform(T("Die Daten wurden übernommen!", "_t_dat_done"));
    else
        CurrentPrompter().error(T("Die Daten konnten nicht übernommen werden!", "_t_dat_failed"));
}

void TOrderSheets::AddBtnClick()
{
    const QString name = FitterEdit->text();
    // An empty name or a missing connection does nothing and shows no message.
    if (name.isEmpty() || !Connected()) return;
    if (!m_db.InsertFitter(name)) {
        CurrentPrompter().error(m_db.LastError());
        return;
    }
    // After a successful insert the grid is reloaded and the new name is merged into the order
    // grid's pick list.
    FitterModel->Show(&m_db.Gridrefresh(QStringLiteral("anpassd")));
    RefreshFitterPickList();
    LogToApplication(QStringLiteral("SYSTEM: "), QStringLiteral("add fitter ") + name + QStringLiteral(" to list."));
}

void TOrderSheets::DeleteBtnClick()
{
    // Deletes the selected fitter by the text of its Anpasser cell; the result of the delete is
    // not checked before reloading.
    const QModelIndex i = FitterGrid->currentIndex();
    const TTable* t = FitterModel->Table();
    if (!Connected() || !i.isValid() || !t) return;
    m_db.DeleteFitter(t->text(i.row(), QStringLiteral("Anpasser")));
    FitterModel->Show(&m_db.Gridrefresh(QStringLiteral("anpassd")));
    RefreshFitterPickList();
}

void TOrderSheets::RefreshFitterPickList()
{
    if (!Connected()) return;
    // Names are merged into the existing list through InsertFitterSorted; the list is not cleared
    // first.
    for (const QString& name : m_db.FitterNames()) InsertFitterSorted(FitterPickList, name);
}

// ---- order view and about box -------------------------------------------------------------

bool TOrderSheets::ShowOrderView(const TOrderRequest& request)
{
    // Prepares the order view dialog from the request and the window's fitting state and returns
    // whether an order was placed.
    TFittingState& state = m_window.State();
    const QString language = QString::fromStdString(state.CurrentLanguage);
    Adopt(OrderViewForm);
    m_window.ApplyLanguage(language, OrderViewForm);
    OrderViewForm->SetValueList(request.valueList);
    // An empty ini name in the request falls back to the window's own ini file.
    OrderViewForm->SetIniName(request.iniName.isEmpty() ? m_window.IniName() : request.iniName, CCTransformer(language));
    OrderViewForm->SetAcl(request.acl);
    TOrderViewContext context;
    context.aclCalculate = state.ACLCalculate;
    // On the ZU family page, item 2, 4, 6 or 8 of the radio group on the active tab (0 or 1) sets
    // individual delivery; other pages leave indivDelivery at its default.
    const auto indivIndex = [](int i) { return i == 2 || i == 4 || i == 6 || i == 8; };
    if (m_window.PageCont->currentIndex() == kFamilyZu) {
        const int zuPage = m_window.ZuPageControl->currentIndex();
        context.indivDelivery = (zuPage == 0 && indivIndex(m_window.RadiogroupZU->itemIndex())) ||
                                (zuPage == 1 && indivIndex(m_window.RadioGroupZUto->itemIndex()));
    }
    context.torisch = state.torisch;
    context.feature = QString::fromStdString(state.FEATURE);
    context.commission = QString::fromStdString(state.kommi);
    context.userName = UserName();
    context.database = &m_db;
    context.store = &m_window.KepoDM1();
    OrderViewForm->SetContext(context);
    OrderViewForm->exec();
    // Not placed: false is returned, and the other dialogs and the page stay as they are.
    if (!OrderViewForm->OrderView().Placed()) return false;
    // The refraction dialogs still open close; the order sheet shows.
    for (TRefractionForm* f : m_window.findChildren<TRefractionForm*>())
        if (f != OrderViewForm && f->isVisible()) f->reject();
    // The order sheet shows once the calculation button's handler has
    // shown its page; the family of the fitting (seite) stays as it is.
    QTimer::singleShot(0, &m_window, [this] { m_window.OutlookBarPages1Buttons0Click(); });
    // Returns before the deferred page switch runs, so the caller finishes first.
    return true;
}

void TOrderSheets::ShowAboutBox()
{
    // The box lives on the stack with the window as parent and is destroyed when exec returns.
    TAboutBox box(&m_window);
    m_window.ApplyLanguage(QString::fromStdString(m_window.State().CurrentLanguage), &box);
    box.SetVersion(GetVersionText(), ProgramFileDateText());
    box.exec();
}

TOrderSheets* ConnectOrderSheets(TFormLT& window)
{
    // The window owns the object as its QObject parent.
    auto* sheets = new TOrderSheets(window);
    sheets->setObjectName("OrderSheets");
    // The handler holds a raw pointer, so it is cleared when the object is destroyed to stop calls
    // into a deleted object.
    SetOrderViewHandler([sheets](const TOrderRequest& r) { return sheets->ShowOrderView(r); });
    QObject::connect(sheets, &QObject::destroyed, [] { SetOrderViewHandler(nullptr); });
    return sheets;
}

}  // namespace kepo
