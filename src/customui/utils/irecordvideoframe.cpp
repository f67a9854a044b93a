/*
 * Shows a result text in a modal dialog and opens the video folder on request. showResult() fills
 * the label and blocks in exec() until a button or the close signal accepts the dialog, and
 * onButton() then acts on the chosen id.
 */
#include "customui/utils/irecordvideoframe.h"

#include "customui/utils/dialogbuttons.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// These ids are given to the buttons and come back in sgButtonClick.
enum Button { OpenFolderButton = 0, ExitButton = 1 };
}

IRecordVideoFrame::IRecordVideoFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Exit recording"), true, parent), m_app(app)
{
    initUI();
    connect(this, &ICustomWidget::sgClose, this, &QDialog::accept);
    connect(this, &ICustomWidget::sgButtonClick, this,
            [this](bool, const QVariant &id) { onButton(id.toInt()); });
}

void IRecordVideoFrame::initUI()
{
    const QColor grey(102, 102, 102);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(60 * g_scale), int(70 * g_scale), int(60 * g_scale), int(30 * g_scale));
    layout->addWidget(createFontLabel(tr("Complete screen recording"), grey, getNormalFont(10), this), 0,
                      Qt::AlignCenter);
    m_resultLabel = createFontLabel(QString(), QColor(44, 48, 61), getFont(40, 75), this);
    layout->addWidget(m_resultLabel, 0, Qt::AlignCenter);
    layout->addWidget(createFontLabel(tr("Do you want to open the screen recording file directory?"), grey,
                                      getNormalFont(10), this),
                      0, Qt::AlignCenter);
    addResultButtons(layout, this, this, OpenFolderButton, tr("Open Directory"), 100, ExitButton,
                     tr("Exit recording"));
    adjustSize();
}

// The label is resized after the text is set, as it was built with an empty one. Both buttons and
// the close signal accept, so the return value does not tell them apart.
int IRecordVideoFrame::showResult(const QString &text)
{
    m_resultLabel->setText(text);
    m_resultLabel->adjustSize();
    return exec();
}

QString IRecordVideoFrame::resultText() const
{
    return m_resultLabel->text();
}

void IRecordVideoFrame::onButton(int id)
{
    // Other ids on the same signal must not close the dialog.
    if (id != OpenFolderButton && id != ExitButton)
        return;
    // Ends the modal loop, but the rest of this method still runs before exec() returns, so the
    // folder can be opened below.
    accept();
    if (id == OpenFolderButton)
        openUrl(g_videoPath);
}
