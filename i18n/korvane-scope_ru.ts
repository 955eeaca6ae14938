<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>analysis::AnalysisWindow</name>
    <message>
        <source>Export history</source>
        <translation>Экспорт истории</translation>
    </message>
    <message>
        <source>Export frame</source>
        <translation>Экспорт кадра</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Таблица CSV (*.csv)</translation>
    </message>
    <message>
        <source>Korvane Scope – Analysis</source>
        <translation>Korvane Scope – Анализ</translation>
    </message>
    <message>
        <source>Save setup…</source>
        <translation>Сохранить настройку…</translation>
    </message>
    <message>
        <source>Writes the trigger, calibration, spectrum and sample rate to an INI file</source>
        <translation>Записывает запуск, калибровку, спектр и частоту отсчётов в INI-файл</translation>
    </message>
    <message>
        <source>Load setup…</source>
        <translation>Загрузить настройку…</translation>
    </message>
    <message>
        <source>Sets the trigger, calibration, spectrum and sample rate from an INI file, whole or not at all</source>
        <translation>Берёт запуск, калибровку, спектр и частоту отсчётов из INI-файла целиком или не берёт ничего</translation>
    </message>
    <message>
        <source>Save setup</source>
        <translation>Сохранить настройку</translation>
    </message>
    <message>
        <source>Setup (*.ini)</source>
        <translation>Настройка (*.ini)</translation>
    </message>
    <message>
        <source>Load setup</source>
        <translation>Загрузить настройку</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>Открыть запись</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>Открывается %1…</translation>
    </message>
    <message numerus="yes">
        <source>%n frames opened</source>
        <translation>
            <numerusform>%n кадр открыт</numerusform>
            <numerusform>%n кадра открыто</numerusform>
            <numerusform>%n кадров открыто</numerusform>
        </translation>
    </message>
    <message>
        <source>No reference is kept: &quot;Keep as reference&quot; keeps the frame shown.</source>
        <translation>Опорный кадр не задан: «Оставить как опорный» запоминает показанный кадр.</translation>
    </message>
    <message>
        <source>Save reference</source>
        <translation>Сохранить опорный</translation>
    </message>
    <message>
        <source>Load reference</source>
        <translation>Загрузить опорный</translation>
    </message>
    <message>
        <source>Calibration…</source>
        <translation>Калибровка…</translation>
    </message>
    <message>
        <source>The counts in a unit of your own (gain, offset and unit) for the trace, the cursors, the measurements and the spectrum; a setup keeps it</source>
        <translation>Единицы АЦП в своей единице (коэффициент, смещение и единица) для осциллограммы, курсоров, измерений и спектра; сохраняется в настройке</translation>
    </message>
    <message>
        <source>setup from %1</source>
        <translation>настройка из %1</translation>
    </message>
    <message>
        <source>1 frame opened</source>
        <translation>1 кадр открыт</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG drawing (*.svg)</source>
        <translation>Изображение PNG (*.png);;Рисунок SVG (*.svg)</translation>
    </message>
    <message>
        <source>On failure…</source>
        <translation>При сбое…</translation>
    </message>
    <message>
        <source>What a frame that fails a limit or the mask sets off: a beep, &quot;Auto&quot; stopped, the frame saved, a command run, an alarm published</source>
        <translation>Что делает кадр, не прошедший предел или маску: звуковой сигнал, остановка &quot;Auto&quot;, сохранение кадра, запуск команды, публикация тревоги</translation>
    </message>
</context>
<context>
    <name>analysis::Autoset</name>
    <message>
        <source>Autoset: no frame to look at</source>
        <translation>Автонастройка: нет кадра, чтобы посмотреть</translation>
    </message>
    <message>
        <source>Autoset: Auto, rising, level %1 at 10 %, three periods of %2 across, Hann window</source>
        <translation>Автонастройка: Авто, нарастающий фронт, уровень %1 на 10 %, по ширине три периода по %2, окно Ханна</translation>
    </message>
    <message>
        <source>Autoset: Auto, rising, level %1 at 10 %, the whole frame across (a period of %2), Hann window</source>
        <translation>Автонастройка: Авто, нарастающий фронт, уровень %1 на 10 %, по ширине весь кадр (период %2), окно Ханна</translation>
    </message>
    <message>
        <source>Autoset: Auto, rising, level %1 at 10 %, the whole frame across (no period found), Hann window</source>
        <translation>Автонастройка: Авто, нарастающий фронт, уровень %1 на 10 %, по ширине весь кадр (период не найден), окно Ханна</translation>
    </message>
    <message>
        <source>Level to 50 %: no frame to look at</source>
        <translation>Уровень на 50 %: нет кадра, чтобы посмотреть</translation>
    </message>
    <message>
        <source>Trigger level at 50 %: %1</source>
        <translation>Уровень запуска на 50 %: %1</translation>
    </message>
    <message>
        <source>Autoset: nothing to undo</source>
        <translation>Автонастройка: нечего отменять</translation>
    </message>
    <message>
        <source>Autoset undone: the setup before it is back</source>
        <translation>Автонастройка отменена: настройки, что были до неё, восстановлены</translation>
    </message>
</context>
<context>
    <name>analysis::CalibrationDialog</name>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Read the counts in a unit</source>
        <translation>Пересчитывать единицы АЦП в свою единицу</translation>
    </message>
    <message>
        <source>Off: the trace, the cursors, the measurements and the spectrum in counts</source>
        <translation>Выкл.: осциллограмма, курсоры, измерения и спектр в единицах АЦП</translation>
    </message>
    <message>
        <source>The unit&apos;s worth of one count; not 0</source>
        <translation>Цена одной единицы АЦП в своей единице; не 0</translation>
    </message>
    <message>
        <source>The unit&apos;s value at count 0</source>
        <translation>Значение в своей единице при 0 единиц АЦП</translation>
    </message>
    <message>
        <source>1 to %1 characters, such as V or mV</source>
        <translation>От 1 до %1 символов, например V или mV</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Коэффициент</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>value = offset + gain × counts</source>
        <translation>значение = смещение + коэффициент × ед. АЦП</translation>
    </message>
</context>
<context>
    <name>analysis::CalibrationEntries</name>
    <message>
        <source>Gain takes a number, not &apos;%1&apos;.</source>
        <translation>Коэффициент принимает число, а не &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Gain must be from %1 to %2 either side of 0, not %3.</source>
        <translation>Коэффициент: нужно значение от %1 до %2 по модулю, а не %3.</translation>
    </message>
    <message>
        <source>Offset takes a number, not &apos;%1&apos;.</source>
        <translation>Смещение принимает число, а не &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Offset must be from %1 to %2, not %3.</source>
        <translation>Смещение: нужно значение от %1 до %2, а не %3.</translation>
    </message>
    <message>
        <source>The unit takes 1 to %1 characters, none of them a tab or another control character.</source>
        <translation>Единица: от 1 до %1 символов, без табуляции и других управляющих символов.</translation>
    </message>
</context>
<context>
    <name>analysis::FailureChoices</name>
    <message>
        <source>a backslash at the end of the command</source>
        <translation>обратная косая черта в конце команды</translation>
    </message>
    <message>
        <source>a single quote not closed</source>
        <translation>не закрыта одинарная кавычка</translation>
    </message>
    <message>
        <source>a double quote not closed</source>
        <translation>не закрыта двойная кавычка</translation>
    </message>
    <message>
        <source>no program named</source>
        <translation>не указана программа</translation>
    </message>
</context>
<context>
    <name>analysis::FailureDialog</name>
    <message>
        <source>On failure</source>
        <translation>При сбое</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Звуковой сигнал</translation>
    </message>
    <message>
        <source>Stop &quot;Auto&quot; and show the failing frame</source>
        <translation>Остановить &quot;Auto&quot; и показать сбойный кадр</translation>
    </message>
    <message>
        <source>Publish an alarm to BASE/alarm while publishing to MQTT</source>
        <translation>Публиковать тревогу в BASE/alarm, пока идёт публикация в MQTT</translation>
    </message>
    <message>
        <source>JSON: the frame&apos;s time and number, the limit it failed, its value there, and the failure in words</source>
        <translation>JSON: время и номер кадра, нарушенный предел, значение кадра по нему и сбой словами</translation>
    </message>
    <message>
        <source>What the failures set off is said here.</source>
        <translation>Здесь сообщается, что сделали сбои.</translation>
    </message>
    <message>
        <source>When a frame fails a limit or the mask:</source>
        <translation>Когда кадр не проходит предел или маску:</translation>
    </message>
    <message>
        <source>The last failures:</source>
        <translation>Последние сбои:</translation>
    </message>
    <message>
        <source>Save the failing frame as</source>
        <translation>Сохранить сбойный кадр как</translation>
    </message>
    <message>
        <source>Named by the frame&apos;s time and number (fail-20270104-031502-frame-1234.csv), never over another file</source>
        <translation>Имя — по времени и номеру кадра (fail-20270104-031502-frame-1234.csv), никогда поверх другого файла</translation>
    </message>
    <message>
        <source>Where the frames are saved; empty: the data folder</source>
        <translation>Куда сохраняются кадры; пусто — каталог данных</translation>
    </message>
    <message>
        <source>Folder…</source>
        <translation>Каталог…</translation>
    </message>
    <message>
        <source>into</source>
        <translation>в</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>The frame&apos;s file in KORVANE_FRAME_FILE, its number in KORVANE_FRAME, the failures in KORVANE_FAILED, the first limit failed in KORVANE_LIMIT</source>
        <translation>Файл кадра в KORVANE_FRAME_FILE, его номер в KORVANE_FRAME, сбои в KORVANE_FAILED, первый нарушенный предел в KORVANE_LIMIT</translation>
    </message>
    <message>
        <source>A program and its arguments, split as a shell splits words (&apos;…&apos;, &quot;…&quot; and \ quote), but never run through one: nothing else a shell does applies</source>
        <translation>Программа и её аргументы, разделённые на слова, как их делит оболочка (&apos;…&apos;, &quot;…&quot; и \ экранируют), но запущенные без неё: больше ничего из того, что делает оболочка, не действует</translation>
    </message>
    <message>
        <source> s</source>
        <translation> с</translation>
    </message>
    <message>
        <source>Then it is ended, with everything it started</source>
        <translation>Затем она завершается вместе со всем, что запустила</translation>
    </message>
    <message>
        <source>for at most</source>
        <translation>не дольше</translation>
    </message>
    <message>
        <source>Save failing frames in</source>
        <translation>Сохранять сбойные кадры в</translation>
    </message>
    <message>
        <source>The command: %1</source>
        <translation>Команда: %1</translation>
    </message>
