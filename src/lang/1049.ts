<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>файл не существует</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>файл не удаётся прочитать как изображение</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>не удалось записать результат: %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>не удалось добавить в документ</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>не удалось скопировать: %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>результат не удалось поставить на место страницы: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>изображение повреждено или неполное</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>Не удалось обработать %1 из %2 стр.:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>изображение слишком велико: %1 пикселей</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>имя файла не является допустимым текстом в этой системе</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>не удаётся открыть файл</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>Файл %1 сохранён.</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>изображение (%1 пикселей) хранится блоками, слишком большими для чтения: %2 пикселей</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>структуру этого TIFF невозможно прочитать: %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>это TIFF из %1 страниц, он оставлен как есть: это действие изменяет только одиночные страницы</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>цепочка его страниц обрывается после страницы %1, следующие страницы прочитать нельзя, и он оставлен как есть: это действие изменяет только одиночные страницы</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>его страницы после страницы %1 прочитать нельзя: цепочка его страниц там обрывается</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>это TIFF из 2 страниц: страница 2 пропущена, так как преобразуется только первая страница файла</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>это TIFF из %1 страниц: страницы со 2 по %1 пропущены, так как преобразуется только первая страница файла</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, стр. %2</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>изображение (%1 пикселей) не помещается в доступную память</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>не удалось обработать: %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>Экспорт остановлен: %1 сохранён только со страницами, записанными до остановки (%2 из %3).</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>Не удалось обработать %1 из %2 стр., а также страницы после разрыва цепочки страниц:</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>Не удалось прочитать страницы после разрыва цепочки страниц:</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%1 из %2 страниц записаны без части того, что содержали их файлы:</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>распознаванию текста не удалось его прочитать</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>распознавание текста не читает изображения со стороной больше %1 пикселей: у этого %2 пикселей</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>изображение — %1, который не поддерживается</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Повторить сканирование</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>Резервная копия файла</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>Создать резервную копию исходного изображения перед редактированием?</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Создать копию</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Без копии</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>Запомнить выбор и больше не спрашивать</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>Настройка копирования: Общие настройки &gt; Основные &gt; Редактирование изображений</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>Результаты распознавания штрихкодов</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>Штрихкод не найден</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>Содержимое штрихкодов сохранено в таблицу</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>Текст водяного знака не может быть пустым.</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>Файлы *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>Файлы *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>Место сохранения не может совпадать с текущим файлом!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Обработка файлов завершена</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>Файлы *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Перемещение</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Карандаш</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Фигуры</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Толщина</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Фокус</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>Наклон</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Диафрагма</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контрастность</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>Компенсация подсветки</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>Частота электросети</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>50 Hz</source>
        <translation>50 Гц</translation>
    </message>
    <message>
        <source>60 Hz</source>
        <translation>60 Гц</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>Параметры камеры</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>У этой камеры нет настраиваемых параметров.</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Восстановить по умолчанию</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>Камера не открыта.</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>Настройки камеры</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>Фокус:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Экспозиция:</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Восстановить по умолчанию</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Яркость:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Контрастность:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Насыщенность:</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>Камера:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Разрешение:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Поворот:</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Отражение:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Масштаб:</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>Повернуть влево</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>Повернуть вправо</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>Режим съёмки:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цветной</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>Ч/Б</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Оттенки серого</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>Оставить поля</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>Обрезать</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Обрезка изображения</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>Базовая линия:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Снизу</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>Способ обрезки:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Примечание:</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>Эта метка задаёт обрезку всех выбранных изображений</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>Пунктирная линия означает обрезку только текущего изображения</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Розовый</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Розовый</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>Импорт файла</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>Серийная съёмка</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>Снимков в серии:</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>шт.</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>Создать из снимков PDF-файл</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>или просто выйти из режима серийной съёмки!</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>Создать PDF и выйти</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>Выйти из серийной съёмки</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>Настройки серийной съёмки</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>Количество снимков:</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>Начать серийную съёмку</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>Введите количество и интервал</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>Исходный</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Подогнать</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Без сжатия</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Преобразование формата</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>Размеры при экспорте</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>Сжатие</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>Чтение данных удостоверения</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>Удостоверение личности жителя КНР</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Лицевая сторона</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Пол:</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>Национальность:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Дата рождения:</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Год</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Месяц</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>День</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>№ удостоверения:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Оборотная сторона</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>Кем выдано:</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>Срок действия:</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>Экспорт данных</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>Имя,Пол,Национальность,Дата рождения,Адрес,Номер удостоверения,Кем выдано,Срок действия</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>Экспорт выполнен</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Ошибка экспорта</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>Одиночное сканирование</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>Сканирование по таймеру</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>Автосканирование</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Устройство не найдено, проверьте его подключение...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Устройство не поддерживает эту функцию...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Не удалось распознать штрихкод...</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Цветной режим</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>Ч/Б</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Режим сканирования</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>Одна страница</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>Автозаполнение отверстий</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>Удалить чёрную рамку</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>Просмотр после сканирования</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>Режим книги</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Обрезка краёв</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>Удаление пальцев</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>Старинная книга</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>Удалять пустые страницы</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>Режим карт</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>Сверху вниз</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Слева направо</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>Ручной выбор области</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>Автообрезка объектов</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>Режим сканирования кодов</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>Исходное изображение</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>Настройки камеры</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>Серийная съёмка</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Запись экрана</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Другие функции</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Удостоверение</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Портрет</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Устройство не найдено, проверьте его подключение...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Не удалось открыть устройство, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Не удалось задать параметры устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>Не удалось открыть просмотр с устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Остановить серийную съёмку</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Приостановить серийную съёмку</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Продолжить серийную съёмку</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Включён режим серийной съёмки</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Остановить запись экрана</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Приостановить запись экрана</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Продолжить запись экрана</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>Включён режим записи экрана</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>После обработки изображение не получено...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Не удалось распознать штрихкод...</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>Не удалось прочитать удостоверение...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF-файл сохранён!</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Положите удостоверение лицевой стороной вверх и продолжите сканирование</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Положите удостоверение оборотной стороной вверх и продолжите сканирование</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>Вставьте удостоверение в считыватель карт</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>Выделите область сканирования вручную</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>Исходное изображение</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Автообрезка</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>Обрезка нескольких объектов</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Ручной режим</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Автофокус</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Коррекция изображения</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Вторая камера</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Инвертировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>Удалить выбранный файл?</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>Яркость:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Контрастность:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Насыщенность:</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>Цветной</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Чёрно-белый</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Удалить чёрные поля</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>Удалить цвет фона</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>Штрихкод и QR-код</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>Считыватель удостоверений</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>Сначала выберите файл в списке слева</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>Книги</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Добавить файлы</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Удалить файлы</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>Отметить все/инвертировать</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>Отметить все левые/инвертировать</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>Отметить все правые/инвертировать</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Импорт файла</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Удалить этот файл?</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>Не удалось скопировать в %3 изображений: %1 из %2.</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>Резервная копия создана. Открыть папку с копией?</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>Резервная копия создана</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>Пакетная печать</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>После этой страницы больше нельзя вставлять страницы.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>Файл %1 уже существует.</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>Не удалось заменить файл.</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>Не удалось вставить файлы: %1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>Ничего не печатается: ни одну из страниц нельзя прочитать.</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>Страницы, которые нельзя прочитать, не печатаются.</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 стр.</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>Из многостраничного TIFF печатается только первая страница:</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>«%1» — это только расширение. Введите имя файла.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>«%1» — это папка. Введите имя файла.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>Файл %1 уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>«%1» — это не имя файла. Введите имя файла.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>«%1» оканчивается точкой или пробелом. Введите имя без них.</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>Слишком длинное имя файла: эта папка принимает имена не длиннее %1 байт, а это имя занимает %2. Введите имя покороче.</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>Имя содержит разрыв строки или другой управляющий символ. Введите имя без него.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>Папка %1 не существует. Выберите существующую папку.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>«%1» — это путь, а не имя: имя файла не может содержать «/». Введите имя без него.</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>Обработка файлов</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Книжный сканер</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>Документ-камера</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Камера-сканер</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Сканер</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>Режим записи экрана</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>Режим серийной съёмки</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>Режим таймлапса</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>Режим автосканирования</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>Ластик:</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>Не удалось открыть устройство входного потока</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>Не удалось инициализировать вывод</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>Прямая</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Круг</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Овал</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Треугольник</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>Стрелка</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>Цветовой режим</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Цветной режим</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Режим Ч/Б</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>Режим печатей</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>Защита от подделки</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Проверка целостности</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Прошивка</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Перезагрузка</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Завершено</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>Недопустимые сведения об устройстве, сначала вызовите setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>Не удалось загрузить version.json: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>Адрес обновления должен использовать HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>Загруженный version.json пуст</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>Ошибка HTTP: %1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>Ошибка разбора JSON: %1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>Корень version.json не является объектом</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>В version.json нет массива &apos;devices&apos;</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>Подходящее устройство не найдено: %1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>В текущем состоянии обновление невозможно: %1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>Не удалось сохранить файл: %1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>Не удалось загрузить прошивку: %1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>Загруженный файл прошивки пуст</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>Файл прошивки не найден на сервере (HTTP 404). Проверьте, загружена ли прошивка.</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>Доступ к файлу прошивки запрещён (HTTP 403).</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>Ошибка загрузки прошивки, HTTP: %1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>Не удалось открыть файл для проверки: %1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>Не удалось вычислить MD5</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>Ошибка проверки MD5
