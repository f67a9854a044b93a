/*
 * Supplies the data and widgets with which a user picks recognition languages and an export
 * format. Two constant tables hold the fixed choices, and ocrLanguageTable() builds the longer
 * list behind "Other". createOcrLanguageList() turns such a table into check buttons numbered from
 * kOcrLanguageButtonId, and checkedOcrLanguages() later finds them again by the same numbers. Both
 * calls therefore need the same owner and a table of the same order and length. The owner's button
 * registry is the link between them; the code here keeps no changing state of its own.
 */
#include "customui/document/ocrlanguages.h"

#include "iglobals.h"
#include "widgets/iobject.h"
#include "widgets/itexticonbutton.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>

namespace {

const char *const kCheckIcon = ":/document2/document2/checkbox2.svg";
const char *const kCheckedIcon = ":/document2/document2/checkbox1.svg";

// The program's thin vertical scroll bar.
QString thinScrollBarStyle()
{
    int width = int(8 * g_scale);
    // An odd width is raised to the next even one, so that half of it is a whole number for the
    // handle's radius. With a scale of 1.2, 8 * 1.2 is cut to 9, becomes 10 and gives a radius of
    // 5.
    width += width % 2;
    return QString(
               "QScrollBar:vertical{    width:%1px;    background:rgba(0,0,0,0%);    margin:0px,0px,0px,0px;}"
               "QScrollBar::handle:vertical{    width:%1px;    background:rgba(0,0,0,25%);    "
               "border-radius:%2px;    min-height:%3;}"
               "QScrollBar::handle:vertical:hover{    width:%1px;    background:rgba(0,0,0,50%);    "
               "border-radius:%2px;    min-height:%3;}"
               "QScrollBar::add-line:vertical{    height:%1px;width:%1px;    background-color:transparent;    "
               "subcontrol-position:bottom;}"
               "QScrollBar::sub-line:vertical{    height:%1px;width:%1px;    background-color:transparent;    "
               "subcontrol-position:top;}"
               "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{    background:rgba(0,0,0,10%);}")
        .arg(width)
        .arg(width / 2)
        .arg(20 * g_scale);
}

} // namespace

const OcrLanguageChoice kOcrLanguageChoices[kOcrOtherLanguagesId + 1] = {
    {QT_TRANSLATE_NOOP("OcrLanguages", "Simplified Chinese;English"), "ChinesePRC,English"},
    {QT_TRANSLATE_NOOP("OcrLanguages", "Simplified Chinese"), "ChinesePRC"},
    {QT_TRANSLATE_NOOP("OcrLanguages", "English"), "English"},
    {QT_TRANSLATE_NOOP("OcrLanguages", "Traditional Chinese;English"), "ChineseTaiwan,English"},
    {QT_TRANSLATE_NOOP("OcrLanguages", "Traditional Chinese"), "ChineseTaiwan"},
    {QT_TRANSLATE_NOOP("OcrLanguages", "Other"), ""},
};

const OcrExportChoice kOcrExportChoices[4] = {
    {6, "Word", ExportDocx, "docx"},
    {7, "Excel", ExportXls, "xlsx"},
    {8, "PDF", ExportPdf, "pdf"},
    {9, "TXT", ExportTxt, "txt"},
};

QString ocrChoiceText(const char *text)
{
    // The tables hold only source texts marked for translation. The lookup happens on each call,
    // so the result follows the translators installed at that moment.
    return QCoreApplication::translate("OcrLanguages", text);
}

QString ocrExportSuffix(int exportType)
{
    // The argument is a plain int, so a value outside the table can arrive; the loop then ends
    // without a match.
    for (const OcrExportChoice &choice : kOcrExportChoices) {
        if (choice.type == exportType)
            return choice.suffix;
    }
    return "docx";
}

QList<QStringList> ocrLanguageTable()
{
    // Shown as they stand, without translation; the engine name follows
    // where it differs.
    const QList<QStringList> pairs{
        {"English"},
        {"Chinese Simplified", "ChinesePRC"},
        {"Chinese Traditional", "ChineseTaiwan"},
        {"Bashkir"},
        {"Catalan"},
        {"Croatian"},
        {"Czech"},
        {"Danish"},
        {"Dutch"},
        {"Finnish"},
        {"French"},
        {"German"},
        {"Greek"},
        {"Italian"},
        {"Indonesian"},
        {"Latvian"},
        {"Polish"},
        {"Russian"},
        {"Slovak"},
        {"Spanish"},
        {"Swedish"},
        {"Tatar"},
        {"Turkish"},
        {"Ukrainian"},
        {"Japanese"},
        {"Korean"},
        {"Bangla"},
        {"Vietnamese"},
        {"Bulgarian"},
        {"Estonian"},
        {"Hungarian"},
        {"Lithuanian"},
        {"Norwegian"},
        {"Romanian"},
        {"Slovenian"},
        {"Armenian", "ArmenianGrabar"},
        {"Portuguese(Brazil)", "PortugueseBrazilian"},
        {"Portuguese(Portugal)", "PortugueseStandard"},
        {"Thai"},
        {"Arabic"},
    };
    QList<QStringList> table;
    // In a one-entry row first() and last() are the same string, so {"Czech"} becomes [Czech,
    // Czech], while {"Armenian", "ArmenianGrabar"} keeps both names. Callers can thus rely on two
    // entries per row. A row added above must not be empty, as first() needs an entry.
    for (const QStringList &pair : pairs)
        table << QStringList{pair.first(), pair.last()};
    return table;
}

QListWidget *createOcrLanguageList(IObject *owner, const QList<QStringList> &table, int width, int height,
                                   QWidget *parent)
{
    auto *list = new QListWidget(parent);
    if (width > 0)
        list->setFixedWidth(int(width * g_scale));
    list->setFixedHeight(int(height * g_scale));
    // The buttons become children of the list, so disabling it disables them too, and enabling it
    // later frees them together.
    list->setEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(
        QString("QListWidget{border:%1px solid #CCCCCC;}QListWidget::Item{margin:0px,%2px,0px,%2px;}"
                "QListWidget::Item:hover{background:skyblue; }")
            .arg(g_scale)
            .arg(50 * g_scale));
    list->verticalScrollBar()->setStyleSheet(thinScrollBarStyle());
    for (int i = 0; i < table.size(); ++i) {
        auto *item = new QListWidgetItem(list);
        item->setSizeHint(QSize(int(40 * g_scale), int(30 * g_scale)));
        // The row itself cannot be selected; the check button laid over it does the choosing.
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        ITextIconButton *box =
            owner->createTextIconButton(kOcrLanguageButtonId + i, table[i].first(), kCheckIcon, kCheckIcon,
                                        kCheckedIcon, QSize(26, 26), true, 2, 4, 0, list);
        box->setTextColor(QColor(51, 51, 51));
        box->setHoverTextColor(QColor(51, 51, 51));
        box->setCheckedTextColor(QColor(51, 51, 51));
        // The engine name travels with the button, so reading the choice back does not depend on
        // the shown text.
        box->setProperty("lang", table[i].last());
        list->setItemWidget(item, box);
    }
    return list;
}

QString checkedOcrLanguages(IObject *owner, const QList<QStringList> &table)
{
    // With the table above, buttons 101 and 103 checked give "ChinesePRC,Bashkir". With nothing
    // checked the result is an empty string.
    QStringList names;
    for (int i = 0; i < table.size(); ++i) {
        if (owner->isButtonChecked(kOcrLanguageButtonId + i))
            names << owner->getButton(kOcrLanguageButtonId + i)->property("lang").toString();
    }
    return names.join(',');
}
