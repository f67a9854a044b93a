/*
 * Shows the data read from an identity card in a dialog and saves it as a picture or a CSV file.
 * CreateUI() builds the read-only fields once; setInfo() keeps the list of strings, spreads it
 * over the fields and runs the dialog. The picture is drawn from the widgets, while the export is
 * written from the kept list, so both depend on setInfo() having run. Either button closes the
 * dialog after its work is done.
 */
#include "customui/doccamera/idcardframe.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "customui/doccamera/idoccamera.h"
#include "customui/utils/iviewimglist.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

namespace {

// Order of m_fields, not of the info list: Number comes before Address here, while info holds the
// address at 4 and the number at 5.
enum FieldIndex { Name, Sex, Nation, Year, Month, Day, Number, Address, Agency, Validity, FieldCount };

// Title bar above and button row below the card, left out of its picture.
constexpr int kTitleHeight = 40;
constexpr int kButtonRowHeight = 105;

void showToast(const QString &text)
{
    ITimeMsgBox::instance()->showMessage(text, 1000, -1000, -1000);
}

QString infoAt(const QStringList &info, int index)
{
    // value() gives an empty string past the end, so a short list leaves fields blank instead of
    // failing.
    return info.value(index);
}

} // namespace

IDCardFrame::IDCardFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("ID card information read"), true, parent), m_app(app)
{
    CreateUI();
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) { onButton(id); });
}

QLineEdit *IDCardFrame::createField(int width)
{
    auto *edit = new QLineEdit(this);
    edit->setReadOnly(true);
    // Width 0 leaves the field free to stretch with its layout.
    if (width > 0)
        edit->setFixedWidth(int(width * g_scale));
    edit->setFixedHeight(int(25 * g_scale));
    edit->setFont(getNormalFont(10));
    edit->setStyleSheet(QStringLiteral("border:none;border-radius:%1px;color:#999999;padding-left:%2px;")
                            .arg(QString::number(4 * g_scale), QString::number(8 * g_scale)));
    return edit;
}

void IDCardFrame::CreateUI()
{
    // Indexed by FieldIndex: Sex and Nation 80, Year, Month and Day 50, the others 0. The loop
    // appends in the same order, which makes m_fields[Name] and the rest valid below.
    const int widths[FieldCount] = {0, 80, 80, 50, 50, 50, 0, 0, 0, 0};
    for (int i = 0; i < FieldCount; ++i)
        m_fields << createField(widths[i]);

    const QColor labelColor(51, 51, 51);
    const QColor captionColor(144, 144, 144);
    // The callers mark their literals with QT_TR_NOOP, since tr() gets a variable here that the
    // extraction tool cannot read.
    auto label = [this, labelColor](const char *text) {
        return createColorLabel(tr(text), labelColor, this);
    };

    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(int(30 * g_scale), int((kTitleHeight + 15) * g_scale), int(30 * g_scale),
                             int(25 * g_scale));
    body->setSpacing(int(8 * g_scale));

    QLabel *heading = createFontLabel(tr("People's Republic of China resident identity card"), labelColor,
                                      getFont(12, 75), this);
    heading->setAlignment(Qt::AlignCenter);
    body->addWidget(heading);

    body->addWidget(createColorLabel(tr("Front"), captionColor, this));
    auto *front = new QHBoxLayout;
    auto *frontGrid = new QGridLayout;
    frontGrid->addWidget(label(QT_TR_NOOP("Name:")), 0, 0);
    frontGrid->addWidget(m_fields[Name], 0, 1, 1, 6);
    frontGrid->addWidget(label(QT_TR_NOOP("Sex:")), 1, 0);
    frontGrid->addWidget(m_fields[Sex], 1, 1);
    frontGrid->addWidget(label(QT_TR_NOOP("Nation:")), 1, 2);
    frontGrid->addWidget(m_fields[Nation], 1, 3, 1, 4);
    frontGrid->addWidget(label(QT_TR_NOOP("Birthday:")), 2, 0);
    auto *birthday = new QHBoxLayout;
    birthday->addWidget(m_fields[Year]);
    birthday->addWidget(label(QT_TR_NOOP("Year")));
    birthday->addWidget(m_fields[Month]);
    birthday->addWidget(label(QT_TR_NOOP("Month")));
    birthday->addWidget(m_fields[Day]);
    birthday->addWidget(label(QT_TR_NOOP("Day")));
    birthday->addStretch();
    frontGrid->addLayout(birthday, 2, 1, 1, 6);
    frontGrid->addWidget(label(QT_TR_NOOP("Address:")), 3, 0);
    frontGrid->addWidget(m_fields[Address], 3, 1, 1, 6);
    frontGrid->addWidget(label(QT_TR_NOOP("ID card number:")), 4, 0);
    frontGrid->addWidget(m_fields[Number], 4, 1, 1, 6);
    front->addLayout(frontGrid, 1);
    m_photo = new QLabel(this);
    m_photo->setFixedSize(int(102 * g_scale), int(126 * g_scale));
    // Stretches the photo to the label's size whatever its own proportions.
    m_photo->setScaledContents(true);
    front->addWidget(m_photo, 0, Qt::AlignTop);
    body->addLayout(front);

    body->addWidget(createColorLabel(tr("Back"), captionColor, this));
    auto *backGrid = new QGridLayout;
    backGrid->addWidget(label(QT_TR_NOOP("Agency:")), 0, 0);
    backGrid->addWidget(m_fields[Agency], 0, 1);
    backGrid->addWidget(label(QT_TR_NOOP("Validity period:")), 1, 0);
    backGrid->addWidget(m_fields[Validity], 1, 1);
    body->addLayout(backGrid);

    body->addSpacing(int(20 * g_scale));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save =
        new IIToolButton(SavePicture, tr("Save picture"), QSize(150, 30), QColor(Qt::white),
                         QColor(44, 48, 61), QColor(Qt::transparent), QColor(Qt::transparent), 4, this);
    auto *exportButton =
        new IIToolButton(ExportInformation, tr("Export information"), QSize(150, 30), QColor(221, 221, 221),
                         QColor(51, 51, 51), QColor(Qt::transparent), QColor(Qt::transparent), 4, this);
    // Registered under the ids that onButton() compares.
    addButton(SavePicture, save);
    addButton(ExportInformation, exportButton);
    buttons->addWidget(save);
    buttons->addSpacing(int(20 * g_scale));
    buttons->addWidget(exportButton);
    buttons->addStretch();
    body->addLayout(buttons);

    // Wider where the names of a language need it than the fields leave
    // them: the fields keep their widths, the names are not cut.
    setFixedWidth(qMax(int(620 * g_scale), body->minimumSize().width()));
    adjustSize();
}