</context>
<context>
    <name>analysis::HistoryBar</name>
    <message>
        <source>The last frames: Left and Right (or Page Up and Page Down) step, End follows the newest</source>
        <translation>Последние кадры: Влево и Вправо (или Page Up и Page Down) — шаг, End — следовать за новейшим</translation>
    </message>
    <message>
        <source>keep </source>
        <translation>хранить </translation>
    </message>
    <message>
        <source> frames</source>
        <translation> кадров</translation>
    </message>
    <message>
        <source>Export frame…</source>
        <translation>Экспорт кадра…</translation>
    </message>
    <message>
        <source>Export history…</source>
        <translation>Экспорт истории…</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>no frames yet</source>
        <translation>кадров ещё нет</translation>
    </message>
    <message>
        <source>no frame shown yet, %1 kept</source>
        <translation>кадр ещё не показан, сохранено: %1</translation>
    </message>
    <message>
        <source>no time kept</source>
        <translation>время не сохранено</translation>
    </message>
    <message>
        <source>, newest</source>
        <translation>, новейший</translation>
    </message>
    <message>
        <source>, answer out of step: not whole</source>
        <translation>, ответ рассинхронизирован: кадр неполный</translation>
    </message>
    <message numerus="yes">
        <source>, %n samples outside the frame</source>
        <translation>
            <numerusform>, %n отсчёт вне кадра</numerusform>
            <numerusform>, %n отсчёта вне кадра</numerusform>
            <numerusform>, %n отсчётов вне кадра</numerusform>
        </translation>
    </message>
    <message>
        <source>frame %1 (gone from the history), %2%3</source>
        <translation>кадр %1 (уже не в истории), %2%3</translation>
    </message>
    <message>
        <source>frame %1 (%2 of %3), %4%5</source>
        <translation>кадр %1 (%2 из %3), %4%5</translation>
    </message>
</context>
<context>
    <name>analysis::Limits</name>
    <message>
        <source>%1: none measured</source>
        <translation>%1: не измерено</translation>
    </message>
    <message>
        <source>%1 %2 is below %3</source>
        <translation>%1 %2 ниже %3</translation>
    </message>
    <message>
        <source>%1 %2 is above %3</source>
        <translation>%1 %2 выше %3</translation>
    </message>
    <message>
        <source>mask: outside ±%2 at %1 of the samples, the furthest %3 past it at sample %4</source>
        <translation>маска: вне ±%2 в %1 отсчётах, дальше всех на %3 в отсчёте %4</translation>
    </message>
</context>
<context>
    <name>analysis::LimitsDialog</name>
    <message>
        <source>Limits</source>
        <translation>Пределы</translation>
    </message>
    <message>
        <source>Each whole frame within</source>
        <translation>Каждый полный кадр в пределах</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>не меньше</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>не больше</translation>
    </message>
    <message>
        <source>Empty: no bound at this end</source>
        <translation>Пусто: с этой стороны без границы</translation>
    </message>
    <message>
        <source>Mask: each whole frame as drawn within the tolerance of the reference</source>
        <translation>Маска: каждый полный кадр, как он нарисован, в допуске от опорного</translation>
    </message>
    <message>
        <source>Empty: no mask</source>
        <translation>Пусто: без маски</translation>
    </message>
    <message>
        <source>Tolerance ±</source>
        <translation>Допуск ±</translation>
    </message>
    <message>
        <source>the one kept, from frame %1</source>
        <translation>сохранённый, из кадра %1</translation>
    </message>
    <message>
        <source>none kept yet: the mask holds frames to one once it is</source>
        <translation>пока не сохранён: маска сверяет кадры с ним, когда он будет</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Опорный</translation>
    </message>
    <message>
        <source>Take the mean shown as the reference</source>
        <translation>Взять показанное среднее как опорный</translation>
    </message>
    <message>
        <source>The averaged trace as it is drawn now; with averaging on and the newest frames followed</source>
        <translation>Усреднённая кривая, как она нарисована сейчас; при включённом усреднении и слежении за новыми кадрами</translation>
    </message>
</context>
<context>
    <name>analysis::MeasurementLog</name>
    <message>
        <source>Log measurements</source>
        <translation>Запись измерений</translation>
    </message>
    <message>
        <source>Log measurements…</source>
        <translation>Записывать измерения…</translation>
    </message>
    <message>
        <source>From now on, a CSV row of the chosen measurements for every frame that comes, until you click again; a file with the same columns is added to</source>
        <translation>С этого момента — строка CSV с выбранными измерениями на каждый пришедший кадр, пока не нажмёте снова; в файл с теми же столбцами строки дописываются</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Таблица CSV (*.csv)</translation>
    </message>
    <message>
        <source>Stop logging</source>
        <translation>Остановить запись</translation>
    </message>
</context>
<context>
    <name>analysis::PlotPictureMenu</name>
    <message>
        <source>Save picture…</source>
        <translation>Сохранить изображение…</translation>
    </message>
    <message>
        <source>Copy picture</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Could not write %1: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
</context>
<context>
    <name>analysis::Readings</name>
    <message>
        <source>min</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>max</source>
        <translation>макс</translation>
    </message>
    <message>
        <source>mean</source>
        <translation>среднее</translation>
    </message>
    <message>
        <source>peak-to-peak</source>
        <translation>размах</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>СКЗ</translation>
    </message>
    <message>
        <source>AC RMS</source>
        <translation>СКЗ перем.</translation>
    </message>
    <message>
        <source>period</source>
        <translation>период</translation>
    </message>
    <message>
        <source>frequency</source>
        <translation>частота</translation>
    </message>
    <message>
        <source>duty cycle</source>
        <translation>заполнение</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>пропущено</translation>
    </message>
    <message>
        <source>counts</source>
        <translation>ед.</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>отсч.</translation>
    </message>
    <message>
        <source>1/sample</source>
        <translation>1/отсч.</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>bin</source>
        <translation>бин</translation>
    </message>
    <message>
        <source>ns</source>
        <translation>нс</translation>
    </message>
    <message>
        <source>µs</source>
        <translation>мкс</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>MHz</source>
        <translation>МГц</translation>
    </message>
    <message>
        <source>x1 %1, x2 %2, Δx %3</source>
        <translation>x1 %1, x2 %2, Δx %3</translation>
    </message>
    <message>
        <source>t1 %1, t2 %2, Δt %3</source>
        <translation>t1 %1, t2 %2, Δt %3</translation>
    </message>
    <message>
        <source>t1 %1, t2 %2, Δt %3, 1/Δt %4</source>
        <translation>t1 %1, t2 %2, Δt %3, 1/Δt %4</translation>
    </message>
    <message>
        <source>y1 %1, y2 %2, Δy %3</source>
        <translation>y1 %1, y2 %2, Δy %3</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>дБ</translation>
    </message>
    <message>
        <source>Reference: nothing to compare</source>
        <translation>Опорный: сравнивать нечего</translation>
    </message>
    <message>
        <source>Reference: max |Δ| %1 %3, RMS Δ %2 %3</source>
        <translation>Опорный: макс. |Δ| %1 %3, СКЗ Δ %2 %3</translation>
    </message>
    <message>
        <source>frame %1 (newest)</source>
        <translation>кадр %1 (последний)</translation>
    </message>
    <message>
        <source>frame %1 (%2 back)</source>
        <translation>кадр %1 (%2 назад)</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
</context>
<context>
    <name>analysis::RunBar</name>
    <message>
        <source>Run</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Acquire a frame every 500 ms, as &quot;Auto&quot; does (F6)</source>
        <translation>Снимать кадр каждые 500 мс, как «Auto» (F6)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Stop &quot;Auto&quot; (Escape)</source>
        <translation>Остановить «Auto» (Escape)</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Однократно</translation>
    </message>
    <message>
        <source>Keep the next frame that crosses the level, then stop (the trigger on Single, armed)</source>
        <translation>Сохранить следующий кадр, пересекающий уровень, затем остановиться (запуск «Однократный», взведён)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Acquire one frame, as &quot;Start&quot; does (F5)</source>
        <translation>Снять один кадр, как «Start» (F5)</translation>
    </message>
    <message>
        <source>Arm</source>
        <translation>Взвести</translation>
    </message>
    <message>
        <source>Single: wait for the next frame that crosses the level (starts &quot;Auto&quot; if it is not running)</source>
        <translation>Однократный: ждать следующего кадра, пересекающего уровень (запускает &quot;Auto&quot;, если он не запущен)</translation>
    </message>
</context>
<context>
    <name>analysis::Setup</name>
    <message>
        <source>%1 takes one of %2, not &apos;%3&apos;</source>
        <translation>%1 принимает одно из: %2, а не &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1 takes a number, not &apos;%2&apos;</source>
        <translation>%1 принимает число, а не &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 must be from %2 to %3, not %4</source>
        <translation>%1: нужно значение от %2 до %3, а не %4</translation>
    </message>
    <message>
        <source>%1 takes a whole number, not &apos;%2&apos;</source>
        <translation>%1 принимает целое число, а не &apos;%2&apos;</translation>
    </message>
    <message>
        <source>gain must be at least %1 either side of 0, not %2</source>
        <translation>gain: нужно значение не меньше %1 по модулю, а не %2</translation>
    </message>
    <message>
        <source>unit takes 1 to %1 characters, none of them a tab or another control character</source>
        <translation>unit принимает от 1 до %1 символов, без табуляции и других управляющих символов</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; in [%2]</source>
        <translation>неизвестный ключ &apos;%1&apos; в [%2]</translation>
    </message>
    <message>
        <source>%1 is given twice (first on line %2)</source>
        <translation>%1 задан дважды (впервые в строке %2)</translation>
    </message>
    <message>
        <source>%1: could not read it: %2</source>
        <translation>%1: не удалось прочитать: %2</translation>
    </message>
    <message>
        <source>%1: longer than a setup can be (%2 bytes at most)</source>
        <translation>%1: длиннее, чем может быть файл настройки (не более %2 байт)</translation>
    </message>
    <message>
        <source>reference takes a file&apos;s name, without a tab or another control character</source>
        <translation>reference принимает имя файла без табуляции и других управляющих символов</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a folder)</source>
        <translation>это не обычный файл (канал FIFO, устройство или папка)</translation>
    </message>
    <message>
        <source>it is a file of the system (/proc or /sys), not a setup</source>
        <translation>это системный файл (/proc или /sys), а не файл настройки</translation>
    </message>
    <message>
        <source>expected [section] or key=value</source>
        <translation>ожидалось [раздел] или ключ=значение</translation>
    </message>
    <message>
        <source>unknown section: a setup has %1</source>
        <translation>неизвестный раздел: в настройке есть %1</translation>
    </message>
    <message>
        <source>a key comes before any [section]</source>
        <translation>ключ стоит до первого [раздела]</translation>
    </message>
    <message>
        <source>%1 takes low..high (a number at either end or both), not &apos;%2&apos;</source>
        <translation>%1 принимает низ..верх (число с одной стороны или с обеих), а не &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 must have its low end at or below its high end, not &apos;%2&apos;</source>
        <translation>у %1 нижний край должен быть не выше верхнего, а не &apos;%2&apos;</translation>
    </message>
