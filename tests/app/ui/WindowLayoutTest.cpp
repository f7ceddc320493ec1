/*
 * Checks the widget tree of the main window and its secondary windows once startRun has built
 * them. Each named control must exist, inherit the expected Qt class and show the expected
 * caption. Static texts must also appear somewhere among label texts, group titles and button
 * texts. expectControls finds each case by object name, checks its class with QObject::inherits
 * and reads its caption through captionOf, so an empty caption in a case means the control shows
 * no text. The tests also fix tab titles and order, spin-box ranges, table headings, and which
 * buttons start hidden or disabled.
 */
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace th::test {
namespace {

using WindowLayoutTest = MainWindowFixture;

// Every text that the window shows in labels, group frames and buttons.
QStringList shownTexts(const QWidget *window)
{
    // Texts are gathered from all descendants, not only direct children, so a text on any tab page
    // or in a nested frame counts. Only presence is checked: not which control holds the text, nor
    // how often it occurs.
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    for (const QGroupBox *group : window->findChildren<QGroupBox *>())
        texts << group->title();
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << button->text();
    return texts;
}

// A control's kind and caption: the text of a button, edit or label, the title of a frame.
QString captionOf(const QObject *control)
{
    // No class in this chain derives from another, so the order of the casts does not change the
    // result. Any other control, such as a spin box, list, date edit or table, gives an empty
    // string, so its case must expect an empty caption.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

// One expected control: the object name passed to findChild, a class name tested with inherits,
// and the UTF-8 caption that captionOf must return.
struct ControlCase
{
    const char *name;
    const char *kind;
    const char *caption;
};

// ASSERT_NE inside this void helper returns from the helper only. A missing control therefore
// skips the remaining cases of this call, while the calling test goes on. Because inherits also
// accepts subclasses, a control of a class derived from the given kind passes.
void expectControls(const QWidget *window, std::initializer_list<ControlCase> cases)
{
    for (const ControlCase &c : cases) {
        // findChild searches recursively, so controls that sit on any tab page or inside frames
        // are found by name.
        const QObject *control = window->findChild<QObject *>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        // On failure the message names the class the control was actually created as, taken from
        // its meta-object.
        EXPECT_TRUE(control->inherits(c.kind)) << c.name << " is " << control->metaObject()->className();
        EXPECT_EQ(captionOf(control), QString::fromUtf8(c.caption)) << c.name;
    }
}

TEST_F(WindowLayoutTest, MainWindowControlsHaveTheirNamesKindsAndCaptions)
{
    const TfMain &main = startRun();
    // The edits expected to hold text (Data, tmpPdf, xdg-open) pin the values those edits contain
    // right after start. Every other empty caption means the control shows nothing.
    expectControls(&main,
                   {
                       {"ListBox1", "QListWidget", ""},
                       {"bRefreshDiskList", "QPushButton", "Обновить"},
                       {"Memo2", "QPlainTextEdit", ""},
                       {"bBrowse", "QPushButton", "Просмотр внешней памяти"},
                       {"BitBtn1", "QPushButton", "Перенос данных"},
                       {"bClearFile", "QPushButton", "Очистить данные памяти"},
                       {"seSize", "QSpinBox", ""},
                       {"bIniSD", "QPushButton", "Начать"},
                       {"bAbort", "QPushButton", "Остановить"},
                       {"ListBox2", "QListWidget", ""},
                       {"bRefreshTHList", "QPushButton", "Обновить список"},
                       {"eTHLocation", "QLineEdit", ""},
                       {"eCompany", "QLineEdit", ""},
                       {"eRespPerson", "QLineEdit", ""},
                       {"bStoreModifications", "QPushButton", "Запомнить изменения"},
                       {"lCheck", "QLabel", ""},
                       {"lSensorList", "QLabel", ""},
                       {"dbDataFrom", "QLabel", ""},
                       {"dbDataTo", "QLabel", ""},
                       {"bShowDBFStructure", "QPushButton", "Просмотреть структуру файла"},
                       {"rgSensor", "th::RadioGroup", "Выбрать датчик"},
                       {"cbHumOn", "QCheckBox", "Отображать влажность"},
                       {"bClosePdfBrowsers", "QPushButton", "Закрыть графики"},
                       {"bTakeLastDays", "QPushButton", "Взять"},
                       {"seLastDays", "QSpinBox", ""},
                       {"seStartPageNum", "QSpinBox", ""},
                       {"dtpFirstDay", "QDateEdit", ""},
                       {"dtpLastDay", "QDateEdit", ""},
                       {"cbManyWindows", "QCheckBox", "Представлять в разных окнах"},
                       {"bShowLogBook", "QPushButton", "Журнал регистрации"},
                       {"bGraphForMAnyDays", "QPushButton", "График"},
                       {"dpGraphDate", "QDateEdit", ""},
                       {"bGraph", "QPushButton", "График"},
                       {"detTableDate", "QDateEdit", ""},
                       {"bTable", "QPushButton", "Детальная таблица"},
                       {"eDataDir", "QLineEdit", "Data"},
                       {"SpeedButton1", "QPushButton", "..."},
                       {"ePdfDir", "QLineEdit", "tmpPdf"},
                       {"SpeedButton2", "QPushButton", "..."},
                       {"cbCloseGraphs", "QCheckBox",
                        "При выходе из программы закрывать просмотр сгенерированных файлов"},
                       {"cbDelFiles", "QCheckBox", "При выходе из программы удалять сгенерированные файлы"},
                       {"cbExcelFormat", "QCheckBox", "Текстовые данные представлять в формате для экспорта в Excel"},
                       {"eARPath", "QLineEdit", "xdg-open"},
                       {"SpeedButton3", "QPushButton", "..."},
                       {"bBrowseFileStructure", "QPushButton", "Просмотреть структуру файла .THD"},
                       {"bUnrecorded", "QPushButton", "Сбросить флаг считанных данных"},
                       {"lDataBlock", "QLabel", ""},
                       {"lDataBlockBeg", "QLabel", ""},
                       {"lDataBlockEnd", "QLabel", ""},
                   });

    // These texts belong to controls whose names are not checked above, so the test only requires
    // them to be present somewhere in the window. "по" and "по:" are separate entries, and each
    // must appear.
    const QStringList texts = shownTexts(&main);
    for (const char *text : {"Устройства",
                             "Инициализация внешней памяти",
                             "Объем буфера, %",
                             "Номер ТермоГигрометра",
                             "Месторасположение ТермоГигрометра",
                             "Название организации",
                             "Ответственное лицо",
                             "Следущая поверка:",
                             "Датчики",
                             "Данные с:",
                             "по:",
                             "Внутренний",
                             "Внешний",
                             "последние",
                             "дней",
                             "Начиная со страницы",
                             "Просмотр с ",
                             "по",
                             "Построить",
                             "на дату",
                             "Папка базы данных",
                             "Папка временных файлов .pdf",
                             "Путь к Adobe Acrobat reader",
                             "Блок данных",
                             "Начало",
                             "Конец"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

    const QStringList tabs = {"Внешняя память", "Журналы и графики", "Настройки", "Служебное"};
    // The count of tabs and their order are both fixed. ASSERT_EQ on the count ends the test
    // before the loop could index past either list.
    const auto *pages = mainControl<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(pages->tabText(i), tabs[i]);

    // Both limits are inclusive as reported by QSpinBox: seSize must accept 0 through 100, and
    // seLastDays 1 through 1000.
    const struct
    {
        const char *spin;
        int minimum;
        int maximum;
    } ranges[] = {{"seSize", 0, 100}, {"seLastDays", 1, 1000}};
    for (const auto &r : ranges) {
        EXPECT_EQ(mainControl<QSpinBox>(r.spin)->minimum(), r.minimum) << r.spin;
        EXPECT_EQ(mainControl<QSpinBox>(r.spin)->maximum(), r.maximum) << r.spin;
    }
}

TEST_F(WindowLayoutTest, SecondaryWindowsHaveTheirNamesCaptionsAndControls)
{
    // The secondary windows must already exist after start, each as its own top-level window that
    // has not been shown yet.
    startRun();
    const struct
    {
        const char *name;
        const char *caption;
    } secondaryWindows[] = {
        {"fFormat", "SD formatting"},
        {"fNewTH", "Новая запись в базе данных"},
        {"fDetailedTable", "Детальная таблица"},
        {"fFileStruct", "Просмотр структуры файла базы данных"},
        {"fSDMap", "Карта SD"},
    };
    for (const auto &w : secondaryWindows) {
        // The fixture's window helper looks up each window by object name. ASSERT_NE stops the
        // test before a null window would be dereferenced.
        const QWidget *shown = window(w.name);
        ASSERT_NE(shown, nullptr) << w.name;
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(w.caption));
        EXPECT_TRUE(shown->isWindow()) << w.name;
        // A window that was created but never shown reports isVisible as false, so this fails if
        // any window opens at start.
        EXPECT_FALSE(shown->isVisible()) << w.name;
    }

    // The name "re" appears in two windows with different kinds. This is fine because each lookup
    // is limited to the window passed in.
    expectControls(window("fFormat"), {{"Memo1", "QPlainTextEdit", ""}});
    expectControls(window("fNewTH"), {
                                         {"lTHNbr", "QLabel", ""},
                                         {"eTHLocationN", "QLineEdit", ""},
                                         {"eCompanyN", "QLineEdit", ""},
                                         {"eRespPersonN", "QLineEdit", ""},
                                         {"bOK", "QPushButton", "Принять"},
                                         {"bCansel", "QPushButton", "Отмена"},
                                     });
    expectControls(window("fDetailedTable"), {
                                                 {"bClose", "QPushButton", "Закрыть"},
                                                 {"prevDay", "QPushButton", ""},
                                                 {"nextDay", "QPushButton", ""},
                                                 {"showDateDT", "QDateEdit", ""},
                                                 {"re", "QTableView", ""},
                                             });
    expectControls(window("fFileStruct"), {{"re", "QTextEdit", ""}});
    expectControls(window("fSDMap"), {
                                         {"TreeView1", "QTreeView", ""},
                                         {"bRefreshMap", "QPushButton", "Обновить"},
                                         {"bShowData", "QPushButton", "Запустить"},
                                         {"bStopShowData", "QPushButton", "Остановить"},
                                         {"bCopyToClipBoard", "QPushButton", "Копировать"},
                                         {"BitBtn1", "QPushButton", "Перенос данных"},
                                         {"bSaveAllNewDataToHD", "QPushButton", "Все новые блоки"},
                                         {"bReadForcedAll", "QPushButton", "Все блоки"},
                                         {"bSaveDataToHD", "QPushButton", "Выбранный блок"},
                                         {"bUnMarkRecorded", "QPushButton", "UnReс"},
                                         {"memo1", "QTableView", ""},
                                     });
    // isHidden is used rather than isVisible, because the whole map window is not shown yet and
    // isVisible would be false for every control in it.
    EXPECT_FALSE(button("fSDMap", "bStopShowData")->isEnabled());
    EXPECT_TRUE(button("fSDMap", "bCopyToClipBoard")->isHidden());
    EXPECT_TRUE(button("fSDMap", "bUnMarkRecorded")->isHidden());

    // Both windows must show these six headings in this order. findChild without a name checks the
    // first QTableView it finds in each window.
    const QStringList headings = {"Дата/Время", "Rh внеш,%", "T внеш, С", "Rh внутр,%", "T внутр, C", "Контроль"};
    // The listing and the day table are tables: one column per heading.
    for (const char *name : {"fSDMap", "fDetailedTable"}) {
        const auto *table = window(name)->findChild<QTableView *>();
        ASSERT_NE(table, nullptr) << name;
        QStringList shown;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            shown << table->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(shown, headings) << name;
    }
    // The new-record window spells the instrument-number label with a lower-case letter, unlike
    // the main window, so each spelling is pinned where it occurs.
    const QStringList newTHTexts = shownTexts(window("fNewTH"));
    for (const char *text :
         {"Номер Термогигрометра", "Месторасположение ТермоГигрометра", "Название организации", "Ответственное лицо"})
        EXPECT_TRUE(newTHTexts.contains(QString::fromUtf8(text))) << text;
    // Presence only: these texts label groups or captions in the map window whose object names are
    // not checked.
    const QStringList mapTexts = shownTexts(window("fSDMap"));
    for (const char *text : {"Просмотр", "Записать на ПК"})
        EXPECT_TRUE(mapTexts.contains(QString::fromUtf8(text))) << text;
}

} // namespace
} // namespace th::test