QLineEdit *IDCardFrame::field(int index) const
{
    // Null for an index out of range.
    return m_fields.value(index);
}

QString IDCardFrame::dottedDate(const QString &date)
{
    // Cuts by position and checks nothing: it expects eight characters, so 19900521 becomes
    // 1990.05.21.
    return date.left(4) + '.' + date.mid(4, 2) + '.' + date.right(2);
}

void IDCardFrame::setInfo(QStringList info)
{
    // Kept because a later export reads this list and not the fields.
    m_info = info;
    const QString birthday = infoAt(info, 3);
    m_fields[Name]->setText(infoAt(info, 0));
    m_fields[Sex]->setText(infoAt(info, 1));
    m_fields[Nation]->setText(infoAt(info, 2));
    m_fields[Year]->setText(birthday.left(4));
    m_fields[Month]->setText(birthday.mid(4, 2));
    m_fields[Day]->setText(birthday.right(2));
    m_fields[Address]->setText(infoAt(info, 4));
    m_fields[Number]->setText(infoAt(info, 5));
    m_fields[Agency]->setText(infoAt(info, 6));
    m_fields[Validity]->setText(dottedDate(infoAt(info, 7)) + " - " + dottedDate(infoAt(info, 8)));
    // setText() leaves the cursor at the end; moving it back shows the start of a text too long
    // for its field.
    for (QLineEdit *edit : qAsConst(m_fields))
        edit->setCursorPosition(0);
    m_photo->setPixmap(loadLocalPixmap(infoAt(info, 9)));
    // Blocks until the dialog is closed, so the fields have to be filled before it.
    exec();
}

QString IDCardFrame::csvText(const QStringList &info)
{
    // Eight columns in the order of the heading line below. The apostrophe makes the card number
    // text for a spreadsheet, which could otherwise round an 18-digit number to 15 significant
    // digits.
    const QStringList fields = {
        infoAt(info, 0), infoAt(info, 1),
        infoAt(info, 2), dottedDate(infoAt(info, 3)),
        infoAt(info, 4), "'" + infoAt(info, 5),
        infoAt(info, 6), dottedDate(infoAt(info, 7)) + " - " + dottedDate(infoAt(info, 8))};
    QStringList record;
    for (const QString &f : fields)
        record << csvField(f);
    // The heading is one translated string that does not pass csvField(), so a translation has to
    // keep its eight comma-separated names.
    return tr("Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period") + "\r\n" +
           record.join(',') + "\r\n";
}

bool IDCardFrame::exportTo(const QString &folder)
{
    const QString path = folder + "/IDCard-" +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + ".csv";
    qInfo() << "ID card export:" << path;
    // Set before the write, so it names the attempted file even when the write fails.
    m_lastExport = path;
    // A second export within the same second appends its record; the file
    // is replaced at once, so an export broken off leaves no half record.
    QString error;
    const bool written = appendToFile(path, csvText(m_info).toUtf8(), &error);
    if (!written)
        qCritical() << "ID card export cannot write" << path << error;
    return written;
}

void IDCardFrame::savePicture()
{
    // The 105 covers the title bar too: with scale 1 and a height of 500 the rectangle starts at
    // 40 and is 395 high, ending at 435 and leaving out the lowest 65.
    const QRect card(0, int(kTitleHeight * g_scale), width(), height() - int(kButtonRowHeight * g_scale));
    // grab() renders the widget itself, so windows lying over the dialog do not show up in the
    // picture.
    const QImage picture = grab(card).toImage();
    IDoccamera *screen = m_app ? m_app->getDoccamera() : nullptr;
    if (screen)
        screen->imgList()->saveImage(picture);
}

void IDCardFrame::exportInformation()
{
    const QString folder = selectDirectory(this, QString(), QString());
    // Without a folder nothing is written and no toast is shown.
    if (folder.isEmpty())
        return;
    if (exportTo(folder))
        showToast(tr("Export was successful"));
    else
        showToast(tr("Export failed"));
}

void IDCardFrame::onButton(const QVariant &id)
{
    if (id.toInt() == SavePicture)
        savePicture();
    else if (id.toInt() == ExportInformation)
        exportInformation();
    else
        return;
    // Closing comes last, so the picture is taken and the folder asked for while the dialog is
    // still open; an unknown id has returned above and leaves it open.
    accept();
}