</context>
<context>
    <name>analysis::SpectrumPanel</name>
    <message>
        <source>Rectangular</source>
        <translation>Прямоугольное</translation>
    </message>
    <message>
        <source>Hann</source>
        <translation>Ханна</translation>
    </message>
    <message>
        <source>Hamming</source>
        <translation>Хэмминга</translation>
    </message>
    <message>
        <source>Blackman-Harris</source>
        <translation>Блэкмана–Харриса</translation>
    </message>
    <message>
        <source>dB (0 dB: a full-scale sine)</source>
        <translation>дБ (0 дБ: синус на всю шкалу)</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>линейная</translation>
    </message>
    <message>
        <source>Remove DC</source>
        <translation>Без постоянной составляющей</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>The spectra of the last frames, the newest at the top: click a row to show its frame</source>
        <translation>Спектры последних кадров, новейший сверху: щелчок по строке показывает её кадр</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>дБ</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <source>Peaks: %1</source>
        <translation>Пики: %1</translation>
    </message>
    <message>
        <source>frequency</source>
        <translation>частота</translation>
    </message>
    <message>
        <source>bin</source>
        <translation>бин</translation>
    </message>
    <message>
        <source>level (dB)</source>
        <translation>уровень (дБ)</translation>
    </message>
    <message>
        <source>amplitude</source>
        <translation>амплитуда</translation>
    </message>
    <message>
        <source>time back</source>
        <translation>время назад</translation>
    </message>
    <message>
        <source>frames back</source>
        <translation>кадров назад</translation>
    </message>
</context>
<context>
    <name>analysis::Statistics</name>
    <message>
        <source>statistics</source>
        <translation>статистика</translation>
    </message>
    <message>
        <source>current</source>
        <translation>текущее</translation>
    </message>
    <message>
        <source>standard deviation</source>
        <translation>СКО</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>единица</translation>
    </message>
</context>
<context>
    <name>analysis::StatisticsPanel</name>
    <message>
        <source>Over the frames shown since the last reset; n: the whole frames measured of all (a frame with samples missing or out of step is counted and left out)</source>
        <translation>По кадрам, показанным после последнего сброса; n: целые измеренные кадры из всех (кадр с пропущенными или сбившимися отсчётами учитывается, но в расчёт не входит)</translation>
    </message>
    <message>
        <source>Reset statistics</source>
        <translation>Сбросить статистику</translation>
    </message>
    <message>
        <source>Begins the statistics again from the next frame</source>
        <translation>Начинает статистику заново со следующего кадра</translation>
    </message>
</context>
<context>
    <name>analysis::StatusRow</name>
    <message>
        <source>%1   %2</source>
        <translation>%1   %2</translation>
    </message>
    <message>
        <source>average of %1</source>
        <translation>среднее из %1</translation>
    </message>
    <message>
        <source>Reset counts</source>
        <translation>Сбросить счёт</translation>
    </message>
    <message>
        <source>Counts the frames judged by the limits and the mask from now on</source>
        <translation>Считать кадры, проверенные пределами и маской, с этого момента</translation>
    </message>
    <message>
        <source>Limits: %1 tested, %2 failed</source>
        <translation>Пределы: проверено %1, не прошли %2</translation>
    </message>
    <message>
        <source>, %1 not whole</source>
        <translation>, неполных %1</translation>
    </message>
    <message>
        <source>limits passed</source>
        <translation>пределы пройдены</translation>
    </message>
    <message numerus="yes">
        <source>failed: %1 (and %n more)</source>
        <translation>
            <numerusform>не прошёл: %1 (и ещё %n)</numerusform>
            <numerusform>не прошёл: %1 (и ещё %n)</numerusform>
            <numerusform>не прошёл: %1 (и ещё %n)</numerusform>
        </translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>не прошёл: %1</translation>
    </message>
    <message>
        <source>Previous failure</source>
        <translation>Предыдущий сбой</translation>
    </message>
    <message>
        <source>The last failing frame before this one</source>
        <translation>Последний непрошедший кадр перед этим</translation>
    </message>
    <message>
        <source>Next failure</source>
        <translation>Следующий сбой</translation>
    </message>
    <message>
        <source>The first failing frame after this one</source>
        <translation>Первый непрошедший кадр после этого</translation>
    </message>
</context>
<context>
    <name>analysis::TracePanel</name>
    <message>
        <source>Wheel: zoom. Drag: zoom into a rectangle. Right drag: pan. Double-click: all.
Drag a cursor to move it; Ctrl+click and Shift+click bring one here.</source>
        <translation>Колесо: масштаб. Перетаскивание: увеличить прямоугольник. Правой кнопкой: сдвиг. Двойной щелчок: всё.
Курсор перетаскивается мышью; Ctrl+щелчок и Shift+щелчок ставят курсор сюда.</translation>
    </message>
    <message>
        <source>value</source>
        <translation>значение</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>единица</translation>
    </message>
    <message>
        <source>Ctrl+C copies the measurements: name, value and unit a line</source>
        <translation>Ctrl+C копирует измерения: имя, значение и единицу в строке</translation>
    </message>
    <message>
        <source>time</source>
        <translation>время</translation>
    </message>
    <message>
        <source>sample</source>
        <translation>отсчёт</translation>
    </message>
    <message>
        <source>%1 samples of this frame are missing: its measurements are not valid</source>
        <translation>В этом кадре нет %1 отсчётов: его измерения недостоверны</translation>
    </message>
    <message>
        <source>The answer of this frame was out of step, so it may hold part of another: its measurements are not valid</source>
        <translation>Ответ этого кадра рассинхронизирован, в нём может быть часть другого ответа: его измерения недействительны</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
</context>
<context>
    <name>analysis::Trend</name>
    <message>
        <source>frames %1 – %2</source>
        <translation>кадры %1 – %2</translation>
    </message>
    <message>
        <source>frame %1</source>
        <translation>кадр %1</translation>
    </message>
    <message>
        <source>%1: no value (frames: %2)</source>
        <translation>%1: нет значения (кадров: %2)</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <source>%1: %2 to %3 %4, last %5 (frames: %6)</source>
        <translation>%1: от %2 до %3 %4, последнее %5 (кадров: %6)</translation>
    </message>
    <message>
        <source>, without a value: %1</source>
        <translation>, без значения: %1</translation>
    </message>
</context>
<context>
    <name>analysis::TrendView</name>
    <message>
        <source>time of day</source>
        <translation>время суток</translation>
    </message>
    <message>
        <source>frames in the order they came</source>
        <translation>кадры в порядке прихода</translation>
    </message>
    <message>
        <source>No whole frame yet</source>
        <translation>Целых кадров ещё нет</translation>
    </message>
</context>
<context>
    <name>analysis::TriggerBar</name>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Ждущий</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Однократный</translation>
    </message>
    <message>
        <source>Auto: every frame, aligned when it crosses the level. Normal: only frames that cross it. Single: the first frame that crosses it, then &quot;Auto&quot; stops.</source>
        <translation>Авто: каждый кадр, выровненный, если он пересекает уровень. Ждущий: только кадры, пересекающие уровень. Однократный: первый такой кадр, затем &quot;Auto&quot; останавливается.</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Нарастающий</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Спадающий</translation>
    </message>
    <message>
        <source>none</source>
        <translation>не задана</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Гц</translation>
    </message>
    <message>
        <source>The board&apos;s sample rate: times and frequencies in seconds and Hz instead of samples</source>
        <translation>Частота дискретизации платы: время и частоты в секундах и герцах вместо отсчётов</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Фронт</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Уровень</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Частота дискретизации</translation>
    </message>
    <message>
        <source>Level to 50 %</source>
        <translation>Уровень на 50 %</translation>
    </message>
    <message>
        <source>The trigger&apos;s level at the middle of the newest frames&apos; lowest and highest sample</source>
        <translation>Уровень запуска посередине между самым низким и самым высоким отсчётом последних кадров</translation>
    </message>
    <message>
        <source>Autoset</source>
        <translation>Автонастройка</translation>
    </message>
    <message>
        <source>Autoset (F9): from the newest frames, the trigger on Auto, rising, at the middle of their lowest and highest sample and 10 % in, about three periods across, the spectrum&apos;s Hann window.
Ctrl+Z or the right-click menu: &quot;Undo autoset&quot;</source>
        <translation>Автонастройка (F9): по последним кадрам запуск «Авто», по нарастающему фронту, посередине между их самым низким и самым высоким отсчётом и на 10 % от начала кадра, по ширине около трёх периодов, окно Ханна для спектра.
Ctrl+Z или меню правой кнопки: «Отменить автонастройку»</translation>
    </message>
    <message>
        <source>Undo autoset</source>
        <translation>Отменить автонастройку</translation>
    </message>
