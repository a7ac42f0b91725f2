<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DataPackDialog</name>
    <message>
        <source>MPa</source>
        <translation>МПа</translation>
    </message>
    <message>
        <source>kPa</source>
        <translation>кПа</translation>
    </message>
    <message>
        <source>bar</source>
        <translation>бар</translation>
    </message>
    <message>
        <source>atm</source>
        <translation>атм</translation>
    </message>
    <message>
        <source>kgf/cm²</source>
        <translation>кгс/см²</translation>
    </message>
    <message>
        <source>Data pack</source>
        <translation>Пакет данных</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>Компания:</translation>
    </message>
    <message>
        <source>Well:</source>
        <translation>Скважина:</translation>
    </message>
    <message>
        <source>Field:</source>
        <translation>Месторождение:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Местоположение:</translation>
    </message>
    <message>
        <source>Service company:</source>
        <translation>Сервисная компания:</translation>
    </message>
    <message>
        <source>Engineer:</source>
        <translation>Инженер:</translation>
    </message>
    <message>
        <source>Job start:</source>
        <translation>Начало работ:</translation>
    </message>
    <message>
        <source>Job end:</source>
        <translation>Конец работ:</translation>
    </message>
    <message>
        <source>Shut-in to analyse:</source>
        <translation>Остановка для анализа:</translation>
    </message>
    <message>
        <source>Period end:</source>
        <translation>Конец периода:</translation>
    </message>
    <message>
        <source>Production hours:</source>
        <translation>Часы работы скважины:</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>ГГГГ-ММ-ДД</translation>
    </message>
    <message>
        <source>ISO 8601, or hours after the first sample as 12.5h</source>
        <translation>ISO 8601 или часы после первого замера, например 12.5h</translation>
    </message>
    <message>
        <source>the last sample</source>
        <translation>последний замер</translation>
    </message>
    <message>
        <source>hours of flow before the shut-in</source>
        <translation>часы притока до остановки</translation>
    </message>
    <message>
        <source>Load job file...</source>
        <translation>Загрузить файл работ...</translation>
    </message>
    <message>
        <source>Save job file...</source>
        <translation>Сохранить файл работ...</translation>
    </message>
    <message>
        <source>Logs to pack:</source>
        <translation>Записи в пакет:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Report pressures in:</source>
        <translation>Давление в отчёте в:</translation>
    </message>
    <message>
        <source>Make pack</source>
        <translation>Создать пакет</translation>
    </message>
    <message>
        <source>%1 is no date: write it as YYYY-MM-DD</source>
        <translation>%1 — не дата: пишите ГГГГ-ММ-ДД</translation>
    </message>
    <message>
        <source>%1 is no number of hours</source>
        <translation>%1 — не число часов</translation>
    </message>
    <message>
        <source>A period to analyse needs its shut-in time</source>
        <translation>Для периода анализа нужно время остановки</translation>
    </message>
    <message>
        <source>Folder for the data pack</source>
        <translation>Папка для пакета данных</translation>
    </message>
    <message>
        <source>Load job file</source>
        <translation>Загрузить файл работ</translation>
    </message>
    <message>
        <source>Save job file</source>
        <translation>Сохранить файл работ</translation>
    </message>
    <message>
        <source>Job files (*.json)</source>
        <translation>Файлы работ (*.json)</translation>
    </message>
    <message>
        <source>The job file is not loaded: %1</source>
        <translation>Файл работ не загружен: %1</translation>
    </message>
    <message>
        <source>Job loaded from %1</source>
        <translation>Работы загружены из %1</translation>
    </message>
    <message>
        <source>The job file is not saved: %1</source>
        <translation>Файл работ не сохранён: %1</translation>
    </message>
    <message>
        <source>Job saved to %1</source>
        <translation>Работы сохранены в %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Check at least one log to pack</source>
        <translation>Отметьте хотя бы одну запись</translation>
    </message>
    <message>
        <source>Choose the folder the pack goes to</source>
        <translation>Выберите папку для пакета</translation>
    </message>
    <message>
        <source>The data pack is %1</source>
        <translation>Пакет данных: %1</translation>
    </message>
    <message>
        <source>(%1 exists and is left as it is)</source>
        <translation>(%1 уже есть и оставлен как есть)</translation>
    </message>
    <message>
        <source>No data pack written: %1</source>
        <translation>Пакет данных не записан: %1</translation>
    </message>
</context>
<context>
    <name>ExportBSPDialog</name>
    <message>
        <source>BSP files wizard</source>
        <translation>Мастер Bsp файлов</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
</context>
<context>
    <name>ExportTabDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>MPa</source>
        <translation>МПа</translation>
    </message>
    <message>
        <source>Tab files wizard</source>
        <translation>Мастер Tab файлов</translation>
    </message>
    <message>
        <source>Pressure Units:</source>
        <translation>Единицы давления:</translation>
    </message>
</context>
<context>
    <name>ExportCsvDialog</name>
    <message>
        <source>CSV files wizard</source>
        <translation>Мастер CSV файлов</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>ExportDialogBase</name>
    <message>
        <source>another export is being written</source>
        <translation>записывается другой экспорт</translation>
    </message>
    <message>
        <source>Log:</source>
        <translation>Журнал:</translation>
    </message>
    <message>
        <source>Only the visible range</source>
        <translation>Только видимый диапазон</translation>
    </message>
    <message>
        <source>At most one sample every</source>
        <translation>Не чаще одного отсчёта в</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>%1 was not written: %2</source>
        <translation>%1 не записан: %2</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>exists already</source>
        <translation>уже существует</translation>
    </message>
</context>
<context>
    <name>LasDialog</name>
    <message>
        <source>Company name</source>
        <translation>Название компании</translation>
    </message>
    <message>
        <source>Well name</source>
        <translation>Название скважины</translation>
    </message>
    <message>
        <source>Field name</source>
        <translation>Название месторождения</translation>
    </message>
    <message>
        <source>123-location</source>
        <translation>123-местоположение</translation>
    </message>
    <message>
        <source>Volga Federal County</source>
        <translation>Приволжский федеральный округ</translation>
    </message>
    <message>
        <source>Tatarstan</source>
        <translation>Татарстан</translation>
    </message>
    <message>
        <source>Russia</source>
        <translation>Россия</translation>
    </message>
    <message>
        <source>Good Company</source>
        <translation>Сервисная компания</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>LAS files wizard</source>
        <translation>Мастер LAS файлов</translation>
    </message>
    <message>
        <source>Split on the basis of cyclogramm</source>
        <translation>Разбить в файлы по циклограмме</translation>
    </message>
    <message>
        <source>Zero calibration</source>
        <translation>Калибровка нуля</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the export was cancelled</source>
        <translation>экспорт отменён</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Часовой пояс</translation>
    </message>
    <message>
        <source>Show and export times in:</source>
        <translation>Показывать и выгружать время в поясе:</translation>
    </message>
    <message>
        <source>no sample lies in the chosen time window</source>
        <translation>в выбранном интервале времени нет отсчётов</translation>
    </message>
    <message>
        <source>the start time is not an ISO 8601 time: %1</source>
        <translation>время начала не в формате ISO 8601: %1</translation>
    </message>
    <message>
        <source>the end time is not an ISO 8601 time: %1</source>
        <translation>время конца не в формате ISO 8601: %1</translation>
    </message>
    <message>
        <source>the start time %1 is after the end time %2</source>
        <translation>время начала %1 позже времени конца %2</translation>
    </message>
    <message>
        <source>the thinning step needs a number of seconds above 0, not %1</source>
        <translation>шаг прореживания должен быть числом секунд больше 0, а не %1</translation>
    </message>
    <message>
        <source>unknown time zone: %1 (local, UTC or a name such as Europe/Moscow)</source>
        <translation>неизвестный часовой пояс: %1 (local, UTC или имя вроде Europe/Moscow)</translation>
    </message>
    <message>
        <source>All data will be deleted.
