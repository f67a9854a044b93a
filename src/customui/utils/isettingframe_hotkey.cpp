// The Hotkey page and its recording dialog.
#include "customui/utils/isettingframe.h"

#include <QBoxLayout>

#include "customui/utils/ihotkeylineedit.h"
#include "customui/utils/ihotkeysetting.h"
#include "iglobals.h"

#include <QLabel>

// Shows the key text of g_takePhotoHotkey in a field whose click opens the recording dialog. Page
// and dialog meet only in that global, which is read again once the dialog closes.
QWidget *ISettingFrame::createHotkeyPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(int(100 * g_scale), int(40 * g_scale), int(100 * g_scale), int(40 * g_scale));
    layout->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->addWidget(createLabel(tr("Scan"), page));
    row->addSpacing(int(60 * g_scale));
    m_hotkeyEdit = new IHotkeyLineedit(IHotkeySetting::shownKeyText(g_takePhotoHotkey), page);
    row->addWidget(m_hotkeyEdit);
    layout->addLayout(row);
    layout->addStretch();
    connect(m_hotkeyEdit, &IHotkeyLineedit::sgClicked, this, &ISettingFrame::openHotkeySetting);
    return page;
}

void ISettingFrame::openHotkeySetting()
{
    // The dialog is created on the first click and then kept, so its key text has to be set anew
    // before each exec.
    if (!m_hotkeySetting)
        m_hotkeySetting = new IHotkeySetting(this);
    m_hotkeySetting->setKeyText(g_takePhotoHotkey);
    m_hotkeySetting->exec();
    m_hotkeyEdit->setText(IHotkeySetting::shownKeyText(g_takePhotoHotkey));
}
