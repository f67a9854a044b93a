/*
 * Reads, writes and steps one camera-control property through the assigned interface, keeping the
 * latest result code in m_lastResult and answering E_HANDLE without a device call while nothing is
 * bound.
 */
#include "controlfuction.h"

using namespace kvcap;

HResult ControlFuction::getRange()
{
    if (!m_control)
        return m_lastResult = E_HANDLE;
    return m_lastResult = m_control->getRange(m_property, &m_minimum, &m_maximum, &m_steppingDelta,
                                              &m_default, &m_capsFlags);
}

HResult ControlFuction::getValue()
{
    if (!m_control)
        return m_lastResult = E_HANDLE;
    int32_t value = 0, flags = 0;
    m_lastResult = m_control->get(m_property, &value, &flags);
    if (succeeded(m_lastResult)) {
        // Copied only on success, so a failed read keeps the last known pair.
        m_value = value;
        m_flags = flags;
    }
    return m_lastResult;
}

HResult ControlFuction::write()
{
    if (!m_control)
        return m_lastResult = E_HANDLE;
    m_lastResult = m_control->set(m_property, m_newValue, m_flags);
    if (succeeded(m_lastResult))
        m_value = m_newValue;
    return m_lastResult;
}

HResult ControlFuction::setValue()
{
    return write();
}

HResult ControlFuction::increase()
{
    // Steps from the cached m_value without reading the device: 5 becomes 6.
    m_newValue = m_value + 1;
    return write();
}

HResult ControlFuction::decrease()
{
    m_newValue = m_value - 1;
    return write();
}
