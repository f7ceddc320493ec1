/*
 * Builds one radio button per item inside a group box. Each button's id in an exclusive
 * QButtonGroup is its position, so the checked id is the item index, and a newly checked button
 * emits its index.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace th {

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_buttons << button;
        layout->addWidget(button);
    }
    setLayout(layout);
    // idToggled fires both for the button turned off and for the one turned on; only the latter
    // emits, so one change gives one signal.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const
{
    // checkedId() is -1 when no button is checked.
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (m_buttons.isEmpty())
        return;
    if (index < 0) {
        // An exclusive group cannot uncheck its last button; lift that for a moment.
        m_group->setExclusive(false);
        for (QRadioButton *button : m_buttons)
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    // With 3 items, index 7 checks button 2.
    m_buttons[std::min(index, count() - 1)]->setChecked(true);
}

} // namespace th
