/*
 * Shows a contour parameter table in a read-only three-column grid in its own window. The
 * constructor builds the grid once, and each Fill call replaces the column titles and all rows
 * from a table.
 */
#include "workspace/ui/parameter_list_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kepo {

// Qt::Window makes this a top-level window even when it has a parent.
TParameterListForm::TParameterListForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ParameterListForm"));
    setWindowTitle(QStringLiteral("Parameterliste"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    StringGrid = new QTableWidget(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setColumnCount(3);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setDefaultSectionSize(StringGrid->fontMetrics().height() + 6);
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(StringGrid);
    resize(360, 640);
}

// Row 0 gives the titles, so the grid has one row fewer than the table. A table of 46 rows fills
// grid rows 0 to 44 from table rows 1 to 45.
void TParameterListForm::Fill(const contour::TParameterTable& table)
{
    const contour::TParameterRow& header = table.Row(0);
    StringGrid->setHorizontalHeaderLabels({QString::fromStdString(header.Nr), QString::fromStdString(header.Name),
                                           QString::fromStdString(header.Value)});
    StringGrid->setRowCount(table.RowCount() - 1);
    for (int r = 1; r < table.RowCount(); ++r) {
        const contour::TParameterRow& row = table.Row(r);
        const QString cells[3] = {QString::fromStdString(row.Nr), QString::fromStdString(row.Name),
                                  QString::fromStdString(row.Value)};
        for (int c = 0; c < 3; ++c)
            StringGrid->setItem(r - 1, c, new QTableWidgetItem(cells[c]));
    }
    // Fitting the columns to their contents resets the stretch, so stretching the last section is
    // set again afterwards.
    StringGrid->resizeColumnsToContents();
    StringGrid->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace kepo
