#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace th {

struct CardMapClick;

// The "Служебное" tab: service tools kept out of the user's reach (its tab is
// hidden and its panel disabled).
class ServiceTab : public QWidget
{
    Q_OBJECT

public:
    explicit ServiceTab(QWidget *parent = nullptr);

signals:
    // "Просмотреть структуру файла .THD"
    void structureRequested();
    // "Сбросить флаг считанных данных"
    void unmarkRequested();

public slots:
    // The card map's block labels and this tab's button follow the map's selection.
    void showBlock(const th::CardMapClick &click);

private:
    QWidget *Panel1 = nullptr;
    QPushButton *bBrowseFileStructure = nullptr;
    QPushButton *bUnrecorded = nullptr;
    QLabel *lDataBlock = nullptr;
    QLabel *lDataBlockBeg = nullptr;
    QLabel *lDataBlockEnd = nullptr;
};

} // namespace th
