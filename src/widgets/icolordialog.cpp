/*
 * Runs a modal colour picker whose result travels through the text of one label. Swatch clicks,
 * spectrum clicks and the starting colour each write a colour name there, and getColor reads it
 * back once exec returns. Cancelling or closing empties the label, which makes the result an
 * invalid colour. Palette and spectrum are two pages of one stacked layout, and showPage switches
 * between them.
 */
#include "widgets/icolordialog.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/icolorimage.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"
#include "widgets/toolkitwindow.h"

namespace {
const char *const kPalette[6][5] = {
    {"#E0FFFF", "#AFEEEE", "#00FFFF", "#00CED1", "#008B8B"},
    {"#98FB98", "#90EE90", "#00FF00", "#32CD32", "#228B22"},
    {"#FFFACD", "#EEE8AA", "#FFD700", "#DAA520", "#B8860B"},
    {"#FFA07A", "#FF7F50", "#FF6347", "#FF4500", "#FF0000"},
    {"#DDA0DD", "#EE82EE", "#BA55D3", "#9400D3", "#4B0082"},
    {"#F5F5F5", "#DCDCDC", "#A9A9A9", "#696969", "#000000"},
};
// Equal to the first palette entry, so the fallback has a swatch that markSwatches can check.
const char *const kFallbackColor = "#E0FFFF";
enum TextButton { BackButton = 0, MoreButton = 1, SelectButton = 2, CancelButton = 3 };
const QSize kTextButtonSize(80, 28);
const QSize kSwatchSize(30, 30);
const double kSwatchRatio = 0.7;

// Recreated when the main window that owned it is gone.
QPointer<IColorDialog> g_colorDialog;
} // namespace

IColorDialog *IColorDialog::instance()
{
    // The QPointer turns null by itself when the parent deletes the dialog, so this one test
    // covers both the first use and a dialog that is already gone.
    if (!g_colorDialog) {
        g_colorDialog = new IColorDialog(toolkitMainWindow());
    }
    return g_colorDialog;
}

IColorDialog::IColorDialog(QWidget *parent) : ICustomWidget(tr("Select color"), true, parent)
{
    // The base constructor leaves dragging off, so it is turned on after it has run.
    setMoveEnable(true);

    auto *palette = new QWidget(this);
    auto *grid = new QGridLayout(palette);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The colour doubles as the button's id: the sgButtonClick handler below converts the
            // id back into a colour, and getColor looks a swatch up by it.
            const QColor color(kPalette[row][column]);
            IIColorButton2 *swatch = createColorButton(QVariant(color), QString(), color, kSwatchSize, true,
                                                       kSwatchRatio, nullptr);
            swatch->setRingColor(QColor(140, 140, 140, 255));
            grid->addWidget(swatch, row, column);
        }
    }

    // The image is kept because it serves twice, as the button's icon and as the source of the
    // pixel read in onSpectrumClicked.
    m_spectrum = IColorImage::instance()->getImage(QSize(int(500 * g_scale), int(300 * g_scale)));
    m_spectrumButton = new QToolButton(this);
    m_spectrumButton->setIcon(QPixmap::fromImage(m_spectrum));
    m_spectrumButton->setIconSize(m_spectrum.size());
    m_spectrumButton->setStyleSheet(QStringLiteral("border:none;"));

    auto textButton = [this](int id, const QString &text, const QColor &textColor, const QColor &background) {
        auto *button = new IIToolButton(id, text, kTextButtonSize, textColor, background, Qt::transparent,
                                        Qt::transparent, 0, this);
        button->setFont(getNormalFont(10));
        return button;
    };
    const QColor dark(44, 48, 61);
    m_backButton = textButton(BackButton, tr("Back"), Qt::white, dark);
    m_moreButton = textButton(MoreButton, tr("More"), Qt::white, dark);
    m_selectButton = textButton(SelectButton, tr("Select"), Qt::white, dark);
    m_cancelButton = textButton(CancelButton, tr("Cancel"), QColor(51, 51, 51), QColor(221, 221, 221));
    m_backButton->hide();

    m_colorLabel = createColorLabel(QStringLiteral("#000000"), Qt::black, this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_backButton);
    bottom->addWidget(m_moreButton);
    bottom->addStretch();
    bottom->addWidget(m_colorLabel);
    bottom->addStretch();
    bottom->addWidget(m_selectButton);
    bottom->addWidget(m_cancelButton);

    // The order of adding fixes the page numbers used by showPage: 0 is the palette, 1 the
    // spectrum.
    m_pages = new QStackedLayout;
    m_pages->addWidget(palette);
    m_pages->addWidget(m_spectrumButton);

    auto *layout = new QVBoxLayout(this);
    // The base class paints a title bar 40 units high inside the widget, so the top margin is that
    // height plus the usual 10: 50 pixels at a scale of 1.
    layout->setContentsMargins(int(10 * g_scale), int(40 * g_scale + 10 * g_scale), int(10 * g_scale),
                               int(10 * g_scale));
    layout->addLayout(m_pages);
    layout->addLayout(bottom);
    adjustSize();

    connect(m_spectrumButton, &QToolButton::clicked, this, &IColorDialog::onSpectrumClicked);
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, QVariant id) {
        const QColor color = id.value<QColor>();
        markSwatches(color);
        m_colorLabel->setText(color.name());
    });
    connect(m_backButton, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_moreButton, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(this, &ICustomWidget::sgClose, m_colorLabel, &QLabel::clear);
    connect(m_cancelButton, &QToolButton::clicked, this, &IColorDialog::onCancel);
    connect(m_selectButton, &QToolButton::clicked, this, &QDialog::accept);
}