Do you want to continue?</source>
        <translation>Все данные будут стерты! Желаете продолжить?</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Calibrating data</source>
        <translation>Калибровка данных</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Непрерывный</translation>
    </message>
    <message>
        <source>Cyclo Table</source>
        <translation>Таблица циклограммы</translation>
    </message>
    <message>
        <source>Cyclo write error</source>
        <translation>Ошибка при записи циклограммы</translation>
    </message>
    <message>
        <source>Data Files (</source>
        <translation>Файл данных</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Дни</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Удалить строку</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Duration should not be zero</source>
        <translation>Интервал не должен быть нулевым</translation>
    </message>
    <message>
        <source>Erase FLASH</source>
        <translation>Очистка FLASH</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Расход памяти</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Insert Row After Current</source>
        <translation>Вставить строку после текущей</translation>
    </message>
    <message>
        <source>Insert Row Before Current</source>
        <translation>Вставить строку перед текущей</translation>
    </message>
    <message>
        <source>Insert new Row</source>
        <translation>Вставить новую строку</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>MPa</source>
        <translation>МПа</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
    <message>
        <source>No available tool</source>
        <translation>Нет приборов</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Нет данных</translation>
    </message>
    <message>
        <source>On/Off</source>
        <translation>Вкл/Выкл</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Выбрать папку</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Pa</source>
        <translation>Па</translation>
    </message>
    <message>
        <source>Parametr Field</source>
        <translation>Поле параметров</translation>
    </message>
    <message>
        <source>Plot Panel</source>
        <translation>Панель отрисовки</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Расход энергии</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Давление</translation>
    </message>
    <message>
        <source>Read data</source>
        <translation>Чтение данных</translation>
    </message>
    <message>
        <source>Read dump of memory</source>
        <translation>Считать дамп памяти</translation>
    </message>
    <message>
        <source>Reading data from file</source>
        <translation>Чтение данных из файла</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готов</translation>
    </message>
    <message>
        <source>Sample interval, s</source>
        <translation>Интервал выборки, с</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Выборка</translation>
    </message>
    <message>
        <source>Search tool</source>
        <translation>Поиск приборов</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
    <message>
        <source>The tool has not been programmed</source>
        <translation>Прибор не удалось запрограммировать</translation>
    </message>
    <message>
        <source>Time sinchronize error</source>
        <translation>Ошибка при синхронизации часов</translation>
    </message>
    <message>
        <source>Time sinchronize error
big time difference</source>
        <translation>Ошибка при синхронизации часов</translation>
    </message>
    <message>
        <source>Tool List</source>
        <translation>Список приборов</translation>
    </message>
    <message>
        <source>Tool is WORK</source>
        <translation>Прибор Работает</translation>
    </message>
    <message>
        <source>Tool is empty</source>
        <translation>Прибор пустой</translation>
    </message>
    <message>
        <source>Tool is not running</source>
        <translation>Прибор не работает</translation>
    </message>
    <message>
        <source>Tool is running (start: </source>
        <translation>Прибор запущен ( запуск: </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Работа</translation>
    </message>
    <message>
        <source>mA*H</source>
        <translation>мА*Ч</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>status</source>
        <translation>статус</translation>
    </message>
    <message>
        <source>Cyclo table has not been filled&#xd;
or cyclo size is big</source>
        <translation>Таблица циклограммы не заполнена&#xd;
или циклограмма слишком велика</translation>
    </message>
    <message>
        <source>Battary</source>
        <translation>Батарея</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>CycloItem</source>
        <translation>Шаг циклограммы</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>с</translation>
    </message>
    <message>
        <source>signal</source>
        <translation>сигнал</translation>
    </message>
    <message>
        <source>the log holds no samples</source>
        <translation>в журнале нет измерений</translation>
    </message>
    <message>
        <source>this is the file the log was read from</source>
        <translation>это файл, из которого прочитаны данные</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>exists already</source>
        <translation>уже существует</translation>
    </message>
    <message>
        <source>%1: no such folder</source>
        <translation>%1: нет такой папки</translation>
    </message>
    <message>
        <source>%1: is a file, not a folder</source>
        <translation>%1: это файл, а не папка</translation>
    </message>
    <message>
        <source>%1: cannot be written: %2</source>
        <translation>%1: запись невозможна: %2</translation>
    </message>
    <message>
        <source>%1: %2 MiB free, the gauges&apos; memory may need %3 MiB</source>
        <translation>%1: свободно %2 МиБ, памяти приборов может потребоваться %3 МиБ</translation>
    </message>
    <message>
        <source>line %1 is not a number: &quot;%2&quot;</source>
        <translation>строка %1 — не число: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 numbers, %2 needed</source>
        <translation>чисел: %1, нужно %2</translation>
    </message>
    <message>
        <source>line %1 is no 64-bit counter value: %2</source>
        <translation>строка %1 — не значение 64-битного счётчика: %2</translation>
    </message>
    <message>
        <source>No file name was given</source>
        <translation>Имя файла не задано</translation>
    </message>
    <message>
        <source>The header gives %1 bytes but the payload has %2</source>
        <translation>В заголовке указано байт: %1, а в данных их %2</translation>
    </message>
    <message>
        <source>A payload of %1 bytes is larger than a gauge can hold</source>
        <translation>Данные в %1 байт больше, чем может хранить прибор</translation>
    </message>
    <message>
        <source>The data could not be compressed</source>
        <translation>Данные не удалось сжать</translation>
    </message>
    <message>
        <source>A container of type %1 has no dump file layout</source>
        <translation>Для контейнера типа %1 нет формата файла дампа</translation>
    </message>
    <message>
        <source>the start time %1 does not exist in the time zone %2: its clocks skip it</source>
        <translation>время начала %1 не существует в часовом поясе %2: часы его пропускают</translation>
    </message>
    <message>
        <source>the end time %1 does not exist in the time zone %2: its clocks skip it</source>
        <translation>время конца %1 не существует в часовом поясе %2: часы его пропускают</translation>
    </message>
</context>
<context>
    <name>ToolInfoDlg</name>
    <message>
        <source>Tool information</source>
        <translation>Сведения о приборе</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Hard Version:</source>
        <translation>Версия прибора:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>Serial Number:</source>
        <translation>Серийный номер:</translation>
    </message>
    <message>
        <source>Soft Version:</source>
        <translation>Версия прошивки:</translation>
    </message>
</context>
<context>
    <name>ToolWidget</name>
    <message>
        <source>Interface:</source>
        <translation>Интерфейс:</translation>
    </message>
    <message>
        <source>SN:</source>
        <translation>Зав. №:</translation>
    </message>
    <message>
        <source>status</source>
        <translation>статус</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Прибор</translation>
    </message>
</context>
<context>
    <name>aboutDlg</name>
    <message>
        <source>About Vandrel</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Please visit</source>
        <translation>Посетите</translation>
    </message>
</context>
<context>
    <name>TuvoAppClass</name>
    <message>
        <source>Read data</source>
        <translation>Читать данные</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Помощь</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Clean memory</source>
        <translation>Очистка памяти</translation>
    </message>
    <message>
        <source>Cyclogramma</source>
        <translation>Циклограмма</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Прибор</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Программировать</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Читать данные</translation>
    </message>
    <message>
        <source>Read memory dump</source>
        <translation>Считать дамп с памяти</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Refresh tool list</source>
        <translation>Обновить список приборов</translation>
    </message>
    <message>
        <source>Save &amp;as LAS file</source>
        <translation>Сокранить &amp;как LAS файл</translation>
    </message>
    <message>
        <source>Save as &amp;TAB file</source>
        <translation>Сокранить как &amp;Tab файл</translation>
    </message>
    <message>
        <source>Save as BSP file</source>
        <translation>Сокранить как Bsp файл</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Start work</source>
        <translation>Запустить прибор</translation>
    </message>
    <message>
        <source>Tool information</source>
        <translation>Сведения о приборе</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Приборы</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
</context>
<context>
    <name>JobSummary</name>
    <message numerus="yes">
        <source>Read: %n file(s) written</source>
        <translation>
            <numerusform>Чтение: записан %n файл</numerusform>
            <numerusform>Чтение: записано %n файла</numerusform>
            <numerusform>Чтение: записано %n файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Dump: %n file(s) written</source>
        <translation>
            <numerusform>Дамп: записан %n файл</numerusform>
            <numerusform>Дамп: записано %n файла</numerusform>
            <numerusform>Дамп: записано %n файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Started: %n gauge(s)</source>
        <translation>
            <numerusform>Запущен %n прибор</numerusform>
            <numerusform>Запущено %n прибора</numerusform>
            <numerusform>Запущено %n приборов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Erased: %n gauge(s)</source>
        <translation>
            <numerusform>Очищен %n прибор</numerusform>
            <numerusform>Очищено %n прибора</numerusform>
            <numerusform>Очищено %n приборов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n gauge(s) failed</source>
        <translation>
            <numerusform>%n прибор с ошибкой</numerusform>
            <numerusform>%n прибора с ошибкой</numerusform>
            <numerusform>%n приборов с ошибкой</numerusform>
        </translation>
    </message>
    <message>
        <source>The job did not succeed on every tool:</source>
        <translation>Задание выполнено не на всех приборах:</translation>
    </message>
</context>
<context>
    <name>TuvoApp</name>
    <message>
        <source>%1 is still being written. Stop the export and close?</source>
        <translation>%1 ещё записывается. Прервать экспорт и закрыть окно?</translation>
    </message>
    <message>
        <source>%1 was not written: %2</source>
        <translation>%1 не записан: %2</translation>
    </message>
    <message>
        <source>Export cancelled: %1 was not written</source>
        <translation>Экспорт отменён: %1 не записан</translation>
    </message>
    <message>
        <source>Gradient survey...</source>
        <translation>Градиентное исследование...</translation>
    </message>
    <message>
        <source>Stops of the log shown at their depths: gradients, fluid level, datum pressure</source>
        <translation>Остановки прибора в показанной записи на их глубинах: градиенты, уровень раздела, давление на глубине приведения</translation>
    </message>
    <message>
        <source>Gradient survey</source>
        <translation>Градиентное исследование</translation>
    </message>
    <message>
        <source>Data pack...</source>
        <translation>Пакет данных...</translation>
    </message>
    <message>
        <source>One zip for the client: report, LAS and CSV of each log, the data files, checksums</source>
        <translation>Один архив для заказчика: отчёт, LAS и CSV каждой записи, файлы данных, контрольные суммы</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
    <message>
        <source>Archive...</source>
        <translation>Архив...</translation>
    </message>
    <message>
        <source>Not archived: the archive location in Settings › Archive is wrong: %1</source>
        <translation>Не сохранено в архив: неверное место архива в Настройки › Архив: %1</translation>
    </message>
    <message>
        <source>Not archived: no gauge drivers are loaded to read the files with</source>
        <translation>Не сохранено в архив: не загружены драйверы приборов, чтобы прочитать файлы</translation>
    </message>
    <message>
        <source>Calibration:</source>
        <translation>Калибровка:</translation>
    </message>
    <message>
        <source>The archive location in Settings › Archive is wrong: %1</source>
        <translation>Неверное место архива в Настройки › Архив: %1</translation>
    </message>
    <message>
        <source>Looking up the gauges&apos; calibration dates…</source>
        <translation>Поиск дат калибровки приборов…</translation>
    </message>
    <message>
        <source>Job log</source>
        <translation>Журнал заданий</translation>
    </message>
    <message>
        <source>Save as CSV file</source>
        <translation>Сохранить как CSV файл</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разность</translation>
    </message>
    <message>
        <source>Pressure of each further log minus the first one&apos;s</source>
        <translation>Давление каждого следующего журнала минус давление первого</translation>
    </message>
    <message>
        <source>Correct clock</source>
        <translation>Поправить часы</translation>
    </message>
    <message>
        <source>Shift each log by the gauge clock offset its read noted</source>
        <translation>Сдвинуть каждый журнал на уход часов прибора, записанный при чтении</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Последние файлы</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Часовой пояс</translation>
    </message>
    <message>
        <source>No longer there: %1</source>
        <translation>Файла больше нет: %1</translation>
    </message>
    <message>
        <source>The computer&apos;s zone</source>
        <translation>Пояс компьютера</translation>
    </message>
    <message>
        <source>Other zone...</source>
        <translation>Другой пояс...</translation>
    </message>
    <message>
        <source>Not data files, not opened: %1</source>
        <translation>Не файлы данных, не открыты: %1</translation>
    </message>
    <message>
        <source>These files could not be opened:</source>
        <translation>Эти файлы не удалось открыть:</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Записан файл: %1</translation>
    </message>
    <message>
        <source>A gauge port cannot be opened: %1 -- %2</source>
        <translation>Порт прибора не открывается: %1 -- %2</translation>
    </message>
    <message>
        <source>Analyse a period...</source>
        <translation>Анализ периода...</translation>
    </message>
    <message>
        <source>Compare two gauges...</source>
        <translation>Сравнить два манометра...</translation>
    </message>
    <message>
        <source>Two logs open as gauges run in tandem: their difference, its drift and the verdict</source>
        <translation>Два открытых журнала как манометры в тандеме: их разность, её дрейф и заключение</translation>
    </message>
    <message>
        <source>Tandem gauges</source>
        <translation>Манометры в тандеме</translation>
    </message>
    <message>
        <source>Build-ups and draw-downs of the log shown: derivative, semilog fit</source>
        <translation>Восстановления и снижения давления показанного журнала: производная, полулогарифмический подбор</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Анализ</translation>
    </message>
    <message>
        <source>Opening cancelled; the logs shown are as they were</source>
        <translation>Открытие отменено; показанные данные не изменились</translation>
    </message>
</context>
<context>
    <name>ToolList</name>
    <message>
        <source>%1: cannot be opened</source>
        <translation>%1: не открывается</translation>
    </message>
</context>
<context>
    <name>CycloGrammaEditor</name>
    <message>
        <source>%1 d %2:%3:%4</source>
        <translation>%1 сут %2:%3:%4</translation>
    </message>
    <message>
        <source>Select the gauges to program first.</source>
        <translation>Сначала выберите приборы для программирования.</translation>
    </message>
    <message>
        <source>The program has %1 steps; the selected gauges take at most %2.</source>
        <translation>В программе шагов: %1; выбранные приборы принимают не более %2.</translation>
    </message>
    <message>
        <source>%1 SN %2</source>
        <translation>%1 зав. № %2</translation>
    </message>
    <message numerus="yes">
        <source>No gauge is selected. The program stays in the editor for the gauges you select: %n step(s), %1.</source>
        <translation>
            <numerusform>Прибор не выбран. Программа остаётся в редакторе для приборов, которые вы выберете: %n шаг, %1.</numerusform>
            <numerusform>Прибор не выбран. Программа остаётся в редакторе для приборов, которые вы выберете: %n шага, %1.</numerusform>
            <numerusform>Прибор не выбран. Программа остаётся в редакторе для приборов, которые вы выберете: %n шагов, %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 SN %2: no program</source>
        <translation>%1 зав. № %2: программы нет</translation>
    </message>
    <message>
        <source>%1 SN %2: program %3, ends %4 if started now</source>
        <translation>%1 зав. № %2: программа %3, при запуске сейчас закончится %4</translation>
    </message>
    <message>
        <source>Cyclogram editor</source>
        <translation>Редактор циклограммы</translation>
    </message>
</context>
<context>
    <name>ProgramFileActions</name>
    <message>
        <source>Cyclogram files (*.txt);;All files (*)</source>
        <translation>Файлы циклограмм (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Cyclogram files (*.txt)</source>
        <translation>Файлы циклограмм (*.txt)</translation>
    </message>
    <message>
        <source>The gauges&apos; columns differ, and a cyclogram file holds one program. Choose the gauge whose column is saved; the other gauges&apos; columns are not saved.</source>
        <translation>Столбцы приборов различаются, а файл циклограммы хранит одну программу. Выберите прибор, чей столбец сохранить; столбцы остальных приборов не сохраняются.</translation>
    </message>
    <message>
        <source>Save program...</source>
        <translation>Сохранить программу...</translation>
    </message>
    <message>
        <source>Load program...</source>
        <translation>Загрузить программу...</translation>
    </message>
    <message>
        <source>Save program</source>
        <translation>Сохранение программы</translation>
    </message>
    <message>
        <source>There is no program to save: select a gauge and enter its steps.</source>
        <translation>Нет программы для сохранения: выберите прибор и задайте шаги.</translation>
    </message>
    <message>
        <source>This program cannot be saved as a cyclogram file: %1</source>
        <translation>Эту программу нельзя сохранить в файл циклограммы: %1</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 уже существует. Заменить?</translation>
    </message>
    <message>
        <source>%1 was not written: %2</source>
        <translation>%1 не записан: %2</translation>
    </message>
    <message>
        <source>Load program</source>
        <translation>Загрузка программы</translation>
    </message>
</context>
<context>
    <name>TuvoK1_version_1</name>
    <message>
        <source>On/Off</source>
        <translation>Вкл/Выкл</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Непрерывный</translation>
    </message>
</context>
<context>
    <name>TuvoK2_version_6_0</name>
    <message>
        <source>On/Off</source>
        <translation>Вкл/Выкл</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Непрерывный</translation>
    </message>
</context>
<context>
    <name>DataFileOpener</name>
    <message>
        <source>no driver reads this file</source>
        <translation>ни один драйвер не читает этот файл</translation>
    </message>
    <message>
        <source>%1; nor is it a table with a header naming a time column and a Pressure [unit] column, nor a LAS file</source>
        <translation>%1; это и не таблица с заголовком, называющим столбец времени и столбец Pressure [единица], и не файл LAS</translation>
    </message>
    <message>
        <source>the open was cancelled</source>
        <translation>открытие отменено</translation>
    </message>
</context>
<context>
    <name>JobLogPanel</name>
    <message>
        <source>Start</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Стирание</translation>
    </message>
    <message>
        <source>Memory dump</source>
        <translation>Дамп памяти</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clear the job log</source>
        <translation>Очистить журнал заданий</translation>
    </message>
</context>
<context>
    <name>GaugeResult</name>
    <message>
        <source>read %1 pages</source>
        <translation>прочитано страниц: %1</translation>
    </message>
    <message>
        <source>continued from page %1</source>
        <translation>продолжено со страницы %1</translation>
    </message>
    <message>
        <source>memory erased</source>
        <translation>память стёрта</translation>
    </message>
    <message>
        <source>program written</source>
        <translation>программа записана</translation>
    </message>
    <message>
        <source>clock set</source>
        <translation>часы установлены</translation>
    </message>
    <message>
        <source>recording stopped</source>
        <translation>запись остановлена</translation>
    </message>
    <message>
        <source>kept %1 pages; the next read continues from page %2</source>
        <translation>сохранено страниц: %1; следующее чтение продолжится со страницы %2</translation>
    </message>
    <message>
        <source>the link re-sent %1% of its requests: unreliable</source>
        <translation>связь повторила %1% запросов: ненадежна</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Not done: the job stopped at another tool's failure</source>
        <translation>Не выполнено: задание остановлено из-за ошибки другого прибора</translation>
    </message>
    <message>
        <source>The tool is no longer connected</source>
        <translation>Прибор отключен</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <source>The tool does not stop recording</source>
        <translation>Прибор не останавливает запись</translation>
    </message>
    <message>
        <source>File not written</source>
        <translation>Файл не записан</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
</context>
<context>
    <name>CombinedPlot</name>
    <message>
        <source>first log</source>
        <translation>первый журнал</translation>
    </message>
    <message>
        <source>No pressure difference of %1 and %2: the logs do not overlap in time.</source>
        <translation>Нет разности давлений %1 и %2: журналы не перекрываются по времени.</translation>
    </message>
    <message>
        <source>No pressure difference of %1 and %2: a log has no pressure channel.</source>
        <translation>Нет разности давлений %1 и %2: в журнале нет канала давления.</translation>
    </message>
    <message>
        <source>Pressure difference</source>
        <translation>Разность давлений</translation>
    </message>
    <message>
        <source>plot</source>
        <translation>график</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Документ PDF (*.pdf)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>Рисунок SVG (*.svg)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>Cannot save the plot as %1: %2</source>
        <translation>Не удалось сохранить график как %1: %2</translation>
    </message>
</context>
<context>
    <name>PlotHeaderText</name>
    <message>
        <source>no samples</source>
        <translation>нет отсчётов</translation>
    </message>
    <message>
        <source>read %1, clock offset %2 s</source>
        <translation>прочитан %1, уход часов %2 с</translation>
    </message>
    <message>
        <source>the read record disagrees, its clock offset is not applied: %1</source>
        <translation>запись о чтении не сходится, уход часов из неё не учитывается: %1</translation>
    </message>
</context>
<context>
    <name>PressureDifference</name>
    <message>
        <source>Pressure difference</source>
        <translation>Разность давлений</translation>
    </message>
</context>
<context>
    <name>DamageText</name>
    <message>
        <source>damaged: ends at byte %1 of %2</source>
        <translation>поврежден: обрывается на байте %1 из %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages failed their checksum: %3 samples missing</source>
        <translation>%1 из %2 страниц не прошли проверку контрольной суммы: недостает %3 измерений</translation>
    </message>
    <message>
        <source>the file holds no calibration: raw signals only</source>
        <translation>в файле нет калибровки: только исходные сигналы</translation>
    </message>
    <message>
        <source>the calibration block is damaged: raw signals only</source>
        <translation>блок калибровки поврежден: только исходные сигналы</translation>
    </message>
    <message>
        <source>the calibration has coefficients out of range: raw signals only</source>
        <translation>коэффициенты калибровки вне допустимого диапазона: только исходные сигналы</translation>
    </message>
    <message>
        <source>the file could not be read or its data restored (the diagnostic log says why)</source>
        <translation>файл не удалось прочитать или восстановить его данные (причина в диагностическом журнале)</translation>
    </message>
    <message>
        <source>the file is not a data file of this gauge model</source>
        <translation>файл не является файлом данных этой модели прибора</translation>
    </message>
    <message>
        <source>the file was replaced by another one while it was opened</source>
        <translation>файл был заменен другим во время открытия</translation>
    </message>
    <message>
        <source>the file holds no data: its blocks are incomplete</source>
        <translation>в файле нет данных: его блоки неполны</translation>
    </message>
    <message>
        <source>damaged: the file ends before the end of its compressed data: all %1 bytes came out, but the check value that proves them is missing</source>
        <translation>поврежден: файл обрывается раньше конца сжатых данных: все %1 байт получены, но контрольное значение, подтверждающее их, отсутствует</translation>
    </message>
    <message>
        <source>damaged: the header gives a length of %1 bytes, more than the %2 a gauge can hold</source>
        <translation>поврежден: заголовок указывает длину %1 байт, больше %2, которые может хранить прибор</translation>
    </message>
    <message>
        <source>damaged: %1 bytes of compressed data cannot hold only the %2 bytes the header gives</source>
        <translation>поврежден: %1 байт сжатых данных не могут содержать всего %2 байт, указанных в заголовке</translation>
    </message>
    <message>
        <source>the file could not be read: %1</source>
        <translation>файл не удалось прочитать: %1</translation>
    </message>
    <message>
        <source>damaged: the compressed data hold more than the %1 bytes the header gives</source>
        <translation>поврежден: сжатые данные содержат больше %1 байт, указанных в заголовке</translation>
    </message>
    <message>
        <source>damaged: the compressed data hold %1 bytes, the header gives %2</source>
        <translation>поврежден: сжатые данные содержат %1 байт, в заголовке указано %2</translation>
    </message>
    <message>
        <source>damaged: the check value of the compressed data does not match the %1 bytes they hold</source>
        <translation>поврежден: контрольное значение сжатых данных не совпадает с содержащимися в них %1 байтами</translation>
    </message>
    <message>
        <source>damaged: the compressed data are corrupt after %1 of %2 bytes</source>
        <translation>поврежден: сжатые данные испорчены после %1 из %2 байт</translation>
    </message>
    <message>
        <source>%1 bytes after the end of the compressed data, from byte %2 of the file on, are no part of it and were left out</source>
        <translation>%1 байт после конца сжатых данных, начиная с байта %2 файла, к ним не относятся и пропущены</translation>
    </message>
    <message>
        <source>a %1 memory dump that is too short: %2 bytes of the %3 expected</source>
        <translation>слишком короткий дамп памяти %1: %2 байт из ожидаемых %3</translation>
    </message>
    <message>
        <source>program step %1 has an averaging count of %2, above the model&apos;s limit of %3: its samples are divided by it as stored and are likely wrong</source>
        <translation>у шага программы %1 число усреднений %2, больше предела модели %3: его измерения поделены на это число, как записано, и, вероятно, неверны</translation>
    </message>
</context>
<context>
    <name>ProgressForm</name>
    <message>
        <source>Progress</source>
        <translation>Ход работы</translation>
    </message>
    <message>
        <source>%1 spent</source>
        <translation>прошло %1</translation>
    </message>
    <message>
        <source>%1, about %2 left</source>
        <translation>%1, осталось около %2</translation>
    </message>
    <message>
        <source>%1, %2% re-sent</source>
        <translation>%1, повторено %2%</translation>
    </message>
    <message>
        <source>ProgressDialog</source>
        <translation>Окно хода работы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>GaugeHeaderText</name>
    <message>
        <source>SN:</source>
        <translation>Зав. №:</translation>
    </message>
</context>
<context>
    <name>CyclogramFile</name>
    <message>
        <source>duration &quot;%1&quot; is too long</source>
        <translation>длительность &quot;%1&quot; слишком велика</translation>
    </message>
    <message>
        <source>duration &quot;%1&quot; is neither seconds nor parts such as 2h30m</source>
        <translation>длительность &quot;%1&quot; — не число секунд и не части вида 2h30m</translation>
    </message>
    <message>
        <source>holds a NUL byte</source>
        <translation>содержит нулевой байт</translation>
    </message>
    <message>
        <source>is not UTF-8 text</source>
        <translation>не текст в UTF-8</translation>
    </message>
    <message>
        <source>the program has no step</source>
        <translation>в программе нет ни одного шага</translation>
    </message>
    <message>
        <source>a program has at most %1 steps</source>
        <translation>в программе может быть не более %1 шагов</translation>
    </message>
    <message>
        <source>the duration must not be zero</source>
        <translation>длительность не должна быть нулевой</translation>
    </message>
    <message>
        <source>sampling on or off is missing</source>
        <translation>не указано, включены ли измерения: &quot;on&quot; или &quot;off&quot;</translation>
    </message>
    <message>
        <source>sampling is &quot;%1&quot;, not on or off</source>
        <translation>измерения: &quot;%1&quot; вместо &quot;on&quot; или &quot;off&quot;</translation>
    </message>
    <message>
        <source>expected 4 fields (duration, sampling, interval, continuous), found %1</source>
        <translation>ожидалось 4 поля (длительность, измерения, период, непрерывный режим), найдено %1</translation>
    </message>
    <message>
        <source>interval &quot;%1&quot; is not a number of seconds from %2 to %3</source>
        <translation>период &quot;%1&quot; — не число секунд от %2 до %3</translation>
    </message>
    <message>
        <source>continuous is &quot;%1&quot;, not on or off</source>
        <translation>непрерывный режим: &quot;%1&quot; вместо &quot;on&quot; или &quot;off&quot;</translation>
    </message>
    <message>
        <source>continuous mode needs sampling on</source>
        <translation>непрерывному режиму нужны включённые измерения</translation>
    </message>
    <message>
        <source>continuous mode needs an interval from %1 to %2 seconds</source>
        <translation>непрерывному режиму нужен период от %1 до %2 секунд</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
</context>
<context>
    <name>PlotImageWriter</name>
    <message>
        <source>Cannot save the plot as %1: the name must end in .png, .pdf or .svg</source>
        <translation>Нельзя сохранить график как %1: имя должно оканчиваться на .png, .pdf или .svg</translation>
    </message>
    <message>
        <source>Cannot save the plot as %1: the plot has no size yet</source>
        <translation>Нельзя сохранить график как %1: у графика ещё нет размера</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>drawing it as %1 failed</source>
        <translation>не удалось нарисовать его в формате %1</translation>
    </message>
    <message>
        <source>Cannot save the plot as %1: %2</source>
        <translation>Нельзя сохранить график как %1: %2</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Документ PDF (*.pdf)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>Рисунок SVG (*.svg)</translation>
    </message>
</context>
<context>
    <name>TuvoKX_ImportCSV</name>
    <message>
        <source>more than %1 rows: the rest of the file is not read</source>
        <translation>больше %1 строк: остаток файла не прочитан</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot;</source>
        <translation>строка %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>not a gauge table: %1</source>
        <translation>не таблица прибора: %1</translation>
    </message>
    <message>
        <source>lines skipped that are no rows of three numbers: %1 (the first: %2)</source>
        <translation>пропущено строк, не состоящих из трёх чисел: %1 (первая: %2)</translation>
    </message>
    <message>
        <source>the table ends at the blank line %1; lines after it not read: %2</source>
        <translation>таблица кончается пустой строкой %1; строк после неё не прочитано: %2</translation>
    </message>
    <message>
        <source>rows skipped whose temperature signal has no temperature in the ratio form: %1</source>
        <translation>пропущено строк, в которых сигнал температуры не даёт температуры по формуле отношения: %1</translation>
    </message>
    <message>
        <source>coefficients not used: %1</source>
        <translation>коэффициенты не использованы: %1</translation>
    </message>
</context>
<context>
    <name>IJobManager</name>
    <message>
        <source>A job is running on the tools: wait for its end.</source>
        <translation>Приборы заняты заданием: дождитесь его окончания.</translation>
    </message>
</context>
<context>
    <name>GaugeLines</name>
    <message>
        <source>recording</source>
        <translation>идет запись</translation>
    </message>
    <message>
        <source>contents unknown</source>
        <translation>содержимое неизвестно</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>память пуста</translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) of data</source>
        <translation>
            <numerusform>%n страница данных</numerusform>
            <numerusform>%n страницы данных</numerusform>
            <numerusform>%n страниц данных</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s), %1 of data</source>
        <translation>
            <numerusform>%n страница, %1 данных</numerusform>
            <numerusform>%n страницы, %1 данных</numerusform>
            <numerusform>%n страниц, %1 данных</numerusform>
        </translation>
    </message>
    <message>
        <source>continuing an interrupted read from page %1</source>
        <translation>продолжение прерванного чтения со страницы %1</translation>
    </message>
    <message>
        <source>%1 d %2 h %3 min</source>
        <translation>%1 д %2 ч %3 мин</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
</context>
<context>
    <name>ReadRecordCheck</name>
    <message>
        <source>the data file cannot be read to compare: %1</source>
        <translation>файл данных не читается для сверки: %1</translation>
    </message>
    <message>
        <source>the data file has %1 bytes, the record says %2</source>
        <translation>в файле данных %1 байт, в записи указано %2</translation>
    </message>
    <message>
        <source>the data file&apos;s SHA-256 is not the record&apos;s</source>
        <translation>SHA-256 файла данных не совпадает с записанной</translation>
    </message>
    <message>
        <source>its clock offset %1 s is not the gauge clock minus the read time, %2 s</source>
        <translation>уход часов %1 с в ней не равен разности часов прибора и времени чтения, %2 с</translation>
    </message>
    <message>
        <source>its clock offset %1 s is more than %2 years</source>
        <translation>уход часов %1 с в ней больше %2 лет</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>is too large: %1 bytes, at most %2 are read</source>
        <translation>слишком велик: %1 байт, читается не более %2</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>нет такого файла</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>is too large: more than %1 bytes</source>
        <translation>слишком велик: более %1 байт</translation>
    </message>
</context>
<context>
    <name>LasImport</name>
    <message>
        <source>the LAS file&apos;s NULL value is no number: %1</source>
        <translation>значение NULL в файле LAS не число: %1</translation>
    </message>
    <message>
        <source>a LAS file without its data section (~A)</source>
        <translation>файл LAS без раздела данных (~A)</translation>
    </message>
    <message>
        <source>a wrapped LAS file (WRAP YES) is not read</source>
        <translation>файл LAS с переносом строк (WRAP YES) не читается</translation>
    </message>
    <message>
        <source>the LAS file names no curves</source>
        <translation>в файле LAS нет кривых</translation>
    </message>
    <message>
        <source>the LAS file is not indexed by time: its index is %1 [%2]</source>
        <translation>файл LAS проиндексирован не по времени: его индекс %1 [%2]</translation>
    </message>
    <message>
        <source>the LAS file has no pressure curve in a unit we know (%1)</source>
        <translation>в файле LAS нет кривой давления в известной единице (%1)</translation>
    </message>
    <message>
        <source>the LAS file's start date is not read: %1</source>
        <translation>дата начала файла LAS не прочитана: %1</translation>
    </message>
    <message>
        <source>the LAS file has no rows of data that could be read</source>
        <translation>в файле LAS нет читаемых строк данных</translation>
    </message>
    <message>
        <source>LAS rows left out that could not be read or hold the null value: %1</source>
        <translation>пропущены строки LAS, нечитаемые или с пустым значением: %1</translation>
    </message>
    <message>
        <source>rows left out whose time goes back: %1</source>
        <translation>пропущены строки, время которых идёт назад: %1</translation>
    </message>
</context>
<context>
    <name>PeriodDiagnostics</name>
    <message>
        <source>the log has no pressure in a unit we know</source>
        <translation>в журнале нет давления в известной единице</translation>
    </message>
    <message>
        <source>no sample at or before the period's start</source>
        <translation>нет замера в начале периода или до него</translation>
    </message>
    <message>
        <source>the period holds %1 samples after its start; at least %2 are needed</source>
        <translation>в периоде %1 замеров после начала; нужно не меньше %2</translation>
    </message>
</context>
<context>
    <name>RateHistory</name>
    <message>
        <source>line %1: not a time and a rate: %2</source>
        <translation>строка %1: не время и дебит: %2</translation>
    </message>
    <message>
        <source>line %1: the time is not after the line before</source>
        <translation>строка %1: время не позже предыдущей строки</translation>
    </message>
    <message>
        <source>no rates in the file</source>
        <translation>в файле нет дебитов</translation>
    </message>
    <message>
        <source>the rate does not change where the period starts</source>
        <translation>дебит не меняется в начале периода</translation>
    </message>
</context>
<context>
    <name>SemilogFit</name>
    <message>
        <source>the fit range %1 h to %2 h is not inside the period (%3 h to %4 h)</source>
        <translation>диапазон подбора от %1 ч до %2 ч не внутри периода (от %3 ч до %4 ч)</translation>
    </message>
    <message>
        <source>the fit range %1 h to %2 h holds fewer than two samples at different times</source>
        <translation>в диапазоне подбора от %1 ч до %2 ч меньше двух замеров с разным временем</translation>
    </message>
    <message>
        <source>the fitted line does not rise with time as a build-up does</source>
        <translation>подобранная прямая не растёт со временем, как при восстановлении</translation>
    </message>
    <message>
        <source>the fitted line does not fall with time as a draw-down does</source>
        <translation>подобранная прямая не падает со временем, как при отборе</translation>
    </message>
</context>
<context>
    <name>TimedTableImport</name>
    <message>
        <source>the header names no time column (Time, Date or Time [s], Time [h])</source>
        <translation>в заголовке нет столбца времени (Time, Date или Time [s], Time [h])</translation>
    </message>
    <message>
        <source>unknown unit of the time column: %1</source>
        <translation>неизвестная единица столбца времени: %1</translation>
    </message>
    <message>
        <source>the header names no pressure column (Pressure [unit])</source>
        <translation>в заголовке нет столбца давления (Pressure [единица])</translation>
    </message>
    <message>
        <source>unknown pressure unit: %1 (%2)</source>
        <translation>неизвестная единица давления: %1 (%2)</translation>
    </message>
    <message>
        <source>no header line naming a time and a pressure column</source>
        <translation>нет строки заголовка со столбцами времени и давления</translation>
    </message>
    <message>
        <source>no row of the table could be read (the first: line %1)</source>
        <translation>ни одна строка таблицы не прочитана (первая: строка %1)</translation>
    </message>
    <message>
        <source>the table has no rows</source>
        <translation>в таблице нет строк</translation>
    </message>
    <message>
        <source>rows left out that could not be read: %1 (the first: line %2)</source>
        <translation>пропущены нечитаемые строки: %1 (первая: строка %2)</translation>
    </message>
    <message>
        <source>rows left out whose time goes back: %1</source>
        <translation>пропущены строки, время которых идёт назад: %1</translation>
    </message>
</context>
<context>
    <name>PlotSaveDialog</name>
    <message>
        <source>Save plot as...</source>
        <translation>Сохранить график как...</translation>
    </message>
    <message>
        <source>Save plot</source>
        <translation>Сохранить график</translation>
    </message>
</context>
<context>
    <name>PeriodAnalysis</name>
    <message>
        <source>the production hours must be above 0</source>
        <translation>время добычи должно быть больше 0</translation>
    </message>
    <message>
        <source>no log is shown</source>
        <translation>журнал не показан</translation>
    </message>
    <message>
        <source>the smoothing L must be 0 or above</source>
        <translation>сглаживание L должно быть не меньше 0</translation>
    </message>
    <message>
        <source>the period must end after its start</source>
        <translation>период должен кончаться после своего начала</translation>
    </message>
    <message>
        <source>no radial flow found: give the fit range</source>
        <translation>радиальный приток не найден: задайте диапазон подбора</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Дебит</translation>
    </message>
    <message>
        <source>Formation volume factor</source>
        <translation>Объёмный коэффициент</translation>
    </message>
    <message>
        <source>Viscosity</source>
        <translation>Вязкость</translation>
    </message>
    <message>
        <source>Net thickness</source>
        <translation>Эффективная толщина</translation>
    </message>
    <message>
        <source>Porosity</source>
        <translation>Пористость</translation>
    </message>
    <message>
        <source>Total compressibility</source>
        <translation>Общая сжимаемость</translation>
    </message>
    <message>
        <source>Well radius</source>
        <translation>Радиус скважины</translation>
    </message>
    <message>
        <source>the porosity is a fraction below 1</source>
        <translation>пористость — доля меньше 1</translation>
    </message>
    <message>
        <source>%1 must be given, above 0</source>
        <translation>%1: нужно значение больше 0</translation>
    </message>
</context>
<context>
    <name>AnalysisUnits</name>
    <message>
        <source>MPa</source>
        <translation>МПа</translation>
    </message>
    <message>
        <source>atm</source>
        <translation>атм</translation>
    </message>
    <message>
        <source>h</source>
        <translation>ч</translation>
    </message>
    <message>
        <source>STB/d</source>
        <translation>ст. барр./сут</translation>
    </message>
    <message>
        <source>m³/d</source>
        <translation>м³/сут</translation>
    </message>
    <message>
        <source>cp</source>
        <translation>сП</translation>
    </message>
    <message>
        <source>mPa·s</source>
        <translation>мПа·с</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>фут</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>1/psi</source>
        <translation>1/psi</translation>
    </message>
    <message>
        <source>1/MPa</source>
        <translation>1/МПа</translation>
    </message>
    <message>
        <source>md</source>
        <translation>мД</translation>
    </message>
</context>
<context>
    <name>LogLogPlot</name>
    <message>
        <source>Elapsed time, %1</source>
        <translation>Время от начала, %1</translation>
    </message>
    <message>
        <source>Pressure change and derivative, %1</source>
        <translation>Изменение давления и производная, %1</translation>
    </message>
    <message>
        <source>Pressure change</source>
        <translation>Изменение давления</translation>
    </message>
    <message>
        <source>Bourdet derivative</source>
        <translation>Производная Бурде</translation>
    </message>
    <message>
        <source>end of storage</source>
        <translation>конец влияния ствола</translation>
    </message>
    <message>
        <source>Δt %1 %2
%3 %4</source>
        <translation>Δt %1 %2
%3 %4</translation>
    </message>
    <message>
        <source>log-log plot</source>
        <translation>билогарифмический график</translation>
    </message>
</context>
<context>
    <name>SemilogPlot</name>
    <message>
        <source>Horner time (superposition)</source>
        <translation>Время Хорнера (суперпозиция)</translation>
    </message>
    <message>
        <source>Equivalent time, %1</source>
        <translation>Эквивалентное время, %1</translation>
    </message>
    <message>
        <source>Pressure, %1</source>
        <translation>Давление, %1</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Давление</translation>
    </message>
    <message>
        <source>Horner line</source>
        <translation>Прямая Хорнера</translation>
    </message>
    <message>
        <source>MDH line</source>
        <translation>Прямая MDH</translation>
    </message>
    <message>
        <source>p*</source>
        <translation>p*</translation>
    </message>
    <message>
        <source>p1h</source>
        <translation>p1ч</translation>
    </message>
    <message>
        <source>Horner time %1</source>
        <translation>Время Хорнера %1</translation>
    </message>
    <message>
        <source>Δte %1 %2</source>
        <translation>Δtэ %1 %2</translation>
    </message>
    <message>
        <source>Horner plot</source>
        <translation>график Хорнера</translation>
    </message>
    <message>
        <source>MDH plot</source>
        <translation>график MDH</translation>
    </message>
</context>
<context>
    <name>AnalysisInputs</name>
    <message>
        <source>%1 is not a number: %2</source>
        <translation>%1 — не число: %2</translation>
    </message>
    <message>
        <source>choose the rates file</source>
        <translation>выберите файл дебитов</translation>
    </message>
    <message>
        <source>Rates file</source>
        <translation>Файл дебитов</translation>
    </message>
    <message>
        <source>Rates (*.csv *.txt);;All files (*)</source>
        <translation>Дебиты (*.csv *.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>One rate</source>
        <translation>Один дебит</translation>
    </message>
    <message>
        <source>Production time</source>
        <translation>Время добычи</translation>
    </message>
    <message>
        <source>a time and a rate on each line</source>
        <translation>в каждой строке время и дебит</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Выбрать...</translation>
    </message>
    <message>
        <source>Smoothing L</source>
        <translation>Сглаживание L</translation>
    </message>
    <message>
        <source>natural-log units of time</source>
        <translation>ед. натурального логарифма времени</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы</translation>
    </message>
    <message>
        <source>Oilfield</source>
        <translation>Промысловые</translation>
    </message>
    <message>
        <source>Metric</source>
        <translation>Метрические</translation>
    </message>
    <message>
        <source>fraction</source>
        <translation>доля</translation>
    </message>
    <message>
        <source>Fit range</source>
        <translation>Диапазон подбора</translation>
    </message>
    <message>
        <source>radial flow</source>
        <translation>радиальный приток</translation>
    </message>
    <message>
        <source>Over radial flow</source>
        <translation>По радиальному притоку</translation>
    </message>
</context>
<context>
    <name>AnalysisView</name>
    <message>
        <source>no draw-down or build-up found: type the period's start and end</source>
        <translation>снижение или восстановление давления не найдено: введите начало и конец периода</translation>
    </message>
    <message>
        <source>no time: %1 (a date and time as 2024-03-15T06:00:00, or hours after the first sample as 12.5h)</source>
        <translation>не время: %1 (дата и время как 2024-03-15T06:00:00 или часы после первого замера как 12.5h)</translation>
    </message>
    <message>
        <source>No fit: %1</source>
        <translation>Нет подбора: %1</translation>
    </message>
    <message>
        <source>No reservoir figures: %1</source>
        <translation>Нет параметров пласта: %1</translation>
    </message>
    <message>
        <source>Build-up of %1 %2, %3 samples</source>
        <translation>Восстановление давления: %1 %2, замеров: %3</translation>
    </message>
    <message>
        <source>Draw-down of %1 %2, %3 samples</source>
        <translation>Снижение давления: %1 %2, замеров: %3</translation>
    </message>
    <message>
        <source>Pressure at the start: %1 %2</source>
        <translation>Давление в начале: %1 %2</translation>
    </message>
    <message>
        <source>Wellbore storage ends at %1 %2</source>
        <translation>Влияние ствола скважины кончается на %1 %2</translation>
    </message>
    <message>
        <source>No wellbore storage (unit slope) at the start</source>
        <translation>Нет влияния ствола скважины (единичного наклона) в начале</translation>
    </message>
    <message>
        <source>Radial flow reached from %1 %2 to %3 %2</source>
        <translation>Радиальный приток от %1 %2 до %3 %2</translation>
    </message>
    <message>
        <source>Radial flow not reached</source>
        <translation>Радиальный приток не достигнут</translation>
    </message>
    <message>
        <source>Horner line from %1 %2 to %3 %2, %4 samples</source>
        <translation>Прямая Хорнера от %1 %2 до %3 %2, замеров: %4</translation>
    </message>
    <message>
        <source>MDH line from %1 %2 to %3 %2, %4 samples</source>
        <translation>Прямая MDH от %1 %2 до %3 %2, замеров: %4</translation>
    </message>
    <message>
        <source>Slope: %1 %2 per log cycle</source>
        <translation>Наклон: %1 %2 на логарифмический цикл</translation>
    </message>
    <message>
        <source>p*: %1 %2</source>
        <translation>p*: %1 %2</translation>
    </message>
    <message>
        <source>p1h: %1 %2</source>
        <translation>p1ч: %1 %2</translation>
    </message>
    <message>
        <source>Permeability: %1 %2</source>
        <translation>Проницаемость: %1 %2</translation>
    </message>
    <message>
        <source>Skin: %1</source>
        <translation>Скин-фактор: %1</translation>
    </message>
    <message>
        <source>Radius of investigation: %1 %2 at %3 %4</source>
        <translation>Радиус исследования: %1 %2 на %3 %4</translation>
    </message>
    <message>
        <source>build-up</source>
        <translation>восстановление</translation>
    </message>
    <message>
        <source>draw-down</source>
        <translation>снижение</translation>
    </message>
    <message>
        <source>Export the diagnostic table</source>
        <translation>Экспорт диагностической таблицы</translation>
    </message>
    <message>
        <source>diagnostics</source>
        <translation>диагностика</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 уже существует. Заменить?</translation>
    </message>
    <message>
        <source>The table could not be written to %1: %2</source>
        <translation>Не удалось записать таблицу в %1: %2</translation>
    </message>
    <message>
        <source>Periods found</source>
        <translation>Найденные периоды</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Period analysed</source>
        <translation>Анализируемый период</translation>
    </message>
    <message>
        <source>Build-up</source>
        <translation>Восстановление</translation>
    </message>
    <message>
        <source>Draw-down</source>
        <translation>Снижение</translation>
    </message>
    <message>
        <source>Start: a date and time, or hours after the first sample as 12.5h</source>
        <translation>Начало: дата и время или часы после первого замера как 12.5h</translation>
    </message>
    <message>
        <source>End: a date and time, or hours after the first sample as 12.5h</source>
        <translation>Конец: дата и время или часы после первого замера как 12.5h</translation>
    </message>
    <message>
        <source>Export table as CSV...</source>
        <translation>Экспорт таблицы в CSV...</translation>
    </message>
</context>
<context>
    <name>ValueCheck</name>
    <message>
        <source>values no gauge records, kept as stored: %1</source>
        <translation>значения, которые прибор не может записать, оставлены как есть: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n sample(s) not later than the sample before, the first at %2 after %3</source>
        <translation>
            <numerusform>%1: %n измерение не позже предыдущего, первое в %2 после %3</numerusform>
            <numerusform>%1: %n измерения не позже предыдущего, первое в %2 после %3</numerusform>
            <numerusform>%1: %n измерений не позже предыдущего, первое в %2 после %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n sample(s) outside %2 to %3, the first at %4</source>
        <translation>
            <numerusform>%1: %n измерение вне диапазона от %2 до %3, первое в %4</numerusform>
            <numerusform>%1: %n измерения вне диапазона от %2 до %3, первое в %4</numerusform>
            <numerusform>%1: %n измерений вне диапазона от %2 до %3, первое в %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n sample(s) outside the sensor&apos;s %2 to %3 %4, the first at %5: %6 %4</source>
        <translation>
            <numerusform>%1: %n измерение вне диапазона датчика от %2 до %3 %4, первое в %5: %6 %4</numerusform>
            <numerusform>%1: %n измерения вне диапазона датчика от %2 до %3 %4, первое в %5: %6 %4</numerusform>
            <numerusform>%1: %n измерений вне диапазона датчика от %2 до %3 %4, первое в %5: %6 %4</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ArchivePanel</name>
    <message>
        <source>The archive location is wrong: %1</source>
        <translation>Неверное место архива: %1</translation>
    </message>
    <message>
        <source>Archiving is off (Settings › Archive).</source>
        <translation>Архивирование выключено (Настройки › Архив).</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Поиск…</translation>
    </message>
    <message>
        <source>The archive could not be searched: %1</source>
        <translation>Не удалось выполнить поиск в архиве: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n run(s) found</source>
        <translation>
            <numerusform>Найдено %n чтение</numerusform>
            <numerusform>Найдено %n чтения</numerusform>
            <numerusform>Найдено %n чтений</numerusform>
        </translation>
    </message>
    <message>
        <source>Checking every archived file…</source>
        <translation>Проверка всех файлов архива…</translation>
    </message>
    <message>
        <source>The archive could not be checked: %1</source>
        <translation>Не удалось проверить архив: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) checked: every one as archived</source>
        <translation>
            <numerusform>Проверен %n файл: все совпадают с архивом</numerusform>
            <numerusform>Проверено %n файла: все совпадают с архивом</numerusform>
            <numerusform>Проверено %n файлов: все совпадают с архивом</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) checked, %1 missing or changed:</source>
        <translation>
            <numerusform>Проверен %n файл, отсутствуют или изменены: %1</numerusform>
            <numerusform>Проверено %n файла, отсутствуют или изменены: %1</numerusform>
            <numerusform>Проверено %n файлов, отсутствуют или изменены: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Заводской номер</translation>
    </message>
    <message>
        <source>Well</source>
        <translation>Скважина</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>To</source>
        <translation>По</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Show the selected run on the plot</source>
        <translation>Показать выбранное чтение на графике</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Hash every archived file again and name those missing or changed</source>
        <translation>Заново вычислить хэш каждого файла архива и назвать отсутствующие или изменённые</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Прочитан</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Зав. №</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Страницы</translation>
    </message>
    <message>
        <source>Clock offset, s</source>
        <translation>Уход часов, с</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
</context>
<context>
    <name>ArchiveSettingsDialog</name>
    <message>
        <source>Not an archive location: %1</source>
        <translation>Это не место архива: %1</translation>
    </message>
    <message>
        <source>Leave the password out of the location: it is read from ~/.pgpass or PGPASSWORD.</source>
        <translation>Уберите пароль из адреса: он берётся из ~/.pgpass или PGPASSWORD.</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
    <message>
        <source>Keep every read and dump in the archive</source>
        <translation>Сохранять каждое чтение и дамп в архиве</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Место:</translation>
    </message>
    <message>
        <source>A file, sqlite:FILE or postgresql://user@host/database. Empty: $VANDREL_ARCHIVE, else the file shown.</source>
        <translation>Файл, «sqlite:ФАЙЛ» или «postgresql://пользователь@сервер/база». Пусто: $VANDREL_ARCHIVE, иначе показанный файл.</translation>
    </message>
    <message>
        <source>A PostgreSQL password is never stored here: it comes from ~/.pgpass or PGPASSWORD.</source>
        <translation>Пароль базы данных здесь не хранится: он берётся из ~/.pgpass или PGPASSWORD.</translation>
    </message>
    <message>
        <source>Warn before a start when the calibration is older than:</source>
        <translation>Предупреждать перед запуском, если калибровка старше:</translation>
    </message>
    <message>
        <source> months</source>
        <translation> мес.</translation>
    </message>
</context>
<context>
    <name>CalibrationCheck</name>
    <message>
        <source>The archive could not be asked for calibration dates: %1</source>
        <translation>Не удалось получить даты калибровки из архива: %1</translation>
    </message>
    <message>
        <source>%1: calibration date not known (the gauge does not report it and the archive holds none of its files)</source>
        <translation>%1: дата калибровки неизвестна (прибор её не сообщает, а в архиве нет его файлов)</translation>
    </message>
    <message numerus="yes">
        <source>%1: calibrated %2, more than %n month(s) ago</source>
        <translation>
            <numerusform>%1: калиброван %2, более %n месяца назад</numerusform>
            <numerusform>%1: калиброван %2, более %n месяцев назад</numerusform>
            <numerusform>%1: калиброван %2, более %n месяцев назад</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GradientPanel</name>
    <message>
        <source>No log is shown.</source>
        <translation>Запись не показана.</translation>
    </message>
    <message>
        <source>The log cannot be surveyed: %1</source>
        <translation>Запись нельзя исследовать: %1</translation>
    </message>
    <message>
        <source>Type each stop&apos;s true vertical depth in metres, or paste the column of depths.</source>
        <translation>Введите глубину по вертикали каждой остановки в метрах или вставьте столбец глубин.</translation>
    </message>
    <message>
        <source>The depth of stop %1 is no number: %2</source>
        <translation>Глубина остановки %1 — не число: %2</translation>
    </message>
    <message>
        <source>Stops of at least %1 min found: %2; a survey needs two or more.</source>
        <translation>Найдено остановок не короче %1 мин: %2; для исследования нужно не менее двух.</translation>
    </message>
    <message>
        <source>Looking for stops...</source>
        <translation>Поиск остановок...</translation>
    </message>
    <message>
        <source>%1 to %2 m: %3 %4/m, %5 °C/m</source>
        <translation>%1–%2 м: %3 %4/м, %5 °C/м</translation>
    </message>
    <message>
        <source>Fluid level: %1 m (gradient above %2 %3/m, below %4 %3/m)</source>
        <translation>Уровень раздела: %1 м (градиент выше %2 %3/м, ниже %4 %3/м)</translation>
    </message>
    <message>
        <source>Fluid level: none (%1)</source>
        <translation>Уровень раздела: нет (%1)</translation>
    </message>
    <message>
        <source>Pressure at the datum %1 m: %2 %3</source>
        <translation>Давление на глубине приведения %1 м: %2 %3</translation>
    </message>
    <message>
        <source>The datum is no depth: %1</source>
        <translation>Глубина приведения — не число: %1</translation>
    </message>
    <message>
        <source>Shortest stop [min]:</source>
        <translation>Кратчайшая остановка [мин]:</translation>
    </message>
    <message>
        <source>Datum TVD [m]:</source>
        <translation>Глубина приведения [м]:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Pressure unit:</source>
        <translation>Единица давления:</translation>
    </message>
    <message>
        <source>Depth TVD [m]</source>
        <translation>Глубина по вертикали [м]</translation>
    </message>
    <message>
        <source>Start (UTC)</source>
        <translation>Начало (UTC)</translation>
    </message>
    <message>
        <source>End (UTC)</source>
        <translation>Конец (UTC)</translation>
    </message>
    <message>
        <source>Pressure [%1]</source>
        <translation>Давление [%1]</translation>
    </message>
    <message>
        <source>Temperature [°C]</source>
        <translation>Температура [°C]</translation>
    </message>
</context>
<context>
    <name>GradientPlot</name>
    <message>
        <source>Pressure [%1]</source>
        <translation>Давление [%1]</translation>
    </message>
    <message>
        <source>True vertical depth [m]</source>
        <translation>Глубина по вертикали [м]</translation>
    </message>
    <message>
        <source>Stops</source>
        <translation>Остановки</translation>
    </message>
    <message>
        <source>Fitted above the level</source>
        <translation>Прямая выше уровня</translation>
    </message>
    <message>
        <source>Fitted below the level</source>
        <translation>Прямая ниже уровня</translation>
    </message>
    <message>
        <source>Fluid level %1 m</source>
        <translation>Уровень раздела %1 м</translation>
    </message>
</context>
<context>
    <name>GradientSurvey</name>
    <message numerus="yes">
        <source>a survey needs at least two stops; %n found</source>
        <translation>
            <numerusform>для исследования нужно не менее двух остановок; найдена %n</numerusform>
            <numerusform>для исследования нужно не менее двух остановок; найдено %n</numerusform>
            <numerusform>для исследования нужно не менее двух остановок; найдено %n</numerusform>
        </translation>
    </message>
    <message>
        <source>stops found: %1; depths given: %2</source>
        <translation>найдено остановок: %1; задано глубин: %2</translation>
    </message>
    <message>
        <source>depth %1 is not a number</source>
        <translation>глубина %1 — не число</translation>
    </message>
    <message>
        <source>the depths must increase from stop to stop: %1 m follows %2 m</source>
        <translation>глубины должны расти от остановки к остановке: %1 м после %2 м</translation>
    </message>
    <message>
        <source>the depths of stops made on the way out must decrease from stop to stop: %1 m follows %2 m</source>
        <translation>глубины остановок на подъёме должны убывать от остановки к остановке: %1 м после %2 м</translation>
    </message>
    <message>
        <source>the pressure falls from the shallowest depth given to the deepest: give the depths in the order the stops were made (top down for stops on the way in, bottom up for stops on the way out)</source>
        <translation>давление падает от самой мелкой заданной глубины к самой глубокой: задайте глубины в порядке остановок (сверху вниз для остановок на спуске, снизу вверх — на подъёме)</translation>
    </message>
    <message>
        <source>a fluid level needs at least four stops, two above it and two below</source>
        <translation>для уровня раздела нужно не менее четырёх остановок: две выше и две ниже</translation>
    </message>
    <message>
        <source>the gradients above and below differ by less than %1 %2/m</source>
        <translation>градиенты выше и ниже различаются меньше чем на %1 %2/м</translation>
    </message>
    <message>
        <source>the lines above and below meet at %1 m, not between the deepest stop fitted above (%2 m) and the shallowest fitted below (%3 m)</source>
        <translation>прямые выше и ниже пересекаются на %1 м, а не между самой глубокой остановкой выше (%2 м) и самой мелкой ниже (%3 м)</translation>
    </message>
</context>
<context>
    <name>TandemPanel</name>
    <message>
        <source>Gauge A:</source>
        <translation>Манометр A:</translation>
    </message>
    <message>
        <source>Gauge B:</source>
        <translation>Манометр B:</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>Допуск:</translation>
    </message>
    <message>
        <source>Settled below:</source>
        <translation>Стабильна ниже:</translation>
    </message>
    <message>
        <source>Window from:</source>
        <translation>Окно от:</translation>
    </message>
    <message>
        <source>Window to:</source>
        <translation>Окно до:</translation>
    </message>
    <message>
        <source> °C/min</source>
        <translation> °C/мин</translation>
    </message>
    <message>
        <source>start of the overlap</source>
        <translation>начало общего времени</translation>
    </message>
    <message>
        <source>end of the overlap</source>
        <translation>конец общего времени</translation>
    </message>
    <message>
        <source>A date and time as 2024-03-15T06:00:00, or hours after A's first sample as 12.5h</source>
        <translation>Дата и время как 2024-03-15T06:00:00 или часы после первого замера A как 12.5h</translation>
    </message>
    <message>
        <source>B - A</source>
        <translation>B - A</translation>
    </message>
    <message>
        <source>Fitted line</source>
        <translation>Подобранная прямая</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>no time: %1 (a date and time as 2024-03-15T06:00:00, or hours after A's first sample as 12.5h)</source>
        <translation>не время: %1 (дата и время как 2024-03-15T06:00:00 или часы после первого замера A как 12.5h)</translation>
    </message>
    <message>
        <source>Open two logs and choose a different one for each gauge.</source>
        <translation>Откройте два журнала и выберите для каждого манометра свой.</translation>
    </message>
    <message>
        <source>Clock correction of %1: %2</source>
        <translation>Поправка часов %1: %2</translation>
    </message>
    <message>
        <source>%1 s, from its read record</source>
        <translation>%1 с, по записи о считывании</translation>
    </message>
    <message>
        <source>not applied (its read record cannot be read)</source>
        <translation>не применена (запись о считывании не читается)</translation>
    </message>
    <message>
        <source>not applied (its read record disagrees)</source>
        <translation>не применена (запись о считывании не сходится)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Left out where B has a gap: %1</source>
        <translation>Пропущено там, где у B разрыв: %1</translation>
    </message>
    <message>
        <source>Overlap: %1 to %2</source>
        <translation>Общее время: с %1 по %2</translation>
    </message>
    <message>
        <source>Window: %1 to %2</source>
        <translation>Окно: с %1 по %2</translation>
    </message>
    <message>
        <source>Samples: %1</source>
        <translation>Замеров: %1</translation>
    </message>
    <message>
        <source>Offset (B - A at the window's start): %1</source>
        <translation>Смещение (B - A в начале окна): %1</translation>
    </message>
    <message>
        <source>Drift: %1 per day</source>
        <translation>Дрейф: %1 в сутки</translation>
    </message>
    <message>
        <source>RMS about the line: %1</source>
        <translation>СКО от прямой: %1</translation>
    </message>
    <message>
        <source>Temperature of %1: %2</source>
        <translation>Температура %1: %2</translation>
    </message>
    <message>
        <source>Hours after %1</source>
        <translation>Часы после %1</translation>
    </message>
    <message>
        <source>B - A [%1]</source>
        <translation>B - A [%1]</translation>
    </message>
</context>
<context>
    <name>TandemComparison</name>
    <message>
        <source>gauge A: %1</source>
        <translation>манометр A: %1</translation>
    </message>
    <message>
        <source>gauge B: %1</source>
        <translation>манометр B: %1</translation>
    </message>
    <message>
        <source>the logs do not overlap in time: A runs from %1 to %2, B from %3 to %4</source>
        <translation>журналы не пересекаются по времени: A с %1 по %2, B с %3 по %4</translation>
    </message>
    <message>
        <source>the window from %1 to %2 is not inside the overlap of the logs, %3 to %4</source>
        <translation>окно с %1 по %2 не лежит внутри общего времени журналов, с %3 по %4</translation>
    </message>
    <message>
        <source>%1 of A's samples with a difference in the window from %2 to %3; a fit needs %4</source>
        <translation>замеров A с разностью в окне с %2 по %3: %1; для подбора прямой нужно %4</translation>
    </message>
    <message>
        <source>PASS: the fitted difference stays within %1 and its RMS is %2, both within the tolerance of %3</source>
        <translation>ГОДЕН: подобранная разность не выходит за %1, её СКО %2, оба в пределах допуска %3</translation>
    </message>
    <message>
        <source>FAIL: the fitted difference reaches %1 and its RMS is %2, both above the tolerance of %3</source>
        <translation>НЕ ГОДЕН: подобранная разность достигает %1, её СКО %2, оба выше допуска %3</translation>
    </message>
    <message>
        <source>FAIL: the fitted difference reaches %1, above the tolerance of %2 (its RMS %3 is within)</source>
        <translation>НЕ ГОДЕН: подобранная разность достигает %1, выше допуска %2 (её СКО %3 в пределах)</translation>
    </message>
    <message>
        <source>FAIL: the RMS of the difference about its line is %1, above the tolerance of %2 (the line stays within %3)</source>
        <translation>НЕ ГОДЕН: СКО разности от её прямой %1, выше допуска %2 (прямая не выходит за %3)</translation>
    </message>
    <message>
        <source>the window ends at %1, not after its start at %2</source>
        <translation>окно кончается в %1, не после своего начала в %2</translation>
    </message>
</context>
<context>
    <name>TemperatureStabilisation</name>
    <message>
        <source>no temperature channel</source>
        <translation>нет канала температуры</translation>
    </message>
    <message>
        <source>too few temperature samples in the window to tell</source>
        <translation>слишком мало замеров температуры в окне, чтобы судить</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>с %1</translation>
    </message>
    <message>
        <source>not settled: %1 °C/min at the end of the window</source>
        <translation>не стабилизировалась: %1 °C/мин в конце окна</translation>
    </message>
</context>
<context>
    <name>OpenStrip</name>
    <message>
        <source>Cancel opening</source>
        <translation>Отменить открытие</translation>
    </message>
</context>
<context>
    <name>ExportStrip</name>
    <message>
        <source>Cancel export</source>
        <translation>Отменить экспорт</translation>
    </message>
</context>
</TS>
