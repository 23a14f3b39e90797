// The parameter-list window: the parameter table of the contour exchange as
// the current fitting fills it (number, name, value), for support and tests.
#pragma once

#include "contour_exchange/parameter_table.h"

#include <QWidget>

class QTableWidget;

namespace kepo {

class TParameterListForm : public QWidget {
    Q_OBJECT
public:
    explicit TParameterListForm(QWidget* parent = nullptr);

    // Row 0 of the table gives the column titles; every further row one line.
    void Fill(const contour::TParameterTable& table);

    QTableWidget* StringGrid = nullptr;
};

}  // namespace kepo
