/*
 * Stacks a picture, a loading movie and a hidden failure mark in one grid cell, and swaps the
 * movie for the mark when the capture fails.
 */
#include "customui/utils/itempwidget.h"

#include "iglobals.h"

#include <QGridLayout>
#include <QLabel>
#include <QMovie>

ITempWidget::ITempWidget(const QImage &image, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    const int margin = int(2 * g_scale);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);

    m_background = new QLabel(this);
    if (image.isNull()) {
        m_background->setStyleSheet("background-color: #2a2a2a;");
    } else {
        // Stretches the picture to fill the label, whatever its proportions.
        m_background->setScaledContents(true);
        m_background->setPixmap(QPixmap::fromImage(image));
    }
    layout->addWidget(m_background, 0, 0);

    m_animationLabel = new QLabel(this);
    m_animationLabel->setAlignment(Qt::AlignCenter);
    m_animationLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_movie = new QMovie(":/utils/utils/loading2.gif", QByteArray(), this);
    if (m_movie->isValid()) {
        const int side = int(40 * g_scale);
        m_movie->setScaledSize(QSize(side, side));
        m_animationLabel->setMovie(m_movie);
        m_movie->start();
    } else {
        // With no playable movie a text takes its place. The pointer is set to null because
        // stopAnimation, which the destructor also calls, tests it.
        delete m_movie;
        m_movie = nullptr;
        m_animationLabel->setText(tr("Processing..."));
        m_animationLabel->setFont(getFont(12, QFont::Bold));
        m_animationLabel->setStyleSheet("color: white; background: rgba(0,0,0,0.5);");
    }
    layout->addWidget(m_animationLabel, 0, 0, Qt::AlignCenter);

    m_failureLabel = new QLabel("!", this);
    m_failureLabel->setAlignment(Qt::AlignCenter);
    m_failureLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_failureLabel->setFont(getFont(40, QFont::Bold));
    m_failureLabel->setStyleSheet("color: red; background: transparent;");
    m_failureLabel->hide();
    layout->addWidget(m_failureLabel, 0, 0, Qt::AlignCenter);
}

ITempWidget::~ITempWidget()
{
    stopAnimation();
}

void ITempWidget::stopAnimation()
{
    if (m_movie)
        m_movie->stop();
}

// There is no way back from here: nothing in the class hides the mark again, and the disabled
// widget takes no more mouse or keyboard input.
void ITempWidget::showFailure()
{
    stopAnimation();
    m_animationLabel->hide();
    m_failureLabel->show();
    setEnabled(false);
}

// The mark itself holds the failed state. isHidden reads the label's own flag, so the answer is
// right even while the whole widget is not on screen.
bool ITempWidget::isFailed() const
{
    return !m_failureLabel->isHidden();
}
