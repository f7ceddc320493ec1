#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace th {

// A framed group of radio buttons with one selected item index (-1: none),
// the persisted kind of choice control of the program's windows.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const;
    // Values beyond the items select the last one; values below 0 clear the selection.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(m_buttons.size()); }

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

} // namespace th
