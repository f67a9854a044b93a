/*
 * Fills the panel from a table of titled sections, each with its shortcut buttons, in a single
 * pass of the constructor. A button carries the id from its table row, and that id is what a click
 * reports, so the ids here have to agree with the pages that the receiver opens.
 */
#include "customui/document/ihomewidget.h"

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The text is an untranslated source string, put into the interface language by tr() when the
// button is made; shown set to false builds the button but keeps it hidden.
struct Shortcut
{
    int id;
    const char *text;
    const char *icon;
    bool shown;
};

struct Section
{
    const char *title;
    QList<Shortcut> shortcuts;
};

} // namespace

IHomeWidget::IHomeWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    setBackgroundColor(QColor(245, 245, 245));
    // QT_TR_NOOP only marks the texts for the translation tools, which cannot see them through
    // tr(s.text).
    const QList<Section> sections = {
        {QT_TR_NOOP("Export"),
         {{1, QT_TR_NOOP("OCR"), ":/docscan/docscan/ocr1.svg", true},
          {2, QT_TR_NOOP("Format convert"), ":/docscan/docscan/formatconvert1.svg", true},
          {3, QT_TR_NOOP("Rename"), ":/docscan/docscan/rename1.svg", true},
          {4, QT_TR_NOOP("Image compression"), ":/docscan/docscan/imagecompression1.svg", false},
          {5, QT_TR_NOOP("Print"), ":/docscan/docscan/print1.svg", true}}},
        {QT_TR_NOOP("Image processing"),
         {{6, QT_TR_NOOP("Color mode"), ":/docscan/docscan/colormode1.svg", true},
          {7, QT_TR_NOOP("Color balance"), ":/docscan/docscan/colorbalance1.svg", true},
          {8, QT_TR_NOOP("Holes filling"), ":/docscan/docscan/holesfilling1.svg", false},
          {9, QT_TR_NOOP("Watermark"), ":/docscan/docscan/watermark1.svg", true},
          {10, QT_TR_NOOP("e-Signature"), ":/docscan/docscan/e-signature1.svg", false}}},
        {QT_TR_NOOP("Size adjusment"),
         {{11, QT_TR_NOOP("Image crop"), ":/docscan/docscan/imagecrop1.svg", true},
          {12, QT_TR_NOOP("Image rotate"), ":/docscan/docscan/imagerotate1.svg", true},
          {13, QT_TR_NOOP("Unified size"), ":/docscan/docscan/unified1.svg", true}}},
    };

    auto *layout = new QVBoxLayout(this);
    const int margin = int(20 * g_scale);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(int(10 * g_scale));
    for (int i = 0; i < sections.size(); ++i) {
        QFont title = getFont(12, 75);
        layout->addWidget(createFontLabel(tr(sections[i].title), Qt::black, title, this));
        layout->addWidget(createRoundLabel(1, QColor(60, 60, 60), this));
        for (const Shortcut &s : sections[i].shortcuts) {
            IIToolButton *button = createTextButton(s.id, tr(s.text), s.icon, QSize(22, 22),
                                                    Qt::ToolButtonTextBesideIcon, QColor(51, 51, 51), this);
            // A hidden button takes no room in the layout, so the rows below close up: Rename (3)
            // is followed directly by Print (5).
            button->setVisible(s.shown);
            layout->addWidget(button);
        }
        // The gap goes between sections only: with three of them, after indexes 0 and 1 but not
        // after 2.
        if (i + 1 < sections.size())
            layout->addSpacing(margin);
    }
    // Kept out of the layout, as it is never shown.
    createTextButton(14, tr("AI assistant"), ":/docscan/docscan/AI1.svg", QSize(22, 22),
                     Qt::ToolButtonTextBesideIcon, QColor(51, 51, 51), this)
        ->hide();
    layout->addStretch();
}