IIToolButton *IColorDialog::textButton(int id) const
{
    switch (id) {
    case BackButton:
        return m_backButton;
    case MoreButton:
        return m_moreButton;
    case SelectButton:
        return m_selectButton;
    case CancelButton:
        return m_cancelButton;
    default:
        return nullptr;
    }
}

void IColorDialog::showPage(int page)
{
    // "Back" on the spectrum, "More" on the palette: never both.
    m_backButton->setVisible(page == 1);
    m_moreButton->setVisible(page == 0);
    m_pages->setCurrentIndex(page);
}

void IColorDialog::onSpectrumClicked()
{
    // The clicked signal carries no position, so the cursor is read and mapped into the button.
    const QPoint at = m_spectrumButton->mapFromGlobal(QCursor::pos());
    // The button's padding lies outside the picture.
    if (!m_spectrum.rect().contains(at))
        return;
    m_colorLabel->setText(m_spectrum.pixelColor(at).name());
}

void IColorDialog::markSwatches(const QColor &color)
{
    // Each swatch is set from the comparison, which unchecks the previous choice in the same pass.
    // Buttons of another type are skipped by the cast.
    for (QAbstractButton *button : qAsConst(m_buttons)) {
        if (auto *swatch = qobject_cast<IIColorButton2 *>(button))
            swatch->setChecked(swatch->color() == color);
    }
}

void IColorDialog::onCancel()
{
    // Cancel ends with accept() just as Select does, and getColor ignores what exec returns; only
    // the emptied label tells the two apart.
    m_colorLabel->clear();
    accept();
}

QColor IColorDialog::getColor(QColor current)
{
    // For a current colour of #123456 no button is found, so #E0FFFF is marked and written to the
    // label, and pressing Select at once returns #E0FFFF.
    if (!getButton(QVariant(current)))
        current = QColor(kFallbackColor);
    markSwatches(current);
    m_colorLabel->setText(current.name());
    // The dialog object is reused, so it may still be on the spectrum page from its last run.
    showPage(0);
    exec();
    return QColor(m_colorLabel->text());
}
