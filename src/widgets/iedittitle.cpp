#include "widgets/iedittitle.h"

#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "widgets/iitoolbutton.h"

#include <QButtonGroup>
#include <QHBoxLayout>

namespace {
// Tab id of each page type, in page-type order.
const int kTabOfPage[] = {IEditTitle::TabFileProcessing, IEditTitle::TabBookScanner,
                          IEditTitle::TabDocumentCamera, IEditTitle::TabCameraScanner, IEditTitle::TabScanner};
} // namespace

IEditTitle::IEditTitle(IApplication *app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    InitUI();
}

IEditTitle::~IEditTitle() = default;

void IEditTitle::InitUI()
{
    setFixedHeight(int(40 * g_scale));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(19, 23, 32));
    setPalette(pal);
    setAutoFillBackground(true);

    const char *const texts[] = {QT_TR_NOOP("File Processing"), QT_TR_NOOP("Book Scanner"),
                                 QT_TR_NOOP("Document Camera"), QT_TR_NOOP("Camera Scanner"),
                                 QT_TR_NOOP("Scanner")};
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (int page = 0; page < 5; ++page) {
        auto *tab = new IIToolButton(QVariant(kTabOfPage[page]), tr(texts[page]), QSize(150, 32),
                                     QColor(221, 221, 221), QColor(44, 48, 61), QColor(Qt::white),
                                     QColor(255, 52, 56), 0, this);
        m_tabGroup->addButton(tab);
        m_tabs << tab;
        connect(tab, &IIToolButton::sgButtonClick, this, [this, page](bool, QVariant) {
            if (m_app && m_app->getMainFrame())
                m_app->getMainFrame()->switchMode(page, false);
        });
    }
    m_tabs[0]->setChecked(true);

    // Tabs of each build variant, left to right; the bracketed ones of the
    // layout are added hidden.
    struct Slot { int page; bool visible; };
    QList<Slot> order;
    switch (g_buildVariant) {
    case 0: order = {{4, true}, {3, true}, {1, true}, {2, true}, {0, true}}; break;
    case 1: order = {{4, false}, {2, true}, {0, true}, {1, false}, {3, false}}; break;
    case 2: order = {{4, false}, {1, false}, {0, false}, {2, false}, {3, false}}; break;
    case 3: order = {{4, false}, {1, true}, {0, true}, {2, false}, {3, false}}; break;
    case 4: order = {{4, false}, {3, true}, {0, true}, {1, false}, {2, false}}; break;
    case 5: order = {{4, false}, {1, true}, {0, true}, {2, true}, {3, false}}; break;
    case 6: order = {{4, false}, {2, true}, {1, false}, {0, true}, {3, true}}; break;
    case 7: order = {{4, false}, {1, true}, {0, true}, {2, false}, {3, true}}; break;
    case 8: order = {{4, true}, {3, false}, {1, false}, {0, true}, {2, true}}; break;
    default: break;
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (const Slot &slot : qAsConst(order)) {
        layout->addWidget(m_tabs[slot.page], 0, Qt::AlignCenter);
        m_tabs[slot.page]->setVisible(slot.visible);
    }
    layout->addStretch();
    // Tabs not placed by the variant stay out of sight.
    for (IIToolButton *tab : qAsConst(m_tabs)) {
        if (layout->indexOf(tab) < 0)
            tab->hide();
    }
    adjustSize();
}

IIToolButton *IEditTitle::tabButton(int pageType) const
{
    return pageType >= 0 && pageType < m_tabs.size() ? m_tabs[pageType] : nullptr;
}

void IEditTitle::setCurrentBar(int)
{
}

void IEditTitle::setCurrentTab(int pageType)
{
    if (IIToolButton *tab = tabButton(pageType))
        tab->setChecked(true);
}

void IEditTitle::setTabsEnabled(const bool &enabled)
{
    for (IIToolButton *tab : qAsConst(m_tabs))
        tab->setEnabled(enabled);
}

void IEditTitle::setResolutionEnabled(const bool &)
{
}

void IEditTitle::setCameraVisible(const bool &)
{
}

bool IEditTitle::setCurrentResolution(const CameraResolution &)
{
    return false;
}

void IEditTitle::setCameraList(const QList<ICameraInfo> &)
{
}

void IEditTitle::updateResolutionList()
{
}