Ожидалось: %1
Получено: %2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>Прошивка успешно обновлена!</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>Не удалось начать прошивку</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>Неизвестная ошибка сети</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>Файл прошивки не найден на сервере (HTTP 404).</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>Истекло время загрузки version.json</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>Истекло время загрузки прошивки</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Истекло время ожидания операции</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1 (повторных попыток: %2)</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Узел %1 не найден</translation>
    </message>
</context>
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon Scanner Pro</translation>
    </message>
</context>
<context>
    <name>IHomeWidget</name>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Конвертация</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>Сжатие изображений</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>Обработка изображений</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>Цветовой режим</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>Цветовой баланс</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>Заполнение отверстий</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Водяной знак</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>Электронная подпись</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>Изменение размера</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Обрезка изображения</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>Поворот изображения</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Единый размер</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>AI-помощник</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>Нажмите новое сочетание клавиш на клавиатуре</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Пробел</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>у формата страницы нет размера</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>правило именования неполное</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 уже существует</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>не удалось начать запись PDF</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>ни одну из страниц не удалось прочитать</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>запись TIF не удалась</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>не удалось создать пакет OFD</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>изображение не удаётся закодировать</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>не удаётся сохранить номер файла в файле настроек</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>запись PDF не удалась</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>недостаточно памяти</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>страницу со стороной 32767 пикселей или больше можно поворачивать только на четверть оборота</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>Заменить сканированием</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>Вставить сканированием</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>Заменить файлом</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>Вставить файл</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>Смена типа сканирования</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>Выберите тип сканирования.</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Камера-сканер</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Книжный сканер</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>Лупа</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>Устройство не обнаружено, проверьте USB-подключение.</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>Прошивка устройства уже последней версии.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>Устройство:        %1
