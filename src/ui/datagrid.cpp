#include "datagrid.h"

#include "datasource.h"

#include <QHeaderView>

namespace ui {

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab moves on to the next control; the arrow keys move between cells.
    setTabKeyNavigation(false);
    // Fixed row heights keep a million rows cheap: nothing is measured per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(12);
}

void DataGrid::setDataSource(DataSource *source)
{
    if (source == m_source && m_model)
        return;
    RecordsetModel *old = m_model;
    m_source = source;
    m_model = source ? new RecordsetModel(source, this) : nullptr;
    setModel(m_model);
    delete old;
}

void DataGrid::refresh()
{
    if (m_model)
        m_model->reload();
}

} // namespace ui