</context>
<context>
    <name>analysis::TriggerStatus</name>
    <message>
        <source>Trigger off</source>
        <translation>Запуск выключен</translation>
    </message>
    <message>
        <source>Armed</source>
        <translation>Взведён</translation>
    </message>
    <message>
        <source>Waiting for trigger</source>
        <translation>Ожидание запуска</translation>
    </message>
    <message>
        <source>Waiting for trigger (%1)</source>
        <translation>Ожидание запуска (%1)</translation>
    </message>
    <message>
        <source>Triggered</source>
        <translation>Запущен</translation>
    </message>
    <message>
        <source>Not triggered</source>
        <translation>Не запущен</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлен</translation>
    </message>
    <message>
        <source>Stopped: press Arm</source>
        <translation>Остановлен: нажмите &quot;Взвести&quot;</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>Not armed: press Arm</source>
        <translation>Не взведён: нажмите &quot;Взвести&quot;</translation>
    </message>
    <message>
        <source>Not acquiring</source>
        <translation>Сбор не идёт</translation>
    </message>
</context>
<context>
    <name>analysis::ViewsBar</name>
    <message>
        <source>off</source>
        <translation>выкл.</translation>
    </message>
    <message>
        <source>The mean of the last N frames shown: measured, transformed and drawn</source>
        <translation>Среднее последних N показанных кадров: оно измеряется, преобразуется и рисуется</translation>
    </message>
    <message>
        <source>Persistence</source>
        <translation>Послесвечение</translation>
    </message>
    <message>
        <source>Where the last frames went, under the trace: older and rarer paths fainter</source>
        <translation>Где проходили последние кадры, под линией: старые и редкие пути бледнее</translation>
    </message>
    <message>
        <source>Clear persistence</source>
        <translation>Сбросить послесвечение</translation>
    </message>
    <message>
        <source>Keep as reference</source>
        <translation>Оставить как опорный</translation>
    </message>
    <message>
        <source>The frame shown becomes the reference, drawn under the live trace</source>
        <translation>Показанный кадр становится опорным и рисуется под текущей линией</translation>
    </message>
    <message>
        <source>Save reference…</source>
        <translation>Сохранить опорный…</translation>
    </message>
    <message>
        <source>Load reference…</source>
        <translation>Загрузить опорный…</translation>
    </message>
    <message>
        <source>Waterfall</source>
        <translation>Водопад</translation>
    </message>
    <message>
        <source>Open recording…</source>
        <translation>Открыть запись…</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Усреднение</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Тренд</translation>
    </message>
    <message>
        <source>A measurement over time, under the trace: the line of its values and the band from the least to the greatest, broken where frames were not whole</source>
        <translation>Измерение во времени, под осциллограммой: линия его значений и полоса от наименьшего до наибольшего, с разрывами там, где кадры были неполными</translation>
    </message>
    <message>
        <source>How far back the trend goes: a shorter span drops what is older at once</source>
        <translation>Насколько далеко в прошлое идёт тренд: при более коротком интервале старшее отбрасывается сразу</translation>
    </message>
    <message>
        <source>all</source>
        <translation>всё</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>Пределы…</translation>
    </message>
    <message>
        <source>A range for any measurement and a mask around the reference: each whole frame passes or fails, and the failing ones are marked in the history; a setup keeps them</source>
        <translation>Диапазон для любого измерения и маска вокруг опорного кадра: каждый полный кадр проходит или не проходит проверку, непрошедшие отмечаются в истории; настройка их сохраняет</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>%1: no port opened, nothing captured</source>
        <translation>%1: порт не открыт, ничего не записано</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 frames</source>
        <translation>остановлено после %1 из %2 кадров</translation>
    </message>
    <message>
        <source>--demo needs board-sim, which is installed with the scope; it is not beside the program nor on the PATH</source>
        <translation>--demo нужна программа board-sim, которая ставится вместе с осциллографом; её нет ни рядом с программой, ни в PATH</translation>
    </message>
    <message>
        <source>--demo: %1 did not start</source>
        <translation>--demo: %1 не запустился</translation>
    </message>
    <message>
        <source>demo: the board simulator on %1 is COM4 for this run</source>
        <translation>демо: имитатор платы на %1 служит портом COM4 в этом запуске</translation>
    </message>
    <message>
        <source>Try &apos;korvane-scope --help&apos; for more information.</source>
        <translation>Подробнее: &apos;korvane-scope --help&apos;.</translation>
    </message>
    <message>
        <source>Korvane Scope: a one-channel oscilloscope with a spectrum view.</source>
        <translation>Korvane Scope: одноканальный осциллограф с просмотром спектра.</translation>
    </message>
    <message>
        <source>The directory of the data files for this run (default %1). Taken in every mode, so that one set of options serves every run: --capture, --list-ports and --dump-controls use no data file and leave it unused. Every other option given where it does nothing is refused.</source>
        <translation>Каталог файлов данных для этого запуска (по умолчанию %1). Принимается в любом режиме, чтобы один набор параметров годился для всех запусков: --capture, --list-ports и --dump-controls файлов данных не используют и оставляют его без внимания. Любой другой параметр там, где он ничего не делает, отвергается.</translation>
    </message>
    <message>
        <source>List the serial devices there are, whether you may open each, and where COM4 and COM3 lead; then exit.</source>
        <translation>Показать имеющиеся последовательные устройства, можно ли открыть каждое и куда ведут COM4 и COM3, и выйти.</translation>
    </message>
    <message>
        <source>Look for serial devices under DIR instead of / (for tests).</source>
        <translation>Искать последовательные устройства в DIR вместо / (для тестов).</translation>
    </message>
    <message>
        <source>Reopen the open port&apos;s device by itself when it comes back after it went away (for this run; the ports&apos; menu keeps the setting).</source>
        <translation>Самостоятельно открывать устройство открытого порта снова, когда оно вернётся после пропажи (для этого запуска; меню портов сохраняет настройку).</translation>
    </message>
    <message>
        <source>Append every acquired frame (Start and Auto) to FILE, a CSV table, from the start (the plot&apos;s menu stops it).</source>
        <translation>Дописывать каждый полученный кадр (Start и Auto) в FILE, таблицу CSV, с самого запуска (останавливается из меню графика).</translation>
    </message>
    <message>
        <source>With --capture: start a cycle every MS milliseconds (500 is &quot;Auto&quot;; default: back to back).</source>
        <translation>С --capture: начинать цикл каждые MS миллисекунд (500 — как &quot;Auto&quot;; по умолчанию один за другим).</translation>
    </message>
    <message>
        <source>Open the analysis window (trigger, measurements, cursors, spectrum, history) beside the scope; F7 in the window.</source>
        <translation>Открыть окно анализа (запуск, измерения, курсоры, спектр, история) рядом с осциллографом; в окне — F7.</translation>
    </message>
    <message>
        <source>Print the window&apos;s controls as JSON and exit.</source>
        <translation>Вывести элементы окна в виде JSON и выйти.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>лишний аргумент &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--port takes COMn=DEVICE, not &apos;%1&apos;</source>
        <translation>--port ожидает COMn=УСТРОЙСТВО, а не &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--capture takes a number of frames from 1, not &apos;%1&apos;</source>
        <translation>--capture ожидает число кадров от 1, а не &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--interval takes milliseconds from 0, not &apos;%1&apos;</source>
        <translation>--interval ожидает миллисекунды от 0, а не &apos;%1&apos;</translation>
    </message>
    <message>
        <source>there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
korvane-scope --capture N takes frames without a window; &apos;korvane-scope --help&apos; lists the options.</source>
        <translation>нет дисплея, на котором показать окно (не заданы ни DISPLAY, ни WAYLAND_DISPLAY).
korvane-scope --capture N получает кадры без окна; &apos;korvane-scope --help&apos; перечисляет параметры.</translation>
    </message>
    <message>
        <source>made the data directory %1</source>
        <translation>создан каталог данных %1</translation>
    </message>
    <message>
        <source>could not make the data directory %1</source>
        <translation>не удалось создать каталог данных %1</translation>
    </message>
    <message>
        <source>COM%1 is %2 (%3).</source>
        <translation>COM%1 — это %2 (%3).</translation>
    </message>
    <message>
        <source>
Lost: %1.</source>
        <translation>
Пропал: %1.</translation>
    </message>
    <message>
        <source>
Open: %1%2.</source>
        <translation>
Открыт: %1%2.</translation>
    </message>
    <message>
        <source>
Not open: %1.</source>
        <translation>
Не открыт: %1.</translation>
    </message>
    <message>
        <source>
Check COM%1 to open %2.</source>
        <translation>
Отметьте COM%1, чтобы открыть %2.</translation>
    </message>
    <message>
        <source>
The last cycle got the board&apos;s whole answer.</source>
        <translation>
Последний цикл получил весь ответ платы.</translation>
    </message>
    <message>
        <source>
No answer in the last cycle: %1 of %2 samples missing.</source>
        <translation>
Нет ответа в последнем цикле: пропущено %1 из %2 отсчётов.</translation>
    </message>
    <message>
        <source>
Right-click to choose the device.</source>
        <translation>
Правый щелчок — выбор устройства.</translation>
    </message>
    <message>
        <source>Serial devices:
</source>
        <translation>Последовательные устройства:
</translation>
    </message>
    <message>
        <source>  none found (a USB adapter shows here once plugged in)
</source>
        <translation>  не найдены (USB-адаптер появится здесь, когда его подключат)
</translation>
    </message>
    <message>
        <source>cannot be opened: </source>
        <translation>не открывается: </translation>
    </message>
    <message>
        <source>this user may open it</source>
        <translation>этот пользователь может его открыть</translation>
    </message>
    <message>
        <source>Ports:
</source>
        <translation>Порты:
</translation>
    </message>
    <message>
        <source>To use a device for one run:
  korvane-scope --port COM4=%1
</source>
        <translation>Чтобы взять устройство на один запуск:
  korvane-scope --port COM4=%1