Версия оборудования: %2  -&gt;  %3
Версия прошивки:   %4  -&gt;  %5

Что нового:
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>Прошивка обновлена! Устройство перезагружается, подождите немного перед повторным подключением.</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>У вас последняя версия программы.</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>Обновление загружено. Программа перезапустится, чтобы применить изменения.</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>Ошибка при загрузке ABBYY FineReader Engine</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>Не удалось создать файл %1 (%2).</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>Не удалось записать файл %1 (%2).</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>Данные распознавания для %1 не установлены.</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>Папка данных распознавания %1 не существует.</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>Не удалось прочитать изображение %1.</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>Распознавание текста</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>Выбранный язык:</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>Выберите язык:</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>Тип файла:</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>Ход создания:</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>Распознать</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Сначала выберите язык!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Обработка файлов завершена</translation>
    </message>
</context>
<context>
    <name>IOcrWidget</name>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Select language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Сначала выберите язык!</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>Обновление через Интернет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>Обновление прошивки через Интернет</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>Обновление программы через Интернет</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>Во время обновления не отключайте питание, не закрывайте программу и не отсоединяйте устройство.</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>Во время обновления не отключайте питание и не закрывайте программу.</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>Идёт обновление прошивки, отменить его нельзя.</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>Имя файла:</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>Папка сохранения:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Изменить папку</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Подтвердить изменение?</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>Цветовой баланс</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контрастность</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>Создание PDF</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF-файл сохранён!</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>Не удалось сохранить PDF-файл!</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>Создание TIF</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>TIF-файл сохранён!</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>Не удалось сохранить TIF-файл!</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>Создание OFD</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>OFD-файл сохранён!</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>Не удалось сохранить OFD-файл!</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Добавить изображение</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Обратный порядок</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Файл изображения</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>Размещение изображений:</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Исходный размер</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>Пропорционально по центру</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>Подогнать размер</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>Сжатие:</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Без сжатия</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Build progress:</source>
        <translation>Ход создания:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Импорт файла</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>Сначала добавьте изображение</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>Файл %1 сохранён.</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>Файл %1 не сохранён.</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>Миниатюры</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>Выйти из записи</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>Завершить запись экрана</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>Открыть папку с записями экрана?</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>Правило имени:</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>Префикс+номер</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Префикс:</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>Не более 5 символов, можно оставить пустым, не может заканчиваться цифрой или пробелом</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>Длина номера:</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>Начальный номер:</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>Шаг номера:</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>Предпросмотр имён:</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>ничего не записано</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>Поворот изображения</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Без изменений</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>Поворот на 90° по часовой</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>Поворот на 90° против часовой</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>Поворот на 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>Точная настройка</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Не удалось открыть устройство, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Не удалось задать параметры устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Не удалось открыть просмотр с устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Остановить серийную съёмку</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>Остановить автосканирование</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Приостановить серийную съёмку</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>Приостановить автосканирование</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Продолжить серийную съёмку</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>Продолжить автосканирование</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Включён режим серийной съёмки</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>Включён режим автосканирования</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>Сканирование не удалось...</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>После обработки изображение не получено...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF-файл сохранён!</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Настройки сканирования</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Режим сканирования</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Устройство не найдено, проверьте его подключение...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Устройство не поддерживает эту функцию...</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>Невозможно управлять подсветкой и лазером сканера: эта система не показывает управление поворотом камеры. Установите правило командой «sudo make install-udev-rule» (README, Cameras).</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Положите удостоверение лицевой стороной вверх и продолжите сканирование</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Положите удостоверение оборотной стороной вверх и продолжите сканирование</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>Документы в этой области будут разделены</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>Выделите область вручную</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Цветной режим</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>Режим печатей</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Режим Ч/Б</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Режим документа</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Режим книги</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Ручной режим</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>Режим удостоверений</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>Исходное изображение</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>Ручное сканирование</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>Автосканирование</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>Непрерывное сканирование</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Режим книги</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>Удалять пустые страницы</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Обрезка краёв</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>Автоделение на левую и правую</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>Старинные книги</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>Удаление пальцев</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>Режим удостоверений</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Раздельно</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>Объединить сверху вниз</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>Объединить слева направо</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Режим документа</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>Автопросмотр</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>Заполнение отверстий</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>Исправлять ориентацию текста</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Удалить чёрные поля</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>Щёлкните мышью в любом месте, чтобы выйти из просмотра</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>Выделите область просмотра вручную</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Хранение</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Водяной знак</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>Программа:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Обновить программу</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Обновить прошивку</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>Звук сканирования</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>Не воспроизводить</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизводить</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>Резервное копирование при редактировании</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>Спрашивать перед каждым редактированием</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>Всегда создавать копию</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>Никогда не создавать копию</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>Формат изображений</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>Формат видео</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>Степень сжатия MJPG</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>Степень сжатия:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Лучшая</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Значение:</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>Перезапустите программу, чтобы применить язык.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Сканирование</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>Папки для файлов</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>Изображения:</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>Видео:</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Документы:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Изменить папку</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>Создавать папки изображений по датам</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>Правило имени</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Префикс</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>Начальный номер</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>Длина номера</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>Шаг номера</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>Идёт обработка файлов, изменить папку изображений нельзя!</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>Все кэшированные данные будут удалены. Изменить папку сохранения?</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Подтвердить изменение?</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>Текст водяного знака:</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Введите текст водяного знака</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>Шрифт водяного знака:</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>Размер водяного знака:</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>Цвет водяного знака:</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>Положение водяного знака:</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Слева внизу</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Справа внизу</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Слева вверху</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Справа вверху</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Прозрачность:</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 — это файл, а не папка</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Не удаётся сохранить изображения в %1: %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>папка указана не полным путём</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>Выберите одну папку; в поле имени их несколько: %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>Не выбрана одна папка.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>Не удаётся сохранить видео в %1: %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>Не удаётся сохранить документы в %1: %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>Объединить снимки</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Сменить камеру</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>Вторая камера не обнаружена</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>Не указан ID приложения или версия</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>Ошибка сети: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>Адрес обновления должен использовать HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>Не удалось разобрать version.json или приложение не найдено</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>Список файлов на сервере неполон</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>Список файлов на сервере пуст</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>Не удалось загрузить или сохранить файл: %1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Узел %1 не найден</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>Не удалось проверить файл: %1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>Нет данных в течение %1 с</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>Вкл</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>Обработка...</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>цвет</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>полужирный</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>курсив</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>подчёркнутый</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>Толщина 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>Толщина 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>Толщина 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>Толщина 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>Толщина 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>Толщина 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>Толщина 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>Выберите интервал таймлапса</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>Запись...</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>Не удалось начать запись экрана, проверьте...</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>Кадров: %1</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>Таймлапс...</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>Снимков: %1</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>Серийная съёмка...</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>Автосканирование...</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>Сбой записи экрана...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Пауза</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>Выйти из AI-перевода фото</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>Просмотр AI-перевода фото</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>Нажмите кнопку снимка для AI-перевода изображения</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>Не удалось перевести фото, проверьте подключение к сети</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>Прозрачность:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3, альбомная</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3, книжная</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4, альбомная</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4, книжная</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Другой</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Без изменений</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Увеличить до размера</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>Заполнить</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>По верхнему краю</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>По нижнему краю</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>По левому краю</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>По правому краю</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>Положение содержимого</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>По вертикали</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>По горизонтали</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Подгонка</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Единый размер</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>Обнаружена новая версия %1. Обновить?</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>Пропустить версию</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>Не удалось прочитать прошивку</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>Устройство не найдено</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>Прошивка уже выполняется</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>Не удалось создать поток обновления</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Обновление не удалось</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>Собрать PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>Печать изображений</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>Сначала выберите файл изображения!</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>Не удалось сохранить изображение...</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Другие функции</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>Таймлапс</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Запись экрана</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Устройство не найдено, проверьте его подключение...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Не удалось открыть устройство, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Не удалось задать параметры устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Не удалось открыть просмотр с устройства, проверьте его...</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Готово!</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>После обработки изображение не получено...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF-файл сохранён!</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>Остановить таймлапс</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>Приостановить таймлапс</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>Продолжить таймлапс</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>Текущее разрешение: 1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>Включён режим таймлапса</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Остановить запись экрана</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Приостановить запись экрана</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Продолжить запись экрана</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>Включён режим записи экрана</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Остановить серийную съёмку</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Приостановить серийную съёмку</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Продолжить серийную съёмку</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Включён режим серийной съёмки</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>Аннотации</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Автофокус</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Коррекция изображения</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Вторая камера</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Стоп-кадр</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Автообрезка</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>Просмотр области</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>Помощь при чтении</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Прожектор</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Лупа</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Поворот</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Отразить</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>Перевод фото</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>Снимок экрана</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>Снимок области</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>Серийная съёмка</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>Снимок в буфер обмена</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Введите текст водяного знака</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Слева внизу</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Справа внизу</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Слева вверху</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Справа вверху</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Водяной знак</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Текст:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Шрифт:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Положение:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Прозрачность:</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>Идёт обработка изображений. При выходе незавершённые изображения будут потеряны. Всё равно выйти?</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Не удаётся сохранить изображения в %1: %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>Не удаётся сохранить видео в %1: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>Папку %1 сейчас нельзя использовать: %2. В этом сеансе используется %3; при следующем запуске снова будет проверена папка %1.</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>Китайский (упрощённый);английский</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Китайский (упрощённый)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>Китайский (традиционный);английский</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Китайский (традиционный)</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Другие</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>её EXIF не сохранён: он больше, чем вмещает сегмент JPEG</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>часть её EXIF не сохранена: целиком он больше, чем вмещает сегмент JPEG</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>её EXIF не сохранён: его невозможно прочитать</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>её цветовой профиль не сохранён: его невозможно прочитать</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>часть её EXIF не сохранена: он повреждён</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>её EXIF не сохранён: он больше 8 МБ, которые сохраняет программа</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>часть её EXIF не сохранена: целиком он больше 8 МБ, которые сохраняет программа</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>часть её EXIF не сохранена: поля 8-байтовых целых чисел, которые вмещает только BigTIFF</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>её цветовой профиль не сохранён: он больше 16 МБ, которые сохраняет программа</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>её XMP не сохранён: программа не сохраняет XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>её IPTC не сохранён: программа не сохраняет IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>Имя файла не является допустимым текстом в этой системе: переименуйте файл, чтобы открыть его.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>Изображение повреждено или неполное.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Файл пуст.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>Не удаётся открыть файл.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>Изображение слишком большое для показа: %1 x %2 пикселей.</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>Файл не является изображением, которое может прочитать эта программа.</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Не удаётся прочитать</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Файл не существует.</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>его сжатие (%1) не поддерживается</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>его цветовая модель (%1) не поддерживается</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>выборки по %1 бит в формате %2 не поддерживаются</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>%1 выборок на пиксель слишком мало для его цветовой модели</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>Изображение (%1 x %2 пикселей) хранится блоками, слишком большими для чтения: %3 x %4 пикселей.</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>Структуру этого TIFF невозможно прочитать: %1.</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>Чтение изображения остановлено.</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>Изображение (%1 x %2 пикселей) не помещается в доступную память.</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>12-битный JPEG</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>JPEG без потерь</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>Изображение — %1, который не поддерживается.</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>JPEG с %1 цветовыми каналами</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>BMP с цветовыми масками не по 8 бит</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось места</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Превышена дисковая квота</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком большой</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Отказано в доступе</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Операция не позволена</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система только для чтения</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или каталога</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Не является каталогом</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Является каталогом</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Слишком длинное имя файла</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Ресурс временно недоступен</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Невозможно выделить память</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>Применяется обновление; по его завершении программа запустится снова.</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>Прерванное обновление не удалось ни завершить, ни отменить; программа запускается как есть (см. updater.log).</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>Сначала завершается прерванное обновление; программа вскоре запустится снова.</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>Не удаётся запустить программу обновления (%1); программа запускается со своими файлами как есть.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>Обновление не применено: в папку программы нельзя записать (%1). Программа запускается со своими файлами как есть; журнал программы обновления: %2.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>Обновление не применено: папку программы нельзя заблокировать (%1). Программа запускается со своими файлами как есть; журнал программы обновления: %2.</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>Обновление не применено: %1 не является файлом блокировки программы обновления; обновления будут применяться после его удаления. Программа запускается со своими файлами как есть; журнал программы обновления: %2.</translation>
    </message>
</context>
</TS>
