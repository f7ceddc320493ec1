#pragma once

#include "card/CardVolume.h"
#include "card/ui/CardSource.h"
#include "platform/DriveEntry.h"
#include "widgets/WindowServices.h"

#include <QList>
#include <QWidget>

#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace th {

class CardPreparation;
class FormatLog;
class VolumeFormatter;

// The "Внешняя память" tab: the drive list and the selected card, the card
// map's entry points, card preparation and clearing. The drive list comes
// from whoever answers drivesRequested() with showDrives().
class CardTab : public QWidget
{
    Q_OBJECT

public:
    CardTab(const WindowServices &services, FormatLog &formatLog, std::shared_ptr<VolumeFormatter> formatter,
            QWidget *parent = nullptr);
    ~CardTab() override;

    // The card selected now; an empty file name without one.
    CardSource card() const;

signals:
    // "Обновить", the first idle moment and the end of a preparation ask for the drive list.
    void drivesRequested();
    // "Просмотр внешней памяти": the card map of the card, shown.
    void mapRequested(const th::CardSource &card);
    // "Перенос данных": every new block of the card.
    void transferRequested(const th::CardSource &card);
    // The card's data were cleared: the card map's listing goes.
    void cardCleared();

public slots:
    // Shows the drive list; nothing is selected afterwards.
    void showDrives(const QList<th::DriveEntry> &entries);
    // The list read again by itself (a card inserted, removed or mounted): the
    // selected card stays selected while it is there; a card gone is
    // deselected with a line in the log. Left alone during a preparation,
    // which reads the list again when it ends.
    void followDrives(const QList<th::DriveEntry> &entries);
    void appendLog(const QString &line);
    void bRefreshDiskListClick();

private slots:
    void ListBox1Click();
    void bBrowseClick();
    void SaveAllNewSDData();
    void bClearFileClick();
    void bIniSDClick();
    void bAbortClick();

private:
    void buildControls();
    void connectHandlers();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tells why "Начать" is off, when it is.
    void explainPreparation();
    // Puts the entries into the list, nothing selected; signals of the list are blocked.
    void fillDriveList(const QList<DriveEntry> &entries);

    WindowServices m_services;
    FormatLog &m_formatLog;
    std::shared_ptr<VolumeFormatter> m_formatter;
    CardVolume m_cardVolume;
    QString m_driveRoot;
    QList<DriveEntry> m_driveEntries;
    CardPreparation *m_runningPreparation = nullptr;
    int m_rowAtPress = -1;

    QListWidget *ListBox1 = nullptr;
    QPushButton *bRefreshDiskList = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *bBrowse = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *bClearFile = nullptr;
    QSpinBox *seSize = nullptr;
    QPushButton *bIniSD = nullptr;
    QPushButton *bAbort = nullptr;
};

} // namespace th