</translation>
    </message>
    <message>
        <source>sample %1: %2</source>
        <translation>отсчёт %1: %2</translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>ещё нет</translation>
    </message>
    <message>
        <source>level at the pointer: %1</source>
        <translation>уровень под указателем: %1</translation>
    </message>
    <message>
        <source>bin %1: magnitude %2</source>
        <translation>бин %1: модуль %2</translation>
    </message>
    <message>
        <source>%1 of %2 frames missed samples</source>
        <translation>в %1 из %2 кадров не хватает отсчётов</translation>
    </message>
    <message>
        <source>%1 of %2 frames held an answer out of step</source>
        <translation>в %1 из %2 кадров ответ был рассинхронизирован</translation>
    </message>
    <message>
        <source>The device of COM4 or COM3 for this run (repeatable), e.g. --port COM4=/dev/ttyUSB0. Where a port leads: --port, else the environment variable ELEXS_COMn, else the device chosen in the window (right-click a port&apos;s box), else /dev/ttyS(n-1).</source>
        <translation>Устройство порта COM4 или COM3 для этого запуска (можно повторять), например --port COM4=/dev/ttyUSB0. Куда ведёт порт: --port, иначе переменная окружения ELEXS_COMn, иначе устройство, выбранное в окне (правый щелчок по флажку порта), иначе /dev/ttyS(n-1).</translation>
    </message>
    <message>
        <source>Without a window (no display needed): open the port as at start, run N cycles exactly as &quot;Start&quot; does, write the frames as CSV and exit (exit status below).</source>
        <translation>Без окна (дисплей не нужен): открыть порт, как при запуске, выполнить N циклов точно как &quot;Start&quot;, записать кадры в CSV и выйти (коды выхода ниже).</translation>
    </message>
    <message>
        <source>Try the scope without a board: starts the board simulator (board-sim) and points COM4 at it for this run (with --capture too).</source>
        <translation>Попробовать осциллограф без платы: запускает имитатор платы (board-sim) и направляет на него COM4 в этом запуске (и с --capture).</translation>
    </message>
    <message>
        <source>%1 and %2 do not go together</source>
        <translation>%1 и %2 нельзя использовать вместе</translation>
    </message>
    <message>
        <source>%1 goes with --capture</source>
        <translation>%1 используется только с --capture</translation>
    </message>
    <message>
        <source>--record is for the window; --capture writes its frames to standard output, or to --output FILE</source>
        <translation>--record работает в окне; --capture пишет кадры в стандартный вывод или в файл --output FILE</translation>
    </message>
    <message>
        <source>%1 does nothing with %2</source>
        <translation>%1 ничего не делает вместе с %2</translation>
    </message>
    <message>
        <source>--port: the scope has COM4 and COM3 only, not &apos;%1&apos;</source>
        <translation>--port: у осциллографа есть только COM4 и COM3, а не &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--port gives COM%1 twice</source>
        <translation>--port задаёт COM%1 дважды</translation>
    </message>
    <message>
        <source>--port COM4 does nothing with --demo, which makes the board simulator COM4</source>
        <translation>--port COM4 ничего не делает вместе с --demo: COM4 становится имитатором платы</translation>
    </message>
    <message>
        <source>%1 of %2 samples missing</source>
        <translation>пропущено %1 из %2 отсчётов</translation>
    </message>
    <message>
        <source>No port open: %1</source>
        <translation>Порт не открыт: %1</translation>
    </message>
    <message>
        <source>No answer from COM%1 (%2): %3</source>
        <translation>Нет ответа от COM%1 (%2): %3</translation>
    </message>
    <message>
        <source>COM%1: answer out of step, frame not whole</source>
        <translation>COM%1: ответ рассинхронизирован, кадр неполный</translation>
    </message>
    <message>
        <source>URL is mqtt://[user[:password]@]host[:port]/BASE. Also publish every acquired frame (JSON, QoS 1) to BASE/frame on an MQTT broker, and the board&apos;s presence to BASE/status (retained: online, and offline as the broker&apos;s last will); mqtts:// checks the broker&apos;s certificate against the system&apos;s.</source>
        <translation>URL имеет вид mqtt://[пользователь[:пароль]@]хост[:порт]/BASE. Также публиковать каждый полученный кадр (JSON, QoS 1) в BASE/frame на брокере MQTT, а присутствие платы — в BASE/status (сохраняемое: online, и offline как последняя воля у брокера); mqtts:// проверяет сертификат брокера по системным.</translation>
    </message>
    <message>
        <source>Watch a board from elsewhere: the analysis window fed by the frames published under BASE (+ and # choose among several boards), no port opened; with --capture, its frames written as a capture writes them.</source>
        <translation>Наблюдать за платой издалека: окно анализа получает кадры, опубликованные в BASE (+ и # — выбор среди нескольких плат), порт не открывается; с --capture её кадры записываются так же, как при записи с порта.</translation>
    </message>
    <message>
        <source>%1: connecting to the broker</source>
        <translation>%1: соединение с брокером</translation>
    </message>
    <message>
        <source>%1: the broker refused the connection: %2</source>
        <translation>%1: брокер отказал в соединении: %2</translation>
    </message>
    <message>
        <source>%1: cannot reach the broker: %2</source>
        <translation>%1: брокер недоступен: %2</translation>
    </message>
    <message>
        <source>the broker is away: %1 oldest frames dropped (%2 kept to send)</source>
        <translation>брокер недоступен: отброшено самых старых кадров: %1 (к отправке хранится %2)</translation>
    </message>
    <message>
        <source>%1 frames did not reach the broker</source>
        <translation>до брокера не дошло кадров: %1</translation>
    </message>
    <message>
        <source>publishing every frame to %1</source>
        <translation>каждый кадр публикуется в %1</translation>
    </message>
    <message>
        <source>publishing to %1 stopped</source>
        <translation>публикация в %1 остановлена</translation>
    </message>
    <message>
        <source>%1: connected</source>
        <translation>%1: соединение установлено</translation>
    </message>
    <message>
        <source>With --capture: the CSV file to add the frames to (default: standard output), or with a name ending in .sr a sigrok session to write (replaced, written whole when the capture ends).</source>
        <translation>С --capture: файл CSV, в который дописываются кадры (по умолчанию стандартный вывод), или, если имя оканчивается на .sr, сеанс sigrok (заменяется и записывается целиком по окончании записи).</translation>
    </message>
    <message>
        <source>Show the frames of a recording (CSV) or a sigrok session (.sr) in the analysis window alone: no port is opened and the scope&apos;s window is not shown.</source>
        <translation>Показать кадры записи (CSV) или сеанса sigrok (.sr) только в окне анализа: порт не открывается, окно осциллографа не показывается.</translation>
    </message>
    <message>
        <source>--view: cannot read &apos;%1&apos;</source>
        <translation>--view: не удаётся прочитать «%1»</translation>
    </message>
    <message>
        <source>publishing to %1 stopped: %2 frames the broker had not acknowledged dropped</source>
        <translation>публикация в %1 остановлена: отброшено кадров, не подтверждённых брокером: %2</translation>
    </message>
    <message>
        <source>%1 frames came twice from the broker, each taken once</source>
        <translation>кадров, пришедших от брокера дважды (каждый взят один раз): %1</translation>
    </message>
    <message>
        <source>the setup beside the recording is in force: %1</source>
        <translation>в силе настройка, записанная рядом с записью: %1</translation>
    </message>
    <message>
        <source>1 message on a frame topic was not a frame, skipped: %1</source>
        <translation>1 сообщение в теме кадров не было кадром и пропущено: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n messages on a frame topic were not frames, skipped: %1</source>
        <translation>
            <numerusform>%n сообщение в теме кадров не было кадром и пропущено: %1</numerusform>
            <numerusform>%n сообщения в теме кадров не были кадрами и пропущены: %1</numerusform>
            <numerusform>%n сообщений в теме кадров не были кадрами и пропущены: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>With --capture: %1; default: by --output&apos;s name.</source>
        <translation>С --capture: %1; по умолчанию — по имени --output.</translation>
    </message>
    <message>
        <source>--format takes %1, not &apos;%2&apos;</source>
        <translation>--format ожидает %1, а не &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--format %1 needs --output FILE: %2</source>
        <translation>--format %1 требует --output FILE: %2</translation>
    </message>
    <message>
        <source>Let scripts drive the scope by SCPI over TCP at [ADDRESS:]PORT (a port alone: 127.0.0.1, this machine&apos;s programs only; 5025 is the usual port), with the window, --subscribe or --view; the manual page lists the commands. SCPI has no password: anyone who reaches an address other than loopback drives the scope.</source>
        <translation>Дать сценариям управлять осциллографом по SCPI через TCP на [АДРЕС:]ПОРТ (один порт: 127.0.0.1, только программы этой машины; обычный порт 5025), с окном, --subscribe или --view; команды перечислены на странице руководства. У SCPI нет пароля: любой, кто достигнет адреса, отличного от loopback, управляет осциллографом.</translation>
    </message>
    <message>
        <source>The analysis window&apos;s trigger, calibration, spectrum and sample rate from FILE, an INI file with the sections [trigger], [calibration], [spectrum] and [display] (the README lists their keys). An unknown key or a wrong value is refused with its line. With --capture to a sigrok session: its rate and calibration. With --capture, or --measure and --view: its [limits] and [mask] judge every whole frame (exit status below).</source>
        <translation>Запуск, калибровка, спектр и частота дискретизации окна анализа из FILE, файла INI с разделами [trigger], [calibration], [spectrum] и [display] (их ключи перечислены в README). Неизвестный ключ или неверное значение отвергается с номером строки. С --capture в сеанс sigrok: его частота и калибровка. С --capture или с --measure и --view: его [limits] и [mask] проверяют каждый целый кадр (коды выхода ниже).</translation>
    </message>
    <message>
        <source>With --capture or --view (then no window): instead of the frames, write a CSV table of their measurements, a row a frame as it comes (time, frame, whole, then each of LIST, e.g. freq,vpp,duty, in the unit of --setup&apos;s calibration, s and Hz with its rate; a cell is empty where a frame has none), to --output FILE (added to when it holds the same table) or standard output. With a setup&apos;s [limits] or [mask], a column pass: 1, 0, or empty for a frame not whole. LIST is taken from: %1.</source>
        <translation>С --capture или --view (тогда без окна): вместо кадров писать таблицу CSV их измерений, по строке на кадр по мере прихода (time, frame, whole, затем каждое из LIST, например freq,vpp,duty, в единице калибровки из --setup, в с и Гц при его частоте; ячейка пуста, где у кадра такого нет), в --output FILE (дописывается, если там та же таблица) или в стандартный вывод. С [limits] или [mask] в настройке — столбец pass: 1, 0 или пусто для неполного кадра. LIST составляется из: %1.</translation>
    </message>
    <message>
        <source>Exit status:
  0  done (--capture: every frame asked for, none of them missing samples)
  %1  --capture: the file or standard output could not be written (the rows
     before stay); the window: no display, or --demo&apos;s simulator did not start
  %2  the command line is wrong (--view: the file cannot be read)
  %3  --capture: no port opened (or --demo&apos;s simulator did not start), or
     the MQTT broker refused the connection or could not be reached
  %4  --capture: every frame written, and some of them not whole (samples
     missing, or an answer out of step)
  %5  --capture --publish: every frame written, and some of them never
     reached the broker (dropped while it was away, or still unsent at the end)
  %6  --capture, or --measure with --view: every frame written, and some
     whole frame failed the --setup&apos;s [limits] or [mask]
Of several that apply, the first of %1, %3, %5, %6, %4 is given.
SIGINT or SIGTERM ends --capture after the cycle under way (at once between
cycles), the file whole, and then the program by that signal (a shell shows
130 or 143).
</source>
        <translation>Коды выхода:
  0  готово (--capture: все запрошенные кадры, ни в одном не пропущены отсчёты)
  %1  --capture: не удалось записать файл или стандартный вывод (строки до
     этого остаются); окно: нет дисплея, или не запустился имитатор --demo
  %2  ошибка в командной строке (--view: файл не удаётся прочитать)
  %3  --capture: ни один порт не открылся (или не запустился имитатор --demo),
     или брокер MQTT отказал в соединении или недоступен
  %4  --capture: все кадры записаны, но некоторые неполные (не хватает
     отсчётов или ответ рассинхронизирован)
  %5  --capture --publish: все кадры записаны, но некоторые не дошли до
     брокера (отброшены, пока его не было, или не отправлены к концу)
  %6  --capture или --measure с --view: все кадры записаны, но какой-то
     целый кадр не прошёл [limits] или [mask] из --setup
Из нескольких подходящих выдаётся первый из %1, %3, %5, %6, %4.
SIGINT или SIGTERM завершает --capture после текущего цикла (между циклами —
сразу), файл остаётся целым, а затем и программу этим сигналом (оболочка
покажет 130 или 143).
</translation>
    </message>
    <message>
        <source>--measure goes with --capture or --view</source>
        <translation>--measure работает с --capture или --view</translation>
    </message>
    <message>
        <source>--output goes with --view only with --measure</source>
        <translation>--output работает с --view только вместе с --measure</translation>
    </message>
    <message>
        <source>--measure: &apos;%1&apos; is no measurement; they are %2</source>
        <translation>--measure: «%1» — не измерение; измерения: %2</translation>
    </message>
    <message>
        <source>--measure names &apos;%1&apos; twice</source>
        <translation>--measure называет «%1» дважды</translation>
    </message>
    <message>
        <source>the setup&apos;s [mask] holds frames to a reference, and its [display] names none (reference = FILE)</source>
        <translation>[mask] настройки сравнивает кадры с опорной кривой, а её [display] не называет ни одной (reference = FILE)</translation>
    </message>
    <message>
        <source>%1 of %2 whole frames failed the limits or the mask</source>
        <translation>целых кадров, не прошедших пределы или маску: %1 из %2</translation>
    </message>
    <message>
        <source>could not start: %1</source>
        <translation>не запустилась: %1</translation>
    </message>
    <message>
        <source>stopped at its time limit of %1 s</source>
        <translation>остановлена по пределу времени %1 с</translation>
    </message>
    <message>
        <source>ended by signal %1</source>
        <translation>завершена сигналом %1</translation>
    </message>
    <message>
        <source>exited with status %1</source>
        <translation>завершилась с кодом %1</translation>
    </message>
    <message>
        <source>%1; it wrote: %2</source>
        <translation>%1; вывод: %2</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>все имена для него заняты</translation>
    </message>
    <message>
        <source>--measure writes a CSV table, and --output %1 names another kind of file</source>
        <translation>--measure пишет таблицу CSV, а --output %1 называет файл другого вида</translation>
    </message>
</context>
<context>
    <name>app::Controls</name>
    <message>
        <source>One acquisition: asks the board for 513 samples and draws them on the grid. No files.</source>
        <translation>Одно измерение: запрашивает у платы 513 отсчётов и рисует их на сетке. Без файлов.</translation>
    </message>
    <message>
        <source>Runs Start every 500 ms; Escape (or right-click: Stop Auto) stops it. No files.</source>
        <translation>Выполняет Start каждые 500 мс; Escape (или правый щелчок: остановить Auto) останавливает. Без файлов.</translation>
    </message>
    <message>
        <source>Shows the saved files in Text1 and walks the stored values. Reads index.dat and indexCH2.dat.</source>
        <translation>Показывает сохранённые файлы в Text1 и проходит по сохранённым значениям. Читает index.dat и indexCH2.dat.</translation>
    </message>
    <message>
        <source>Stores the last acquisition as numbered lines and adds them to the list. Writes index.dat and indexCH2.dat.</source>
        <translation>Сохраняет последнее измерение нумерованными строками и добавляет их в список. Пишет index.dat и indexCH2.dat.</translation>
    </message>
    <message>
        <source>Redraws the grid with the trace of the stored values. Reads index.dat.</source>
        <translation>Перерисовывает сетку с кривой сохранённых значений. Читает index.dat.</translation>
    </message>
    <message>
        <source>Clears the plot to the bare grid and shows the saved values in Text1. Reads indexCH2.dat.</source>
        <translation>Очищает график до пустой сетки и показывает сохранённые значения в Text1. Читает indexCH2.dat.</translation>
    </message>
    <message>
        <source>Redraws the grid with the trace of the stored values, walking the first 256. Reads indexCH2.dat.</source>
        <translation>Перерисовывает сетку с кривой сохранённых значений, проходя первые 256. Читает indexCH2.dat.</translation>
    </message>
    <message>
        <source>Spectrum of the stored values by direct correlation, drawn over the plot. Reads indexCH2.dat; writes X.dat, indexREX.dat, indexIMX.dat and SPEKTR-M.dat.</source>
        <translation>Спектр сохранённых значений прямой корреляцией поверх графика. Читает indexCH2.dat; пишет X.dat, indexREX.dat, indexIMX.dat и SPEKTR-M.dat.</translation>
    </message>
    <message>
        <source>The same spectrum by a 512-point FFT. Reads indexCH2.dat; writes X.dat, indexREX.dat, indexIMX.dat and SPEKTR-M.dat.</source>
        <translation>Тот же спектр через БПФ на 512 точек. Читает indexCH2.dat; пишет X.dat, indexREX.dat, indexIMX.dat и SPEKTR-M.dat.</translation>
    </message>
</context>
<context>
    <name>app::FailureActions</name>
    <message>
        <source>the command for frame %1 %2</source>
        <translation>команда для кадра %1 %2</translation>
    </message>
    <message>
        <source>frame %1 failed: %2</source>
        <translation>кадр %1 не прошёл проверку: %2</translation>
    </message>
    <message>
        <source>frame %1 saved to %2</source>
        <translation>кадр %1 сохранён в %2</translation>
    </message>
    <message>
        <source>frame %1 could not be saved in %2: %3</source>
        <translation>кадр %1 не удалось сохранить в %2: %3</translation>
    </message>
    <message>
        <source>frame %1 failed while the command for frame %2 still runs: not run for it</source>
        <translation>кадр %1 не прошёл проверку, пока ещё работает команда для кадра %2: для него она не запущена</translation>
    </message>
    <message>
        <source>the command on failure cannot run: %1</source>
        <translation>команду при сбое нельзя запустить: %1</translation>
    </message>
    <message>
        <source>frame %1 could not be written for the command: %2</source>
        <translation>кадр %1 не удалось записать для команды: %2</translation>
    </message>
</context>
<context>
    <name>app::PictureMenu</name>
    <message>
        <source>Save picture…</source>
        <translation>Сохранить изображение…</translation>
    </message>
    <message>
        <source>Copy picture</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Export data…</source>
        <translation>Экспорт данных…</translation>
    </message>
    <message>
        <source>Record…</source>
        <translation>Запись…</translation>
    </message>
    <message>
        <source>Open data folder</source>
        <translation>Открыть папку данных</translation>
    </message>
    <message>
        <source>Stop recording (%1 frames in %2)</source>
        <translation>Остановить запись (%1 кадров в %2)</translation>
    </message>
    <message>
        <source>No file manager could be started for the data folder. It is %1</source>
        <translation>Не удалось запустить файловый менеджер для папки данных. Она находится в %1</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>PNG image (*.png);;SVG drawing (*.svg)</source>
        <translation>Изображение PNG (*.png);;Рисунок SVG (*.svg)</translation>
    </message>
    <message>
        <source>Could not write %1: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
    <message>
        <source>Export data</source>
        <translation>Экспорт данных</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Таблица CSV (*.csv)</translation>
    </message>
    <message>
        <source>Record every frame to</source>
        <translation>Записывать каждый кадр в</translation>
    </message>
    <message>
        <source>Publish to MQTT…</source>
        <translation>Публиковать в MQTT…</translation>
    </message>
    <message>
        <source>Publish to MQTT</source>
        <translation>Публикация в MQTT</translation>
    </message>
    <message>
        <source>Publish every frame to (mqtt://[user[:password]@]host[:port]/BASE, or mqtts://)</source>
        <translation>Публиковать каждый кадр в (mqtt://[пользователь[:пароль]@]хост[:порт]/BASE или mqtts://)</translation>
    </message>
    <message>
        <source>Last time: %1</source>
        <translation>В прошлый раз: %1</translation>
    </message>
    <message>
        <source>Stop publishing to %1</source>
        <translation>Остановить публикацию в %1</translation>
    </message>
    <message>
        <source>Remote control…</source>
        <translation>Удалённое управление…</translation>
    </message>
    <message>
        <source>Stop remote control (%1)</source>
        <translation>Остановить удалённое управление (%1)</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Удалённое управление</translation>
    </message>
    <message>
        <source>Let scripts drive the scope by SCPI at [ADDRESS:]PORT (5025: this machine only)</source>
        <translation>Дать сценариям управлять осциллографом по SCPI на [АДРЕС:]ПОРТ (5025: только эта машина)</translation>
    </message>
</context>
<context>
    <name>app::PortBoxes</name>
    <message>
        <source>Other device…</source>
        <translation>Другое устройство…</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Reopen when the device returns</source>
        <translation>Открывать снова, когда устройство вернётся</translation>
    </message>
    <message>
        <source>When the open port&apos;s device goes away (an adapter pulled, a board reset), open it again as soon as it is back, with the same settings.</source>
        <translation>Когда устройство открытого порта пропадает (адаптер вынут, плата сброшена), открыть его снова с теми же настройками, как только оно вернётся.</translation>
    </message>
    <message>
        <source>Other device</source>
        <translation>Другое устройство</translation>
    </message>
    <message>
        <source>The device of COM%1, e.g. /dev/korvane-board:</source>
        <translation>Устройство порта COM%1, например /dev/korvane-board:</translation>
    </message>
    <message>
        <source>%1 cannot be COM%2: %3.</source>
        <translation>%1 не может быть портом COM%2: %3.</translation>
    </message>
</context>
<context>
    <name>app::Recorder</name>
    <message>
        <source>recording every frame to %1</source>
        <translation>запись каждого кадра в %1</translation>
    </message>
    <message>
        <source>recording to %1 stopped after %2 frames</source>
        <translation>запись в %1 остановлена после %2 кадров</translation>
    </message>
</context>
<context>
    <name>app::RemoteControl</name>
    <message>
        <source>remote control (SCPI) at %1</source>
        <translation>удалённое управление (SCPI) на %1</translation>
    </message>
</context>
<context>
    <name>app::ScopeWindow</name>
    <message>
        <source>Stop Auto</source>
        <translation>Остановить Auto</translation>
    </message>
    <message>
        <source>Analysis…</source>
        <translation>Анализ…</translation>
    </message>
    <message>
        <source>REC %1</source>
        <translation>ЗАП %1</translation>
    </message>
    <message>
        <source>a recording from a script goes into the data folder: give a file name, not a path</source>
        <translation>запись из сценария идёт в папку данных: укажите имя файла, а не путь</translation>
    </message>
    <message>
        <source>a recording is a CSV table: its name ends in .csv</source>
        <translation>запись — таблица CSV: её имя оканчивается на .csv</translation>
    </message>
</context>
<context>
    <name>app::Watching</name>
    <message>
        <source>Board:</source>
        <translation>Плата:</translation>
    </message>
    <message>
        <source>waiting for a board under %1</source>
        <translation>ожидание платы в %1</translation>
    </message>
    <message>
        <source>no status yet</source>
        <translation>состояние ещё неизвестно</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 messages that were not frames skipped</source>
        <translation>пропущено сообщений, не являющихся кадрами: %1</translation>
    </message>
    <message>
        <source>%1 (online)</source>
        <translation>%1 (в сети)</translation>
    </message>
    <message>
        <source>%1 (offline)</source>
        <translation>%1 (не в сети)</translation>
    </message>
    <message>
        <source>last frame %1 ago, late</source>
        <translation>последний кадр %1 назад, запаздывает</translation>
    </message>
    <message>
        <source>last frame %1 ago</source>
        <translation>последний кадр %1 назад</translation>
    </message>
    <message>
        <source>%1 statuses longer than %2 bytes refused</source>
        <translation>отклонено состояний длиннее %2 байт: %1</translation>
    </message>
</context>
<context>
    <name>boardlink</name>
    <message>
        <source>no port open</source>
        <translation>порт не открыт</translation>
    </message>
    <message>
        <source>answering again</source>
        <translation>снова отвечает</translation>
    </message>
    <message>
        <source>no answer since %1</source>
        <translation>нет ответа с %1</translation>
    </message>
    <message>
        <source>only its owner may open it: a udev rule can give it to the group dialout (see the README, Connecting a board)</source>
        <translation>открыть его может только владелец: правило udev может отдать его группе dialout (см. README, Connecting a board)</translation>
    </message>
    <message>
        <source>join its group &apos;%1&apos; (sudo usermod -aG %1 $USER), then log in again</source>
        <translation>вступите в его группу &apos;%1&apos; (sudo usermod -aG %1 $USER) и войдите в систему заново</translation>
    </message>
    <message>
        <source>your choice</source>
        <translation>ваш выбор</translation>
    </message>
    <message>
        <source>default</source>
        <translation>по умолчанию</translation>
    </message>
    <message>
        <source>not present (%1): is the adapter plugged in? korvane-scope --list-ports shows the serial devices there are</source>
        <translation>отсутствует (%1): подключён ли адаптер? korvane-scope --list-ports показывает имеющиеся последовательные устройства</translation>
    </message>
    <message>
        <source>permission denied: %1</source>
        <translation>нет доступа: %1</translation>
    </message>
    <message>
        <source>in use by %1: close it there, then check the box again</source>
        <translation>занят программой %1: закройте его там и снова отметьте флажок</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>другая программа</translation>
    </message>
    <message>
        <source>not a serial device</source>
        <translation>не последовательное устройство</translation>
    </message>
    <message>
        <source>a device is a whole path from /, such as /dev/ttyUSB0</source>
        <translation>устройство задаётся полным путём от /, например /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>%1 does not exist (%2)</source>
        <translation>%1 не существует (%2)</translation>
    </message>
    <message>
        <source>%1 is a directory, not a device</source>
        <translation>%1 — каталог, а не устройство</translation>
    </message>
    <message>
        <source>%1 is a plain file, not a device</source>
        <translation>%1 — обычный файл, а не устройство</translation>
    </message>
    <message>
        <source>%1 is not a character device, so it cannot be a serial port</source>
        <translation>%1 не символьное устройство и не может быть последовательным портом</translation>
    </message>
    <message>
        <source>this program</source>
        <translation>эта программа</translation>
    </message>
    <message>
        <source>the settings text &quot;%1&quot; does not parse</source>
        <translation>строку настроек &quot;%1&quot; не удаётся разобрать</translation>
    </message>
    <message>
        <source>the rate %1 is not one a serial port runs at</source>
        <translation>скорость %1 не поддерживается последовательным портом</translation>
    </message>
    <message>
        <source>the device does not take the settings (%1)</source>
        <translation>устройство не принимает настройки (%1)</translation>
    </message>
    <message>
        <source>the port</source>
        <translation>порт</translation>
    </message>
    <message>
        <source>%1 went away at %2</source>
        <translation>%1 пропал в %2</translation>
    </message>
    <message>
        <source>back at %1</source>
        <translation>вернулся в %1</translation>
    </message>
    <message>
        <source>%1 back at %2, opened again (%3)</source>
        <translation>%1 вернулся в %2, открыт снова (%3)</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>the data directory %1 does not exist (make it with: mkdir -p %1; or start the scope with --data-dir and another one)</source>
        <translation>каталога данных %1 нет (создайте его: mkdir -p %1; или запустите осциллограф с --data-dir и другим каталогом)</translation>
    </message>
    <message>
        <source>the data directory %1 is not a directory but a file</source>
        <translation>каталог данных %1 — не каталог, а файл</translation>
    </message>
    <message>
        <source>is a link to %1</source>
        <translation>— ссылка на %1</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>— каталог</translation>
    </message>
    <message>
        <source>is a named pipe</source>
        <translation>— именованный канал</translation>
    </message>
    <message>
        <source>is a socket</source>
        <translation>— сокет</translation>
    </message>
    <message>
        <source>is a device</source>
        <translation>— устройство</translation>
    </message>
    <message>
        <source>%1 %2; data files must be plain files</source>
        <translation>%1 %2; файлы данных должны быть обычными файлами</translation>
    </message>
    <message>
        <source>Could not read &quot;%1&quot;: %2.</source>
        <translation>Не удалось прочитать &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>there is no such file in %1 (&quot;SAVE&quot; writes the data files)</source>
        <translation>такого файла нет в %1 (файлы данных пишет &quot;SAVE&quot;)</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>не удалось открыть %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not a plain file; data files must be plain files</source>
        <translation>%1 — не обычный файл; файлы данных должны быть обычными файлами</translation>
    </message>
    <message>
        <source>%1 could not be read (%2)</source>
        <translation>не удалось прочитать %1 (%2)</translation>
    </message>
    <message>
        <source>… (file continues: %1 bytes)</source>
        <translation>… (файл продолжается: ещё %1 байт)</translation>
    </message>
    <message>
        <source>Could not write &quot;%1&quot;: %2. The file was left as it was.</source>
        <translation>Не удалось записать &quot;%1&quot;: %2. Файл оставлен как был.</translation>
    </message>
    <message>
        <source>the data directory %1 does not let you create files, and a data file is replaced by writing its new text beside it first</source>
        <translation>в каталоге данных %1 нельзя создавать файлы, а файл данных заменяется так: сначала рядом пишется его новый текст</translation>
    </message>
    <message>
        <source>%1 could not be created (%2)</source>
        <translation>не удалось создать %1 (%2)</translation>
    </message>
    <message>
        <source>%1 could not be written in full (%2)</source>
        <translation>не удалось полностью записать %1 (%2)</translation>
    </message>
    <message>
        <source>Could not write %1: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
    <message>
        <source>The recording to %1 stopped: %2. The %3 frames written before are kept.</source>
        <translation>Запись в %1 остановлена: %2. Записанные ранее кадры (%3) сохранены.</translation>
    </message>
    <message>
        <source>it is a directory</source>
        <translation>это каталог</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>файл не открыт</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>квота на диске исчерпана</translation>
    </message>
    <message>
        <source>the file has reached the largest size allowed (the limit of ulimit -f, or of the file system)</source>
        <translation>файл достиг наибольшего допустимого размера (предела ulimit -f или файловой системы)</translation>
    </message>
    <message>
        <source>Cannot record to %1: %2.</source>
        <translation>Нельзя записывать в %1: %2.</translation>
    </message>
    <message>
        <source>The recording to %1 stopped: %2. The %3 frames written before were lost with it.</source>
        <translation>Запись в %1 остановлена: %2. Записанные ранее кадры (%3) потеряны вместе с файлом.</translation>
    </message>
    <message>
        <source>it is a named pipe</source>
        <translation>это именованный канал</translation>
    </message>
    <message>
        <source>it is neither a file nor a character device</source>
        <translation>это не файл и не символьное устройство</translation>
    </message>
    <message>
        <source>%1 is being recorded by another program (pid %2).</source>
        <translation>В %1 уже записывает другая программа (pid %2).</translation>
    </message>
    <message>
        <source>%1 is being recorded by another program.</source>
        <translation>В %1 уже записывает другая программа.</translation>
    </message>
    <message>
        <source>its first line is not the header row of a recording, so no rows are added to it</source>
        <translation>его первая строка — не строка заголовка записи, поэтому строки в него не добавляются</translation>
    </message>
    <message>
        <source>another file was put in its place</source>
        <translation>на его место положен другой файл</translation>
    </message>
    <message>
        <source>its folder %1 was moved or renamed</source>
        <translation>его папка %1 перемещена или переименована</translation>
    </message>
    <message>
        <source>its folder %1 was deleted</source>
        <translation>его папка %1 удалена</translation>
    </message>
    <message>
        <source>the file was moved or renamed</source>
        <translation>файл перемещён или переименован</translation>
    </message>
    <message>
        <source>the file was deleted</source>
        <translation>файл удалён</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Не удалось открыть %1: %2.</translation>
    </message>
    <message>
        <source>its first line is not the header row of a recording</source>
        <translation>его первая строка — не строка заголовка записи</translation>
    </message>
    <message>
        <source>line %1 (%2)</source>
        <translation>строка %1 (%2)</translation>
    </message>
    <message>
        <source>frame %1 (%2)</source>
        <translation>кадр %1 (%2)</translation>
    </message>
    <message>
        <source>a line too long</source>
        <translation>слишком длинная строка</translation>
    </message>
    <message>
        <source>%1 holds more than %2 frames: only the first %2 were opened.</source>
        <translation>В %1 больше %2 кадров: открыты только первые %2.</translation>
    </message>
    <message>
        <source>Reading %1 stopped: %2.</source>
        <translation>Чтение %1 прервано: %2.</translation>
    </message>
    <message>
        <source>too few fields</source>
        <translation>слишком мало полей</translation>
    </message>
    <message>
        <source>too many fields</source>
        <translation>слишком много полей</translation>
    </message>
    <message>
        <source>it holds no frame</source>
        <translation>в нём нет ни одного кадра</translation>
    </message>
    <message>
        <source>Cannot take a reference from %1: %2.</source>
        <translation>Не удалось взять опорный кадр из %1: %2.</translation>
    </message>
    <message>
        <source>Cannot write the session %1: %2.</source>
        <translation>Не удалось записать сеанс %1: %2.</translation>
    </message>
    <message>
        <source>another program keeps replacing its spool %1</source>
        <translation>другая программа раз за разом подменяет его промежуточный файл %1</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>это не файл</translation>
    </message>
    <message>
        <source>its spool %1 is not a file</source>
        <translation>его промежуточный файл %1 — не файл</translation>
    </message>
    <message>
        <source>%1 is not a session this program reads: %2.</source>
        <translation>%1 — не сеанс, который читает эта программа: %2.</translation>
    </message>
    <message>
        <source>its version is not 2</source>
        <translation>его версия не 2</translation>
    </message>
    <message>
        <source>it holds no analog channel</source>
        <translation>в нём нет аналогового канала</translation>
    </message>
    <message>
        <source>it is not a zip archive</source>
        <translation>это не архив zip</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a folder)</source>
        <translation>это не обычный файл (канал FIFO, устройство или папка)</translation>
    </message>
    <message>
        <source>it is a file of the system (/proc or /sys), not data</source>
        <translation>это системный файл (/proc или /sys), а не данные</translation>
    </message>
    <message>
        <source>no frame in its first %1 bytes</source>
        <translation>в первых %1 байтах нет кадра</translation>
    </message>
    <message>
        <source>a value that is not a count from 0 to 255</source>
        <translation>значение — не отсчёт от 0 до 255</translation>
    </message>
    <message>
        <source>1 row skipped: %1</source>
        <translation>Пропущена 1 строка: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n rows skipped: %1</source>
        <translation>
            <numerusform>Пропущена %n строка: %1</numerusform>
            <numerusform>Пропущено %n строки: %1</numerusform>
            <numerusform>Пропущено %n строк: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>standard output could not be written</source>
        <translation>не удалось писать в стандартный вывод</translation>
    </message>
    <message>
        <source>CSV table</source>
        <translation>Таблица CSV</translation>
    </message>
    <message>
        <source>a row a frame</source>
        <translation>строка на кадр</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>sigrok session</source>
        <translation>сеанс sigrok</translation>
    </message>
    <message>
        <source>a sigrok session: one analog channel in counts, or in --setup&apos;s calibration, the frames one after another, NaN where a sample is missing</source>
        <translation>сеанс sigrok: один аналоговый канал в единицах АЦП или в калибровке из --setup, кадры один за другим, NaN на месте пропущенного отсчёта</translation>
    </message>
    <message>
        <source>a session is an archive, written whole at the end</source>
        <translation>сеанс — это архив, он записывается целиком в конце</translation>
    </message>
    <message>
        <source>its first line is not the header row %1, so no rows are added to it</source>
        <translation>его первая строка — не строка заголовка %1, поэтому строки в него не добавляются</translation>
    </message>
</context>
<context>
    <name>mqtt</name>
    <message>
        <source>the connection was lost</source>
        <translation>соединение потеряно</translation>
    </message>
    <message>
        <source>the TLS handshake failed: the broker&apos;s certificate is not signed by an authority this system trusts or does not name the host, or the broker does not speak TLS on that port</source>
        <translation>согласование TLS не удалось: сертификат брокера не подписан центром, которому доверяет эта система, или не называет этот узел, либо брокер не говорит по TLS на этом порту</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a level of the topic is empty</source>
        <translation>&apos;%1&apos;: уровень темы пуст</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a board publishes under a topic without + or #</source>
        <translation>&apos;%1&apos;: плата публикует в тему без + и #</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: + and # stand for whole levels of the topic, # only for the last</source>
        <translation>&apos;%1&apos;: + и # заменяют целые уровни темы, # — только последний</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: topics starting with $ are the broker&apos;s own</source>
        <translation>&apos;%1&apos;: темы, начинающиеся с $, принадлежат брокеру</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an address of an MQTT broker: mqtt://[user[:password]@]host[:port]/TOPIC (or mqtts://)</source>
        <translation>&apos;%1&apos; — не адрес брокера MQTT: mqtt://[пользователь[:пароль]@]хост[:порт]/ТЕМА (или mqtts://)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: the user name before @ is empty</source>
        <translation>&apos;%1&apos;: имя пользователя перед @ пусто</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names no host</source>
        <translation>&apos;%1&apos;: не указан хост</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: no part of the address may hold a NUL character</source>
        <translation>&apos;%1&apos;: ни одна часть адреса не может содержать символ NUL</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: the port is a number from 1 to 65535</source>
        <translation>&apos;%1&apos;: порт — число от 1 до 65535</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names no topic after the host: mqtt://host/TOPIC</source>
        <translation>&apos;%1&apos;: после хоста не указана тема: mqtt://хост/ТЕМА</translation>
    </message>
    <message>
        <source>no answer from %1 in %2 s</source>
        <translation>нет ответа от %1 за %2 с</translation>
    </message>
    <message>
        <source>the broker stopped answering</source>
        <translation>брокер перестал отвечать</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>не объект JSON</translation>
    </message>
</context>
<context>
    <name>panel</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 и %2</translation>
    </message>
    <message>
        <source>This command had already replaced %1 before it stopped.</source>
        <translation>До остановки эта команда уже заменила %1.</translation>
    </message>
</context>
<context>
    <name>remote::Address</name>
    <message>
        <source>an IPv6 address goes in brackets: [%1]:PORT</source>
        <translation>адрес IPv6 пишется в квадратных скобках: [%1]:ПОРТ</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an IP address (127.0.0.1, [::1]...)</source>
        <translation>&apos;%1&apos; — не IP-адрес (127.0.0.1, [::1]...)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a TCP port (0 to 65535)</source>
        <translation>&apos;%1&apos; — не порт TCP (от 0 до 65535)</translation>
    </message>
    <message>
        <source>Warning: remote control on %1 port %2: anyone who can reach it can drive the scope (SCPI has no password). Leave it on 127.0.0.1 and use an SSH tunnel to reach it from elsewhere.</source>
        <translation>Внимание: удалённое управление на %1, порт %2: любой, кто может до него достучаться, может управлять осциллографом (у SCPI нет пароля). Оставьте его на 127.0.0.1, а издалека подключайтесь через туннель SSH.</translation>
    </message>
</context>
<context>
    <name>remote::Server</name>
    <message>
        <source>cannot listen for remote control on %1 port %2: %3</source>
        <translation>не удаётся ждать подключений удалённого управления на %1, порт %2: %3</translation>
    </message>
    <message>
        <source>remote client %1 port %2 dropped: it left more than 1 MiB of answers unread</source>
        <translation>клиент удалённого управления %1, порт %2, отключён: он оставил непрочитанными более 1 МиБ ответов</translation>
    </message>
</context>
<context>
    <name>values</name>
    <message>
        <source>the time is not a time</source>
        <translation>время не является временем</translation>
    </message>
    <message>
        <source>the time is out of the clock&apos;s range</source>
        <translation>время вне диапазона часов</translation>
    </message>
    <message>
        <source>the frame number is not a number from 0</source>
        <translation>номер кадра — не число от 0</translation>
    </message>
    <message>
        <source>not 513 samples</source>
        <translation>не 513 отсчётов</translation>
    </message>
    <message>
        <source>a sample is not a number from -1 to 255</source>
        <translation>отсчёт — не число от -1 до 255</translation>
    </message>
    <message>
        <source>the missing count is not 0 to 513</source>
        <translation>число пропущенных — не от 0 до 513</translation>
    </message>
    <message>
        <source>the missing count does not match the samples</source>
        <translation>число пропущенных не совпадает с отсчётами</translation>
    </message>
    <message>
        <source>the suspect count is not 0 to 513</source>
        <translation>число сомнительных — не от 0 до 513</translation>
    </message>
    <message>
        <source>the suspect count is more than the samples that came</source>
        <translation>сомнительных больше, чем пришедших отсчётов</translation>
    </message>
</context>
</TS>
