#pragma once

#include <QTableView>

namespace ui {

class DataSource;
class RecordsetModel;

// The data-bound grid: shows its data source's rows through a RecordsetModel and follows its resets.
// Its "count" for the driver is the model's row count.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    RecordsetModel *recordsetModel() const { return m_model; }
    // Re-reads the shown rows (the grid's Refresh).
    void refresh();

private:
    DataSource *m_source = nullptr;
    RecordsetModel *m_model = nullptr;
};

} // namespace ui
