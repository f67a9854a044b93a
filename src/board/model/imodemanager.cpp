/*
 * Builds the mode objects once, keeps them for the manager's lifetime and routes device events to
 * the current one. modeFor() checks the fixed ids first and then the two figure lookups, so many
 * figure ids share two objects that differ only by the figure type set on them. setMode()
 * deactivates the old object before it sets the type and activates the next one. The id and the
 * object are stored separately, because an id may have no object.
 */
#include "board/model/imodemanager.h"

#include "board/iboardenum.h"
#include "board/model/idoccameramodes.h"
#include "board/model/ifiguremode.h"
#include "board/model/ifigurepathmode.h"
#include "board/model/inonemode.h"
#include "board/model/iobjecterasemode.h"
#include "board/model/ipatherasemode.h"
#include "board/model/ipencilpathmode.h"
#include "board/model/iscannermodes.h"
#include "board/model/iselectorpathmode.h"
#include "board/model/itextmode.h"

using namespace KV_IBOARD_ENUM;

namespace {

// Figure type each figure mode id selects, for the two figure modes.
int pathFigureFor(int id)
{
    switch (id) {
    case ModeLine:
        return FigureLine;
    case ModeArrowLine:
        return FigureEndArrowLine;
    case ModeCircle:
        return FigureCircle;
    case ModeEllipse:
        return FigureEllipse;
    case ModeRectangle:
        return FigureRectangle;
    case ModeTriangle:
        return FigureIsoscelesTriangle;
    // 0 means that the id is no path figure; callers use the result as a condition.
    default:
        return 0;
    }
}

int figureFor(int id)
{
    // Each row pairs a mode id with a figure type: {28, 20} turns id 28 into type 20. An id in no
    // row gives 0.
    static const int table[][2] = {
        {ModePolygon, 19}, {13, 3},  {17, 9},  {19, 7},  {25, 17}, {28, 20}, {29, 21}, {30, 22}, {31, 23},
        {32, 32},          {34, 24}, {35, 25}, {36, 26}, {38, 28}, {39, 29}, {40, 30}, {41, 31},
    };
    for (const auto &row : table) {
        if (row[0] == id)
            return row[1];
    }
    return 0;
}

} // namespace

IModeManager::IModeManager(IBoard *board) : m_board(board)
{
    // The modes must exist before m_selectorPath is read below.
    createModes();
    m_currentId = ModeSelect;
    m_current = m_selectorPath;
    m_current->activate();
}

// Defined here, where IModeBase is complete, as the unique_ptr elements need.
IModeManager::~IModeManager() = default;

void IModeManager::createModes()
{
    // m_modes takes ownership; the typed pointer returned is for the accessors and stays valid as
    // long as the manager.
    auto keep = [this](auto *mode) {
        m_modes.emplace_back(mode);
        return mode;
    };
    m_none = keep(new INoneMode);
    m_text = keep(new ITextMode(m_board));
    m_figure = keep(new IFigureMode(m_board));
    m_objectErase = keep(new IObjectEraseMode(m_board));
    m_scanner = keep(new IScannerModes(m_board));
    m_doccamera = keep(new IDoccameraModes(m_board));
    m_pathErase = keep(new IPathEraseMode(m_board));
    m_pencilPath = keep(new IPencilPathMode(m_board));
    m_figurePath = keep(new IFigurePathMode(m_board));
    m_selectorPath = keep(new ISelectorPathMode(m_board));
}

IModeBase *IModeManager::modeFor(int id) const
{
    switch (id) {
    case ModeNone:
        return m_none;
    case ModeSelect:
        return m_selectorPath;
    case ModeText:
        return m_text;
    case ModePathErase:
        return m_pathErase;
    case ModeObjectErase:
        return m_objectErase;
    case ModePen:
        return m_pencilPath;
    case ModeScanner:
        return m_scanner;
    case ModeDoccamera:
        return m_doccamera;
    default:
        break;
    }
    if (pathFigureFor(id))
        return m_figurePath;
    if (figureFor(id))
        return m_figure;
    return nullptr;
}

void IModeManager::setMode(int id)
{
    if (id == m_currentId) {
        // The pen rebuilds its cursor in the current ink colour.
        if (id == ModePen && m_current)
            m_current->activate();
        return;
    }
    m_currentId = id;
    // m_none gets neither deactivate() nor activate() from here.
    if (m_current && m_current != m_none)
        m_current->deactivate();
    if (IModeBase *next = modeFor(id)) {
        // The type has to be set before activate() below. Going from one path figure to another
        // keeps the same object, which is deactivated, given the new type and activated again.
        if (const int figure = pathFigureFor(id))
            m_figurePath->setFigureType(figure);
        else if (const int shape = figureFor(id))
            m_figure->setFigureType(shape);
        m_current = next;
    }
    if (m_current && m_current != m_none)
        m_current->activate();
}

void IModeManager::deviceDown(IDeviceEventArgs *args)
{
    if (m_current && m_current->isEnabled())
        m_current->deviceDown(args);
}

void IModeManager::deviceMove(IDeviceEventArgs *args)
{
    if (m_current && m_current->isEnabled())
        m_current->deviceMove(args);
}

void IModeManager::deviceUp(IDeviceEventArgs *args)
{
    if (m_current && m_current->isEnabled())
        m_current->deviceUp(args);
}

void IModeManager::forgetItems(const QSet<QGraphicsItem *> &items)
{
    for (const auto &mode : m_modes)
        mode->forgetItems(items);
}
